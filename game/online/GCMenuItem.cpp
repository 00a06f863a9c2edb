/*
 * Builds the sign-in button from tagged children and keeps them in step with the sign-in state.
 * configure makes the images, the label, the reward text and its icon, then subscribes to the
 * state notification; updateSprites finds the children again by tag and sets their text,
 * visibility and place. A tap only starts a login or opens a platform screen, so the reward is
 * paid later, when the notification arrives. The profile's _isGameCenterRewarded flag links the
 * two: it hides the offer and blocks a second payment.
 */
#include "online/GCMenuItem.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "engine/Director.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "online/GCManager.h"

namespace {

const char* const kFont = "fontMedium.fnt";
const char* const kNormalFrame = "formButtonGooglePlayNormal.png";
const char* const kSelectedFrame = "formButtonGooglePlaySelected.png";
const char* const kSignedInText = "Google Play";
constexpr float kLabelX = 0.67f; // of the item's width
constexpr float kLabelScale = 0.5f;
constexpr float kLabelWidth = 0.55f; // of the item's width
constexpr float kRewardScale = 0.35f;
const engine::Color3B kCoinsColor(255, 243, 47);
const engine::Color3B kSpecialCoinsColor(149, 203, 38);

struct Reward {
    int coins = 0;
    int gems = 0;
};

// Read once for the display and again for the payment. If the parameter is not a map, both amounts
// stay 0; the payment then adds nothing but still sets the profile's flag.
Reward gameCenterReward() {
    const engine::Value& table = ParamManager::getInstance()->getValueForKey("GameCenterReward");
    Reward reward;
    if (table.getType() == engine::Value::Type::Map) {
        reward.coins = engine::valueForKey(table.asValueMap(), "coins").asInt();
        reward.gems = engine::valueForKey(table.asValueMap(), "gems").asInt();
    }
    return reward;
}

float scaledWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

} // namespace

GCMenuItem* GCMenuItem::createFrom(const std::string& name) {
    return engine::createRef(new (std::nothrow) GCMenuItem(),
                             [&](GCMenuItem* item) { return item->configure(name); });
}

// The listener's lambda holds this, so it has to leave the dispatcher before the item goes. It is
// null when configure stopped at the images.
GCMenuItem::~GCMenuItem() {
    if (_stateListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_stateListener.get());
}

