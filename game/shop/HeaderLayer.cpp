/*
 * Draws a bar across the top of the window with two balances, a multiplier and the player's rank,
 * and keeps the first three up to date. The init method places the panels from the right edge
 * leftwards and keeps their labels. After that, update compares the profile's values with those
 * last shown and rewrites a label when its value differs. The multiplier and rank panels are
 * buttons that report to the delegate.
 */
#include "shop/HeaderLayer.h"

#include <cstdio>
#include <new>
#include <string>

#include "career/MilitarRange.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "core/text/NumberFormat.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shop/HeaderLayerDelegate.h"

namespace {

const char* const kFont = "fontMedium.fnt";
const char* const kBackgroundFrame = "formHeader.png";
const char* const kDisplayFrame = "formButtonGreenNormal.png";
const char* const kButtonFrame = "formButtonNarrowNormal.png";
constexpr float kLabelScale = 0.6f;
constexpr float kIconScale = 0.5f;
const engine::Color3B kCoinsColor(255, 243, 47);
const engine::Color3B kSpecialCoinsColor(149, 203, 38);
const engine::Color3B kRankColor(224, 208, 232);

// A button panel: only its icon and label show, the frame gives its size and touch area.
engine::MenuItemSprite* makeButtonPanel(const engine::MenuItem::Callback& callback) {
    engine::Sprite* normal = spriteOrEmpty(kButtonFrame);
    engine::Sprite* selected = spriteOrEmpty(kButtonFrame);
    // Opacity 0 hides the two frames but keeps their size for the item. The icon and label are
    // added to the item itself, so they stay visible.
    normal->setOpacity(0);
    selected->setOpacity(0);
    return engine::MenuItemSprite::create(normal, selected, callback);
}

// The icon at (0.75 w s, ph / 2) and its label beside it, `gap` icon widths to the right of
// the icon's centre, at the icon's height.
engine::Label* decoratePanel(engine::Node* panel, engine::Sprite* icon, float iconScale, float gap,
                             const std::string& text) {
    const float iconWidth = icon->getContentSize().width;
    icon->setScale(iconScale);
    // An icon 80 wide at scale 0.5 is drawn 40 wide, centred at x 30, which leaves 10 free on its
    // left. With a gap of 0.6 the label starts at 30 + 24 = 54, just past the icon's right edge at
    // 50.
    icon->setPosition(0.75f * iconWidth * iconScale, 0.5f * panel->getContentSize().height);
    panel->addChild(icon);
    engine::Label* label = engine::Label::createWithBitmapFont(kFont, text);
    // Without a label the panel keeps its icon and the caller gets null, which is why each label
    // is tested before use.
    if (!label) return nullptr;
    // Anchored at the left edge, so a longer number grows to the right, away from the icon.
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setScale(kLabelScale);
    label->setPosition(icon->getPositionX() + gap * iconWidth * iconScale, icon->getPositionY());
    panel->addChild(label);
    return label;
}

} // namespace

HeaderLayer* HeaderLayer::create() {
    return engine::createRef(new (std::nothrow) HeaderLayer());
}

// Lets a host reserve room for the bar without making one; init takes headerHeight from the same
// frame.
float HeaderLayer::getDefaultHeight() {
    return spriteFrameSize(kBackgroundFrame).height;
}

