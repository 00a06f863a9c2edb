#pragma once
// Base of every action. An action acts on its target node but does not own it; the
// action manager holds the action while it runs and holds the target during each step.
#include <limits>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Called when the action is run on a node (for a member of a sequence, when it
    // begins); reads the start values from the target.
    virtual void startWithTarget(Node* target);
    // One action tick with the scaled dt in seconds.
    virtual void step(float dt);
    // Progress 0..1 (1 is the end state).
    virtual void update(float t);
    virtual bool isDone() const;
    // Called once when the action finishes or is removed from a running node; the target
    // is cleared afterwards.
    virtual void stop();
    // An autoreleased reversed copy, or null when the action has no reverse.
    virtual Action* reverse() const;

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was first started with; stays set after stop(). Both targets are
    // cleared when that node is destroyed while the action runs on it.
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = -1;

private:
    friend class ActionManager;
    friend class ActionInterval;
    bool _managed = false; // true while listed in the action manager
    bool _fresh = false;   // run during the manager's tick: first steps in the next one
    bool _timed = false;   // an ActionInterval: the manager steps it without a virtual call
};

// An action over a duration. The first step after startWithTarget advances by its full
// dt (no step is swallowed); update() then gets elapsed / duration clamped to 0..1. A
// duration of 0 completes on the first step with update(1). Time beyond the duration is
// reported by getOverflow() so sequences and repeats carry it forward in the same tick.
class ActionInterval : public Action {
public:
    // Negative or NaN durations count as 0.
    bool initWithDuration(float duration);
    float getDuration() const { return _duration; }
    void setDuration(float duration);
    float getElapsed() const { return static_cast<float>(_elapsed); }
    // Seconds past the duration after the last step (0 while not done).
    float getOverflow() const;
    // True once a step reached the duration (within a microsecond-scale tolerance, so sums
    // of frame times land on the frame they should).
    bool isDone() const final { return _stepped && _elapsed + _doneTolerance >= _duration; }

    void startWithTarget(Node* target) override;
    // Final, and inline: the action manager runs it for every timed action without a
    // virtual call; subclasses shape their progress through update(t), or stepBySeconds().
    void step(float dt) final {
        if (dt > 0.0f && dt <= std::numeric_limits<float>::max()) _elapsed += dt; // not NaN, infinity, < 0
        _stepped = true;
        if (_bySeconds) {
            stepBySeconds();
            return;
        }
        float t = 1.0f;
        if (!isDone() && _duration > 0.0f) {
            t = static_cast<float>(_elapsed * _inverseDuration);
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        }
        update(t);
    }

protected:
    ActionInterval() { _timed = true; }

    // Compounds that drive their members by seconds rather than by a fraction (a
    // sequence, a repeat) set _bySeconds in their constructor: each step then calls
    // stepBySeconds() with the clock already advanced, instead of update(t).
    virtual void stepBySeconds() {}

    float _duration = 0.0f; // written through initWithDuration and setDuration only
    double _elapsed = 0.0;  // double: sums of many frame times stay exact to the frame
    bool _stepped = false;
    bool _bySeconds = false;

private:
    // Kept with the duration: each step multiplies instead of dividing.
    double _inverseDuration = 0.0;
    double _doneTolerance = 1e-6;
};

// An action done in one step: the first step calls update(1) and the action is done.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    ActionInstant() = default;

    bool _done = false;
};

} // namespace engine
