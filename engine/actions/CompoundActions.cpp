/*
 * Drives groups of actions by turning one clock into the start, progress and end of each member.
 * Sequence and Repeat share one scheme: stepBySeconds() and update() both reduce to a time in
 * seconds, and advanceTo() finishes whatever ends by then before it updates the current member.
 * Spawn hands the same time to its unfinished members side by side, while RepeatForever and Speed
 * pass raw ticks to a single inner action. Member calls may run code that stops or restarts the
 * compound, so the loops compare _target and the _runs counter after such calls and leave once the
 * run is no longer theirs.
 */
#include "engine/actions/CompoundActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Same allowance as a single timed action: sums of frame times that differ from a
// boundary by rounding only count as having reached it.
double boundaryTolerance(double duration) {
    // A 9 s compound gets an allowance of 0.00001 s. The added 1 keeps the allowance above zero
    // when the duration is 0.
    return 1e-6 * (1.0 + duration);
}

// A member of a timed compound needs a known length: timed actions have theirs, instants 0.
bool memberDuration(const Action* action, float* duration) {
    if (const auto* interval = dynamic_cast<const ActionInterval*>(action)) {
        *duration = interval->getDuration();
        return true;
    }
    if (dynamic_cast<const ActionInstant*>(action)) {
        *duration = 0.0f;
        return true;
    }
    return false;
}

// On success durations[i] belongs to actions[i]. The init methods call this before they change
// their own members, so a refused list leaves the earlier ones in place.
bool checkMembers(const char* kind, const std::vector<Action*>& actions, std::vector<float>* durations) {
    durations->clear();
    durations->reserve(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        float duration = 0.0f;
        if (!actions[i]) {
            log("%s: member %zu is null", kind, i);
            return false;
        }
        if (!memberDuration(actions[i], &duration)) {
            log("%s: member %zu is neither timed nor instant", kind, i);
            return false;
        }
        durations->push_back(duration);
    }
    return true;
}

std::vector<Action*> rawMembers(const Vector<Action*>& actions) {
    return std::vector<Action*>(actions.begin(), actions.end());
}

} // namespace

// --- Sequence ------------------------------------------------------------------------------

Sequence* Sequence::createWithArray(const std::vector<Action*>& actions) {
    return createRef(new (std::nothrow) Sequence(), [&](Sequence* a) { return a->initWithActions(actions); });
}

Sequence* Sequence::createWithArray(const Vector<Action*>& actions) {
    return createWithArray(rawMembers(actions));
}

bool Sequence::initWithActions(const std::vector<Action*>& actions) {
    std::vector<float> durations;
    if (!checkMembers("Sequence", actions, &durations)) return false;
    _members.clear();
    _members.reserve(actions.size());
    double end = 0.0;
    for (size_t i = 0; i < actions.size(); ++i) {
        // Summed in double, so that many short members do not pile up float rounding. Durations 1,
        // 0 and 2 give the ends 1, 1 and 3; an instant member ends where it starts.
        end += durations[i];
        _members.push_back(Member{actions[i], end});
    }
    return ActionInterval::initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Counted up before the first member starts, so an advanceTo() of the previous run that is
    // still on the call stack sees that it is stale.
    ++_runs;
    _current = 0;
    _lastFired = false;
    if (target && !_members.empty()) _members[0].action->startWithTarget(target);
}

void Sequence::stepBySeconds() {
    // Own clock in seconds rather than update(elapsed / duration): member boundaries are
    // compared in seconds, without a round trip through a float fraction.
    if (_members.empty()) return;
    const bool done = isDone();
    // A finished sequence passes its exact end rather than _elapsed, which may lie beyond it, so
    // the last member closes at progress 1 and not past it.
    advanceTo(done ? _members.back().end : _elapsed, done);
}

