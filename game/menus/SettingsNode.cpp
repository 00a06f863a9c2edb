/*
 * Turns the settings layout into a working menu: configure() fills the labels, binds the buttons,
 * adds a fifth toggle row, paints the toggles and hides what must not show. A toggle tap flips its
 * setting, repaints all the toggles from the current settings and then plays the sound, so the
 * panel keeps no toggle state of its own. The other buttons swap this panel for another in the
 * same pop-up, replace the pop-up by the review prompt, or lay the country picker over it. A build
 * flag adds the developer handlers.
 */
#include "menus/SettingsNode.h"

#include <algorithm>
#include <new>

#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "menus/CreditsNode.h"
#include "menus/ReviewLayer.h"
#include "online/CountrySelectionLayer.h"
#include "online/LeaderboardManager.h"
#include "rewards/Achievement.h"
#include "rewards/StatisticsNode.h"

#if SKERRIN_DEVELOPER_MENU
#include <string>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/services/AdHelper.h"
#include "core/services/LocalNotification.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "menus/DebugMenu.h"
#include "play/GameScene.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardTestNode.h"
#include "rewards/SpecialEventLayer.h"
#endif

namespace {

const char* const kOpenSound = "buttonOpen.ogg";

struct LabelRow {
    int tag;
    const char* key;
};
// The friends' scores label is not listed, because addFriendsScoresRow() makes that label itself
// with its text already set.
constexpr LabelRow kLabels[] = {
    {SettingsNode::kTitleLabelTag, "SETTINGS_TITLE"},
    {SettingsNode::kMusicLabelTag, "SETTINGS_MUSIC"},
    {SettingsNode::kSoundFxLabelTag, "SETTINGS_SOUND_FX"},
    {SettingsNode::kNotificationsLabelTag, "SETTINGS_NOTIFICATIONS"},
    {SettingsNode::kVibrationLabelTag, "SETTINGS_VIBRATION"},
    {SettingsNode::kStatisticsLabelTag, "SETTINGS_STATISTICS"},
    {SettingsNode::kCreditsLabelTag, "SETTINGS_CREDITS"},
};

// The items of menu 1 and the panel's children that never show: the rate item, the developer
// items and what belongs to them in the layout.
constexpr int kHiddenItems[] = {16, 17, 22, 24, 26, 30, 32, 34, 36, 38, 40, 42, 46};
// These are direct children of the panel, while the tags above are looked up inside the menu;
// hence two lists and two loops in configure().
constexpr int kHiddenChildren[] = {18, 19, 23, 25, 27, 31, 33, 35, 37, 39, 41, 43, 44, 45, 47};

// The five toggle rows from top to bottom: item and label.
constexpr int kRowItems[] = {SettingsNode::kMusicTag, SettingsNode::kSoundFxTag,
                             SettingsNode::kNotificationsTag, SettingsNode::kVibrationTag,
                             SettingsNode::kFriendsScoresTag};
// Runs parallel to kRowItems: index k names the same row in both, so the two must keep the same
// order and the length of five that the loop in addFriendsScoresRow() counts on.
constexpr int kRowLabels[] = {SettingsNode::kMusicLabelTag, SettingsNode::kSoundFxLabelTag,
                              SettingsNode::kNotificationsLabelTag, SettingsNode::kVibrationLabelTag,
                              SettingsNode::kFriendsScoresLabelTag};

// Makes a new sprite on each call, as a button needs one for its normal and another for its
// selected image.
engine::Sprite* toggleImage(bool on) {
    return engine::Sprite::createWithSpriteFrameName(on ? SettingsNode::kToggleOnFrame
                                                        : SettingsNode::kToggleOffFrame);
}

// Any volume above 0 counts as on. The live volume is read here, not the flag that
// didTapMusicItem() stores.
bool isMusicOn() {
    return SoundManager::getBackgroundMusicVolume() > 0.0f;
}

bool isSoundFxOn() {
    return SoundManager::getEffectsVolume() > 0.0f;
}

// Accepts null, so a hidden tag that the layout lacks is simply passed over.
void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}

} // namespace

