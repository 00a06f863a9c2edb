#pragma once
// Easings: wrap any timed action (a Spawn or a Sequence included) and feed it f(t) instead
// of t. Every curve is exact at t = 0 and t = 1, so the wrapped action starts and ends
// where it would without the easing; in between f may leave 0..1 (back, elastic).
//
// reverse() gives the opposite easing around the reversed inner action (exponential-in
// and -out swap, back-in and -out swap, sine in-out stays); the mirror curve of the
// others is 1 - f(1 - t). Null, with a log line, when the inner action has no reverse.
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class EaseAction : public ActionInterval {
public:
    // The eased progress for t in 0..1: t itself at 0 and 1, the curve in between.
    float ease(float t) const { return t == 0.0f || t == 1.0f ? t : curve(t); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* reverse() const override;

    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    EaseAction() = default;
    bool initWithAction(ActionInterval* action); // false (with a log line) for null
    virtual float curve(float t) const = 0;
    // The easing that undoes this one, around the given (already reversed) inner action.
    virtual EaseAction* createOpposite(ActionInterval* reversedInner) const = 0;

    RefPtr<ActionInterval> _inner;
};

// 2^(10 (t - 1)), 0 at t = 0.
class EaseExponentialIn : public EaseAction {
public:
    static EaseExponentialIn* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseExponentialIn() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

// 1 - 2^(-10 t), 1 at t = 1.
class EaseExponentialOut : public EaseAction {
public:
    static EaseExponentialOut* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseExponentialOut() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

// t^2 (2.70158 t - 1.70158): pulls back a little before it goes.
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseBackIn() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

// The mirror of back-in: overshoots a little and settles.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseBackOut() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

// (1 - cos(pi t)) / 2.
class EaseSineInOut : public EaseAction {
public:
    static EaseSineInOut* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseSineInOut() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

// t^3.
class EaseCubicIn : public EaseAction {
public:
    static EaseCubicIn* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseCubicIn() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

// 2^(-10 t) sin((t - 0.075) 2 pi / 0.3) + 1 (period 0.3).
class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(ActionInterval* action);

protected:
    float curve(float t) const override;
    EaseElasticOut() = default;
    EaseAction* createOpposite(ActionInterval* reversedInner) const override;
};

} // namespace engine
