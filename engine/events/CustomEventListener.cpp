/*
 * Builds a listener for one custom event name; init rejects an empty name before it stores
 * anything, and create moves the callback on through it.
 */
#include "engine/events/CustomEventListener.h"

#include "engine/base/Log.h"

namespace engine {

CustomEventListener* CustomEventListener::create(const std::string& eventName, Callback callback) {
    return createRef(new (std::nothrow) CustomEventListener(),
                     [&](CustomEventListener* l) { return l->init(eventName, std::move(callback)); });
}

bool CustomEventListener::init(const std::string& eventName, Callback callback) {
    if (eventName.empty()) {
        log("CustomEventListener: empty event name refused");
        return false;
    }
    _eventName = eventName;
    _callback = std::move(callback);
    return true;
}

} // namespace engine
