#pragma once
// Hears the custom events of one name, synchronously, in dispatch order.
#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class CustomEvent;

class CustomEventListener : public EventListener {
public:
    using Callback = std::function<void(CustomEvent*)>;

    // Autoreleased; null (one log line) for an empty name.
    static CustomEventListener* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return _eventName; }
    const Callback& getCallback() const { return _callback; }

private:
    CustomEventListener() : EventListener(Type::Custom) {}
    bool init(const std::string& eventName, Callback callback);

    std::string _eventName;
    Callback _callback;
};

} // namespace engine
