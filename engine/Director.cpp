/*
 * Keeps the running scene, drives the frame and lets other modules join in through named hooks. A
 * requested scene waits in a pending slot until step() swaps it in, ahead of updates and drawing,
 * so a frame is not drawn from a scene that was replaced before it began. step() then passes
 * through scheduler, queue, renderer, post-render hooks and autorelease pool in that fixed order,
 * timing each stretch. reset() tears the same state down, scenes first, and leaves the hooks
 * registered.
 */
#include "engine/Director.h"

#include <chrono>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released at process exit still reach the managers.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()), _renderer(new Renderer()) {
    // The thread that first calls getInstance() becomes the game thread; reset() can move that
    // role to its own caller.
    markGameThread();
    _scheduler->setActionManager(_actionManager.get());
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene with a null scene ignored");
        return;
    }
    // Dropped before the same-scene check, so running the current scene again still cancels a
    // requested replacement, without exiting or re-entering the scene.
    _pendingScene.reset();
    if (scene == _runningScene.get()) return;
    // This extra reference keeps the old scene alive past the assignment below, until the new one
    // has entered.
    RefPtr<Scene> old = _runningScene;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    _runningScene = scene;
    scene->onEnter();
    old.reset();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with a null scene ignored");
        return;
    }
    // Assigning drops an earlier pending scene: released without entering or exiting.
    _pendingScene = scene;
}

void Director::applyPendingScene() {
    if (!_pendingScene) return;
    // Taken out of the member first, so a replaceScene() made from onExit or onEnter fills the
    // empty slot and waits for the next step.
    RefPtr<Scene> next = std::move(_pendingScene);
    _pendingScene.reset();
    if (next.get() == _runningScene.get()) return;
    RefPtr<Scene> old = _runningScene;
    if (old) {
        // Still the running scene while it exits.
        old->onExit();
        old->cleanup();
    }
    _runningScene = next;
    next->onEnter();
    // The old scene's destructor (and its nodes') runs here, after the new one entered,
    // unless something else still holds it.
    old.reset();
}

Size Director::getWindowSize() const {
    return _view ? _view->getFrameSize() : Size::ZERO;
}

Size Director::getFrameSize() const {
    return getWindowSize();
}

void Director::setContentScaleFactor(float scale) {
    // The finite test is needed for NaN, which would pass a plain scale <= 0 comparison.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        log("Director: content scale factor %f refused", static_cast<double>(scale));
        return;
    }
    _contentScaleFactor = scale;
}

void Director::setFrameInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        log("Director: frame interval %f refused", static_cast<double>(seconds));
        return;
    }
    _frameInterval = seconds;
}

void Director::setView(GLView* view) {
    _view = view;
}

void Director::purgeCachedData() {
    // A backend's retained copies would keep textures in use that a phone's would not.
    if (_renderer) _renderer->flushDeferred();
    // Indexed: a hook may register another cache.
    for (size_t i = 0; i < _cacheHooks.size(); ++i) {
        // Called through a copy: if the hook registers another cache, the vector may reallocate
        // and move the stored function while it runs.
        auto purge = _cacheHooks[i].purge;
        if (purge) purge();
    }
}

