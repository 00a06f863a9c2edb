#pragma once
// The director: the running scene, scene replacement, the frame step, the window and the
// content scale. It owns the scheduler, the action manager, the event dispatcher and the
// renderer. It has no clock: the host passes the real frame time, tests a fixed dt.
//
// One frame step:
//   1. while the frame loop is stopped, nothing happens;
//   2. a pending scene replacement is applied: the old scene's onExit (still the running
//      scene) and cleanup, then the new one runs and gets onEnter, then the old is released;
//   3. the scheduler ticks with dt x time scale: per-node updates, then the actions;
//   4. the game-thread queue is drained in arrival order;
//   5. the running scene is visited into the renderer, then the post-render hooks run
//      (screen captures asked for during the step are written there);
//   6. the autorelease pool is drained; the frame count and total time advance.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance(); // created on first use; never destroyed

    // Runs the scene at once (the previous running scene, if any, exits and is released;
    // a pending replacement is dropped). Null is refused with a log line.
    void runWithScene(Scene* scene);
    // Applied at the start of the next frame step. A second request before the swap
    // replaces the pending scene, which is released without entering or exiting. The
    // pending scene is held from the request to the swap.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    Scene* getPendingScene() const { return _pendingScene.get(); }

    // Points are pixels: both are the view's frame size, (0, 0) without a view.
    Size getWindowSize() const;
    Size getFrameSize() const;
    // Sizes taken from image pixels are divided by it. Non-positive values are refused.
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setFrameInterval(float seconds); // recorded for the host's loop; default 1/60
    float getFrameInterval() const { return _frameInterval; }
    void setDisplayStats(bool show) { _displayStats = show; } // accepted; draws nothing
    bool isDisplayStats() const { return _displayStats; }
    void stopFrameLoop() { _frameLoopStopped = true; }
    void startFrameLoop() { _frameLoopStopped = false; }
    bool isFrameLoopStopped() const { return _frameLoopStopped; }

    // Runs every cache's purge hook, in registration order.
    void purgeCachedData();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    Renderer* getRenderer() const { return _renderer.get(); }
    // Defined by the texture module, which owns the cache.
    TextureCache* getTextureCache() const;

    void setView(GLView* view); // retained
    GLView* getView() const { return _view.get(); }

    // --- Host and tests ---------------------------------------------------------------------
    // One frame; dt in seconds, unscaled (negative or non-finite counts as 0).
    void step(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    double getTotalTime() const { return _totalTime; } // sum of unscaled dt
    void drainAutoreleasePool();
    // Where the last step's time went on the calling thread, in milliseconds: the scene
    // swap, the updates and actions, the game-thread queue, the visit, the drawing (the
    // recorded frame executed and handed to the backends), the post-render hooks (screen
    // captures) and the autorelease drain. Measured by the steady clock; no logic reads it.
    struct StepTimes {
        double swap = 0.0, update = 0.0, queue = 0.0, visit = 0.0, draw = 0.0, after = 0.0, release = 0.0;
        double total() const { return swap + update + queue + visit + draw + after + release; }
    };
    const StepTimes& getLastStepTimes() const { return _stepTimes; }
    // A fresh director: the running and pending scenes exit (the running one) and are
    // released, the queue is dropped, all updates and actions are dropped, the pool is
    // drained, every cache's reset hook runs, the renderer forgets its queue and its last
    // frame; time scale and content scale go back to 1, the frame loop runs, counters
    // restart and the view is released. Hooks stay registered. Marks the calling thread as
    // the game thread.
    void reset();

    // --- Hooks for modules that live outside the director ------------------------------------
    // A cache registers once, when it is first created. purge runs from purgeCachedData()
    // (empty what nothing uses), reset from reset() (empty everything). Either may be
    // empty. Registering a name again replaces its hooks in place.
    void addCacheHooks(const std::string& name, std::function<void()> purge, std::function<void()> reset);
    void removeCacheHooks(const std::string& name);
    // Runs every frame step right after the running scene has been rendered (step 5), in
    // registration order; the place where screen captures are written. Registering a
    // name again replaces the hook in place.
    void addPostRenderHook(const std::string& name, std::function<void()> hook);
    void removePostRenderHook(const std::string& name);

private:
    Director();
    ~Director() = delete; // lives for the whole process

    void applyPendingScene();
    void releaseScenes();
    void drainPoolFully();

    struct CacheHooks {
        std::string name;
        std::function<void()> purge;
        std::function<void()> reset;
    };
    struct NamedHook {
        std::string name;
        std::function<void()> hook;
    };

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _pendingScene;
    RefPtr<GLView> _view;

    float _contentScaleFactor = 1.0f;
    float _frameInterval = 1.0f / 60.0f;
    bool _displayStats = false;
    bool _frameLoopStopped = false;
    uint64_t _totalFrames = 0;
    double _totalTime = 0.0;

    StepTimes _stepTimes;
    std::vector<CacheHooks> _cacheHooks;
    std::vector<NamedHook> _postRenderHooks;
};

} // namespace engine
