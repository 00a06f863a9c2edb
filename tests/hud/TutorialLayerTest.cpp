// The tutorial on the real play scene: its nine steps with their prompts and targets, the
// per-frame rules of the accelerate, brake, jump and dive steps, and its analytics reports.
#include <gtest/gtest.h>

#include <string>

#include "core/ui/SpriteFrameCacheHelper.h"
#include "core/ui/TouchTracker.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "hud/ArmoryFixture.h"
#include "hud/TutorialLayer.h"
#include "hud/TutorialPrompt.h"
#include "player/states/CharacterStateDiving.h"
#include "player/states/CharacterStateJumping.h"
#include "world/pickups/PowerUp.h"

namespace {

// Prompt colours: green while the player does what the step asks, which is pressing in step 1 and
// releasing in step 2, and white otherwise.
const engine::Color3B kGreen(149, 253, 38);
const engine::Color3B kWhite(255, 255, 255);

// SetUp() puts a started tutorial into a running play scene, so every test begins in step 1. Steps
// are then ended by calling the delegates of the newest buoy or bull's-eye, or by setting the
// character's state and running a frame, without any real steering or shooting. press() and
// letGo() work through the shared TouchTracker, which the per-frame rules look at on the next
// step().
class TutorialLayerTest : public ArmoryTest {
protected:
    void SetUp() override {
        ArmoryTest::SetUp();
        start();
        tutorial = TutorialLayer::create();
        // A fatal failure in SetUp() keeps the test body from running with a null tutorial.
        ASSERT_NE(tutorial, nullptr);
        scene->addChild(tutorial, 2, GameScene::kTutorialLayerTag);
        tutorial->start();
    }
    void press() {
        // Held in a member so that the touch outlives this call while the finger is down.
        finger = engine::Touch::create(1, {300.0f, 400.0f}, 768.0f);
        TouchTracker::getInstance()->trackTouch(finger.get(), layer);
    }
    void letGo() { TouchTracker::getInstance()->untrackAllTouches(); }
    Character* character() const { return layer->getCharacters().at(0); }
    std::string gesture() const {
        engine::Sprite* g = tutorial->getGesture();
        return g && g->getSpriteFrame() ? g->getSpriteFrame()->getName() : "";
    }
    int reminders() const {
        int n = 0;
        // Sprites with the reminder tag are left out, so each reminder counts once.
        for (engine::Node* child : tutorial->getChildren())
            n += child->getTag() == TutorialLayer::kReminderTag && !dynamic_cast<engine::Sprite*>(child);
        return n;
    }

    TutorialLayer* tutorial = nullptr;
    engine::RefPtr<engine::Touch> finger;
};

TEST_F(TutorialLayerTest, NineStepsEachWithItsPromptAndTarget) {
    // One row describes what must be there on entering a step: row i belongs to step i + 1. The
    // buoy and bull's-eye counts are running totals, as neither list shrinks during the steps, so
    // back() is the newest one.
    struct Step {
        const char* text; // "" keeps the prompt shown
        const char* gesture;
        size_t buoys, bullsEyes;
        const char* report; // "" none
    };
    const Step steps[] = {
        {"Hold to speed up!", "tutorialPressHold.png", 1, 0, "Tutorial:gameplay:00Start"},
        {"Let go to slow down!", "tutorialPressHold.png", 2, 0, "Tutorial:gameplay:01Accelerate"},
        {"Swipe up to jump!", "tutorialSwipeUp.png", 2, 0, "Tutorial:gameplay:02Brake"},
        {"Swipe down to dive!", "tutorialSwipeDown.png", 2, 0, "Tutorial:gameplay:03Jump"},
        {"Shoot the targets!", "", 2, 1, "Tutorial:gameplay:04Dive"},
        {"", "", 2, 2, ""},
        {"", "", 2, 3, ""},
        {"Well done! Take this weapon.", "tutorialOk.png", 2, 3, "Tutorial:gameplay:05Shoot"},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        const Step& s = steps[i];
        ASSERT_EQ(tutorial->getStep(), i + 1);
        // Steps 6 and 7 only bring another target. Their prompt is still the one from step 5 and
        // is not checked again.
        if (*s.text) {
            ASSERT_NE(tutorial->getPromptLabel(), nullptr);
            EXPECT_EQ(tutorial->getPromptLabel()->getString(), s.text);
            EXPECT_EQ(gesture(), s.gesture);
            EXPECT_EQ(tutorial->getHalo() != nullptr, i == 0) << "the halo is the accelerate prompt's";
        }
        EXPECT_EQ(tutorial->getBuoys().size(), s.buoys);
        EXPECT_EQ(tutorial->getBullsEyes().size(), s.bullsEyes);
        if (*s.report) {
            EXPECT_EQ(tutorial->getLastReport(), s.report);
        }
        // Each step lasts a second, step 8 included, which the timings after the loop build on.
        advance(1.0);
        switch (i + 1) {
        case 1:
        case 2:
            tutorial->getBuoys().back()->delegate->didPickBuoy();
            break;
        case 3:
            // The delegate is not involved here; the frame after the state change is what lets the
            // tutorial notice the jump.
            character()->setState(new CharacterStateJumping());
            step();
            break;
        case 4:
            character()->setState(new CharacterStateDiving());
            step();
            break;
        case 5:
        case 6:
        case 7:
            tutorial->getBullsEyes().back()->delegate->didDestroyBullsEye();
            break;
        // Step 8 has no trigger of its own and ends by time.
        default:
            break;
        }
    }
    // Step 8 hands over a heavy machine gun load at the centre place and ends after 2 s.
    const PowerUp* load = nullptr;
    for (GameEntity* entity : layer->getEntities())
        if (auto* p = dynamic_cast<PowerUp*>(entity)) load = p;
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->getPowerUpType(), GameEntityType::PowerUpHeavyMachineGun);
    // The loop has already spent 1 s in this step, so this makes 2.1 s.
    advance(1.1); // 2 s into step 8
    EXPECT_EQ(tutorial->getStep(), 9);
    EXPECT_EQ(tutorial->getLastReport(), "Tutorial:gameplay:06End");
    // Whole seconds since step 8 began 2 s ago (cut toward zero), not since step 5, 5 s ago.
    EXPECT_GE(tutorial->getLastReportSeconds(), 1);
    EXPECT_LE(tutorial->getLastReportSeconds(), 2);
    EXPECT_EQ(tutorial->getPromptNode(), nullptr);
    EXPECT_FALSE(state->tutorial) << "the play scene took the end";
    advance(1.1);
    // Looked up by tag, because the layer may be destroyed by now and the tutorial pointer must
    // not be used.
    EXPECT_EQ(scene->getChildByTag(GameScene::kTutorialLayerTag), nullptr) << "gone 1 s later";
}

