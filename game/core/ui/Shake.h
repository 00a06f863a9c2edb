#pragma once
// A decaying random jitter of a node's position: offsets uniform within +/- the strength on
// each axis, shrinking linearly to nothing over the duration, a new one drawn `frequency`
// times over the whole shake (every update for 0). Each update takes the last offset back
// before adding the new one, so moves made meanwhile by other actions stay; however the shake
// ends, the node is left where it would be without it. Draws from the game's shared rand().
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

class Shake : public engine::ActionInterval {
public:
    // duration in seconds, strength in points; autoreleased.
    static Shake* create(float duration, const engine::Vec2& strength, int frequency);
    bool init(float duration, const engine::Vec2& strength, int frequency);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

    const engine::Vec2& getLastOffset() const { return _lastOffset; }

protected:
    Shake() = default;

private:
    float _interval = 0.0f; // progress between two draws; 0 draws on every update
    float _nextTick = 0.0f;
    engine::Vec2 _strength;
    engine::Vec2 _currentStrength;
    engine::Vec2 _lastOffset;
};
