// Buoys: the score buoy's pay and its score-beaten event (owned by the poster for the dispatch),
// the drift speed, the board and tutorial buoys that shots pass through, the tutorial buoys'
// fall and touch, and the tutorial clearing its delegates when it leaves.
#include <gtest/gtest.h>

#include <vector>

#include "PrizeTestSupport.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "hud/TutorialLayer.h"
#include "play/PlayLayerFixture.h"
#include "play/sea/SeaLayer.h"
#include "world/markers/Buoy.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

// Tests the kinds of buoy: those carrying a user's score, the best-score board and the tutorial's
// own. Shooting a score buoy pays coins, bills and points, and a friend's also raises a counter
// and posts its score to listeners on the scene. Tutorial buoys fall from above and report a touch
// to a delegate. The later fixtures use the real play layer and follow that delegate: the tutorial
// sets itself on its markers, must clear itself when it leaves, and moves one step on with each
// report.
struct PickCounter : BuoyDelegate {
    virtual ~PickCounter() = default;
    void didPickBuoy() override { ++picks; }
    int picks = 0;
};

class BuoyTest : public PrizeTest {
protected:
    // Made at the origin; tests that shoot or watch it set the place afterwards. The reference in
    // held lets them ask about the buoy after a hit has removed it from the layer.
    Buoy* scoreBuoy(const UserScore& score) {
        auto* buoy = make<Buoy>(E::Buoy, Vec2());
        buoy->setUserScore(score);
        held.emplace_back(buoy);
        return buoy;
    }
    // A listener on a node of the running scene that copies each event's score.
    void listen(std::vector<UserScore>& into) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        // The callback holds the vector by reference, so the caller's vector has to outlive the
        // dispatch.
        auto* listener = engine::CustomEventListener::create(
            Buoy::ScoreBeatenNotification, [&into](engine::CustomEvent* e) {
                // The score belongs to the poster only for the dispatch, so it is copied; a stored
                // pointer would dangle afterwards.
                into.push_back(*static_cast<const UserScore*>(e->getUserData()));
            });
        engine::Director::getInstance()->getEventDispatcher()->addListener(listener, node);
    }
    const UserScore friendScore{UserScoreType::GameServices, "g123", "Orla", false, 1500};
};