void Sequence::update(float t) {
    // From an easing: t may leave 0..1 for a while; only t >= 1 ends the members.
    if (_members.empty()) return;
    const double total = _members.back().end;
    advanceTo(t == 1.0f ? total : static_cast<double>(t) * total, t >= 1.0f);
}

// Moves _current forward only, through as many members as time covers. With durations 1, 0 and 2
// and time 1.5, the first member gets update(1) and stop(), the instant one is started, run and
// stopped, and the third starts and gets (1.5 - 1) / 2 = 0.25. If an easing moves time back,
// finished members are not reopened; the current one gets a progress below 0 instead.
void Sequence::advanceTo(double time, bool final) {
    const size_t count = _members.size();
    if (!_target || count == 0) return;
    const unsigned run = _runs;
    // A member's callback may stop or restart this sequence; then it is no longer ours to drive.
    auto stale = [&] { return !_target || _runs != run; };
    const double total = _members.back().end;
    const double tolerance = boundaryTolerance(total);

    while (_current < count) {
        Action* member = _members[_current].action.get();
        const double start = _current == 0 ? 0.0 : _members[_current - 1].end;
        const double end = _members[_current].end;
        const double length = end - start;

        if (_current + 1 < count) {
            if (final || time + tolerance >= end) {
                member->update(1.0f);
                if (stale()) return;
                member->stop();
                if (stale()) return;
                // Advanced before the next member starts, so that if this start stops the
                // sequence, stop() finds the new member and not the one already stopped.
                ++_current;
                _members[_current].action->startWithTarget(_target);
                if (stale()) return;
                continue;
            }
            if (length > 0.0) member->update(static_cast<float>((time - start) / length));
            return;
        }

        // The last member ends with the sequence; it is stopped by the sequence's stop().
        if (length > 0.0) {
            // Progress is not clamped, which lets an easing overshoot in the last member. With two
            // members of 1 s, t = 1.1 gives time 2.2 and progress 1.2 here.
            member->update(time == total ? 1.0f : static_cast<float>((time - start) / length));
        } else if ((final || time + tolerance >= end) && !_lastFired) {
            // The last member stays current, so later calls come back to this branch. The flag
            // keeps the instant from running again, and it is set first so that a nested call from
            // the member cannot repeat it either.
            _lastFired = true;
            member->update(1.0f);
        }
        return;
    }
}

void Sequence::stop() {
    // Only the current member can still need stopping: earlier ones were stopped as they ended and
    // later ones have not begun. This runs before the base class stop because it depends on
    // _target.
    if (_target && _current < _members.size()) {
        Action* member = _members[_current].action.get();
        if (member->getTarget()) member->stop();
    }
    ActionInterval::stop();
}

// --- Spawn ---------------------------------------------------------------------------------

Spawn* Spawn::createWithArray(const std::vector<Action*>& actions) {
    return createRef(new (std::nothrow) Spawn(), [&](Spawn* a) { return a->initWithActions(actions); });
}

Spawn* Spawn::createWithArray(const Vector<Action*>& actions) {
    return createWithArray(rawMembers(actions));
}

bool Spawn::initWithActions(const std::vector<Action*>& actions) {
    std::vector<float> durations;
    if (!checkMembers("Spawn", actions, &durations)) return false;
    _members.clear();
    _members.reserve(actions.size());
    float longest = 0.0f;
    for (size_t i = 0; i < actions.size(); ++i) {
        _members.push_back(Member{actions[i], durations[i], false});
        // Starting from 0 means that no members, or instants alone, give a length of 0 s.
        longest = std::max(longest, durations[i]);
    }
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_runs;
    const unsigned run = _runs;
    for (Member& member : _members)
        member.finished = false;
    if (!target) return;
    for (size_t i = 0; i < _members.size(); ++i) {
        _members[i].action->startWithTarget(target);
        // Starting a member may have stopped or restarted the spawn; the remaining members must
        // not be started by this outdated call.
        if (!_target || _runs != run) return;
    }
}

