#pragma once
// The wallet: a caption, a coin (or special-coin) icon and the profile's balance, kept current
// every frame and laid out around the width of the number whenever the shown number changes.
//
// Children: background sprite "formWalletBackground.png" (tag 1, y scale 2), icon "formCoin.png"
// or "formSpecialCoin.png" (tag 2, scale 0.5), caption label (tag 3, left-aligned) and amount
// label (tag 4, z 1, right-aligned), both "fontMedium.fnt" at scale 0.8 with a black shadow.
// Layout, with I, A, T the scaled widths of icon, amount and caption: width W = 1.5 I + A + T;
// the background is centred and reaches one icon width beyond each side; the caption starts at
// the left end, the number ends at the right end, the icon sits 0.15 I left of the number.
// The anchor is the centre, so a wider number grows the wallet both ways.
//
// With a delegate set, a tap on the wallet is reported to it. Game thread only.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
class TouchListener;
} // namespace engine
class CashNodeDelegate;

class CashNode : public engine::Node {
public:
    static constexpr int kBackgroundTag = 1;
    static constexpr int kIconTag = 2;
    static constexpr int kCaptionTag = 3;
    static constexpr int kAmountTag = 4;

    // Autoreleased; null only when the engine's node cannot be made. Missing art or font is
    // logged by the engine and leaves an empty child in its place.
    static CashNode* create(bool special);
    virtual bool init(bool special);
    ~CashNode() override;

    // Reads the balance and lays the wallet out when the shown number changes.
    void update(float dt) override;

    bool special = false;                 // false: coins; true: special coins
    CashNodeDelegate* delegate = nullptr; // not owned; none: the wallet only shows

    engine::Sprite* getBackground() const { return _background; }
    engine::Sprite* getIcon() const { return _icon; }
    engine::Label* getCaptionLabel() const { return _caption; }
    engine::Label* getAmountLabel() const { return _amount; }

protected:
    CashNode() = default;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool isTouchOnWallet(engine::Touch* touch) const;
    void layOut();

    engine::Sprite* _background = nullptr; // children
    engine::Sprite* _icon = nullptr;
    engine::Label* _caption = nullptr;
    engine::Label* _amount = nullptr;
    bool _shown = false;
    int _shownBalance = 0;
    engine::RefPtr<engine::TouchListener> _touchListener;
};