SettingsNode* SettingsNode::create() {
    return engine::createRef(new (std::nothrow) SettingsNode());
}

bool SettingsNode::init() {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile("Settings.ccbi", this)) return false;
    // Has to follow the layout reading, since the lookups by tag find nothing before it.
    configure();
    return true;
}

// The listener added in configure() captures this panel, so it has to leave the dispatcher before
// the panel's memory goes.
SettingsNode::~SettingsNode() {
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

// Null when there is no menu, no child with the tag, or a child of another type. Callers test for
// it and skip the button, so a layout without some items still works.
engine::MenuItemSprite* SettingsNode::item(int tag) const {
    engine::Node* items = menu();
    return items ? dynamic_cast<engine::MenuItemSprite*>(items->getChildByTag(tag)) : nullptr;
}

// The callback holds a plain pointer to the panel and does not keep it alive, so the button must
// not be tapped after the panel is gone.
void SettingsNode::bindItem(int tag, void (SettingsNode::*handler)()) {
    if (engine::MenuItemSprite* button = item(tag))
        button->setCallback([this, handler](engine::Ref*) { (this->*handler)(); });
}

void SettingsNode::configure() {
    for (const LabelRow& row : kLabels)
        if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(row.tag)))
            label->setString(LocalizedString(row.key));

    bindItem(kMusicTag, &SettingsNode::didTapMusicItem);
    bindItem(kSoundFxTag, &SettingsNode::didTapSoundFxItem);
    bindItem(kNotificationsTag, &SettingsNode::didTapNotificationsItem);
    bindItem(kVibrationTag, &SettingsNode::didTapVibrationItem);
    bindItem(kStatisticsTag, &SettingsNode::didTapStatisticsItem);
    bindItem(kCreditsTag, &SettingsNode::didTapCreditsItem);
    bindItem(kRateTag, &SettingsNode::didTapRateItItem);
#if SKERRIN_DEVELOPER_MENU
    bindItem(22, &SettingsNode::didTapBonusItem);
    bindItem(16, &SettingsNode::didTapClearItem);
    bindItem(17, &SettingsNode::didTapMaxRangeItem);
    bindItem(24, &SettingsNode::didTapNextRangeItem);
    bindItem(30, &SettingsNode::didTapRequestAd);
    bindItem(32, &SettingsNode::didTapShowAd);
    bindItem(34, &SettingsNode::didTapRequestVideo);
    bindItem(36, &SettingsNode::didTapShowVideo);
    bindItem(38, &SettingsNode::didTapTestNotifications);
    bindItem(40, &SettingsNode::didTapMaxMoney);
#endif

    // The statistics and credits buttons show only their labels until pressed.
    for (int tag : {kStatisticsTag, kCreditsTag})
        if (engine::MenuItemSprite* button = item(tag))
            if (engine::Node* normal = button->getNormalImage()) normal->setOpacity(0);

    // The new row is created with the off image whatever the setting is; it has to exist before
    // updateToggleItems() runs, which gives it the right one.
    addFriendsScoresRow();
    updateToggleItems();

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addListener(
        engine::CustomEventListener::create(LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData,
                                            [this](engine::CustomEvent*) { updateLeaderboardItems(); }),
        this);

    for (int tag : kHiddenItems)
        hide(item(tag));
    for (int tag : kHiddenChildren)
        hide(getChildByTag(tag));
}

