/*
 * Reshapes the progress of a wrapped action while leaving its length alone. EaseAction forwards
 * start, update and stop to the inner action and passes each t through ease(), which calls the
 * subclass's curve() except at exactly 0 and 1. Reversing first reverses the inner action, then
 * has createOpposite() wrap the result in the matching curve. Curves without a named partner get a
 * MirroredEase, which keeps the curve and a function that rebuilds the original easing.
 */
#include "engine/actions/Easing.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Negative until t reaches 1.70158 / 2.70158, about 0.63. At t = 0.4 it gives 0.16 * (1.081 -
// 1.702), about -0.1, so the inner action is driven a tenth behind its start.
float backIn(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}
float cubicIn(float t) {
    return t * t * t;
}
// The shift by a quarter period starts the sine at -1, so the curve begins at 0. At t = 0.15 the
// sine is 1 and the result about 1.35, the first overshoot. At t = 1 a remainder below 0.001 is
// left, which ease() hides by returning 1 itself.
float elasticOut(float t) {
    return std::pow(2.0f, -10.0f * t) *
               std::sin((t - kElasticPeriod / 4.0f) * (2.0f * kPi) / kElasticPeriod) +
           1.0f;
}

// The time-mirrored curve 1 - f(1 - t) of an easing that has no named opposite; its own
// opposite is the original easing again.
class MirroredEase : public EaseAction {
public:
    using Curve = float (*)(float);
    using Maker = EaseAction* (*)(ActionInterval*);

    // The curve must be a plain function without state, as only its pointer is kept. Both pointers
    // are set before the action is handed out, because curve() and createOpposite() call them
    // unchecked.
    static MirroredEase* create(ActionInterval* action, Curve curve, Maker original) {
        return createRef(new (std::nothrow) MirroredEase(), [&](MirroredEase* e) {
            e->_curve = curve;
            e->_original = original;
            return e->initWithAction(action);
        });
    }

protected:
    // For the cubic curve, t = 0.5 gives 1 - 0.125 = 0.875: the slow start becomes a slow end.
    float curve(float t) const override { return 1.0f - _curve(1.0f - t); }
    EaseAction* createOpposite(ActionInterval* reversedInner) const override {
        return _original(reversedInner);
    }

private:
    Curve _curve = nullptr;
    Maker _original = nullptr;
};

} // namespace

// --- EaseAction ----------------------------------------------------------------------------

bool EaseAction::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Easing: null action");
        return false;
    }
    _inner = action;
    // Taking over the inner duration lets the same t stand for the same moment in both actions.
    return ActionInterval::initWithDuration(action->getDuration());
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _inner->startWithTarget(target);
}

void EaseAction::update(float t) {
    if (!_target) return;
    // The inner action has to cope with values outside 0..1, since the back and elastic curves
    // produce them.
    _inner->update(ease(t));
}

void EaseAction::stop() {
    // The inner action is stopped first, while _target still tells whether this easing is running.
    if (_target && _inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

Action* EaseAction::reverse() const {
    // The cast yields null both for a missing reverse and for one that is not timed, so
    // createOpposite() only receives a timed action.
    auto* reversed = dynamic_cast<ActionInterval*>(_inner->reverse());
    if (!reversed) {
        log("Easing: the eased action has no timed reverse");
        return nullptr;
    }
    return createOpposite(reversed);
}

// --- The curves ----------------------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseExponentialIn(),
                     [&](EaseExponentialIn* e) { return e->initWithAction(action); });
}
float EaseExponentialIn::curve(float t) const {
    // At t = 0 the formula would give 2^-10, about 0.001, and not 0; ease() never asks for that
    // point.
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}
EaseAction* EaseExponentialIn::createOpposite(ActionInterval* inner) const {
    return EaseExponentialOut::create(inner);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseExponentialOut(),
                     [&](EaseExponentialOut* e) { return e->initWithAction(action); });
}
float EaseExponentialOut::curve(float t) const {
    // Half the way is done at t = 0.1. The formula reaches only about 0.999 at t = 1, where ease()
    // supplies the exact 1.
    return 1.0f - std::pow(2.0f, -10.0f * t);
}
EaseAction* EaseExponentialOut::createOpposite(ActionInterval* inner) const {
    return EaseExponentialIn::create(inner);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseBackIn(),
                     [&](EaseBackIn* e) { return e->initWithAction(action); });
}
float EaseBackIn::curve(float t) const {
    return backIn(t);
}
EaseAction* EaseBackIn::createOpposite(ActionInterval* inner) const {
    return EaseBackOut::create(inner);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseBackOut(),
                     [&](EaseBackOut* e) { return e->initWithAction(action); });
}
float EaseBackOut::curve(float t) const {
    // At t = 0.6 this is 1 - backIn(0.4), about 1.1, so the inner action runs a tenth past its end
    // before coming back.
    return 1.0f - backIn(1.0f - t);
}
EaseAction* EaseBackOut::createOpposite(ActionInterval* inner) const {
    return EaseBackIn::create(inner);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseSineInOut(),
                     [&](EaseSineInOut* e) { return e->initWithAction(action); });
}
float EaseSineInOut::curve(float t) const {
    return 0.5f * (1.0f - std::cos(kPi * t));
}
EaseAction* EaseSineInOut::createOpposite(ActionInterval* inner) const {
    // The curve is symmetric, f(1 - t) = 1 - f(t), so it is its own opposite: 0.25 gives about
    // 0.146 and 0.75 about 0.854.
    return EaseSineInOut::create(inner);
}

EaseCubicIn* EaseCubicIn::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseCubicIn(),
                     [&](EaseCubicIn* e) { return e->initWithAction(action); });
}
float EaseCubicIn::curve(float t) const {
    return cubicIn(t);
}
EaseAction* EaseCubicIn::createOpposite(ActionInterval* inner) const {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // MirroredEase stores. Reversing twice thus ends in an EaseCubicIn again, not in a mirror of a
    // mirror.
    return MirroredEase::create(inner, &cubicIn,
                                [](ActionInterval* a) -> EaseAction* { return EaseCubicIn::create(a); });
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action) {
    return createRef(new (std::nothrow) EaseElasticOut(),
                     [&](EaseElasticOut* e) { return e->initWithAction(action); });
}
float EaseElasticOut::curve(float t) const {
    return elasticOut(t);
}
EaseAction* EaseElasticOut::createOpposite(ActionInterval* inner) const {
    return MirroredEase::create(inner, &elasticOut,
                                [](ActionInterval* a) -> EaseAction* { return EaseElasticOut::create(a); });
}

} // namespace engine
