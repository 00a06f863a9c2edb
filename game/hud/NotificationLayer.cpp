#include "hud/NotificationLayer.h"

#include <new>

#include "engine/Director.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"

namespace {
const char* const kEvents[] = {"MissionAccomplishedNotification", "AchievementAccomplishedNotification",
                               "ScoreBeatenNotification"};
} // namespace

NotificationLayer* NotificationLayer::create() {
    return engine::createRef(new (std::nothrow) NotificationLayer());
}

bool NotificationLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = kEvents[i];
        _listeners[i] =
            engine::CustomEventListener::create(name, [this, name](engine::CustomEvent*) { enqueue(name); });
        dispatcher->addListener(_listeners[i].get(), this);
    }
    scheduleUpdate();
    return true;
}

NotificationLayer::~NotificationLayer() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto& listener : _listeners)
        if (listener) dispatcher->removeListener(listener.get());
}

void NotificationLayer::enqueue(const std::string& eventName) {
    _queue.push_back(eventName);
}

void NotificationLayer::update(float dt) {
    if (!_shown.empty()) {
        _shownFor += dt;
        if (_shownFor < kShowSeconds) return;
        _shown.clear();
    }
    if (_queue.empty()) return;
    _shown = std::move(_queue.front());
    _queue.pop_front();
    _shownFor = 0.0f;
}
