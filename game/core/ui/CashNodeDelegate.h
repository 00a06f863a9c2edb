#pragma once
// Told when a wallet is tapped; a wallet without a delegate takes no touches.
class CashNode;

class CashNodeDelegate {
public:
    virtual ~CashNodeDelegate() = default;

    virtual void didTapCoinsCashNode(CashNode* node) = 0;
    virtual void didTapSpecialCoinsCashNode(CashNode* node) = 0;
};
