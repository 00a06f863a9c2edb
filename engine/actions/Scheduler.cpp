#include "engine/actions/Scheduler.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Scheduler::~Scheduler() {
    for (UpdateEntry* entry : _updates)
        delete entry;
}

void Scheduler::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        log("Scheduler: time scale %f refused", static_cast<double>(scale));
        return;
    }
    _timeScale = scale;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    auto it = _updateByTarget.find(target);
    if (it != _updateByTarget.end()) {
        it->second->paused = paused;
        return;
    }
    auto* entry = new UpdateEntry{target, paused, _ticking};
    _updates.push_back(entry);
    _updateByTarget[target] = entry;
    if (_ticking) _needsSweep = true;
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = _updateByTarget.find(target);
    if (it == _updateByTarget.end()) return;
    it->second->target = nullptr;
    _updateByTarget.erase(it);
    _needsSweep = true; // swept at the next tick: removing many nodes stays linear
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return _updateByTarget.count(target) != 0;
}

void Scheduler::pauseTarget(Node* target) {
    auto it = _updateByTarget.find(target);
    if (it != _updateByTarget.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    auto it = _updateByTarget.find(target);
    if (it != _updateByTarget.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    auto it = _updateByTarget.find(target);
    return it != _updateByTarget.end() && it->second->paused;
}

void Scheduler::unscheduleAllUpdates() {
    for (UpdateEntry* entry : _updates)
        entry->target = nullptr;
    _updateByTarget.clear();
    _needsSweep = true;
    if (!_ticking) sweep();
}

void Scheduler::sweep() {
    _needsSweep = false;
    size_t kept = 0;
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* entry = _updates[i];
        if (!entry->target) {
            delete entry;
            continue;
        }
        entry->fresh = false;
        _updates[kept++] = entry;
    }
    _updates.resize(kept);
}

void Scheduler::update(float dt) {
    if (_ticking) return; // no re-entrant ticks
    const float scaled = dt * _timeScale;
    if (_needsSweep) sweep();
    _ticking = true;
    // Entries scheduled during the loop are appended and marked fresh: next frame.
    const size_t count = _updates.size();
    for (size_t i = 0; i < count; ++i) {
        UpdateEntry* entry = _updates[i];
        if (!entry->target || entry->paused || entry->fresh) continue;
        RefPtr<Node> hold(entry->target);
        entry->target->update(scaled);
    }
    _ticking = false;
    if (_needsSweep) sweep();
    if (_actionManager) _actionManager->update(scaled);
}

void Scheduler::runOnGameThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(function));
}

void Scheduler::drainGameThreadQueue() {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_queue.empty() || !_draining.empty()) return;
        _draining.swap(_queue);
    }
    // Functions posted from here on land in _queue: the next frame's batch.
    for (size_t i = 0; i < _draining.size(); ++i) {
        auto function = std::move(_draining[i]);
        function();
    }
    _draining.clear();
}

void Scheduler::clearGameThreadQueue() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_queue);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

size_t Scheduler::getGameThreadQueueSize() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queue.size();
}

} // namespace engine
