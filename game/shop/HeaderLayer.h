#pragma once
// The currency bar along the top of the shop, the poker screen and the two-player setup. From
// the right edge leftwards: the coin balance, the special-coin balance, the score multiplier of
// the owned vehicles and the current military rank with its level number. The balances and the
// multiplier follow the profile every frame; the rank is the one current when the header was
// built. The multiplier and rank panels are buttons that report to the delegate.
//
// The layer is window-sized. Background "formHeader.png" (z -1) stretched to the window's
// width along the top edge; the menu of the two button panels (z 0, tag 1); labels in
// "fontMedium.fnt" at scale 0.6, anchored on their left end beside their icons.
//
// The update step rebuilds a label's text only when its number changed, so an unchanged frame
// allocates nothing. Game thread only.
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Sprite;
} // namespace engine
class HeaderLayerDelegate;

class HeaderLayer : public engine::Layer {
public:
    static constexpr int kMenuTag = 1;

    // Autoreleased; null only when the engine's layer cannot be made. Missing frames or font are
    // logged by the engine and leave empty children in their place.
    static HeaderLayer* create();
    // The unscaled height of "formHeader.png" as the frame cache holds it; 0 while it is not
    // registered. Usable before any header exists.
    static float getDefaultHeight();

    bool init();
    // Reads the balances and the multiplier; the frame time is not used.
    void update(float dt) override;

    HeaderLayerDelegate* delegate = nullptr; // not owned; none: the panels only show
    float headerHeight = 0.0f;
    engine::Label* coinsLabel = nullptr; // children
    engine::Label* specialCoinsLabel = nullptr;
    engine::Label* multiplierLabel = nullptr;

    // The four panels, right to left, and the rank's icon and level label (children).
    engine::Node* getCoinsPanel() const { return _coinsPanel; }
    engine::Node* getSpecialCoinsPanel() const { return _specialCoinsPanel; }
    engine::MenuItemSprite* getMultiplierButton() const { return _multiplierButton; }
    engine::MenuItemSprite* getRankButton() const { return _rankButton; }
    engine::Sprite* getRankIcon() const { return _rankIcon; }
    engine::Label* getRankLabel() const { return _rankLabel; }

protected:
    HeaderLayer() = default;

private:
    engine::Node* _coinsPanel = nullptr;
    engine::Node* _specialCoinsPanel = nullptr;
    engine::MenuItemSprite* _multiplierButton = nullptr;
    engine::MenuItemSprite* _rankButton = nullptr;
    engine::Sprite* _rankIcon = nullptr;
    engine::Label* _rankLabel = nullptr;
    // The numbers the labels show; none before the first update.
    bool _shown = false;
    int _shownCoins = 0;
    int _shownSpecialCoins = 0;
    int _shownMultiplier = 0;
};
