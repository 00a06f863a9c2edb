#pragma once
// A named event with the sender's user data. The dispatcher never owns or frees the data.
#include <string>

#include "engine/events/Event.h"

namespace engine {

class CustomEvent : public Event {
public:
    CustomEvent(const std::string& eventName, void* userData)
        : Event(Type::Custom), _eventName(eventName), _userData(userData) {}

    const std::string& getEventName() const { return _eventName; }
    void* getUserData() const { return _userData; }

private:
    const std::string& _eventName; // outlives the event: the dispatcher's caller holds it
    void* _userData;
};

} // namespace engine
