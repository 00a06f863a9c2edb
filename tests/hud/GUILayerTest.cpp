// The run HUD's panels and their per-frame refresh: digits, colours and pulses, hearts, the
// ammunition bar, the missions strip, the buttons and the slides.
#include <gtest/gtest.h>

#include <cmath>

#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "engine/actions/Action.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "hud/HudFixture.h"
#include "kinds/MilitarRangeType.h"

namespace {

using engine::Color3B;

class GUILayerTest : public HudTest {};

// The parameter is the number of players handed to startScene.
class GUILayerPanelsTest : public HudTest, public ::testing::WithParamInterface<int> {};

TEST_P(GUILayerPanelsTest, HoldTheirPartsAndPlayerTwosShowsOnlyInTwoPlayerRuns) {
    const int players = GetParam();
    {
        startScene(players);
        ASSERT_NE(hud->getPanel(1), nullptr);
        EXPECT_EQ(hud->getPanel(1)->getTag(), GUILayer::kInfoTagPlayer1);
        // Player 2's panel exists in one-player runs too, only hidden, so its children can be
        // looked up with either parameter.
        EXPECT_EQ(hud->getPanel(2)->isVisible(), players == 2);
        EXPECT_FALSE(hud->isVisible()); // until the run slides it in
        for (int player : {1, 2}) {
            EXPECT_FALSE(panelChild(player, GUILayer::kDistanceUnitTag)->isVisible());
            // Later tests cast this child to a ProgressTimer unchecked; here the type itself is
            // tested, for both panels.
            EXPECT_NE(dynamic_cast<engine::ProgressTimer*>(panelChild(player, GUILayer::kAmmoBarTag)),
                      nullptr);
            EXPECT_EQ(panelChild(player, GUILayer::kAmmoPictureTag), nullptr);
            // The bar's lower order draws it beneath the gun frame.
            EXPECT_EQ(panelChild(player, GUILayer::kAmmoBarTag)->getLocalZOrder(), 1);
            EXPECT_EQ(panelChild(player, GUILayer::kGunFrameTag)->getLocalZOrder(), 2);
        }
        EXPECT_EQ(label(1, GUILayer::kMultiplierTag)->getString(), "100%");
        EXPECT_EQ(static_cast<engine::Sprite*>(panelChild(1, GUILayer::kAvatarIconTag))->getSpriteFrame(),
                  frame(state->getAvatar(1)->image));
        // Player 2's panel shows no counters; the strip is player 1's, in one-player runs only.
        for (int tag : {10, 14, 16, 20, GUILayer::kCoinIconTag, GUILayer::kMissionButtonsTag, 58, 61})
            EXPECT_FALSE(panelChild(2, tag)->isVisible()) << tag;
        EXPECT_EQ(panelChild(1, GUILayer::kMissionButtonsTag)->isVisible(), players == 1);
        // The count labels hang on the panel, not on the strip's node, so hiding the strip does
        // not hide them and label 58 needs its own check.
        if (players == 2) {
            EXPECT_FALSE(panelChild(1, 58)->isVisible());
        }
        // isVisible reads a node's own flag, not its parents': in a one-player run this label
        // counts as visible although the whole panel around it is hidden.
        EXPECT_EQ(panelChild(2, GUILayer::kMultiplierTag)->isVisible(), players == 1);
        // The pause button: two sprites at 150, the pressed one additive, top right.
        auto* pause = static_cast<engine::MenuItemSprite*>(
            hud->getChildByTag(GUILayer::kMenuTag)->getChildByTag(GUILayer::kPauseItemTag));
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->getNormalImage()->getOpacity(), 150);
        EXPECT_EQ(static_cast<engine::Sprite*>(pause->getSelectedImage())->getBlendFunc(), engine::kAdditive);
        const engine::Size window = engine::Director::getInstance()->getWindowSize();
        // The item's x lies three quarters of its width in from the right edge: a button 40 wide
        // in a window 480 wide stands at 450.
        EXPECT_FLOAT_EQ(pause->getPositionX(), window.width - 0.75f * pause->getContentSize().width);
    }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoPlayers, GUILayerPanelsTest, ::testing::Values(1, 2));

