/*
 * Holds the handler slots for Java events and passes a given handler to the scheduler's
 * game-thread queue.
 */
#include "bridge/NativeCallbacks.h"

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"

// Null is a constant initializer, set before dynamic initialization, so handlers installed during
// library load are kept.
NativeCallbacks::Handler NativeCallbacks::rewardedVideoLoaded = nullptr;
NativeCallbacks::Handler NativeCallbacks::rewardedVideoOpened = nullptr;
NativeCallbacks::Handler NativeCallbacks::rewarded = nullptr;
NativeCallbacks::Handler NativeCallbacks::rewardedVideoClosed = nullptr;
NativeCallbacks::Handler NativeCallbacks::googlePlayDidChangeState = nullptr;
NativeCallbacks::Handler NativeCallbacks::googlePlayDidRefreshScore = nullptr;

void NativeCallbacks::runOnGameThread(Handler handler) {
    if (handler) engine::Director::getInstance()->getScheduler()->runOnGameThread(handler);
}
