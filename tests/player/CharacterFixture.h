#pragma once
// The real play scene and play layer with the characters the layer made, driven by hand: the
// layer's own frame loop is off, the sea is flat at its rest level, and a test steps a character
// (or the whole layer) itself. Positions are the play layer's points; PTM is getPTMRatio().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/BodyShapeCache.h"
#include "play/Box2DHelpers.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/PlayLayerFixture.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "player/CharacterState.h"
#include "player/Vehicle.h"

// A state that records the calls it gets and answers requests as told.
class ProbeState : public CharacterState {
public:
    struct Log {
        std::vector<std::string> calls;
        int jumpOffers = 0, diveOffers = 0;
        bool acceptJump = false, acceptDive = false;
    };
    explicit ProbeState(Log* log, std::string name = "probe") : _log(log), _name(std::move(name)) {}
    void start() override { _log->calls.push_back(_name + ".start"); }
    void finish() override { _log->calls.push_back(_name + ".finish"); }
    void update(float) override { _log->calls.push_back(_name + ".update"); }
    bool jump() override {
        ++_log->jumpOffers;
        _log->calls.push_back(_name + ".jump");
        return _log->acceptJump;
    }
    bool dive() override {
        ++_log->diveOffers;
        _log->calls.push_back(_name + ".dive");
        return _log->acceptDive;
    }

protected:
    Log* _log;
    std::string _name;
};

class CharacterTest : public PlayLayerTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void TearDown() override {
        TouchTracker::getInstance()->untrackAllTouches();
        PlayLayerTest::TearDown();
    }

    // The scene with its characters, driven by hand over a flat sea; the run not yet in play.
    void startRun(int players = 1) {
        // The play scene's loading adds the shapes; here the scene is built by hand.
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        startScene(players);
        driveByHand();
        sea = layer->getSeaLayer();
        ASSERT_NE(sea, nullptr);
        sea->amplitude = 0.0f;
        sea->update(0.0f);
        character = layer->getFirstCharacter();
        ASSERT_NE(character, nullptr);
        ASSERT_NE(character->getVehicle(), nullptr);
    }
    void inPlay() { state->runStarted = true; }

    float ptm() const { return getPTMRatio(); }
    float seaLevel() const { return SeaLayer::getDefaultHeight(); }
    float left() const { return layer->getMinLimitGamePositionX(); }
    float right() const { return layer->getMaxLimitGamePositionX(); }
    engine::Rect floatRect() const { return character->getVehicle()->getFloatRect(); }
    // The character's y whose float line (the float rectangle's middle) lies `above` points over
    // the flat sea (negative: under it).
    float yWithFloatLineAbove(float above) const {
        const engine::Rect r = floatRect();
        return seaLevel() + above - (r.origin.y + 0.5f * r.size.height);
    }
    // Puts the character somewhere without a previous move mattering.
    void place(float x, float y, engine::Vec2 velocity = engine::Vec2::ZERO, float rotation = 0.0f) {
        character->setPosition(x, y);
        character->setPreviousPosition(character->getPosition());
        character->setVelocity(velocity);
        character->setRotation(rotation);
    }
    void subSteps(int n, Character* who = nullptr) {
        for (int i = 0; i < n; ++i)
            (who ? who : character)->update(kStep);
    }
    // A finger held on the layer: the run button of player 1 (of the left column with two).
    void holdRunButton(float x = 100.0f) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(++_touchId,
                                                                                  engine::Vec2(x, 400.0f));
    }
    template <typename T> T* stateAs() const { return dynamic_cast<T*>(character->getState()); }

    SeaLayer* sea = nullptr;
    Character* character = nullptr;

private:
    int _touchId = 0;
};
