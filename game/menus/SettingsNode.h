#pragma once
// The settings panel ("Settings.ccbi"): five toggles (music, sound effects, notifications,
// vibration, friends' scores), each written to the device settings at once, and the buttons
// that put the statistics or the credits panel in its place inside the pop-up. The layout's
// rate item and developer items are hidden when the panel is built; the developer items are
// bound only in builds with the developer menu. The panel keeps no state of its own.
// Game thread only.
#include "engine/scene/Node.h"

namespace engine {
class MenuItemSprite;
}

class SettingsNode : public engine::Node {
public:
    // Tags of the layout's menu (1) and of its items and labels.
    static constexpr int kMenuTag = 1;
    static constexpr int kMusicTag = 2, kSoundFxTag = 3, kNotificationsTag = 15, kVibrationTag = 20;
    static constexpr int kStatisticsTag = 4, kCreditsTag = 6, kRateTag = 26;
    static constexpr int kTitleLabelTag = 7, kMusicLabelTag = 8, kSoundFxLabelTag = 9;
    static constexpr int kNotificationsLabelTag = 14, kVibrationLabelTag = 21;
    static constexpr int kStatisticsLabelTag = 10, kCreditsLabelTag = 12;
    // Made by the panel, on the vibration row's model.
    static constexpr int kFriendsScoresTag = 50, kFriendsScoresLabelTag = 51;
    static constexpr int kDeveloperZ = 10; // the next-rank number over the panel
    static constexpr const char* kToggleOnFrame = "formButtonToggleOn.png";
    static constexpr const char* kToggleOffFrame = "formButtonToggleOff.png";

    static SettingsNode* create(); // autoreleased; null when the layout cannot be read
    bool init();
    ~SettingsNode() override;

    void configure();
    // Adds the friends' scores toggle and label and spaces the five rows evenly from the music
    // row to the vibration row's place, which the new row takes.
    void addFriendsScoresRow();
    // Each toggle shows the on or off frame of its current state.
    void updateToggleItems();
    // The handler of "LeaderboardManagerDidUpdateMyPlayerData": nothing on this panel changes.
    void updateLeaderboardItems();

    // Music and effects switch the volume between 0 and 1 and store the new state; the others
    // store the negation of their setting. Each then plays the click, after the change (so
    // switching the effects off is silent).
    void didTapMusicItem();
    void didTapSoundFxItem();
    void didTapNotificationsItem();
    void didTapVibrationItem();
    void didTapFriendsScoresItem();
    // The achievement hook, then the statistics or credits panel replaces this one.
    void didTapStatisticsItem();
    void didTapCreditsItem();
    // Not bound to any item: the review prompt in place of the pop-up; the country picker.
    void didTapRateItItem();
    void didTapCountryFlag();

#if SKERRIN_DEVELOPER_MENU
    // The developer items (hidden): the daily-reward test panel, the profile wiped, every rank,
    // mission and achievement done with full purses (the menu rebuilt), the current rank done,
    // full purses, the four ad actions, a test notification 10 s from now.
    void didTapBonusItem();
    void didTapClearItem();
    void didTapMaxRangeItem();
    void didTapNextRangeItem();
    void didTapMaxMoney();
    void didTapRequestAd();
    void didTapShowAd();
    void didTapRequestVideo();
    void didTapShowVideo();
    void didTapTestNotifications();
#endif

protected:
    SettingsNode() = default;

private:
    engine::Node* menu() const {
        return getChildByTag(kMenuTag);
    }
    engine::MenuItemSprite* item(int tag) const;
    void bindItem(int tag, void (SettingsNode::*handler)());
    // Puts another panel in this one's place in the pop-up and removes this one.
    void replaceBy(engine::Node* panel);
};