TEST_F(TutorialLayerTest, TheAccelerateDemonstrationStopsWhilePressedAndRestartsAtEachRelease) {
    advance(0.5);
    engine::Sprite* hand = tutorial->getGesture();
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->getActionByTag(TutorialLayer::kDemoActionTag), nullptr);
    // The second round shows that a release restarts the demonstration every time and not just
    // once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press();
        step();
        EXPECT_EQ(hand->getActionByTag(TutorialLayer::kDemoActionTag), nullptr);
        // The demonstration may have left the hand at another angle, so pressing has to set this
        // one itself.
        EXPECT_FLOAT_EQ(hand->getRotation(), -30.0f);
        EXPECT_TRUE(tutorial->getHalo()->isVisible());
        EXPECT_EQ(hand->getColor(), kGreen);
        EXPECT_EQ(tutorial->getPromptLabel()->getColor(), kGreen);
        advance(1.0);
        letGo();
        step();
        EXPECT_NE(hand->getActionByTag(TutorialLayer::kDemoActionTag), nullptr);
        EXPECT_FALSE(tutorial->getHalo()->isVisible());
        EXPECT_EQ(hand->getColor(), kWhite);
        EXPECT_EQ(tutorial->getPromptLabel()->getColor(), kWhite);
        advance(0.5);
        EXPECT_NE(hand->getRotation(), 0.0f) << "the demonstration turns the hand";
    }
}

TEST_F(TutorialLayerTest, HoldingThroughTheBrakeStepRemindsEveryThreeSeconds) {
    // Picking the buoy ends step 1, so the hold below is measured in the brake step.
    tutorial->getBuoys().back()->delegate->didPickBuoy();
    ASSERT_EQ(tutorial->getStep(), 2);
    step();
    EXPECT_EQ(tutorial->getPromptLabel()->getColor(), kGreen) << "released: green";
    press();
    // Held time at the four looks: 2.9 s, no reminder; 3.1 s, the first; 5.2 s, the first has
    // gone; 6.2 s, the second.
    advance(2.9);
    EXPECT_EQ(reminders(), 0);
    EXPECT_EQ(tutorial->getPromptLabel()->getColor(), kWhite) << "held: white";
    advance(0.2);
    EXPECT_EQ(reminders(), 1);
    // After 3.1 s of holding the timer reads about 0.1 s, because each reminder starts it again
    // from 0.
    EXPECT_LT(TutorialLayer::getBrakeHoldTime(), 0.5f);
    advance(2.1);
    EXPECT_EQ(reminders(), 0) << "each rises for 2 s and goes";
    advance(1.0);
    EXPECT_EQ(reminders(), 1);
    letGo();
    step();
    // A release clears the time held, so short presses do not add up to a reminder.
    EXPECT_FLOAT_EQ(TutorialLayer::getBrakeHoldTime(), 0.0f);
}

TEST_F(TutorialLayerTest, AJumpUnderWayEndsTheJumpStepAtOnce) {
    tutorial->getBuoys().back()->delegate->didPickBuoy();
    // The jump begins while step 2 is still on, and the buoy picked next leads into step 3 with
    // the character already in the air.
    character()->setState(new CharacterStateJumping());
    tutorial->getBuoys().back()->delegate->didPickBuoy();
    ASSERT_EQ(tutorial->getStep(), 3);
    step();
    EXPECT_EQ(tutorial->getStep(), 4);
    // The character is still jumping, so another frame must not pass the dive step as well.
    step();
    EXPECT_EQ(tutorial->getStep(), 4) << "not a dive";
}

} // namespace