// Copies the vibration row's anchors, scale, font and colour into a fifth row, then spreads all
// five rows over the height the layout's rows took. Without a menu, a vibration item or its label
// there is nothing to copy and nothing is added. Meant to run once per panel: another call would
// add a second toggle under the same tag and measure from the vibration row's already moved place.
void SettingsNode::addFriendsScoresRow() {
    engine::Node* items = menu();
    engine::MenuItemSprite* vibration = item(kVibrationTag);
    auto* vibrationLabel = dynamic_cast<engine::Label*>(getChildByTag(kVibrationLabelTag));
    if (!items || !vibration || !vibrationLabel) return;

    engine::MenuItemImage* toggle = engine::MenuItemImage::create(
        kToggleOffFrame, kToggleOffFrame, [this](engine::Ref*) { didTapFriendsScoresItem(); });
    if (!toggle) return;
    toggle->setAnchorPoint(vibration->getAnchorPoint());
    toggle->setScale(vibration->getScale());
    items->addChild(toggle, vibration->getLocalZOrder(), kFriendsScoresTag);

    engine::Label* label = engine::Label::createWithBitmapFont(vibrationLabel->getFontFile(),
                                                               LocalizedString("SETTINGS_FRIENDS_SCORES"),
                                                               engine::TextHAlignment::Left);
    if (!label) return;
    label->setAnchorPoint(vibrationLabel->getAnchorPoint());
    label->setColor(vibrationLabel->getColor());
    float scale = vibrationLabel->getScale();
    // Never wider than the notifications label, the longest of the layout's row labels.
    const engine::Node* bound = getChildByTag(kNotificationsLabelTag);
    const float width = label->getContentSize().width;
    // This can only shrink the label. With a bound 200 wide at scale 0.5 and a new label 250 wide,
    // the limit is 200 * 0.5 / 250 = 0.4, so a copied scale of 0.5 becomes 0.4. The width test
    // keeps an empty text from dividing by zero.
    if (bound && width > 0.0f)
        scale = std::min(scale, bound->getContentSize().width * bound->getScale() / width);
    label->setScale(scale);
    addChild(label, vibrationLabel->getLocalZOrder(), kFriendsScoresLabelTag);

    // Evenly from the music row to the vibration row's place, which the new row takes.
    engine::MenuItemSprite* music = item(kMusicTag);
    if (!music) return;
    // All measures are taken before the loop, which moves the music and vibration rows too. Five
    // rows have four gaps, hence the division by 4: with music at y 300 and vibration at 180 the
    // step is -30 and the rows land at 300, 270, 240, 210 and 180. Vibration moves up to 210 and
    // the new row takes 180.
    const float y0 = music->getPosition().y;
    const float x = vibration->getPosition().x;
    const float step = (vibration->getPosition().y - y0) / 4.0f;
    const float labelX = vibrationLabel->getPosition().x;
    // The vertical distance between the vibration label and its item is kept for every row: an
    // item at 180 with its label at 185 puts each label 5 above its own item.
    const float labelDy = vibrationLabel->getPosition().y - vibration->getPosition().y;
    for (int k = 0; k < 5; ++k) {
        const float y = y0 + static_cast<float>(k) * step;
        // A row whose item or label is missing still uses up its slot, so the other rows keep
        // their places.
        if (engine::Node* rowItem = items->getChildByTag(kRowItems[k])) rowItem->setPosition(x, y);
        if (engine::Node* rowLabel = getChildByTag(kRowLabels[k])) rowLabel->setPosition(labelX, y + labelDy);
    }
}

// Repaints all the toggles rather than the tapped one, reading each state afresh. The normal and
// the selected image get the same picture, so holding a button down does not suggest the other
// state.
void SettingsNode::updateToggleItems() {
    const struct {
        int tag;
        bool on;
    } toggles[] = {
        {kMusicTag, isMusicOn()},
        {kSoundFxTag, isSoundFxOn()},
        {kNotificationsTag, areNotificationsEnabled()},
        {kVibrationTag, isVibrationEnabled()},
        {kFriendsScoresTag, areFriendsScoresEnabled()},
    };
    for (const auto& toggle : toggles) {
        engine::MenuItemSprite* button = item(toggle.tag);
        // The friends' scores toggle is absent when addFriendsScoresRow() had nothing to copy
        // from.
        if (!button) continue;
        if (engine::Sprite* normal = toggleImage(toggle.on)) button->setNormalImage(normal);
        button->setSelectedImage(toggleImage(toggle.on));
    }
}

void SettingsNode::updateLeaderboardItems() {}

