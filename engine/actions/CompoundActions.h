#pragma once
// Actions made of actions: Sequence, Spawn, Repeat, RepeatForever and Speed. Each retains
// its members. create() returns the action autoreleased, or null with one log line when a
// member is null or cannot take part (see each class).
//
// Timing: time left over when a member ends in the middle of a tick goes on to the next
// member (or repetition) in the same tick, so timings stay exact to the frame. Every
// member's final update (t = 1) runs exactly once and in order, however many members one
// tick spans. A member is started (startWithTarget, which reads its start values) when
// it begins; the first one when the compound starts.
//
// Sequence, Spawn and Repeat are timed and take timed or instant members only; they can be
// eased, nested in each other and repeated. RepeatForever and Speed take any action and
// are untimed (they cannot be members of the timed ones).
#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

// Runs its members one after the other; lasts the sum of their durations.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c): members in order. No members gives a sequence that ends on
    // its first step.
    template <typename... Actions> static Sequence* create(Actions*... actions) {
        return createWithArray(std::vector<Action*>{actions...});
    }
    static Sequence* createWithArray(const std::vector<Action*>& actions);
    static Sequence* createWithArray(const Vector<Action*>& actions);
    bool initWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    size_t getActionCount() const { return _members.size(); }
    Action* getActionAt(size_t index) const { // null past the last member
        return index < _members.size() ? _members[index].action.get() : nullptr;
    }

protected:
    Sequence() { _bySeconds = true; }
    void stepBySeconds() override;

private:
    void advanceTo(double time, bool final);

    // Each member with its end time in seconds from the start, side by side in one block.
    struct Member {
        RefPtr<Action> action;
        double end = 0.0;
    };
    std::vector<Member> _members;
    size_t _current = 0;     // the member running now (the last one stays current)
    bool _lastFired = false; // an instant last member has run
    unsigned _runs = 0;      // bumped at each start, to notice a restart from a callback
};

// Runs its members together; lasts as long as its longest member. Shorter members end
// (t = 1) at their own duration and then hold their end state.
class Spawn : public ActionInterval {
public:
    template <typename... Actions> static Spawn* create(Actions*... actions) {
        return createWithArray(std::vector<Action*>{actions...});
    }
    static Spawn* createWithArray(const std::vector<Action*>& actions);
    static Spawn* createWithArray(const Vector<Action*>& actions);
    bool initWithActions(const std::vector<Action*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Spawn() = default;

private:
    // What a step reads of each member, side by side in one block.
    struct Member {
        RefPtr<Action> action;
        float duration = 0.0f;
        bool finished = false;
    };
    std::vector<Member> _members;
    unsigned _runs = 0;
};

// Runs a timed or instant action `times` times in a row (0 times: ends on the first step
// and never touches the node). Repeat(MoveBy(d, v), 3) moves by 3v.
class Repeat : public ActionInterval {
public:
    static Repeat* create(Action* action, int times); // null for times < 0
    bool initWithAction(Action* action, int times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Action* getInnerAction() const { return _inner.get(); }

protected:
    Repeat() { _bySeconds = true; }
    void stepBySeconds() override;

private:
    void advanceTo(double time, bool final);

    RefPtr<Action> _inner;
    float _innerDuration = 0.0f;
    int _times = 0;
    int _count = 0; // repetitions finished
    bool _lastFired = false;
    unsigned _runs = 0;
};

// Repeats an action until stopped. Left-over time of a repetition goes on to the next in
// the same tick; an action of 0 s runs once a tick.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

    Action* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;

private:
    RefPtr<Action> _inner;
    ActionInterval* _innerInterval = nullptr; // the inner action when it is timed
    float _innerDuration = 0.0f;
    unsigned _runs = 0;
};

// Runs an action with its dt multiplied by the speed factor; done when the inner action is.
// A new factor takes effect at the next tick.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed); // null for a negative or NaN speed

    float getSpeed() const { return _speed; }
    void setSpeed(float speed); // refuses negative and NaN factors with a log line

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

    Action* getInnerAction() const { return _inner.get(); }

protected:
    Speed() = default;

private:
    RefPtr<Action> _inner;
    float _speed = 1.0f;
};

} // namespace engine