TEST_F(GUILayerTest, TheMissionsStripIsCentredBetweenTheMultiplierAndThePauseButton) {
    startScene();
    // The strip's buttons, the multiplier and the pause item have different parents, so their x
    // values can be compared only after conversion to world space.
    auto screenX = [](const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition()).x;
    };
    engine::Node* buttons = panelChild(1, GUILayer::kMissionButtonsTag);
    // The four mission buttons carry the tags 54 to 57; the outer two are enough to find the
    // middle of the strip.
    const float first = screenX(buttons->getChildByTag(54)), last = screenX(buttons->getChildByTag(57));
    const float multiplier = screenX(panelChild(1, GUILayer::kMultiplierTag));
    const float pause =
        screenX(hud->getChildByTag(GUILayer::kMenuTag)->getChildByTag(GUILayer::kPauseItemTag));
    // With the outer buttons at 100 and 220, and the multiplier at 60 and the pause item at 260,
    // both sides come to 160.
    EXPECT_NEAR(0.5f * (first + last), 0.5f * (multiplier + pause), 0.01f);
    // The count labels moved with their buttons.
    EXPECT_NEAR(screenX(panelChild(1, 58)), first, 0.01f);
}

// Runs each pair of counts through one refresh and compares all five digits of both counters, and
// the colour of the four digits before the units.
TEST_F(GUILayerTest, DigitsShowTheCountsInTheirColours) {
    const Color3B white = GUILayer::kDigitLit, grey = GUILayer::kDigitUnlit;
    const Color3B gold = GUILayer::kCoinDigitLit, olive = GUILayer::kCoinDigitUnlit;
    // The lit flags run from the ten-thousands digit to the tens. The units digit has no flag,
    // since its colour must not change.
    struct Case {
        float distance;
        int coins;
        const char* distanceText;
        bool distanceLit[4];
        const char* coinText;
        bool coinLit[4];
    };
    // Counts beyond five digits stop at 99999, and fractions of a metre are dropped from the text
    // but still count for the colour: 10.5 m reads 00010 with its tens digit lit. Coins light a
    // digit as soon as they reach its value, so 10000 coins light all four where 10000 m light
    // three.
    const Case cases[] = {
        {123456.7f, 0, "99999", {true, true, true, true}, "00000", {false, false, false, false}},
        {0.0f, 10000, "00000", {false, false, false, false}, "10000", {true, true, true, true}},
        // Strictly greater on the real distance: 10000 m leaves its first digit grey.
        {10000.0f, 9, "10000", {false, true, true, true}, "00009", {false, false, false, false}},
        {10.5f, 123456, "00010", {false, false, false, true}, "99999", {true, true, true, true}},
    };
    startScene();
    // Taken before the first case, so that a units digit recoloured by any of the cases is
    // noticed, even at a count of 0.
    const Color3B unitsColour = label(1, 14)->getColor(), coinUnitsColour = label(1, 20)->getColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distanceText);
        state->distance = c.distance;
        state->coins = c.coins;
        step();
        EXPECT_EQ(digits(GUILayer::kDistanceDigitTag), c.distanceText);
        EXPECT_EQ(digits(GUILayer::kCoinDigitTag), c.coinText);
        // Tags 10 to 13 are the distance digits before the units digit 14, and 16 to 19 the coin
        // digits before the units digit 20.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(label(1, 10 + i)->getColor(), c.distanceLit[i] ? white : grey) << i;
            EXPECT_EQ(label(1, 16 + i)->getColor(), c.coinLit[i] ? gold : olive) << i;
        }
        EXPECT_EQ(label(1, 14)->getColor(), unitsColour);
        EXPECT_EQ(label(1, 20)->getColor(), coinUnitsColour);
    }
}

