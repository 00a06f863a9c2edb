#include "core/ui/ScheduleFunctionAction.h"

#include <new>

#include "engine/base/Log.h"

ScheduleFunctionAction* ScheduleFunctionAction::create(Function function) {
    return engine::createRef(new (std::nothrow) ScheduleFunctionAction(),
                             [&](ScheduleFunctionAction* a) { return a->init(std::move(function)); });
}

bool ScheduleFunctionAction::init(Function function) {
    if (!function) {
        engine::log("ScheduleFunctionAction: no function to call");
        return false;
    }
    _function = std::move(function);
    return true;
}

void ScheduleFunctionAction::step(float dt) {
    // A copy: the function may stop this action, which must not destroy the callable mid-call.
    Function function = _function;
    function(dt);
}
