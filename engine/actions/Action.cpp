#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sums of frame times differ from the exact decimal duration by rounding only; within
// this the action counts as finished, so a 1 s action at 60 frames/s ends on frame 60.
double doneTolerance(float duration) {
    return 1e-6 * (1.0 + duration);
}

float sanitizeTime(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}
} // namespace

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::step(float) {}
void Action::update(float) {}
bool Action::isDone() const {
    return true;
}
void Action::stop() {
    _target = nullptr;
}
Action* Action::reverse() const {
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    _elapsed = 0.0;
    _stepped = false;
    return true;
}

void ActionInterval::setDuration(float duration) {
    _duration = sanitizeTime(duration);
    _inverseDuration = _duration > 0.0f ? 1.0 / _duration : 0.0;
    _doneTolerance = doneTolerance(_duration);
}

float ActionInterval::getOverflow() const {
    if (!isDone()) return 0.0f;
    return static_cast<float>(std::max(0.0, _elapsed - _duration));
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _stepped = false;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

} // namespace engine
