#pragma once
// Key releases. Every active keyboard listener hears each release; nothing claims a key.
#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace engine {

class Event;

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create(); // autoreleased

    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyboardListener() : EventListener(Type::Keyboard) {}
};

} // namespace engine
