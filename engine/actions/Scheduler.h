#pragma once
// The per-frame clock: per-node updates in the order they were scheduled, then the action
// manager, both with dt x time scale; and the queue through which other threads hand
// work to the game thread (drained unscaled, once per frame, in arrival order).
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class ActionManager;
class Node;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scales every update and action; the queue and the director's total time run
    // unscaled. Negative or non-finite scales are refused with a log line.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }

    // Per-node updates. Scheduling twice keeps one entry (and its place). An update
    // scheduled during a tick first runs next frame; one unscheduled during a tick is not
    // called again in it; each runs at most once per frame. The node is held during its
    // update; the scheduler does not own it.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    void unscheduleAllUpdates();

    // The action manager ticked after the updates (the director wires its own).
    void setActionManager(ActionManager* manager) { _actionManager = manager; }

    // One frame tick with the unscaled dt.
    void update(float dt);

    // Callable from any thread. Functions run on the game thread in arrival order at a
    // drain; those posted while a drain runs wait for the next one. Functions posted from
    // other threads wait for the next frame's start (takeArrivals): a frame runs exactly the
    // background results that were in when it began, however fast its own work went.
    void runOnGameThread(std::function<void()> function);
    void takeArrivals();
    void drainGameThreadQueue();
    void clearGameThreadQueue();
    size_t getGameThreadQueueSize() const;

private:
    void sweep();

    float _timeScale = 1.0f;
    ActionManager* _actionManager = nullptr;
    // The scheduled nodes in scheduling order, null once unscheduled (swept later). Each
    // node keeps its own index and paused flag: a tick reads one contiguous array and the
    // nodes it calls into anyway.
    std::vector<Node*> _updates;
    bool _ticking = false;
    bool _needsSweep = false;

    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _arrivals; // from other threads, not yet taken
    std::vector<std::function<void()>> _draining; // reused storage for the running batch
};

} // namespace engine
