#pragma once
// The queue of notices at the bottom middle of the screen: beaten friends' scores, accomplished
// missions and unlocked achievements. The play scene adds one at z 6 (tag 9), the shop scene at
// z 7 (tag 6); neither moves it, so it lies at the origin and covers the screen.
//
// Each kind has its own queue, oldest first. An arrival into three empty queues shows at once;
// otherwise it waits. One row shows at a time: it rises into view in 0.5 s, stands for 2 s and
// goes down again; then the next notice follows, scores before missions before achievements.
// The entry being shown stays first in its queue until its row has gone.
//
// Scores are held by value: the buoy that posts one keeps its record only for the dispatch.
// Missions and achievements live for the whole process, so their queues hold the objects.
// An event without user data is ignored with one log line. Only a layer of the running scene
// hears the events; whatever waits when the layer goes is dropped. Game thread only.
#include <deque>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "online/UserScore.h"

namespace engine {
class CustomEvent;
class EventListener;
} // namespace engine
class Achievement;
class Mission;

class NotificationLayer : public engine::Layer {
public:
    static constexpr float kMoveSeconds = 0.5f;  // rising, and again going down
    static constexpr float kStandSeconds = 2.0f; // in full view
    static constexpr int kRowTag = 1;            // the row on screen
    static constexpr const char* kSound = "bonus.ogg";

    NotificationLayer() = default;
    static NotificationLayer* create(); // autoreleased; null when the layer cannot be made
    bool init();
    ~NotificationLayer() override;

    // Each shows the first entry of its queue, which stays there until its row has finished;
    // nothing when that queue is empty.
    void showNextScoreBeaten();
    void showNextMissionAccomplished();
    void showNextAchievementAccomplished();

    void missionNotification(engine::CustomEvent* event);
    void achievementNotification(engine::CustomEvent* event);
    void scoreBeatenNotification(engine::CustomEvent* event);

    // What waits, the entry on screen included.
    const std::deque<UserScore>& getScoreQueue() const { return _scores; }
    const std::deque<Mission*>& getMissionQueue() const { return _missions; }
    const std::deque<Achievement*>& getAchievementQueue() const { return _achievements; }
    // The row on screen, or null.
    engine::Node* getShownRow() const { return getChildByTag(kRowTag); }

private:
    size_t queuedCount() const { return _scores.size() + _missions.size() + _achievements.size(); }
    // After an arrival: shows it when nothing else waits or shows.
    void didQueue();
    // The next notice by priority, or nothing.
    void showNext();
    // Puts the row below the bottom edge and runs its rise, stand, fall and end; `finished`
    // drops the entry it shows from its queue.
    void runRow(engine::Node* row, void (NotificationLayer::*finished)());
    void didFinishScoreBeaten();
    void didFinishMissionAccomplished();
    void didFinishAchievementAccomplished();

    std::deque<Mission*> _missions;         // not owned: missions live for the process
    std::deque<Achievement*> _achievements; // not owned: achievements live for the process
    std::deque<UserScore> _scores;          // copies of the beaten entries
    engine::RefPtr<engine::EventListener> _listeners[3];
};
