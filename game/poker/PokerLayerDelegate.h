#pragma once
// Told when the poker screen has closed.
class PokerLayerDelegate {
public:
    virtual ~PokerLayerDelegate() = default;
    virtual void didCloseCardLayout() = 0;
};