void Spawn::update(float t) {
    if (!_target) return;
    const unsigned run = _runs;
    const double total = _duration;
    const double time = t == 1.0f ? total : static_cast<double>(t) * total;
    const double tolerance = boundaryTolerance(total);
    for (size_t i = 0; i < _members.size(); ++i) {
        if (_members[i].finished) continue;
        Action* member = _members[i].action.get();
        const float length = _members[i].duration;
        // With members of 1 s and 4 s, t = 0.125 is 0.5 s and gives them 0.5 and 0.125. At t =
        // 0.5, which is 2 s, the short one gets its final update(1) and is stopped, while the long
        // one gets 0.5. The longest members are tested first and never marked finished, so they
        // follow an easing past 1 and back, and are left for stop() to end. An instant beside a
        // timed member runs on the first update, whatever t is.
        if (length >= _duration) {
            member->update(t); // the longest members follow the spawn's own progress
        } else if (length <= 0.0f || t >= 1.0f || time + tolerance >= length) {
            _members[i].finished = true;
            member->update(1.0f);
            if (!_target || _runs != run) return;
            member->stop();
        } else {
            member->update(static_cast<float>(time / length));
        }
        if (!_target || _runs != run) return;
    }
}

void Spawn::stop() {
    if (_target) {
        for (size_t i = 0; i < _members.size(); ++i) {
            Action* member = _members[i].action.get();
            // Finished members were already stopped in update(); what remains are the longest ones
            // and those cut short.
            if (!_members[i].finished && member->getTarget()) member->stop();
        }
    }
    ActionInterval::stop();
}

// --- Repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(Action* action, int times) {
    return createRef(new (std::nothrow) Repeat(),
                     [&](Repeat* a) { return a->initWithAction(action, times); });
}

