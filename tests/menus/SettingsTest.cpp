// The settings pop-up over the main menu: its toggles, its rows and the panels it leads to.
#include <gmock/gmock.h>

#include <cmath>

#include "MenusFixture.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "menus/CreditsNode.h"
#include "menus/MenuClip.h"
#include "menus/MenuLayer.h"
#include "menus/SettingsLayer.h"
#include "menus/SettingsNode.h"
#include "online/LeaderboardManager.h"
#include "rewards/Achievement.h"
#include "rewards/StatisticsNode.h"

namespace {

// Puts a main menu in the scene and reaches the settings as a player does, through the options
// clip and its first row. The tests then tap the panel's items and compare the frame shown, the
// stored keys, the volumes and the sound log. The layer, its panel and its items are found one
// through the other, so a null at one step has to be caught before the next. Some stored keys say
// the opposite of their toggle: the mute and disable keys are true when the toggle is off.
class SettingsTest : public MenusTest {
protected:
    // The base SetUp() goes first because the menu is added to the scene afterwards. A failed
    // assertion here makes GoogleTest skip the test body, so the tests can use menu without
    // checking it.
    void SetUp() override {
        MenusTest::SetUp();
        menu = MenuLayer::create(nullptr);
        ASSERT_NE(menu, nullptr);
        scene()->addChild(menu, 5, 4);
    }
    // The settings pop-up as the settings row of the menu's options clip opens it.
    SettingsLayer* open() {
        menu->openClip(false);
        // Waits a little longer than the clip's move, so that the row is at rest when it is
        // tapped.
        advance(MenuLayer::kClipMoveDuration + 0.05);
        tapNode(menu->getClip()->getRowMenu()->getChildren().front());
        // The pop-up is looked for among the menu's children, not the scene's. It stays nullptr if
        // the tap opened nothing.
        SettingsLayer* found = nullptr;
        for (engine::Node* child : menu->getChildren())
            if (auto* layer = dynamic_cast<SettingsLayer*>(child)) found = layer;
        return found;
    }
    // Returns nullptr once another panel has taken the place of the settings, which the statistics
    // and credits test uses as its proof.
    static SettingsNode* panelOf(SettingsLayer* layer) {
        for (engine::Node* child : layer->getChildren())
            if (auto* panel = dynamic_cast<SettingsNode*>(child)) return panel;
        return nullptr;
    }
    // Toggles and buttons are children of the panel's menu, while the labels hang directly on the
    // panel and are looked up there by their own tags. The panel and its menu must exist; an
    // unknown tag gives nullptr.
    static engine::MenuItemSprite* item(SettingsNode* panel, int tag) {
        return dynamic_cast<engine::MenuItemSprite*>(
            panel->getChildByTag(SettingsNode::kMenuTag)->getChildByTag(tag));
    }
    // The frame a toggle shows; "" when its image is not one.
    static std::string frameOf(engine::MenuItemSprite* toggle) {
        // Both images are read because a toggle must show the same frame pressed and unpressed.
        // When they differ the result is a sentence that matches no frame name, so the failing
        // comparison explains itself.
        auto* normal = dynamic_cast<engine::Sprite*>(toggle->getNormalImage());
        auto* selected = dynamic_cast<engine::Sprite*>(toggle->getSelectedImage());
        if (!normal || !selected || !normal->getSpriteFrame() || !selected->getSpriteFrame()) return "";
        const std::string name = normal->getSpriteFrame()->getName();
        return selected->getSpriteFrame()->getName() == name ? name : "normal and selected differ";
    }
    void later() { advance(0.1); } // two clicks of one sound are 0.05 s apart at least