TEST_F(BuoyTest, AFriendsBuoyShotPaysAndPostsItsScoreToEveryListener) {
    std::vector<UserScore> first, second;
    listen(first);
    // The second listener shows that the first one does not take or free the score before the
    // event has reached everybody.
    listen(second);
    Buoy* buoy = scoreBuoy(friendScore);
    buoy->setPosition(600, 300);
    EXPECT_TRUE(buoy->checkGunCollision(shotAt(Vec2(600, 300))));
    EXPECT_FALSE(onLayer(buoy));
    EXPECT_EQ(layer->entitiesOfType(E::Coin).size(), 4u);
    EXPECT_EQ(layer->entitiesOfType(E::Bill).size(), 4u);
    EXPECT_EQ(run().points, 100);
    EXPECT_EQ(run().friendBuoysDestroyed, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    for (const auto* got : {&first[0], &second[0]}) {
        EXPECT_EQ(got->playerId, "g123");
        EXPECT_EQ(got->name, "Orla");
        EXPECT_EQ(got->score, 1500);
    }
}

TEST_F(BuoyTest, AFriendsBuoyShotWithNoListenerLeavesNothingBehind) {
    // Under ASan a score handed out on the heap with nobody to free it would show as a leak.
    Buoy* buoy = scoreBuoy(friendScore);
    buoy->setPosition(600, 300);
    EXPECT_TRUE(buoy->checkGunCollision(shotAt(Vec2(600, 300))));
    EXPECT_EQ(run().friendBuoysDestroyed, 1);
}

TEST_F(BuoyTest, TheOwnEntryPaysButCountsNoFriendAndPostsNoEvent) {
    std::vector<UserScore> events;
    listen(events);
    // The pay is the same as for a friend's buoy. Only the own flag differs, and it keeps the
    // friend count at 0 and the event unsent.
    Buoy* buoy = scoreBuoy(UserScore(UserScoreType::GameServices, "me", "Me", true, 900));
    buoy->setPosition(600, 300);
    EXPECT_TRUE(buoy->checkGunCollision(shotAt(Vec2(600, 300))));
    EXPECT_EQ(run().points, 100);
    EXPECT_EQ(layer->entitiesOfType(E::Coin).size(), 4u);
    EXPECT_EQ(run().friendBuoysDestroyed, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(layer->effectNodes, 0);
}

TEST_F(BuoyTest, ShotsPassTheBoardTheTutorialBuoysAndTheAquaticRocketPassesAll) {
    auto* board = make<Buoy>(E::Buoy, Vec2());
    board->setBestScore(420);
    auto* tutorial = make<Buoy>(E::Buoy, Vec2());
    tutorial->setTutorialAccelerate();
    Buoy* score = scoreBuoy(friendScore);
    // The three share one place and the shots are aimed right at it, so a false result can't come
    // from a miss.
    for (Buoy* buoy : {board, tutorial, score})
        buoy->setPosition(600, 300);
    EXPECT_FALSE(board->checkGunCollision(shotAt(Vec2(600, 300))));
    EXPECT_FALSE(tutorial->checkGunCollision(shotAt(Vec2(600, 300))));
    // The score buoy can be shot, but not by this gun type, so it must still be alive afterwards.
    EXPECT_FALSE(score->checkGunCollision(shotAt(Vec2(600, 300), 1.0f, GunType::AcuaticRocket)));
    EXPECT_TRUE(score->isAlive());
}

TEST_F(BuoyTest, DriftsAtFivePercentOfTheSeasWaveSpeedOnlyWhileTheRunIsInPlay) {
    Buoy* buoy = scoreBuoy(friendScore);
    buoy->setPosition(600, 300);
    layer->getSea()->waveSpeed = 8.0f * 15.0f; // the play layer's value at scroll speed 15
    run().runStarted = false;
    // Before the run has started the speed is 0 even though the sea already has a wave speed.
    EXPECT_EQ(buoy->getSpeed(), 0.0f);
    frames(30);
    EXPECT_FLOAT_EQ(buoy->getPositionX(), 600.0f); // rocks, stays
    run().runStarted = true;
    // 5 % of the wave speed 120 gives 6 metres per second, turned into points by ptm().
    EXPECT_FLOAT_EQ(buoy->getSpeed(), 6.0f * ptm());
    frames(60);
    // Sixty frames make one second, so the buoy has moved left by 6 metres.
    EXPECT_NEAR(buoy->getPositionX(), 600.0f - 6.0f * ptm(), 0.5f);
    // The height follows the sea: the buoy's position is 35 % of its sprite's height above the
    // surface.
    EXPECT_NEAR(buoy->getPositionY(), sea() + 0.35f * buoy->getSprite()->getContentSize().height, 0.5f);
}

TEST_F(BuoyTest, TutorialBuoyFallsLandsAndIsPickedByPlayerOneEvenWhileFalling) {
    PickCounter counter;
    auto* falling = make<Buoy>(E::Buoy, Vec2());
    falling->setTutorialDeccelerate();
    falling->delegate = &counter;
    // The tutorial call sets the place itself: 15 % of the width from the left and 15 % of the
    // height above the top edge.
    EXPECT_FLOAT_EQ(falling->getPositionX(), 0.15f * layer->getContentSize().width);
    EXPECT_FLOAT_EQ(falling->getPositionY(), 1.15f * layer->getContentSize().height);
    frames(20);
    // Makes sure that the touch below really happens in the air, or the test would only show a
    // pick after landing.
    ASSERT_FALSE(falling->hasLanded());
    layer->addCharacter(1, falling->getPosition());
    frames(1);
    EXPECT_EQ(counter.picks, 1);
    EXPECT_FALSE(onLayer(falling));
}

TEST_F(BuoyTest, TutorialBuoyLandsAndStaysAtItsXWithoutADelegateItSimplyGoes) {
    auto* buoy = make<Buoy>(E::Buoy, Vec2());
    held.emplace_back(buoy);
    buoy->setTutorialAccelerate();
    const float x = buoy->getPositionX();
    // The run is started and the sea moves, so a score buoy would drift here. A tutorial buoy must
    // keep its x.
    run().runStarted = true;
    layer->getSea()->waveSpeed = 120.0f;
    for (int i = 0; i < 600 && !buoy->hasLanded(); ++i)
        frames(1);
    ASSERT_TRUE(buoy->hasLanded());
    frames(60);
    EXPECT_FLOAT_EQ(buoy->getPositionX(), x);
    // No delegate is set, so the touch has nobody to tell and must still remove the buoy.
    layer->addCharacter(1, buoy->getPosition());
    frames(1);
    EXPECT_FALSE(onLayer(buoy));
}

class TutorialMarkersTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        // The scene has to be running before the frames are taken over by hand.
        startScene();
        driveByHand();
    }
};