// The volume is changed first because the second isMusicOn() reads it back to get the flag to
// store. At volume 0.4 the music counts as on, so the tap sets 0 and stores false; the next tap
// sets 1 and stores true, so the earlier 0.4 does not return.
void SettingsNode::didTapMusicItem() {
    SoundManager::setBackgroundMusicVolume(isMusicOn() ? 0.0f : 1.0f);
    setMusicEnabled(isMusicOn());
    updateToggleItems();
    SoundManager::playEffect(kOpenSound);
}

// Same order as for the music: volume, then flag. The tap sound comes after the change and so
// plays at the new effects volume: silent when the tap turned effects off, heard when it turned
// them on.
void SettingsNode::didTapSoundFxItem() {
    SoundManager::setEffectsVolume(isSoundFxOn() ? 0.0f : 1.0f);
    setSoundFxEnabled(isSoundFxOn());
    updateToggleItems();
    SoundManager::playEffect(kOpenSound);
}

// No volume stands behind this setting, so the stored value itself is negated and the repaint
// reads it back. Vibration and friends' scores work the same way.
void SettingsNode::didTapNotificationsItem() {
    setNotificationsEnabled(!areNotificationsEnabled());
    updateToggleItems();
    SoundManager::playEffect(kOpenSound);
}

void SettingsNode::didTapVibrationItem() {
    setVibrationEnabled(!isVibrationEnabled());
    updateToggleItems();
    SoundManager::playEffect(kOpenSound);
}

void SettingsNode::didTapFriendsScoresItem() {
    setFriendsScoresEnabled(!areFriendsScoresEnabled());
    updateToggleItems();
    SoundManager::playEffect(kOpenSound);
}

// Exchanges the panel inside the pop-up, which stays where it is with its dimming. It also plays
// the open sound, so callers do not play it themselves.
void SettingsNode::replaceBy(engine::Node* panel) {
    engine::Node* popUp = getParent();
    if (panel && popUp) {
        panel->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        popUp->addChild(panel);
    }
    SoundManager::playEffect(kOpenSound);
    // Has to be the last step: the parent's hold on this panel ends here and the panel may be
    // destroyed, so neither this method nor its callers may touch members afterwards.
    removeFromParent();
}

void SettingsNode::didTapStatisticsItem() {
    Achievement::didOpenStatisticsMenu();
    replaceBy(StatisticsNode::create());
}

void SettingsNode::didTapCreditsItem() {
    Achievement::didOpenCreditsMenu();
    replaceBy(CreditsNode::create());
}

// The review prompt is added to the running scene and not to the pop-up, so it stays when the
// whole pop-up is removed. That removal takes this panel along and therefore comes last.
void SettingsNode::didTapRateItItem() {
    SoundManager::playEffect(kOpenSound);
    ReviewLayer::show();
    if (engine::Node* popUp = getParent()) popUp->removeFromParent();
}

void SettingsNode::didTapCountryFlag() {
    SoundManager::playEffect(kOpenSound);
    engine::Node* popUp = getParent();
    if (!popUp) return;
    // The picker becomes a sibling of this panel, ten z levels above it, so it is drawn over the
    // settings while they stay in place underneath.
    if (CountrySelectionLayer* picker = engine::createRef(new (std::nothrow) CountrySelectionLayer()))
        popUp->addChild(picker, getLocalZOrder() + 10);
}

#if SKERRIN_DEVELOPER_MENU

void SettingsNode::didTapBonusItem() {
    replaceBy(DailyRewardTestNode::create());
}

