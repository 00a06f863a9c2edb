#pragma once
// A per-frame callback as an action: calls the function with each action step's time (seconds,
// under the time scale) and never finishes, so it runs until stopped or until its node leaves
// the scene with clean-up. The function, and what it captures, goes with the action.
#include <functional>

#include "engine/actions/Action.h"

class ScheduleFunctionAction : public engine::Action {
public:
    using Function = std::function<void(float)>;

    // Autoreleased; null (one log line) for an empty function.
    static ScheduleFunctionAction* create(Function function);
    bool init(Function function); // false for an empty function

    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    ScheduleFunctionAction() = default;

private:
    Function _function;
};