// A pulse shows as a scale above the resting one. The new count decides which digits pulse,
// whether or not their own figures changed: 10 to 11 changes only the units, yet tags 19 and 20
// both grow, and 99 to 100 takes in the hundreds digit 18.
TEST_F(GUILayerTest, GrowingCoinsPulseTheDigitsTheCountHas) {
    struct Case {
        int from, to;
        std::vector<int> pulsed;
    };
    const Case cases[] = {
        {9, 10, {19, 20}}, {10, 11, {19, 20}}, {99, 100, {18, 19, 20}}, {5000, 5001, {17, 18, 19, 20}}};
    startScene();
    const float base = label(1, 20)->getScale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Moving to the start value is itself a growth in most cases and sets off a pulse of its
        // own. The wait lets it end and leaves this value as the count the next step compares
        // with.
        state->coins = c.from;
        advance(0.5); // any pulse of the set-up is over
        state->coins = c.to;
        step();
        for (int tag = 16; tag <= 20; ++tag) {
            const bool pulsed = std::find(c.pulsed.begin(), c.pulsed.end(), tag) != c.pulsed.end();
            EXPECT_EQ(label(1, tag)->getScale() > base, pulsed) << tag;
        }
        // The scale must come back exactly to its resting value; a remainder would add up over the
        // pulses of a run.
        advance(0.3);
        EXPECT_FLOAT_EQ(label(1, 20)->getScale(), base);
        EXPECT_EQ(GUILayer::getCoinDigitBaseScale(), base);
    }
    // Fewer coins (a new run) pulse nothing.
    state->coins = 0;
    // The remembered count has to follow the drop to 0, or the next run's coins would pulse
    // nothing until they passed the old total.
    step();
    EXPECT_EQ(label(1, 20)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(GUILayer::getPreviousCoinCount(), 0);
}

// Guards the per-frame cost: a label's layout count rises when its text is laid out again, so
// equal counts before and after show that the refresh leaves unchanged texts alone.
TEST_F(GUILayerTest, AnUnchangedFrameSetsNoTextAndStartsNoAction) {
    startScene();
    state->runStarted = true;
    state->distance = 1234.0f;
    state->coins = 56;
    // Lets the first texts and the pulses from 0 to 56 coins finish, so that the counts below
    // start from a settled HUD.
    advance(0.5);
    std::vector<unsigned> layouts;
    std::vector<engine::Label*> labels;
    // Both counters with their units digits, then the four mission count labels.
    for (int tag : {10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 58, 59, 60, 61})
        labels.push_back(label(1, tag));
    for (engine::Label* l : labels)
        layouts.push_back(l->getLayoutCount());
    advance(0.2);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->getLayoutCount(), layouts[i]) << labels[i]->getTag();
        EXPECT_EQ(labels[i]->getNumberOfRunningActions(), 0u) << labels[i]->getTag();
    }
}

TEST_F(GUILayerTest, TheAmmunitionBarFillsInThirteenSteps) {
    struct Case {
        const char* what;
        int ammo;
        int maximum; // of the loaded weapon; -2: no weapon loaded
        float percentage;
    };
    // One shot of ten is 1.3 thirteenths of the bar and shows as two whole steps, so a single shot
    // stays visible. A missing weapon and maxima of 0 or -1 give an empty bar, with no division by
    // them. The huge count times 13 does not fit an int, so a plain int product would overflow
    // here.
    const Case cases[] = {
        {"unlimited", -1, 10, 0.0f},
        {"one shot of ten", 1, 10, 2 * GUILayer::kAmmoStep},
        {"full", 10, 10, 13 * GUILayer::kAmmoStep},
        {"above the maximum", 25, 10, 13 * GUILayer::kAmmoStep},
        {"a maximum of 0", 5, 0, 0.0f},
        {"an unlimited weapon counting shots", 5, -1, 0.0f},
        {"no weapon", 5, -2, 0.0f},
        {"a huge count", 2147483647, 1, 13 * GUILayer::kAmmoStep},
    };
    startScene(2);
    WeaponConfig* laser = WeaponConfig::getWeapon(WeaponType::Laser);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both players hold the same catalogue entry, so one write at the weapon's current level
        // sets the maximum for both bars.
        laser->features[laser->level].maxAmmo = c.maximum;
        for (int player : {1, 2}) {
            state->weapons[player - 1] = c.maximum == -2 ? nullptr : laser;
            state->ammo[player - 1] = c.ammo;
        }
        step();
        for (int player : {1, 2}) {
            auto* bar = static_cast<engine::ProgressTimer*>(panelChild(player, GUILayer::kAmmoBarTag));
            // Thirteen rounded steps may add up to slightly more than 100, so the expected value
            // is capped there.
            EXPECT_NEAR(bar->getPercentage(), std::min(c.percentage, 100.0f), 1e-4f) << player;
        }
    }
    // Pins the step itself to a thirteenth of 100, about 7.69; the cases above are written in
    // steps and would pass with another size.
    EXPECT_NEAR(2 * GUILayer::kAmmoStep, 15.38f, 0.01f);
}