// Progress is undone piece by piece, because the profile, ranks, missions, achievements, weapons
// and catalogue items are each reset through their own calls. A further kind of stored progress
// would need its own step here. Missions are reached through the type of their rank, so the rank
// loop has to cover all ranks.
void SettingsNode::didTapClearItem() {
    GameManager* profile = GameManager::getInstance();
    profile->deleteAll();
    profile->setTutorialDone(false);
    for (MilitarRange* rank : MilitarRange::getRanges()) {
        rank->setRewarded(false);
        for (Mission* mission : Mission::getMissions(rank->type))
            mission->reset();
    }
    for (Achievement* achievement : Achievement::getAchievements())
        achievement->setIsAccomplished(false);
    for (WeaponConfig* weapon : WeaponConfig::getWeapons()) {
        weapon->deleteUpgrades();
        weapon->removeAllConsumables();
    }
    // The catalogue keeps what every player owns from the start (the first rider, the boat and
    // the starting gadgets) owned.
    for (AvatarConfig* avatar : AvatarConfig::getAvatars())
        avatar->setIsPurchased(false);
    for (VehicleConfig* vehicle : VehicleConfig::getVehicles())
        vehicle->setIsPurchased(false);
    for (GadgetConfig* gadget : GadgetConfig::getGadgets())
        gadget->setIsPurchased(false);
    DailyReward::reset();
    SpecialEventLayer::reset();
    SoundManager::playEffect(kOpenSound);
}

// The balances are assigned after the ranks and achievements, so the sums saved are exactly these,
// whatever the earlier steps may have added. The fields are written directly, which is why save()
// has to follow them.
void SettingsNode::didTapMaxRangeItem() {
    for (MilitarRange* rank : MilitarRange::getRanges())
        DebugMenu::completeRange(rank);
    for (Achievement* achievement : Achievement::getAchievements())
        achievement->setIsAccomplished(true);
    GameManager* profile = GameManager::getInstance();
    profile->_specialCoins = 9999;
    profile->_money = 9999999;
    profile->save();
    SoundManager::playEffect(kOpenSound);
    // When no scene can be made, the settings simply stay open with the new values already saved.
    if (GameScene* menuScene = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(menuScene);
}

// Completes the current rank and flashes a number one above that rank's type value: a type of
// value 3 shows 4.
void SettingsNode::didTapNextRangeItem() {
    MilitarRange* rank = MilitarRange::getCurrentRange();
    const int next = static_cast<int>(rank->type) + 1;
    DebugMenu::completeRange(rank);
    if (engine::Label* number = engine::Label::createWithBitmapFont(DebugMenu::kFont, std::to_string(next))) {
        number->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        number->setScale(3.0f);
        addChild(number, kDeveloperZ);
        // The label fades for 1.5 seconds and then removes itself, so repeated taps do not pile up
        // invisible labels on the panel.
        number->runAction(
            engine::Sequence::create(engine::FadeOut::create(1.5f), engine::RemoveSelf::create()));
    }
    SoundManager::playEffect(kOpenSound);
}

// Touches nothing but the two balances, so it saves with the narrower call instead of the save()
// that didTapMaxRangeItem() uses.
void SettingsNode::didTapMaxMoney() {
    SoundManager::playEffect(kOpenSound);
    GameManager* profile = GameManager::getInstance();
    profile->_money = 999999;
    profile->_specialCoins = 9999;
    profile->saveJustCoinsAndSpecialCoins();
}

// Loading and showing are separate buttons: this one starts the caching that didTapShowAd() draws
// on. The video pair below is split the same way.
void SettingsNode::didTapRequestAd() {
    SoundManager::playEffect(kOpenSound);
    AdHelper::startCachingFullScreenAds();
}

void SettingsNode::didTapShowAd() {
    SoundManager::playEffect(kOpenSound);
    AdHelper::showCachedFullScreenAds();
}

void SettingsNode::didTapRequestVideo() {
    SoundManager::playEffect(kOpenSound);
    AdHelper::loadVideoReward();
}

void SettingsNode::didTapShowVideo() {
    SoundManager::playEffect(kOpenSound);
    AdHelper::showVideoReward();
}

// Permission is asked for before scheduling, since the platform can hold back notifications from
// an application that has not been granted it.
void SettingsNode::didTapTestNotifications() {
    SoundManager::playEffect(kOpenSound);
    LocalNotification::askPermissions();
    LocalNotification::scheduleLocalNotification(10, "Test", "");
}

#endif