    // The scene holds the menu once it has been added; this is a plain pointer for reaching it.
    MenuLayer* menu = nullptr;
};

const std::string kOn = SettingsNode::kToggleOnFrame;
const std::string kOff = SettingsNode::kToggleOffFrame;

TEST_F(SettingsTest, AFreshInstallationShowsFourTogglesOnAndVibrationOff) {
    SettingsLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), MenuLayer::kScreenZ);
    SettingsNode* panel = panelOf(layer);
    ASSERT_NE(panel, nullptr);
    const struct {
        int tag;
        // Refers to kOn or kOff, which outlive the table.
        const std::string& frame;
    } toggles[] = {
        {SettingsNode::kMusicTag, kOn},         {SettingsNode::kSoundFxTag, kOn},
        {SettingsNode::kNotificationsTag, kOn}, {SettingsNode::kVibrationTag, kOff},
        {SettingsNode::kFriendsScoresTag, kOn},
    };
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.tag);
        ASSERT_NE(item(panel, toggle.tag), nullptr);
        EXPECT_EQ(frameOf(item(panel, toggle.tag)), toggle.frame);
    }
    // Labels from the strings file; the statistics and credits buttons show only their labels.
    const struct {
        int tag;
        const char* key;
    } labels[] = {{7, "SETTINGS_TITLE"},          {8, "SETTINGS_MUSIC"},          {9, "SETTINGS_SOUND_FX"},
                  {14, "SETTINGS_NOTIFICATIONS"}, {21, "SETTINGS_VIBRATION"},     {10, "SETTINGS_STATISTICS"},
                  {12, "SETTINGS_CREDITS"},       {51, "SETTINGS_FRIENDS_SCORES"}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.key);
        auto* text = dynamic_cast<engine::Label*>(panel->getChildByTag(label.tag));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), LocalizedString(label.key));
        // The text must also differ from its key, or a string absent from the strings file could
        // pass the comparison above.
        EXPECT_NE(text->getString(), label.key);
    }
    // An opacity of 0 hides the image but leaves the item able to take taps, as the statistics and
    // credits test shows.
    for (int tag : {SettingsNode::kStatisticsTag, SettingsNode::kCreditsTag})
        EXPECT_EQ(item(panel, tag)->getNormalImage()->getOpacity(), 0);
    // The rate item, the developer items and their captions never show.
    for (int tag : {16, 17, 22, 24, 26, 30, 32, 34, 36, 38, 40, 42, 46}) {
        // The item must exist before its visibility counts, so a tag dropped from the layout fails
        // here and does not pass as hidden.
        ASSERT_NE(item(panel, tag), nullptr) << tag;
        EXPECT_FALSE(item(panel, tag)->isVisible()) << tag;
    }
    // These are direct children of the panel, not items of its menu, hence the separate loop.
    for (int tag : {18, 19, 23, 25, 27, 31, 33, 35, 37, 39, 41, 43, 44, 45, 47}) {
        ASSERT_NE(panel->getChildByTag(tag), nullptr) << tag;
        EXPECT_FALSE(panel->getChildByTag(tag)->isVisible()) << tag;
    }
    ASSERT_TRUE(capture("settings"));
}

TEST_F(SettingsTest, TheFiveRowsAreEvenlySpacedFromTheMusicRowToTheVibrationRowsPlace) {
    // The layout as written, before the panel moves anything.
    engine::Node* raw = engine::Node::create();
    // Reads the file into a bare node without a SettingsNode, which gives the positions that the
    // panel's own are measured against.
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("Settings.ccbi", raw));
    engine::Node* rawMenu = raw->getChildByTag(SettingsNode::kMenuTag);
    const engine::Vec2 music = rawMenu->getChildByTag(SettingsNode::kMusicTag)->getPosition();
    const engine::Vec2 vibration = rawMenu->getChildByTag(SettingsNode::kVibrationTag)->getPosition();
    const engine::Vec2 vibrationLabel = raw->getChildByTag(SettingsNode::kVibrationLabelTag)->getPosition();
    // With equal heights the step would be 0 and all five rows would be expected in one place.
    ASSERT_NE(music.y, vibration.y);

    SettingsNode* panel = panelOf(open());
    ASSERT_NE(panel, nullptr);
    // The two lists run in parallel: entry k of each is the toggle and the label of the same row,
    // counted from the music row.
    const int items[] = {2, 3, 15, 20, 50}, labels[] = {8, 9, 14, 21, 51};
    // Five rows have four gaps between them, and the sign of the step carries the direction. With
    // music at 300 and vibration at 100 the step is -50, so the rows stand at 300, 250, 200, 150
    // and 100. Vibration, with k = 3, moves to 150 and the friends' scores row takes 100.
    const float step = (vibration.y - music.y) / 4;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const engine::Vec2 at = item(panel, items[k])->getPosition();
        EXPECT_FLOAT_EQ(at.x, vibration.x);
        EXPECT_NEAR(at.y, music.y + k * step, 1e-3);
        const engine::Vec2 label = panel->getChildByTag(labels[k])->getPosition();
        EXPECT_FLOAT_EQ(label.x, vibrationLabel.x);
        // Each label keeps the height difference to its toggle that the vibration row has in the
        // layout.
        EXPECT_NEAR(label.y - at.y, vibrationLabel.y - vibration.y, 1e-3);
    }
    EXPECT_NEAR(item(panel, 50)->getPosition().y, vibration.y, 1e-3) << "the new row takes vibration's place";
    // Modelled on the vibration row; never wider than the notifications label.
    auto* friends = dynamic_cast<engine::Label*>(panel->getChildByTag(51));
    auto* model = dynamic_cast<engine::Label*>(panel->getChildByTag(21));
    const engine::Node* bound = panel->getChildByTag(14);
    EXPECT_EQ(friends->getFontFile(), model->getFontFile());
    EXPECT_EQ(friends->getAnchorPoint(), model->getAnchorPoint());
    EXPECT_EQ(friends->getLocalZOrder(), model->getLocalZOrder());
    // The label may be shrunk to fit but not enlarged beyond its model.
    EXPECT_LE(friends->getScale(), model->getScale());
    // Widths are compared after scaling, because the content size alone ignores the shrinking: a
    // text 200 wide at scale 0.6 takes up 120. The 0.01 allows for rounding.
    EXPECT_LE(friends->getContentSize().width * friends->getScale(),
              bound->getContentSize().width * bound->getScale() + 0.01f);
    EXPECT_EQ(item(panel, 50)->getScale(), item(panel, 20)->getScale());
}