bool HeaderLayer::init() {
    if (!engine::Layer::init()) return false;
    delegate = nullptr;
    const engine::Size window = getContentSize();

    engine::Sprite* background = spriteOrEmpty(kBackgroundFrame);
    const engine::Size backgroundSize = background->getContentSize();
    headerHeight = backgroundSize.height;
    // Puts the bar's upper edge on the window's: at a window height of 640 and a bar height of 80
    // the centre is at 600.
    background->setPosition(0.5f * window.width, window.height - 0.5f * headerHeight);
    // Stretches the width alone, so the bar keeps the height that the panels are centred on.
    if (backgroundSize.width > 0.0f) background->setScaleX(window.width / backgroundSize.width);
    addChild(background, -1);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 0, kMenuTag);

    // From the window's right edge leftwards, every panel centred on the bar.
    const float y = window.height - 0.5f * headerHeight;
    const engine::Size displaySize = spriteFrameSize(kDisplayFrame);
    const engine::Size buttonSize = spriteFrameSize(kButtonFrame);
    // With a window 1000 wide, displays of 200 and buttons of 100, the centres are 880, 710, 570
    // and 492. The first panel ends 20 before the window's edge and the others overlap their
    // neighbours a little. Each position builds on the one before, so a change to x1 moves the
    // whole row.
    const float x1 = window.width - 0.6f * displaySize.width;
    const float x2 = x1 - 0.5f * displaySize.width - 0.35f * displaySize.width;
    const float x3 = x2 - 0.45f * displaySize.width - 0.5f * buttonSize.width;
    const float x4 = x3 - 0.38f * buttonSize.width - 0.4f * buttonSize.width;

    auto displayPanel = [&](float x) {
        engine::Node* panel = engine::Node::create();
        // The display frame only lends its size here; it is not drawn.
        panel->setContentSize(displaySize);
        // Makes the position mean the panel's centre, as the x values assume.
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(x, y);
        addChild(panel);
        return panel;
    };
    _coinsPanel = displayPanel(x1);
    _specialCoinsPanel = displayPanel(x2);
    // The delegate is read at the tap, so it can be set after creation. Until then a tap does
    // nothing.
    _multiplierButton = makeButtonPanel([this](engine::Ref*) {
        if (delegate) delegate->didTapMultiplierButton();
    });
    _rankButton = makeButtonPanel([this](engine::Ref*) {
        if (delegate) delegate->didTapMissionsButton();
    });
    _multiplierButton->setPosition(x3, y);
    _rankButton->setPosition(x4, y);
    menu->addChild(_multiplierButton);
    menu->addChild(_rankButton);

    coinsLabel = decoratePanel(_coinsPanel, spriteOrEmpty("formCoin.png"), kIconScale, 0.6f, "");
    // Named, so that a reader of the drawn frame (the host's autoplay) can tell the balances.
    if (coinsLabel) {
        coinsLabel->setColor(kCoinsColor);
        coinsLabel->setName("coinsLabel");
    }
    specialCoinsLabel =
        decoratePanel(_specialCoinsPanel, spriteOrEmpty("formSpecialCoin.png"), kIconScale, 0.6f, "");
    if (specialCoinsLabel) {
        specialCoinsLabel->setColor(kSpecialCoinsColor);
        specialCoinsLabel->setName("specialCoinsLabel");
    }
    multiplierLabel =
        decoratePanel(_multiplierButton, spriteOrEmpty("formMultiplier.png"), kIconScale, 0.65f, "130%");

    // The rank as it is now: a rank gained while the header shows does not change it.
    const MilitarRange* rank = MilitarRange::getCurrentRange();
    _rankIcon = spriteOrEmpty(rank->miniImageName);
    const float iconHeight = _rankIcon->getContentSize().height;
    // Fits the rank icon to 0.8 of the button's height: a button 60 high and an icon 96 high give
    // 0.5, drawn 48 high. An empty icon gets scale 1 instead of a division by zero.
    const float rankScale = iconHeight > 0.0f ? 0.8f * buttonSize.height / iconHeight : 1.0f;
    char level[16];
    std::snprintf(level, sizeof level, "%d", rank->level);
    _rankLabel = decoratePanel(_rankButton, _rankIcon, rankScale, 0.6f, level);
    if (_rankLabel) _rankLabel->setColor(kRankColor);

    // Fills the labels at once, so the starting texts set above are not what the first frame
    // shows. It must follow the creation of the labels.
    update(0.0f);
    scheduleUpdate();
    return true;
}

// Runs every frame after scheduleUpdate, so it formats text only for a changed value: when coins
// drop from 500 to 450, the coins label alone is rewritten.
void HeaderLayer::update(float /*dt*/) {
    const GameManager* profile = GameManager::getInstance();
    const int coins = profile->_money;
    const int specialCoins = profile->_specialCoins;
    const int multiplier = VehicleConfig::getMultiplierSumPercentage();
    // While _shown is false each label is written whatever the stored number is, so a balance that
    // happens to equal it still appears.
    if (!_shown || coins != _shownCoins) {
        if (coinsLabel) coinsLabel->setString(NumberFormat::formatInteger(coins));
        _shownCoins = coins;
    }
    if (!_shown || specialCoins != _shownSpecialCoins) {
        if (specialCoinsLabel) specialCoinsLabel->setString(NumberFormat::formatInteger(specialCoins));
        _shownSpecialCoins = specialCoins;
    }
    if (!_shown || multiplier != _shownMultiplier) {
        // Room enough for any 32-bit value: at most 11 characters, the percent sign and the end
        // mark.
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", multiplier);
        if (multiplierLabel) multiplierLabel->setString(text);
        _shownMultiplier = multiplier;
    }
    // Set after all three comparisons, since each of them relies on it during the first pass.
    _shown = true;
}