bool Repeat::initWithAction(Action* action, int times) {
    std::vector<float> durations;
    // Wrapping the action in a list of one reuses the null and type checks, and durations[0]
    // exists once they pass.
    if (!checkMembers("Repeat", {action}, &durations)) return false;
    if (times < 0) {
        log("Repeat: %d times refused", times);
        return false;
    }
    _inner = action;
    _innerDuration = durations[0];
    _times = times;
    return ActionInterval::initWithDuration(static_cast<float>(static_cast<double>(_innerDuration) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_runs;
    _count = 0;
    _lastFired = false;
    // With 0 times the inner action is never started; advanceTo() and stop() test _times as well,
    // so it is not updated or stopped either.
    if (target && _times > 0) _inner->startWithTarget(target);
}

void Repeat::stepBySeconds() {
    const bool done = isDone();
    // Must stay the same double product as total in advanceTo(), which compares the two with ==.
    // The duration kept by the base class went through float and could differ slightly.
    advanceTo(done ? static_cast<double>(_innerDuration) * _times : _elapsed, done);
}

void Repeat::update(float t) {
    const double total = static_cast<double>(_innerDuration) * _times;
    advanceTo(t == 1.0f ? total : static_cast<double>(t) * total, t >= 1.0f);
}

// With an inner action of 2 s, 3 times and time 5, the repetitions ending at 2 and 4 are completed
// and restarted, and the third gets (5 - 4) / 2 = 0.5.
void Repeat::advanceTo(double time, bool final) {
    if (!_target || _times <= 0) return;
    const unsigned run = _runs;
    auto stale = [&] { return !_target || _runs != run; };
    const double length = _innerDuration;
    const double total = length * _times;
    const double tolerance = boundaryTolerance(total);
    Action* inner = _inner.get();

    while (_count < _times) {
        // Multiplied out afresh for each repetition instead of added up, so the boundaries do not
        // drift as the count grows.
        const double start = length * _count;
        if (_count + 1 < _times) {
            if (final || time + tolerance >= start + length) {
                inner->update(1.0f);
                if (stale()) return;
                inner->stop();
                if (stale()) return;
                ++_count;
                // A fresh start lets the inner action read its start values from where the last
                // repetition left the node, which is how relative moves add up.
                inner->startWithTarget(_target);
                if (stale()) return;
                continue;
            }
            if (length > 0.0) inner->update(static_cast<float>((time - start) / length));
            return;
        }
        // The last repetition ends with the repeat; stop() stops it.
        if (length > 0.0) {
            inner->update(time == total ? 1.0f : static_cast<float>((time - start) / length));
        } else if ((final || time + tolerance >= total) && !_lastFired) {
            _lastFired = true;
            inner->update(1.0f);
        }
        return;
    }
}

void Repeat::stop() {
    if (_target && _times > 0 && _inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

// --- RepeatForever -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(Action* action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    return createRef(new (std::nothrow) RepeatForever(), [&](RepeatForever* a) {
        a->_inner = action;
        // A plain pointer is enough, since _inner holds the same object for as long as this action
        // lives.
        a->_innerInterval = dynamic_cast<ActionInterval*>(action);
        a->_innerDuration = a->_innerInterval ? a->_innerInterval->getDuration() : 0.0f;
        return true;
    });
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++_runs;
    if (target) _inner->startWithTarget(target);
}

// Steps the inner action, and while it is done restarts it with the time left over. For an inner
// action of 0.5 s and a tick of 1.2 s the steps are 1.2, 0.7 and 0.2; the last does not finish, so
// the loop returns.
void RepeatForever::step(float dt) {
    if (!_target) return;
    const unsigned run = _runs;
    auto stale = [&] { return !_target || _runs != run; };
    // Repetitions so short that their boundaries drown in rounding count as 0 s: once a tick.
    const bool timed = _innerDuration > boundaryTolerance(_innerDuration);
    // Bounds the work of one tick when a long frame meets a very short repetition.
    constexpr int kMaxRepetitionsPerTick = 1000;

    Action* inner = _inner.get();
    inner->step(dt);
    for (int i = 0; i < kMaxRepetitionsPerTick; ++i) {
        if (stale() || !inner->isDone()) return;
        // Read before stop() and the restart, because the value belongs to the repetition that
        // just ended.
        const float carry = _innerInterval ? _innerInterval->getOverflow() : 0.0f;
        inner->stop();
        if (stale()) return;
        inner->startWithTarget(_target);
        // An action counted as 0 s is done after every step, so it is left started for the next
        // tick instead of being stepped again here.
        if (stale() || !timed) return;
        inner->step(carry);
    }
}

void RepeatForever::stop() {
    if (_target && _inner->getTarget()) _inner->stop();
    Action::stop();
}

// --- Speed ---------------------------------------------------------------------------------

Speed* Speed::create(Action* action, float speed) {
    if (!action) {
        log("Speed: null action");
        return nullptr;
    }
    // NaN fails every comparison, so the sign test alone would let it through; isfinite() also
    // refuses infinity. A factor of 0 is accepted and feeds the inner action steps of 0 s.
    if (!std::isfinite(speed) || speed < 0.0f) {
        log("Speed: factor %f refused", static_cast<double>(speed));
        return nullptr;
    }
    return createRef(new (std::nothrow) Speed(), [&](Speed* a) {
        a->_inner = action;
        a->_speed = speed;
        return true;
    });
}

void Speed::setSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        // A refused factor leaves the previous one in force.
        log("Speed: factor %f refused", static_cast<double>(speed));
        return;
    }
    _speed = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (target) _inner->startWithTarget(target);
}

void Speed::step(float dt) {
    // Only the time is scaled: at factor 2 a tick of 0.1 s advances the inner action by 0.2 s, and
    // its own duration stays untouched.
    if (_target) _inner->step(dt * _speed);
}

bool Speed::isDone() const {
    return _inner->isDone();
}

void Speed::stop() {
    if (_target && _inner->getTarget()) _inner->stop();
    Action::stop();
}

} // namespace engine