// The click is played after the new volume is set, which is why switching the effects off is
// silent and switching them on is heard. The music toggle leaves the effects alone, so it clicks
// both ways. The order of the cases matters, as each starts from the state the one before it left.
TEST_F(SettingsTest, MusicAndEffectsFollowTheVolumesAndTheClickComesAfterTheChange) {
    SettingsNode* panel = panelOf(open());
    ASSERT_NE(panel, nullptr);
    struct Case {
        int tag;
        bool on;       // after the tap
        size_t clicks; // "buttonOpen.ogg" played by the tap
    };
    const Case cases[] = {
        {SettingsNode::kSoundFxTag, false, 0}, // switched off: silent
        {SettingsNode::kSoundFxTag, true, 1},  // on again: one click
        {SettingsNode::kMusicTag, false, 1},
        {SettingsNode::kMusicTag, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        later();
        const size_t clicks = countPlays("buttonOpen.ogg");
        tapNode(item(panel, c.tag));
        EXPECT_EQ(countPlays("buttonOpen.ogg") - clicks, c.clicks);
        EXPECT_EQ(frameOf(item(panel, c.tag)), c.on ? kOn : kOff);
        if (c.tag == SettingsNode::kSoundFxTag) {
            // Only silent or not silent is compared, so the test does not depend on how loud the
            // game plays.
            EXPECT_EQ(SoundManager::getEffectsVolume() > 0, c.on);
            EXPECT_EQ(isSoundFxEnabled(), c.on);
            // The key says muted, so it is the reverse of the toggle: switching the effects off
            // stores true.
            EXPECT_EQ(SDCloudUserDefaults::getBoolForKey("SettingsMuteSound"), !c.on);
        } else {
            EXPECT_EQ(SoundManager::getBackgroundMusicVolume() > 0, c.on);
            EXPECT_EQ(SDCloudUserDefaults::getBoolForKey("SettingsMuteMusic"), !c.on);
        }
    }
    // The toggles show the volumes, not the stored keys.
    SoundManager::setEffectsVolume(0.0f);
    // The volume was changed without a tap, so the panel is told to read it again. The taps above
    // had left the mute key false, so an off frame here comes from the volume.
    panel->updateToggleItems();
    EXPECT_EQ(frameOf(item(panel, SettingsNode::kSoundFxTag)), kOff);
}

TEST_F(SettingsTest, TheOtherTogglesStoreTheNegationOfTheirSetting) {
    SettingsNode* panel = panelOf(open());
    ASSERT_NE(panel, nullptr);
    struct Case {
        int tag;
        const char* key;
        // Depends on both the starting state and the sense of the key. Notifications start on and
        // have a disabling key, so the first tap stores true. Vibration starts off and has an
        // enabling key, so it also stores true. Friends' scores start on with an enabling key and
        // store false.
        bool storedAfterFirstTap;
        // The game's own getter, called again after each tap, so the test covers what the rest of
        // the game would be told and not only the stored key.
        bool (*setting)();
    };
    const Case cases[] = {
        {SettingsNode::kNotificationsTag, "SettingsDisableNotifications", true, &areNotificationsEnabled},
        {SettingsNode::kVibrationTag, "SettingsVibration", true, &isVibrationEnabled},
        {SettingsNode::kFriendsScoresTag, "SettingsFriendsScores", false, &areFriendsScoresEnabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = c.setting();
        later();
        const size_t clicks = countPlays("buttonOpen.ogg");
        tapNode(item(panel, c.tag));
        EXPECT_EQ(c.setting(), !before);
        EXPECT_EQ(SDCloudUserDefaults::getBoolForKey(c.key), c.storedAfterFirstTap);
        EXPECT_EQ(frameOf(item(panel, c.tag)), !before ? kOn : kOff);
        EXPECT_EQ(countPlays("buttonOpen.ogg"), clicks + 1);
        later();
        // The second tap must bring the old value back, which shows that the toggle works in both
        // directions.
        tapNode(item(panel, c.tag));
        EXPECT_EQ(c.setting(), before);
    }
}

TEST_F(SettingsTest, StatisticsAndCreditsReplaceThePanelAndRunTheirHookEachTime) {
    struct Case {
        int tag;
        int achievement;
        // Tells whether a node is the expected panel. The lambdas in the table capture nothing, so
        // they convert to plain function pointers.
        bool (*isPanel)(engine::Node*);
        const char* capture;
    };
    const Case cases[] = {
        {SettingsNode::kStatisticsTag, Achievement::kStatisticsMenuAchievement,
         [](engine::Node* n) { return dynamic_cast<StatisticsNode*>(n) != nullptr; }, "statistics"},
        {SettingsNode::kCreditsTag, Achievement::kCreditsMenuAchievement,
         [](engine::Node* n) { return dynamic_cast<CreditsNode*>(n) != nullptr; }, "credits"},
    };
    // Finds an achievement by its id and reads its state. An id that is not in the list counts as
    // not accomplished.
    const auto accomplished = [](int id) {
        for (Achievement* a : Achievement::getAchievements())
            if (a->getId() == id) return a->isAccomplished();
        return false;
    };
    for (const Case& c : cases) {
        // The achievement is cleared at the start of each round, so the second round shows that
        // the hook runs at every opening and not just the first.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << c.capture << " " << round);
            for (Achievement* a : Achievement::getAchievements())
                if (a->getId() == c.achievement) a->setIsAccomplished(false);
            engine::RefPtr<SettingsLayer> held(open()); // to look at it once it is removed
            SettingsLayer* layer = held.get();
            ASSERT_NE(layer, nullptr);
            later();
            const size_t clicks = countPlays("buttonOpen.ogg");
            tapNode(item(panelOf(layer), c.tag));
            EXPECT_TRUE(accomplished(c.achievement));
            EXPECT_EQ(countPlays("buttonOpen.ogg"), clicks + 1);
            // The settings panel has to be gone and a single child left, which proves a
            // replacement and not a second panel laid on top.
            EXPECT_EQ(panelOf(layer), nullptr);
            ASSERT_EQ(layer->getChildrenCount(), 1u);
            engine::Node* shown = layer->getChildren().front();
            EXPECT_TRUE(c.isPanel(shown));
            EXPECT_EQ(shown->getNormalizedPosition(), engine::Vec2(0.5f, 0.5f));
            // Only the first round waits and takes the picture, so each name is captured once. The
            // second closes the panel right after it opens.
            if (round == 0) {
                advance(0.6);
                EXPECT_TRUE(capture(c.capture));
            }
            // A tap anywhere closes the pop-up with its panel.
            tapView(engine::Vec2(10, 10));
            EXPECT_EQ(layer->getParent(), nullptr);
        }
    }
}

// A removed panel leaves no listener behind (its handler would run on a freed panel).
TEST_F(SettingsTest, ThePanelListensToThePlayerDataEventOnlyWhileItLives) {
    SettingsLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // With the panel alive this runs its handler; the same event is sent again below once the
    // panel has gone.
    dispatcher->dispatchCustomEvent(LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData);
    layer->removeFromParent();
    // Lets some frames pass, so that whatever the removal released is gone before the second
    // event.
    advance(0.1);
    dispatcher->dispatchCustomEvent(LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData);
    EXPECT_EQ(countLogLines("listener"), 0);
}

} // namespace