TEST_F(GUILayerTest, HeartsFollowTheLives) {
    startScene(2);
    for (int lives : {0, 1, 2, 3}) {
        // The players get opposite counts, so a panel that read the other player's lives would
        // fail: with 1 and 2, player 1 shows one full heart and player 2 two.
        state->lives = {lives, 3 - lives};
        step();
        for (int player : {1, 2}) {
            const int l = player == 1 ? lives : 3 - lives;
            for (int k = 1; k <= 3; ++k) {
                // Full heart k needs at least k lives and empty heart k fewer, so exactly one of
                // each pair is visible.
                EXPECT_EQ(panelChild(player, GUILayer::kFullHeartTag + k - 1)->isVisible(), l > k - 1)
                    << l << k;
                EXPECT_EQ(panelChild(player, GUILayer::kEmptyHeartTag + k - 1)->isVisible(), l < k) << l << k;
                // Neither starting boat has its shield on.
                EXPECT_FALSE(panelChild(player, GUILayer::kShieldTag + k - 1)->isVisible());
            }
        }
    }
}

// The count a mission's strip label shows its progress against.
int targetOf(const Mission* mission) {
    // A whole target of 1 or more wins; otherwise the fractional one is cut down, so 2.5 counts as
    // 2.
    return mission->intTarget >= 1 ? mission->intTarget : static_cast<int>(mission->floatTarget);
}

// A mission of the roster whose progress is a distance, and one whose is not.
Mission* findMission(bool distance) {
    for (int rank = 1; rank <= 40; ++rank)
        for (Mission* mission : Mission::getMissions(static_cast<MilitarRangeType>(rank)))
            if (mission->isDistanceNeeded() == distance && targetOf(mission) > 1) return mission;
    return nullptr;
}

TEST_F(GUILayerTest, TheStripCountsEachOpenMissionAndPulsesAllButDistances) {
    startScene();
    Mission* distance = findMission(true);
    Mission* other = findMission(false);
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(other, nullptr);
    // The order decides the slots: the first mission gets button 54 and label 58, the second
    // button 55 and label 59.
    state->missions = {other, distance};
    // The label shows the target minus what is left, so a full remainder reads as 0.
    other->left = targetOf(other);
    distance->left = targetOf(distance);
    step();
    // Before the run starts: two buttons, no counts; the other two slots hidden.
    EXPECT_TRUE(panelChild(1, GUILayer::kMissionButtonsTag)->getChildByTag(55)->isVisible());
    EXPECT_FALSE(panelChild(1, GUILayer::kMissionButtonsTag)->getChildByTag(56)->isVisible());
    EXPECT_FALSE(label(1, 58)->isVisible());
    EXPECT_FALSE(label(1, 60)->isVisible());

    state->runStarted = true;
    advance(0.5);
    const float base = label(1, 58)->getScale();
    EXPECT_EQ(label(1, 58)->getString(), "0/" + std::to_string(targetOf(other)));
    other->left -= 1;
    distance->left -= 1;
    step();
    EXPECT_EQ(label(1, 58)->getString(), "1/" + std::to_string(targetOf(other)));
    EXPECT_GT(label(1, 58)->getScale(), base);
    EXPECT_EQ(label(1, 59)->getString(), "1/" + std::to_string(targetOf(distance)));
    // The distance label's text has changed as well, but its scale stays at the resting value,
    // which it shares with label 58.
    EXPECT_FLOAT_EQ(label(1, 59)->getScale(), base);
    // The button shows the mission's icon, its pressed picture additive.
    auto* button =
        static_cast<engine::MenuItemSprite*>(panelChild(1, GUILayer::kMissionButtonsTag)->getChildByTag(54));
    EXPECT_EQ(static_cast<engine::Sprite*>(button->getNormalImage())->getSpriteFrame(),
              frame(other->getIcon()));
    EXPECT_EQ(static_cast<engine::Sprite*>(button->getSelectedImage())->getBlendFunc(), engine::kAdditive);
}

