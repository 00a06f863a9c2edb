// The developer menu and the settings' developer items; in a build without the developer menu,
// their absence.
#include <gmock/gmock.h>

#include <climits>

#include "MenusFixture.h"
#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/services/AdHelper.h"
#include "core/services/Devices.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/DebugMenu.h"
#include "menus/MenuLayer.h"
#include "menus/SettingsLayer.h"
#include "menus/SettingsNode.h"
#include "play/GameScene.h"
#include "rewards/Achievement.h"
#include "rewards/DailyRewardTestNode.h"

namespace {

// The id openOverlay and the main menu test use wherever the "DBG" button has to appear.
// DebugMenu::addButton puts a button on the scene for it in a build with the developer menu, and
// none in a build without.
constexpr const char* kListedDevice = "a3f19e07-2c6b-4e58-b1d4-7e9c05a2f316";
constexpr const char* kOtherDevice = "00000000-0000-0000-0000-000000000000";
// Tags of the developer items inside the settings panel's kMenuTag menu, looked up through
// settingsItem. The items are expected to exist and stay hidden in both builds; what differs is
// whether a callback is bound. Tag 22 is the one activated below to open the daily-reward test
// panel.
constexpr int kDeveloperItems[] = {16, 17, 22, 24, 30, 32, 34, 36, 38, 40};

// Base for the tests of both builds. It finds things by walking the node tree, so the tests depend
// on z orders and tags rather than on pointers kept by the menus.
class DebugMenuTest : public MenusTest {
protected:
    // The "DBG" button's menu among the node's children, or null.
    static engine::Menu* debugButton(engine::Node* node) {
        // Both conditions are needed. The open DebugMenu also sits at INT_MAX, so the cast tells
        // the button's menu from the overlay, and the z order tells it from other menus on the
        // same node.
        for (engine::Node* child : node->getChildren())
            if (child->getLocalZOrder() == INT_MAX)
                if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
        return nullptr;
    }
    static SettingsNode* settingsPanel() {
        SettingsNode* panel = SettingsNode::create();
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // The panel must hold a kMenuTag child, because it is used without a null check. A missing
    // tag, or an item that is not a MenuItemSprite, comes back as null.
    static engine::MenuItemSprite* settingsItem(SettingsNode* panel, int tag) {
        return dynamic_cast<engine::MenuItemSprite*>(
            panel->getChildByTag(SettingsNode::kMenuTag)->getChildByTag(tag));
    }
};

#if SKERRIN_DEVELOPER_MENU

// Compiled only with the developer menu, since its tests reach the overlay by tapping the button.
class DebugOverlayTest : public DebugMenuTest {
protected:
    // Opens the overlay the way a developer would: a listed id, then the button, then a tap on it.
    // The id has to be set before addButton, which adds nothing on an unlisted device. Null means
    // that the button or the overlay did not appear, so callers assert on the result before using
    // it.
    DebugMenu* openOverlay() {
        Devices::useAdvertisingId(kListedDevice);
        DebugMenu::addButton(scene());
        engine::Menu* button = debugButton(scene());
        // An ASSERT would not compile in a function that returns a value, so the check is an
        // EXPECT followed by an explicit return.
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        tapNode(button->getChildren().front());
        DebugMenu* found = nullptr;
        for (engine::Node* child : scene()->getChildren())
            if (auto* overlay = dynamic_cast<DebugMenu*>(child)) found = overlay;
        return found;
    }
    // The row's button; rows count from 0 at the top.
    static engine::Node* row(DebugMenu* overlay, int i) {
        // The first Menu among the overlay's children holds the rows in order: 0 rank up, 1 rank
        // down, 2 interstitial, 3 rewarded video, 4 close. A new row placed among these shifts the
        // indexes used in the tests. An index past the end throws from at().
        for (engine::Node* child : overlay->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                return menu->getChildren().at(static_cast<size_t>(i));
        return nullptr;
    }
    // The texts of the messages on the overlay now.
    static std::vector<std::string> messages(DebugMenu* overlay) {
        std::vector<std::string> texts;
        // The info label is a Label too, so it is left out by pointer. The texts keep the order of
        // the children, which the ElementsAre checks rely on.
        for (engine::Node* child : overlay->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && child != overlay->getInfoLabel())
                texts.push_back(label->getString());
        return texts;
    }
    static void passRanks(int count) {
        // Relies on getRanges running from the lowest rank up. With a count of 2 the comparisons
        // see 2, 1, 0, so the first two ranks are rewarded and the third becomes the current one.
        // A count of 0 rewards none, and ranks already rewarded are not cleared.
        for (MilitarRange* rank : MilitarRange::getRanges())
            if (count-- > 0) rank->setRewarded(true);
    }
};

TEST_F(DebugOverlayTest, TheButtonIsOnlyOnAListedDevice) {
    for (const char* id : {kOtherDevice, ""}) {
        SCOPED_TRACE(id);
        Devices::reset();
        Devices::useAdvertisingId(id);
        DebugMenu::addButton(scene());
        EXPECT_EQ(debugButton(scene()), nullptr);
    }
    Devices::reset();
    MenuLayer* menu = nullptr;
    // The id is set before the menu is created because the menu adds the button itself while it is
    // built; addButton is not called here.
    Devices::useAdvertisingId(kListedDevice);
    menu = MenuLayer::create(nullptr);
    engine::Menu* button = debugButton(menu);
    ASSERT_NE(button, nullptr) << "the main menu adds it";
    auto* item = dynamic_cast<engine::MenuItemLabel*>(button->getChildren().front());
    ASSERT_NE(item, nullptr);
    auto* label = dynamic_cast<engine::Label*>(item->getLabel());
    EXPECT_EQ(label->getString(), "DBG");
    // The label's content size does not include its scale, so the drawn size is worked out here.
    // With a label of 40 by 20 and a scale of 2, say, the item is expected at x 80 and 40 below
    // the top edge.
    const engine::Size drawn(label->getContentSize().width * DebugMenu::kButtonScale,
                             label->getContentSize().height * DebugMenu::kButtonScale);
    EXPECT_FLOAT_EQ(item->getPositionX(), drawn.width);
    EXPECT_FLOAT_EQ(item->getPositionY(), menu->getContentSize().height - drawn.height);
}

TEST_F(DebugOverlayTest, TheOverlayCoversTheSceneSwallowsTouchesAndShowsRankAndId) {
    int taps = 0;
    engine::MenuItemSprite* under = addButtonUnder(engine::Vec2(100, 700), taps); // beside the buttons

    // Two passed ranks make the third the current one, hence "Nivel 3" in the label. They are
    // passed before the overlay opens, because its text is checked without a call to
    // updateInfoLabel.
    passRanks(2);
    DebugMenu* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(overlay->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(overlay->getOpacity(), 200);
    EXPECT_EQ(overlay->getInfoLabel()->getString(),
              std::string("Nivel 3: Corporal\nAd ID: ") + kListedDevice);
    EXPECT_LE(overlay->getInfoLabel()->getScale(), DebugMenu::kInfoScale);
    // The button is clear of the overlay's own rows, so the count can stay 0 only if the overlay
    // takes the touch.
    tapNode(under);
    EXPECT_EQ(taps, 0);
    ASSERT_TRUE(capture("developer"));

    // A long id is fitted to 90 % of the width.
    Devices::reset();
    Devices::useAdvertisingId(std::string(120, 'x'));
    // The label is refreshed by hand after the id changes. With 120 characters the text has to
    // shrink below kInfoScale: on an overlay 1024 wide the drawn width should come to 921.6, give
    // or take half a unit.
    overlay->updateInfoLabel();
    const engine::Label* info = overlay->getInfoLabel();
    EXPECT_LT(info->getScale(), DebugMenu::kInfoScale);
    EXPECT_NEAR(info->getContentSize().width * info->getScale(), 0.9f * overlay->getContentSize().width,
                0.5f);
}

TEST_F(DebugOverlayTest, RankStepsStopAtBothEndsOfTheLadder) {
    struct Case {
        const char* name;
        int passed;   // ranks rewarded before
        int rowIndex; // 0 up, 1 down
        int passedAfter;
        const char* message; // "" when the step happens
    };
    // With 40 ranks passed the last one is current, so a step up is refused and the count stays at
    // 40. Having 41 passed covers the state where no rank is left to pass, which is refused in the
    // same way. Down from the third goes from 2 passed to 1.
    const Case cases[] = {
        {"up from the first", 0, 0, 1, ""},
        {"down at the first", 0, 1, 0, DebugMenu::kFirstLevelMessage},
        {"down from the third", 2, 1, 1, ""},
        {"up at the last", 40, 0, 40, DebugMenu::kLastLevelMessage},
        {"up with all passed", 41, 0, 41, DebugMenu::kLastLevelMessage},
        {"down from the last", 40, 1, 39, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ranks rewarded in the case before would otherwise add to this one, as passRanks only
        // sets and does not clear.
        for (MilitarRange* rank : MilitarRange::getRanges())
            rank->setRewarded(false);
        passRanks(c.passed);
        // A marker that tells the two outcomes apart: a step has to save 0 games for the new rank,
        // and a refused step has to leave the 5 alone.
        GameManager::getInstance()->_gamesPlayedInRange = 5;
        DebugMenu* overlay = openOverlay();
        ASSERT_NE(overlay, nullptr);
        advance(0.1);
        tapNode(row(overlay, c.rowIndex));
        int passed = 0;
        for (MilitarRange* rank : MilitarRange::getRanges())
            passed += rank->isRewarded();
        EXPECT_EQ(passed, c.passedAfter);
        const bool stepped = *c.message == '\0';
        EXPECT_EQ(overlay->hasChangedRange(), stepped);
        if (stepped) {
            EXPECT_THAT(messages(overlay), testing::IsEmpty());
            // Reads the stored value and not the field, so the step itself must have written it.
            EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerGamesPlayedInRange"), 0) << "saved";
            char level[16];
            // The colon belongs to the prefix: without it "Nivel 4" would also match the text of
            // level 40.
            std::snprintf(level, sizeof level, "Nivel %d:", MilitarRange::getCurrentRange()->level);
            EXPECT_THAT(overlay->getInfoLabel()->getString(), testing::StartsWith(level));
        } else {
            EXPECT_THAT(messages(overlay), testing::ElementsAre(c.message));
            EXPECT_EQ(GameManager::getInstance()->_gamesPlayedInRange, 5);
        }
        // The overlay covers the scene and swallows touches, so it has to go before the next case
        // taps the "DBG" button. It also leaves openOverlay a single overlay to find.
        overlay->removeFromParent();
    }
}

TEST_F(DebugOverlayTest, AStepUpPassesTheRanksMissionsAndAStepDownResetsThem) {
    DebugMenu* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    const std::vector<Mission*> first = Mission::getMissions(MilitarRangeType(1));
    ASSERT_EQ(first.size(), 4u);
    // The steps are called directly here, without the rows, because the subject is what they do to
    // the missions.
    overlay->levelUp();
    for (Mission* mission : first)
        EXPECT_TRUE(mission->isAccomplished() && mission->isRewarded()) << mission->id;
    // Progress in the rank being left must be undone as well as that of the rank returned to, so
    // one mission of rank 2 is marked before the step down.
    Mission::getMissions(MilitarRangeType(2)).front()->setIsAccomplished(true);
    // The value comes first and the key second. The step down has to delete the mission's "Aux"
    // entry, since isStored looks for the key itself and not for a zero.
    SDCloudUserDefaults::setIntegerForKey(3, "Mission" + std::to_string(first.front()->id) + "Aux");
    overlay->levelDown();
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 1);
    for (Mission* mission : first)
        EXPECT_FALSE(mission->isAccomplished() || mission->isRewarded()) << mission->id;
    EXPECT_FALSE(Mission::getMissions(MilitarRangeType(2)).front()->isAccomplished())
        << "the next rank's too";
    EXPECT_FALSE(isStored("Mission" + std::to_string(first.front()->id) + "Aux"));
}

TEST_F(DebugOverlayTest, CloseRebuildsTheMenuSceneOnlyAfterARankStep) {
    // The pass without a step comes first, because the other one leaves a scene switch pending and
    // would upset the isSwitching check.
    for (bool step : {false, true}) {
        SCOPED_TRACE(step);
        engine::RefPtr<DebugMenu> overlay(openOverlay()); // to look at it once it is removed
        ASSERT_NE(overlay.get(), nullptr);
        if (step) tapNode(row(overlay.get(), 0));
        advance(0.1);
        tapNode(row(overlay.get(), 4)); // "Cerrar"
        EXPECT_EQ(SceneManager::getInstance()->isSwitching(), step);
        if (step) {
            // The rebuilt menu comes as a new GameScene, not as a layer put back on the running
            // scene.
            EXPECT_NE(dynamic_cast<GameScene*>(SceneManager::getInstance()->getNextScene()), nullptr);
        } else {
            EXPECT_EQ(overlay->getParent(), nullptr);
        }
    }
}

TEST_F(DebugOverlayTest, AdsNotLoadedAreAskedForAndTheVideosOutcomeIsShown) {
    DebugMenu* overlay = openOverlay();
    ASSERT_NE(overlay, nullptr);
    tapNode(row(overlay, 2));
    advance(0.1);
    tapNode(row(overlay, 3));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The two events are sent by hand in place of a real video, so the overlay's listeners are
    // tested without an ad.
    dispatcher->dispatchCustomEvent(AdHelper::AdHelperVideoFinishedNotification);
    dispatcher->dispatchCustomEvent(AdHelper::AdHelperVideoCancelledNotification);
    EXPECT_THAT(messages(overlay), testing::ElementsAre("Interstitial no cargado, pidiendo uno...",
                                                        "Video reward no cargado, pidiendo uno...",
                                                        "Video reward completado", "Video reward cancelado"));
    // The first message is 0.1 s older than the rest, so after 2.1 s more they are 2.2 s and 2.1 s
    // old, all past their 2 s.
    advance(2.1);
    EXPECT_THAT(messages(overlay), testing::IsEmpty()) << "each message goes after 2 s";
}

TEST_F(DebugMenuTest, TheWipeClearsTheCareerAndKeepsWhatEveryPlayerOwnsFromTheStart) {
    // Ranks, achievements, vehicles, riders, money and the tutorial flag are all filled in first,
    // so that a value found empty later was cleared by the wipe and was not empty from the start.
    SettingsNode* panel = settingsPanel();
    for (MilitarRange* rank : MilitarRange::getRanges())
        DebugMenu::completeRange(rank);
    for (Achievement* achievement : Achievement::getAchievements())
        achievement->setIsAccomplished(true);
    for (VehicleConfig* vehicle : VehicleConfig::getVehicles())
        vehicle->setIsPurchased(true);
    for (AvatarConfig* avatar : AvatarConfig::getAvatars())
        avatar->setIsPurchased(true);
    GameManager::getInstance()->_money = 500;
    GameManager::getInstance()->setTutorialDone(true);

    panel->didTapClearItem();
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 1);
    for (MilitarRange* rank : MilitarRange::getRanges())
        EXPECT_FALSE(rank->isRewarded()) << rank->level;
    for (Mission* mission : Mission::getMissions(MilitarRangeType(40)))
        EXPECT_FALSE(mission->isAccomplished()) << mission->id;
    for (Achievement* achievement : Achievement::getAchievements())
        EXPECT_FALSE(achievement->isAccomplished()) << achievement->getId();
    EXPECT_EQ(GameManager::getInstance()->_money, 0);
    EXPECT_FALSE(GameManager::getInstance()->isTutorialDone());
    EXPECT_TRUE(VehicleConfig::getVehicle(VehicleType::Boat)->isPurchased()) << "the boat stays owned";
    EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::Mambo)->isPurchased()) << "so does the first rider";
    // Each vehicle was bought above, so the boat is the one exception the wipe may leave.
    for (VehicleConfig* vehicle : VehicleConfig::getVehicles()) {
        if (vehicle->type != VehicleType::Boat) {
            EXPECT_FALSE(vehicle->isPurchased()) << vehicle->key;
        }
    }
    EXPECT_EQ(countPlays("buttonOpen.ogg"), 1u);
}

TEST_F(DebugMenuTest, TheRankAndPurseItemsFillTheCareer) {
    SettingsNode* panel = settingsPanel();
    panel->didTapNextRangeItem();
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 2);
    bool numberShown = false;
    for (engine::Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            numberShown |= label->getString() == "2" && label->getLocalZOrder() == SettingsNode::kDeveloperZ;
    EXPECT_TRUE(numberShown);

    panel->didTapMaxMoney();
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), 999999);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerSpecialCoins"), 9999);

    // The top rank item also fills the purse, from the 999999 checked above to 9999999, so the
    // smaller sum has to be checked before this call.
    panel->didTapMaxRangeItem();
    for (MilitarRange* rank : MilitarRange::getRanges())
        EXPECT_TRUE(rank->isRewarded()) << rank->level;
    for (Achievement* achievement : Achievement::getAchievements())
        EXPECT_TRUE(achievement->isAccomplished()) << achievement->getId();
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), 9999999);
    EXPECT_NE(dynamic_cast<GameScene*>(SceneManager::getInstance()->getNextScene()), nullptr)
        << "menu rebuilt";
}