void Director::step(float dt) {
    // Returns before the swap, so a pending scene stays pending and the counters and last step
    // times keep their values.
    if (_frameLoopStopped) return;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    using Clock = std::chrono::steady_clock;
    auto mark = Clock::now();
    // Stores the time since the previous lap and restarts from the same reading, so no gap falls
    // between stages: readings at 0, 2 and 5 ms give swap 2 and update 3.
    auto lap = [&mark](double& into) {
        const auto now = Clock::now();
        into = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    StepTimes& times = _stepTimes;

    _scheduler->takeArrivals();
    applyPendingScene();
    lap(times.swap);

    // Takes the unscaled dt, since the scheduler applies the time scale; _totalTime below adds the
    // unscaled value too.
    _scheduler->update(dt);
    lap(times.update);

    _scheduler->drainGameThreadQueue();
    lap(times.queue);

    _renderer->beginFrame();
    if (_runningScene) {
        // Holds the scene through its visit, even if something called from there changes the
        // running scene.
        RefPtr<Scene> scene = _runningScene;
        scene->visit(*_renderer, Mat4::IDENTITY, 0);
    }
    lap(times.visit);
    _renderer->endFrame();
    lap(times.draw);
    for (size_t i = 0; i < _postRenderHooks.size(); ++i) {
        auto hook = _postRenderHooks[i].hook;
        if (hook) hook();
    }
    lap(times.after);

    // Drained last, so objects autoreleased earlier in the frame last through drawing and the
    // post-render hooks.
    AutoreleasePool::getInstance().drain();
    lap(times.release);
    ++_totalFrames;
    _totalTime += dt;
}

void Director::drainAutoreleasePool() {
    AutoreleasePool::getInstance().drain();
}

// Stops as soon as the pool is empty. The cap of 8 ends the loop even if objects keep
// autoreleasing others; what remains then waits for a later drain.
void Director::drainPoolFully() {
    // Objects freed by one drain may autorelease others; a few rounds settle it.
    for (int round = 0; round < 8 && AutoreleasePool::getInstance().size() > 0; ++round) {
        AutoreleasePool::getInstance().drain();
    }
}

void Director::releaseScenes() {
    _pendingScene.reset();
    // Unlike a swap, the member is emptied before onExit, so getRunningScene() is null while the
    // scene exits.
    RefPtr<Scene> old = std::move(_runningScene);
    _runningScene.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    old.reset();
}

// Scenes go first, while the scheduler and action manager still hold their entries, so exit code
// can use both; whatever it queues or starts is dropped by the calls that follow.
void Director::reset() {
    markGameThread();
    releaseScenes();
    _scheduler->clearGameThreadQueue();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAllUpdates();
    // Pooled objects are let go before the caches reset; the second drain takes what the reset
    // hooks autoreleased.
    drainPoolFully();
    for (size_t i = 0; i < _cacheHooks.size(); ++i) {
        auto resetHook = _cacheHooks[i].reset;
        if (resetHook) resetHook();
    }
    drainPoolFully();
    // Cleared again because destructors and reset hooks may have queued work since the first
    // clear.
    _scheduler->clearGameThreadQueue();
    _renderer->reset();
    _scheduler->setTimeScale(1.0f);
    _contentScaleFactor = 1.0f;
    _frameInterval = 1.0f / 60.0f;
    _displayStats = false;
    _frameLoopStopped = false;
    _totalFrames = 0;
    _totalTime = 0.0;
    _view.reset();
}

void Director::addCacheHooks(const std::string& name, std::function<void()> purge,
                             std::function<void()> reset) {
    // A known name keeps its position, so replacing its hooks does not change the order in which
    // caches are purged or reset.
    for (CacheHooks& hooks : _cacheHooks) {
        if (hooks.name == name) {
            hooks.purge = std::move(purge);
            hooks.reset = std::move(reset);
            return;
        }
    }
    _cacheHooks.push_back({name, std::move(purge), std::move(reset)});
}

void Director::removeCacheHooks(const std::string& name) {
    for (auto it = _cacheHooks.begin(); it != _cacheHooks.end(); ++it) {
        if (it->name == name) {
            // erase() invalidates the iterator, so the loop must end here; names are unique, so
            // there is no second match to look for.
            _cacheHooks.erase(it);
            return;
        }
    }
}

void Director::addPostRenderHook(const std::string& name, std::function<void()> hook) {
    for (NamedHook& entry : _postRenderHooks) {
        if (entry.name == name) {
            entry.hook = std::move(hook);
            return;
        }
    }
    // Reached only for a new name, so hook has not been moved from yet.
    _postRenderHooks.push_back({name, std::move(hook)});
}

void Director::removePostRenderHook(const std::string& name) {
    for (auto it = _postRenderHooks.begin(); it != _postRenderHooks.end(); ++it) {
        if (it->name == name) {
            _postRenderHooks.erase(it);
            return;
        }
    }
}

} // namespace engine