TEST_F(TutorialMarkersTest, TheTutorialClearsItsMarkersDelegatesWhenItLeaves) {
    engine::RefPtr<TutorialLayer> tutorial(TutorialLayer::create());
    scene->addChild(tutorial.get());
    for (int step : {1, 2, 5, 6, 7})
        tutorial->addStepMarker(step);
    ASSERT_EQ(tutorial->getBuoys().size(), 2u);
    ASSERT_EQ(tutorial->getBullsEyes().size(), 3u);
    // These references keep the two markers valid after the tutorial, which has its own lists of
    // them, is destroyed.
    engine::RefPtr<Buoy> buoy(tutorial->getBuoys()[0].get());
    engine::RefPtr<BullsEye> bullsEye(tutorial->getBullsEyes()[0].get());
    EXPECT_EQ(buoy->delegate, tutorial.get());
    EXPECT_EQ(bullsEye->delegate, tutorial.get());
    const float left = layer->getMinLimitGamePositionX();
    const float right = layer->getMaxLimitGamePositionX();
    const float h = layer->getContentSize().height, s = SeaLayer::getDefaultHeight();
    // The heights are fractions of the space above the sea. With s = 100 and h = 500 this one sits
    // at 100 + 0.35 * 400 = 240, at the right limit.
    EXPECT_EQ(bullsEye->getPosition(), Vec2(right, s + 0.35f * (h - s)));
    EXPECT_EQ(tutorial->getBullsEyes()[2]->getPosition(),
              Vec2(left + 0.75f * (right - left), s + 0.4f * (h - s)));

    // Leaving the scene gives up the scene's reference and reset() the test's. Both have to go
    // before the delegates are checked.
    tutorial->removeFromParent();
    tutorial.reset();
    // The delegate is a plain pointer, so if it stayed set it would lead to a destroyed tutorial
    // at the next touch or hit.
    EXPECT_EQ(buoy->delegate, nullptr);
    EXPECT_EQ(bullsEye->delegate, nullptr);
    // The markers outlive the tutorial and still work; a destroyed bull's-eye calls nobody.
    EXPECT_TRUE(buoy->getParent() != nullptr);
    // Five hits use up the count, so the last one runs the destruction with a null delegate.
    for (int i = 0; i < 5; ++i) {
        Gun* shot = Gun::create(GunType::Pistol, bullsEye->getPosition(),
                                bullsEye->getPosition() + Vec2(50, 0), false, GameEntityType::None);
        // Holds the shot during the collision check and lets it go at the end of the round.
        engine::RefPtr<Gun> hold(shot);
        bullsEye->checkGunCollision(shot);
    }
    EXPECT_EQ(bullsEye->getParent(), nullptr);
}

} // namespace

namespace {

// Needs the real play layer as the tutorial's surroundings, with the frames in the test's hands,
// so that only the calls below move the steps on.
class TutorialStepsTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        startScene();
        driveByHand();
    }
};

TEST_F(TutorialStepsTest, ATouchedBuoyOrADestroyedBullsEyeMovesTheTutorialOn) {
    engine::RefPtr<TutorialLayer> tutorial(TutorialLayer::create());
    scene->addChild(tutorial.get());
    tutorial->start();
    ASSERT_EQ(tutorial->getStep(), 1);
    tutorial->addStepMarker(1);
    Buoy* buoy = tutorial->getBuoys().at(0).get();
    engine::RefPtr<Buoy> hold(buoy);
    // The report is called straight through the marker's delegate, without a touch. This also
    // shows that the marker is tied to this tutorial.
    buoy->delegate->didPickBuoy();
    EXPECT_EQ(tutorial->getStep(), 2);
    // No bull's-eye is shot here. The report goes through the delegate interface, as a destroyed
    // target would send it, and takes step 2 to 3.
    static_cast<BullsEyeDelegate*>(tutorial.get())->didDestroyBullsEye();
    EXPECT_EQ(tutorial->getStep(), 3);
}

} // namespace
