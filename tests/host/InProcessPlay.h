#pragma once
// Playing in the test's own process as the host does: the autoplay's touches go to the view, and
// each frame waits for the texture loads asked before it.
#include <chrono>
#include <thread>

#include "InputScript.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"

namespace inprocess {

inline void waitForBackgroundLoads() {
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache* cache = director->getTextureCache();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cache->getPendingAsyncCount() > director->getScheduler()->getGameThreadQueueSize() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

inline void inject(engine::GLView* view, const host::InputEvent& e) {
    switch (e.kind) {
    case host::InputEvent::Kind::Began:
        view->injectTouchBegan(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::Moved:
        view->injectTouchMoved(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::Ended:
        view->injectTouchEnded(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::Cancelled:
        view->injectTouchCancelled(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::KeyBack:
        view->injectKeyReleased(engine::KeyCode::Back);
        break;
    }
}

} // namespace inprocess
