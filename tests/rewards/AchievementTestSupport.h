#pragma once
// What the achievements' tests look at: the events a node of the running scene hears, in the
// order they were posted, and what reached the game-services manager while a deferral holds
// the reports back.
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "online/GCManagerAndroid.h"
#include "rewards/Achievement.h"

class AchievementEventLog {
public:
    // Listens on a node of the running scene from now on.
    void listenOn(engine::Node* node) {
        auto* listener = engine::CustomEventListener::create(
            Achievement::AchievementAccomplishedNotification, [this](engine::CustomEvent* event) {
                _ids.push_back(static_cast<Achievement*>(event->getUserData())->getId());
            });
        engine::Director::getInstance()->getEventDispatcher()->addListener(listener, node);
    }
    // The ids of the events since the last take, oldest first.
    std::vector<int> take() { return std::exchange(_ids, {}); }

private:
    std::vector<int> _ids;
};

// The game-services ids the manager was handed while a deferral is open, oldest first.
inline std::vector<std::string> reportedIds() {
    return GCManagerAndroid::getInstance()->getPendingAchievementIds();
}

inline std::string servicesIdOf(int id) {
    const Achievement* achievement = Achievement::getAchievement(id);
    return achievement ? achievement->getGameServicesId() : std::string();
}