TEST_F(GUILayerTest, AccomplishedMissionsHideTheirCountsAndShowTheirIcons) {
    startScene();
    state->runStarted = true;
    // A copy, so the pointers and their order hold for the checks below even if the events change
    // the run's own list.
    const std::vector<Mission*> missions = state->getMissions();
    ASSERT_EQ(missions.size(), 4u);
    for (Mission* mission : missions)
        mission->didAccomplish(); // the event refreshes the strip at once
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(label(1, 58 + i)->isVisible()) << i;
        auto* button = static_cast<engine::MenuItemSprite*>(
            panelChild(1, GUILayer::kMissionButtonsTag)->getChildByTag(54 + i));
        EXPECT_EQ(static_cast<engine::Sprite*>(button->getNormalImage())->getSpriteFrame(),
                  frame(missions[i]->getIconAccomplished()))
            << i;
    }
}

TEST_F(GUILayerTest, ThePauseAndMissionButtonsPauseTheRunAndAlwaysPlayTheirSound) {
    startScene();
    scene->didFinishTransition();
    auto* pause = static_cast<engine::MenuItemSprite*>(
        hud->getChildByTag(GUILayer::kMenuTag)->getChildByTag(GUILayer::kPauseItemTag));
    // Sounds may have been played during the set-up, so the test counts from here.
    const size_t before = countPlays("buttonOpen.ogg");
    pause->activate();
    EXPECT_TRUE(scene->isGamePaused());
    EXPECT_EQ(countPlays("buttonOpen.ogg"), before + 1);
    // Paused already: nothing more to pause, the sound all the same.
    static_cast<engine::MenuItemSprite*>(panelChild(1, GUILayer::kMissionButtonsTag)->getChildByTag(56))
        ->activate();
    EXPECT_EQ(countPlays("buttonOpen.ogg"), before + 2);
    EXPECT_TRUE(scene->isGamePaused());
}

