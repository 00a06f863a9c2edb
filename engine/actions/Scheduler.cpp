#include "engine/actions/Scheduler.h"

#include <cmath>
#include <iterator>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Scheduler::~Scheduler() {
    unscheduleAllUpdates();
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
    target->_updatePaused = paused;
    if (target->_updateIndex >= 0) return; // keeps its place
    // Appended: a tick only walks the entries it started with, so one scheduled during it
    // first runs next frame.
    target->_updateIndex = static_cast<ptrdiff_t>(_updates.size());
    _updates.push_back(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!target || target->_updateIndex < 0) return;
    _updates[static_cast<size_t>(target->_updateIndex)] = nullptr;
    target->_updateIndex = -1;
    _needsSweep = true; // swept at the next tick: removing many nodes stays linear
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return target && target->_updateIndex >= 0;
}

void Scheduler::pauseTarget(Node* target) {
    if (isUpdateScheduled(target)) target->_updatePaused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (isUpdateScheduled(target)) target->_updatePaused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return isUpdateScheduled(target) && target->_updatePaused;
}

void Scheduler::unscheduleAllUpdates() {
    for (Node*& target : _updates) {
        if (!target) continue;
        target->_updateIndex = -1;
        target = nullptr;
    }
    _needsSweep = true;
    if (!_ticking) sweep();
}

void Scheduler::sweep() {
    _needsSweep = false;
    size_t kept = 0;
    for (size_t i = 0; i < _updates.size(); ++i) {
        Node* target = _updates[i];
        if (!target) continue;
        target->_updateIndex = static_cast<ptrdiff_t>(kept);
        _updates[kept++] = target;
    }
    _updates.resize(kept);
}

void Scheduler::update(float dt) {
    if (_ticking) return; // no re-entrant ticks
    const float scaled = dt * _timeScale;
    if (_needsSweep) sweep();
    _ticking = true;
    // Entries scheduled during the loop are appended past `count`: next frame.
    const size_t count = _updates.size();
    for (size_t i = 0; i < count; ++i) {
        Node* target = _updates[i];
        if (!target || target->_updatePaused) continue;
        target->retain(); // held: the update may remove its own node
        target->update(scaled);
        target->release();
    }
    _ticking = false;
    if (_needsSweep) sweep();
    if (_actionManager) _actionManager->update(scaled);
}

void Scheduler::runOnGameThread(std::function<void()> function) {
    if (!function) return;
    const bool fromGameThread = isGameThread();
    std::lock_guard<std::mutex> lock(_queueMutex);
    (fromGameThread ? _queue : _arrivals).push_back(std::move(function));
}

void Scheduler::takeArrivals() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    if (_arrivals.empty()) return;
    _queue.insert(_queue.end(), std::make_move_iterator(_arrivals.begin()),
                  std::make_move_iterator(_arrivals.end()));
    _arrivals.clear();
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
    std::vector<std::function<void()>> dropped, droppedArrivals;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_queue);
        droppedArrivals.swap(_arrivals);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

size_t Scheduler::getGameThreadQueueSize() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queue.size() + _arrivals.size();
}

} // namespace engine
