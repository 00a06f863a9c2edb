#pragma once
// Instant actions: each does its work once, on its first step (or when a sequence reaches
// it), and is then done. create() returns the action autoreleased.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Calls the function once. The node is held by the action manager during the call, so the
// function may remove the node or stop the action that runs it.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function); // an empty function does nothing
    void update(float t) override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

protected:
    Hide() = default;
};

// Sets the position (through the node's virtual setPosition).
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

protected:
    Place() = default;

    Vec2 _position;
};

// Removes the node from its parent with clean-up: its actions (this one included) and
// update stop. The manager holds node and action until the step returns.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

} // namespace engine
