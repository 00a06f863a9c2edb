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

// The action manager holds the action through its step, so the function may stop it (or remove
// its node) without destroying itself mid-call; no copy is needed on this per-frame path.
void ScheduleFunctionAction::step(float dt) {
    _function(dt);
}
