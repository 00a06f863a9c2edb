#pragma once
// The queue of in-run notices (the play scene adds it at z 6, tag 9): accomplished missions and
// achievements and beaten scores, each shown for a while, one at a time, in order of arrival.
// Game thread only.
#include <deque>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListener;
}

class NotificationLayer : public engine::Layer {
public:
    static constexpr float kShowSeconds = 2.5f;

    NotificationLayer() = default;
    static NotificationLayer* create(); // autoreleased; the plain constructor and init
    bool init();
    ~NotificationLayer() override;

    // The event name of the notice on screen, or "" when none is.
    const std::string& getShownNotification() const { return _shown; }
    size_t getQueuedCount() const { return _queue.size(); }
    void update(float dt) override;

private:
    void enqueue(const std::string& eventName);

    std::deque<std::string> _queue;
    std::string _shown;
    float _shownFor = 0.0f;
    engine::RefPtr<engine::EventListener> _listeners[3];
};