// Only a refusal by initWithImages makes this fail. A label, reward text or icon that cannot be
// made is left out, and its getter then returns null, which updateSprites allows for.
bool GCMenuItem::configure(const std::string& name) {
    _name = name;
    _showAchievements = false;
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(kNormalFrame);
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(kSelectedFrame);
    if (selected) selected->setBlendFunc(engine::kAdditive);
    if (!initWithImages(normal, selected, nullptr, [this](engine::Ref*) { didTapItem(); })) return false;
    const engine::Size size = getContentSize();

    engine::Label* label = engine::Label::createWithBitmapFont(kFont, "", engine::TextHAlignment::Left);
    engine::Label* reward = nullptr;
    engine::Sprite* icon = nullptr;
    if (label) {
        label->setScale(kLabelScale);
        label->setMaxLineWidth(size.width * kLabelWidth);
        label->setPosition(engine::Vec2(size.width * kLabelX, size.height * 0.5f));
        addChild(label, 1, kLabelTag);
    }

    const Reward amounts = gameCenterReward();
    // Coins win the display when both are set: 100 coins and 5 gems show 100 with the coin icon, 0
    // coins and 5 gems show 5 with the special one. The payment adds both amounts either way.
    const bool coins = amounts.coins >= 1;
    // The amount is an argument of the checked format, never part of it.
    reward = engine::Label::createWithBitmapFont(
        kFont,
        LocalizedFormat("FACEBOOK_REWARD", NumberFormat::formatInteger(coins ? amounts.coins : amounts.gems)),
        engine::TextHAlignment::Left);
    icon = engine::Sprite::createWithSpriteFrameName(coins ? "formCoin.png" : "formSpecialCoin.png");
    if (reward) {
        reward->setScale(kRewardScale);
        reward->setColor(coins ? kCoinsColor : kSpecialCoinsColor);
        addChild(reward, 1, kLabelRewardTag);
    }
    if (icon) addChild(icon, 1, kCoinSpriteTag);
    if (reward && icon && icon->getContentSize().height > 0.0f) {
        // The icon as tall as the reward's text, the two centred together under the label.
        icon->setScale(reward->getContentSize().height * reward->getScale() / icon->getContentSize().height);
        // With text 40 high the icon is scaled to 40 * 0.35 = 14. If it is then 20 wide, the text
        // moves left by 10 and the icon's centre lies 12 past the text's right edge, a gap of 2
        // with centred anchors.
        const float iconWidth = scaledWidth(icon);
        const float labelX = label ? label->getPositionX() : size.width * kLabelX;
        reward->setPosition(engine::Vec2(labelX - iconWidth * 0.5f, size.height * 0.25f));
        icon->setPosition(engine::Vec2(reward->getPositionX() + scaledWidth(reward) * 0.5f + iconWidth * 0.6f,
                                       reward->getPositionY()));
    }

    _stateListener = engine::CustomEventListener::create(
        GCManager::GCChangedStateNotification, [this](engine::CustomEvent*) { gameCenterDidChangeState(); });
    engine::Director::getInstance()->getEventDispatcher()->addListener(_stateListener.get(), this);
    // Must follow the addChild calls, since it looks the children up by tag; until now the label
    // has had no text.
    updateSprites();
    return true;
}

engine::Label* GCMenuItem::getLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kLabelTag));
}

engine::Label* GCMenuItem::getLabelReward() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kLabelRewardTag));
}

engine::Sprite* GCMenuItem::getCoinSprite() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kCoinSpriteTag));
}

// The offer shows only while signed out and unpaid. A player who was paid and signed out again
// sees just the login text at half height; with the reward line under it, the label moves up to
// 0.65.
void GCMenuItem::updateSprites() {
    const bool signedIn = GCManager::getInstance()->isLogged();
    const bool paid = GameManager::getInstance()->_isGameCenterRewarded;
    const bool showReward = !signedIn && !paid;
    if (engine::Label* reward = getLabelReward()) reward->setVisible(showReward);
    if (engine::Sprite* icon = getCoinSprite()) icon->setVisible(showReward);
    if (engine::Label* label = getLabel()) {
        label->setString(signedIn ? kSignedInText : LocalizedString("FACEBOOK_LOGIN"));
        const engine::Size size = getContentSize();
        label->setPosition(engine::Vec2(size.width * kLabelX, size.height * (showReward ? 0.65f : 0.5f)));
    }
}

void GCMenuItem::didTapItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    GCManager* services = GCManager::getInstance();
    if (!services->isLogged()) {
        services->login(true);
    } else if (_showAchievements) {
        services->showAchievements();
    } else {
        services->showLeaderboard();
    }
}

void GCMenuItem::gameCenterDidChangeState() {
    GameManager* profile = GameManager::getInstance();
    if (GCManager::getInstance()->isLogged() && !profile->_isGameCenterRewarded) {
        const Reward amounts = gameCenterReward();
        profile->_money += amounts.coins;
        profile->_specialCoins += amounts.gems;
        // Set before save, so that the flag and the amounts are stored together. It also stops a
        // second item that hears the same notification from paying again.
        profile->_isGameCenterRewarded = true;
        profile->save();
        GAHelper::addResourceEvent(GAResourceType::Source, "Coin", amounts.coins, "Reward", "GameCenter");
        GAHelper::addResourceEvent(GAResourceType::Source, "Gem", amounts.gems, "Reward", "GameCenter");
    }
    updateSprites();
}
