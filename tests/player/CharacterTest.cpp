// The character's life from creation to play: children, the arrival crate and the start of the
// run, player 2's drop-in, the request buffer, the order of state hand-overs, the aura.
#include <algorithm>
#include <cstdlib>

#include "catalogue/WeaponConfig.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Avatar.h"
#include "player/CharacterFixture.h"
#include "player/states/CharacterStateEntry.h"
#include "player/states/CharacterStateRunning.h"

namespace {

// Follows the character from its creation into play and checks the rules for requests and states.
// Calling start() begins the timed arrival, which advance() moves on: player 1's crate bursts, the
// run is marked as in play and the armories follow, while player 2 drops in later. The request
// tests put in a probe state that logs its calls, then step the character by hand to see when a
// jump or dive is offered. The hand-over tests use the same log to check the order of finish and
// start. Sounds are checked by counting entries in the audio log.
int playsOf(const std::string& file) {
    int count = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play" && entry.file == file) ++count;
    return count;
}

TEST_F(CharacterTest, ChildrenAtTheirTagsAndPlayerOneInTheCrate) {
    startRun(2);
    struct Row {
        int tag, z;
        bool visible;
    };
    // Avatar and vehicle exist from the start but stay hidden, because the crate in front of them
    // is all that may show before the burst.
    const Row rows[] = {{Character::kAvatarTag, 2, false},
                        {Character::kVehicleTag, 1, false},
                        {Character::kCrateTag, 4, true},
                        {Character::kMagnetTag, 0, true}};
    for (const Row& row : rows) {
        engine::Node* child = character->getChildByTag(row.tag);
        ASSERT_NE(child, nullptr) << row.tag;
        EXPECT_EQ(child->getLocalZOrder(), row.z) << row.tag;
        EXPECT_EQ(child->isVisible(), row.visible) << row.tag;
    }
    EXPECT_NE(stateAs<CharacterStateEntry>(), nullptr);
    EXPECT_EQ(character->getMaterial(), CollisionMaterial::Flesh);
    EXPECT_NE(character->getBody(), nullptr); // from the vehicle's shape
    auto* magnet = static_cast<engine::ParticleSystem*>(character->getChildByTag(Character::kMagnetTag));
    // The emitter is always there as a child, but idle unless the player owns the magnet gadget.
    EXPECT_FALSE(magnet->isActive());
    // Without a level-5 pistol there is no overcharge glow at all.
    EXPECT_EQ(character->getChildByTag(Character::kOverchargeTag), nullptr);

    Character* second = layer->getSecondCharacter();
    EXPECT_EQ(second->getChildByTag(Character::kCrateTag), nullptr);
    // Compares the exact type: a dynamic_cast to the base would accept a running or entry state as
    // well.
    EXPECT_EQ(typeid(*second->getState()), typeid(CharacterState)); // the idle base state
}

TEST_F(CharacterTest, EntryFloatsTheCrateAtTheLeftLimit) {
    startRun();
    subSteps(1);
    const engine::Rect r = floatRect();
    EXPECT_FLOAT_EQ(character->getPositionX(), left());
    // Puts the middle of the float rectangle on the sea level, which is the y that
    // yWithFloatLineAbove(0) gives.
    EXPECT_FLOAT_EQ(character->getPositionY(), seaLevel() - (r.origin.y + 0.5f * r.size.height));
    EXPECT_FLOAT_EQ(character->getRotation(), 0.0f); // a flat sea
    // While in the crate a jump is refused, so nothing can end the entry early.
    EXPECT_FALSE(stateAs<CharacterState>()->jump());
}

TEST_F(CharacterTest, TheCrateBurstsAt165SecondsThenTheRunIsInPlayAndTheArmoryFollows) {
    startRun();
    character->start();
    // The burst is due at 1.65 s, so 1.6 s must show nothing yet and 1.7 s all of it: the crate
    // gone, both sprites visible, the running state set and the run in play.
    advance(1.6);
    EXPECT_FALSE(state->runStarted);
    EXPECT_NE(character->getChildByTag(Character::kCrateTag), nullptr);
    EXPECT_FALSE(character->getAvatar()->isVisible());
    advance(0.1);
    EXPECT_TRUE(state->runStarted);
    EXPECT_EQ(character->getChildByTag(Character::kCrateTag), nullptr);
    EXPECT_TRUE(character->getAvatar()->isVisible());
    EXPECT_TRUE(character->getVehicle()->isVisible());
    EXPECT_NE(stateAs<CharacterStateRunning>(), nullptr);
    EXPECT_EQ(playsOf("boxExplosion.ogg"), 1);
    EXPECT_EQ(playsOf("musicLevel.ogg"), 1);
    // Not yet at 1.7 s: the armory comes after the burst with a delay of its own and is there by
    // 2.2 s.
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
    advance(0.5);
    EXPECT_NE(scene->getChildByTag(7), nullptr); // player 1's armory
    EXPECT_EQ(scene->getChildByTag(8), nullptr); // one player: no second armory
}

TEST_F(CharacterTest, TwoPlayersGetBothArmoriesAndAShownArmoryIsNotReplaced) {
    startRun(2);
    character->start();
    advance(2.2);
    engine::Node* first = scene->getChildByTag(7);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(scene->getChildByTag(8), nullptr);
    scene->showArmory(8.0f, 1); // the second-chance offer while the level's armory shows
    int armories = 0;
    for (engine::Node* child : scene->getChildren())
        armories += child->getTag() == 7;
    // The count shows that no second armory was added, and the pointer check below that the first
    // was not swapped for a new one.
    EXPECT_EQ(armories, 1);
    EXPECT_EQ(scene->getChildByTag(7), first);
}

TEST_F(CharacterTest, TheTutorialOffersNoArmory) {
    startRun();
    state->tutorial = true;
    character->start();
    // Well past the 2.2 s at which a normal run shows its armory, so a missing one means it was
    // not offered.
    advance(3.0);
    EXPECT_TRUE(state->runStarted);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
}

TEST_F(CharacterTest, PlayerTwoDropsInAtTheTopRightAfterTwoSeconds) {
    startRun(2);
    Character* second = layer->getSecondCharacter();
    second->start();
    // The drop is due at 2 s: nothing at 1.95 s, all done at 2.05 s.
    advance(1.95);
    EXPECT_EQ(typeid(*second->getState()), typeid(CharacterState));
    EXPECT_FALSE(second->getAvatar()->isVisible());
    advance(0.1);
    ASSERT_NE(dynamic_cast<CharacterStateRunning*>(second->getState()), nullptr);
    // A quarter of the scene's height above its upper edge, so player 2 falls in from out of
    // sight.
    const engine::Vec2 top(right(), 1.25f * scene->getContentSize().height);
    EXPECT_EQ(second->getPosition(), top);
    // setPosition() keeps the place before it as the previous one, so the drop has to reset that
    // too, or the first sub-step would see a move from the old place to the top.
    EXPECT_EQ(second->getPreviousPosition(), top);
    EXPECT_TRUE(second->getAvatar()->isVisible());
    EXPECT_TRUE(second->getVehicle()->isVisible());
    // Under the running state it falls into the sea.
    subSteps(1, second);
    EXPECT_LT(second->getPositionY(), top.y);
}

TEST_F(CharacterTest, BothPositionSettersKeepThePreviousPosition) {
    startRun();
    character->setPosition(10.0f, 20.0f);
    // Alternates the two overloads, so that each has to save the place the other one set; if
    // either skipped it, one of the two checks would fail.
    character->setPosition(engine::Vec2(30.0f, 40.0f));
    EXPECT_EQ(character->getPreviousPosition(), engine::Vec2(10.0f, 20.0f));
    character->setPosition(50.0f, 60.0f);
    EXPECT_EQ(character->getPreviousPosition(), engine::Vec2(30.0f, 40.0f));
}

// --- The request buffer ------------------------------------------------------------------------

TEST_F(CharacterTest, ARefusedRequestIsOfferedForItsLifeThenExpires) {
    startRun();
    inPlay();
    ProbeState::Log log;
    character->setState(new ProbeState(&log));
    character->jump();
    // 4 / 60 = 0.067 s is still within the life of 0.075 s and 5 / 60 = 0.083 s is not; the other
    // five sub-steps offer nothing.
    subSteps(10);
    // Offered at ages 0, 1, 2, 3 and 4 sixtieths of a second: the next age is past 0.075 s.
    EXPECT_EQ(log.jumpOffers, 5);
    EXPECT_EQ(log.diveOffers, 0);
}

TEST_F(CharacterTest, TwoRequestsWithinTheLifeGiveOneAcceptance) {
    startRun();
    inPlay();
    ProbeState::Log log;
    log.acceptDive = true;
    character->setState(new ProbeState(&log));
    character->dive();
    // The first sub-step offers the dive and has it accepted, which clears the request, so the
    // second offers nothing and the count stands at 1.
    subSteps(2);
    character->dive(); // within 0.075 s of the first, after it was accepted
    subSteps(1);
    EXPECT_EQ(log.diveOffers, 2);

    // While refused, two requests in a row share one age: the second only restarts it.
    log.diveOffers = 0;
    log.acceptDive = false;
    character->dive();
    subSteps(2);
    // Asks again in place of the pending request, not next to it. With acceptance on from here,
    // one more offer settles both, giving 2 + 1 = 3.
    character->dive();
    log.acceptDive = true;
    subSteps(10);
    EXPECT_EQ(log.diveOffers, 3); // refused twice, accepted once, then nothing pending
}

TEST_F(CharacterTest, ASubStepRunsTheStateFirstThenTheJumpThenTheDive) {
    startRun();
    ProbeState::Log log;
    character->setState(new ProbeState(&log));
    character->jump();
    character->dive();
    // Drops the start entry, so the log holds only what the sub-step calls.
    log.calls.clear();
    subSteps(1); // not in play: only the state
    EXPECT_EQ(log.calls, std::vector<std::string>{"probe.update"});
    inPlay();
    log.calls.clear();
    subSteps(1);
    // The state moves first, so a request meets the state as it is after the move. Jump and dive
    // both appear because the probe refuses both, and both requests outlived the sub-step before
    // play.
    const std::vector<std::string> expected = {"probe.update", "probe.jump", "probe.dive"};
    EXPECT_EQ(log.calls, expected);
}

TEST_F(CharacterTest, ASwipeDuringTheCrateWaitsForThePlay) {
    startRun();
    ProbeState::Log log;
    character->setState(new ProbeState(&log));
    character->jump();
    // Half a second, far beyond the 0.075 s life, so the request would be gone if it aged before
    // the run is in play.
    subSteps(30); // the run is not in play: the request does not age
    EXPECT_EQ(log.jumpOffers, 0);
    inPlay();
    subSteps(1);
    EXPECT_EQ(log.jumpOffers, 1);
}

TEST_F(CharacterTest, ADeadPlayersRequestsWaitUntilHePlaysAgain) {
    startRun();
    inPlay();
    ProbeState::Log log;
    character->setState(new ProbeState(&log));
    state->setPlayerDead(true, 1);
    character->dive();
    // 10 / 60 = 0.167 s is also more than a request's life, so the offer after the revival shows
    // that its age stood still while the player was dead.
    subSteps(10);
    EXPECT_EQ(log.diveOffers, 0);
    state->setPlayerDead(false, 1);
    subSteps(1);
    EXPECT_EQ(log.diveOffers, 1);
}

// --- State hand-overs --------------------------------------------------------------------------

// Hands over to a new probe from inside one of its own calls, and then writes its own fields:
// were the old state deleted inside setState, this would be a use after free (ASan).
class HandingOverState : public ProbeState {
public:
    enum class In { Update, Jump, Dive };
    HandingOverState(Log* log, In in) : ProbeState(log, "first"), _in(in) {}
    void update(float) override {
        if (_in == In::Update) handOver();
    }
    // The && keeps the hand-over to the one call under test; its true then reports the request as
    // accepted, so it is not offered to the next state.
    bool jump() override { return _in == In::Jump && handOver(); }
    bool dive() override { return _in == In::Dive && handOver(); }

private:
    // Runs on after setState() has put another state in its place, so the object must stay alive
    // until its own call has returned to the character.
    bool handOver() {
        getCharacter()->setState(new ProbeState(_log, "next"));
        _name += ".after"; // its own field, after the hand-over
        _log->calls.push_back(_name);
        return true;
    }
    In _in;
};

TEST_F(CharacterTest, AStateHandingOverInsideItsOwnCallIsDeletedAfterItReturns) {
    startRun();
    inPlay();
    const HandingOverState::In cases[] = {HandingOverState::In::Update, HandingOverState::In::Jump,
                                          HandingOverState::In::Dive};
    for (HandingOverState::In in : cases) {
        ProbeState::Log log;
        character->setState(new HandingOverState(&log, in));
        if (in == HandingOverState::In::Jump) character->jump();
        if (in == HandingOverState::In::Dive) character->dive();
        // Removes the log entry of anything called while the state was set, so that only the
        // hand-over remains.
        log.calls.clear();
        character->update(kStep);
        // finish and start both run inside setState(), before the old state gets to log its own
        // line. There is no "next.update": the new state has to wait for the following sub-step.
        const std::vector<std::string> expected = {"first.finish", "next.start", "first.after"};
        EXPECT_EQ(log.calls, expected) << static_cast<int>(in);
        EXPECT_EQ(dynamic_cast<HandingOverState*>(character->getState()), nullptr);
    }
}

TEST_F(CharacterTest, AStateReplacedFromOutsideFinishesBeforeTheNextStarts) {
    startRun();
    ProbeState::Log log;
    character->setState(new ProbeState(&log, "a"));
    character->setState(new ProbeState(&log, "b"));
    // Setting null still finishes the old state, but starts nothing, so the log ends with
    // "b.finish".
    character->setState(nullptr);
    const std::vector<std::string> expected = {"a.start", "a.finish", "b.start", "b.finish"};
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(character->getState(), nullptr);
    character->update(kStep); // no state: nothing to drive
}

// --- Aura --------------------------------------------------------------------------------------

TEST_F(CharacterTest, TheAuraComesOnceAndGoesOnce) {
    startRun();
    // Switching off what is not on must do nothing, not even play the closing sound.
    character->enableAura(false);
    EXPECT_EQ(playsOf("advanceFinish.ogg"), 0);
    character->enableAura(true);
    character->enableAura(true);
    // Counted over the children, since getChildByTag() returns a single child and would hide a
    // duplicate.
    int auras = 0;
    for (engine::Node* child : character->getChildren())
        auras += child->getTag() == Character::kAuraTag;
    EXPECT_EQ(auras, 1);
    EXPECT_TRUE(character->isAuraEnabled());
    EXPECT_EQ(character->getChildByTag(Character::kAuraTag)->getLocalZOrder(), 4);
    EXPECT_EQ(playsOf("advanceLoop.ogg"), 1);
    character->enableAura(false);
    character->enableAura(false);
    EXPECT_FALSE(character->isAuraEnabled());
    EXPECT_EQ(playsOf("advanceFinish.ogg"), 1);
}

TEST_F(CharacterTest, TheMagnetGadgetStartsItsParticles) {
    startRun();
    // Set before start(), which is the call that looks at the gadget and turns the particles on;
    // index 0 is player 1.
    state->gadgets[0] = GadgetType::Magnet;
    character->start();
    auto* magnet = static_cast<engine::ParticleSystem*>(character->getChildByTag(Character::kMagnetTag));
    EXPECT_TRUE(magnet->isActive());
}

} // namespace