TEST_F(GUILayerTest, TheSlidesRunOnceEachAndLeaveTheHudAboveTheScreen) {
    startScene();
    const float height = hud->getContentSize().height;
    hud->runEntry();
    advance(0.3);
    const engine::Vec2 midway = hud->getPosition();
    // Called in mid-slide: the position must neither jump back to the start nor move on.
    hud->runEntry(); // a second call starts no second slide
    EXPECT_EQ(hud->getPosition(), midway);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_GT(midway.y, 0.0f);
    EXPECT_LT(midway.y, 0.15f * height); // exponential ease-out: nearly there
    // Together 1.05 seconds since the start, by which the slide has ended, its action is gone and
    // the position is exactly zero.
    advance(0.75);
    EXPECT_EQ(hud->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(hud->getActionByTag(GUILayer::kEntryActionTag), nullptr);

    hud->runExit();
    hud->runExit();
    advance(0.25);
    EXPECT_LT(hud->getPositionY(), 0.1f * height); // exponential ease-in: slow at first
    advance(0.3);
    // The layer rests one full height up and stays visible, so it is the position alone that takes
    // it off the screen.
    EXPECT_EQ(hud->getPosition(), engine::Vec2(0.0f, height));
    EXPECT_TRUE(hud->isVisible());
    // A revival slides it in again from above.
    hud->runEntry();
    advance(1.05);
    EXPECT_EQ(hud->getPosition(), engine::Vec2::ZERO);
}

TEST_F(GUILayerTest, CoinsFlyToPlayerOnesIconWhereverTheHudIs) {
    startScene();
    engine::Node* panel = hud->getPanel(1);
    engine::Node* icon = panel->getChildByTag(GUILayer::kCoinIconTag);
    EXPECT_EQ(hud->getCoinIconPosition(), panel->convertToWorldSpace(icon->getPosition()));
    const engine::Vec2 at = hud->getCoinIconPosition();
    // Shifting the layer must shift the answer by as much, so the position has to be worked out at
    // each call and not kept from the set-up.
    hud->setPosition(engine::Vec2(10, -20));
    EXPECT_EQ(hud->getCoinIconPosition(), at + engine::Vec2(10, -20));
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    EXPECT_LT(at.x, 0.5f * window.width);
    EXPECT_GT(at.y, 0.5f * window.height);
}

TEST_F(GUILayerTest, TheDoubleMoneyGadgetShowsItsCoinIcon) {
    // Set before startScene, so that the gadget is already chosen when the run is created.
    GameManager::getInstance()->_gadget1 = static_cast<int>(GadgetType::DoubleMoney);
    startScene();
    ASSERT_TRUE(state->isGadgetEnabled(GadgetType::DoubleMoney));
    EXPECT_EQ(static_cast<engine::Sprite*>(panelChild(1, GUILayer::kCoinIconTag))->getSpriteFrame(),
              frame("guiCoinX2.png"));
}

TEST_F(GUILayerTest, ALayoutWithoutItsTagsLeavesAHudThatRefreshesWhatItHas) {
    // Only the units digits and a heart.
    writeFile("layouts/HudInfo.ccbi", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>root</key><dict><key>size</key><string>{100,40}</string><key>children</key><array>
<dict><key>type</key><string>label</string><key>tag</key><integer>14</integer><key>font</key><string>fontMedium.fnt</string><key>text</key><string>0</string></dict>
<dict><key>type</key><string>sprite</string><key>tag</key><integer>4</integer><key>frame</key><string>guiHeartFull.png</string></dict>
</array></dict></dict></plist>)");
    // The file just written now hides the game's own layout of the same name, and has to do so
    // before startScene builds the panels.
    searchFirstIn(tempDir() + "/layouts");
    startScene();
    EXPECT_EQ(countLogLines("lacks the tags"), 1);
    state->distance = 42.0f;
    state->lives[0] = 0;
    state->runStarted = true;
    hud->runEntry();
    advance(0.2);
    // Of 42 metres only the units digit has a label to show it.
    EXPECT_EQ(label(1, 14)->getString(), "2");
    EXPECT_FALSE(panelChild(1, 4)->isVisible());
    // These calls work on the ammunition bar, the icons and the mission buttons, none of which
    // this layout has; the test passes only if each copes without them.
    hud->didPickPowerUp(GameEntityType::PowerUpLaser, engine::Vec2(10, 10), 1);
    hud->didPickPowerUp(GameEntityType::PowerUpHealthPack, engine::Vec2(10, 10), 1);
    hud->didFinishPowerUp(2);
    hud->showMissions();
    advance(1.0);
    // No coin icon: the coins fly to the layer's top-left corner.
    EXPECT_EQ(hud->getCoinIconPosition(),
              hud->convertToWorldSpace(engine::Vec2(0, hud->getContentSize().height)));
}

TEST_F(GUILayerTest, AMissingLayoutLeavesEmptyPanels) {
    writeFile("layouts/HudInfo.ccbi", "not a layout");
    searchFirstIn(tempDir() + "/layouts");
    startScene();
    EXPECT_TRUE(logContains("can not find HudInfo.ccbi"));
    // The panel itself is still made, so getPanel stays usable and only the children are absent.
    EXPECT_EQ(hud->getPanel(1)->getChildrenCount(), 0u);
    state->coins = 3;
    // The coins have grown, so the refresh reaches its digit and pulse code with no labels to work
    // on.
    advance(0.1);
    EXPECT_EQ(hud->getCoinIconPosition(),
              hud->convertToWorldSpace(engine::Vec2(0, hud->getContentSize().height)));
}

} // namespace
