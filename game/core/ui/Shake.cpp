/*
 * Shakes a node with random offsets that fade linearly to nothing over the action's duration. Each
 * redraw takes back the previous offset before adding a new one, so other moves of the node are
 * kept. stop() removes the last offset.
 */
#include "core/ui/Shake.h"

#include <cstdlib>
#include <new>

#include "engine/scene/Node.h"

namespace {
constexpr float kRandRange = 2147483648.0f; // 2^31
float unitDraw() {
    return static_cast<float>(std::rand()) / kRandRange;
}
} // namespace

Shake* Shake::create(float duration, const engine::Vec2& strength, int frequency) {
    return engine::createRef(new (std::nothrow) Shake(),
                             [&](Shake* a) { return a->init(duration, strength, frequency); });
}

bool Shake::init(float duration, const engine::Vec2& strength, int frequency) {
    if (!initWithDuration(duration)) return false;
    _strength = strength;
    // A share of the run, not seconds, as update() compares it with t: frequency 10 gives 0.1.
    // Zero or less redraws on every update.
    _interval = frequency > 0 ? 1.0f / static_cast<float>(frequency) : 0.0f;
    return true;
}

void Shake::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    _currentStrength = _strength;
    _lastOffset = engine::Vec2::ZERO;
    _nextTick = 0.0f;
}

void Shake::update(float t) {
    if (!_target) return;
    if (_interval != 0.0f) {
        if (_nextTick > t) return;
        _nextTick += _interval;
    }
    _currentStrength = _strength * (1.0f - t);
    const float u1 = unitDraw();
    const float u2 = unitDraw();
    // Stretches draws from 0..1 to -1..1: at t = 0.75, strength 8 stays within 2 either way.
    const engine::Vec2 offset(_currentStrength.x * (2.0f * u1 - 1.0f),
                              _currentStrength.y * (2.0f * u2 - 1.0f));
    _target->setPosition(_target->getPosition() - _lastOffset + offset);
    _lastOffset = offset;
}

void Shake::stop() {
    if (_target) _target->setPosition(_target->getPosition() - _lastOffset);
    // A repeated stop() then subtracts nothing.
    _lastOffset = engine::Vec2::ZERO;
    engine::ActionInterval::stop();
}