TEST_F(DebugMenuTest, TheDeveloperItemsAreBoundButHidden) {
    SettingsLayer* popUp = new SettingsLayer();
    ASSERT_TRUE(popUp->init());
    popUp->autorelease();
    scene()->addChild(popUp);
    SettingsNode* panel = dynamic_cast<SettingsNode*>(popUp->getChildren().back());
    ASSERT_NE(panel, nullptr);
    for (int tag : kDeveloperItems) {
        EXPECT_FALSE(settingsItem(panel, tag)->isVisible()) << tag;
        EXPECT_TRUE(settingsItem(panel, tag)->getCallback()) << tag;
    }
    // activate runs the callback without a touch, as the item is hidden. The test panel then takes
    // the settings panel's place inside the same pop-up.
    settingsItem(panel, 22)->activate(); // the daily-reward test panel
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_NE(dynamic_cast<DailyRewardTestNode*>(popUp->getChildren().back()), nullptr);
}

#else

TEST_F(DebugMenuTest, WithoutTheDeveloperMenuThereIsNoButtonAndNoDeveloperItem) {
    // The id that brings up the button in the other build must have no effect here.
    Devices::useAdvertisingId(kListedDevice);
    EXPECT_FALSE(Devices::isTestDevice()) << "no list of test devices";
    DebugMenu::addButton(scene());
    EXPECT_EQ(debugButton(scene()), nullptr);
    SettingsNode* panel = settingsPanel();
    for (int tag : kDeveloperItems) {
        // The items are still created in this build, hidden and without a callback. The pointer is
        // asserted first because the next two checks use it.
        ASSERT_NE(settingsItem(panel, tag), nullptr) << tag;
        EXPECT_FALSE(settingsItem(panel, tag)->isVisible()) << tag;
        EXPECT_FALSE(settingsItem(panel, tag)->getCallback()) << tag << " is bound to nothing";
    }
}

#endif

} // namespace
