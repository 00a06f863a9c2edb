/*
 * Lets a player run the game by its frames and not by the machine's speed: it replaces the game's
 * clock source, turns input events into the view's touch and key calls, and polls background work
 * until it drains.
 */
#include "HostPlay.h"

#include <thread>

#include "engine/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ScreenCapture.h"
#include "game/core/text/TimeUtil.h"

namespace host {

void followFramesWithWallClock(engine::Director* director, double start) {
    // The lambda keeps the director pointer and reads it at each clock query, so the director must
    // live as long as this clock is installed. With a start of 1800000000 and 2.5 s of game time
    // it gives 1800000002.5.
    TimeUtil::setClock([start, director] { return start + director->getTotalTime(); });
}

void inject(engine::GLView* view, const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Began:
        view->injectTouchBegan(event.touchId, event.point);
        break;
    case InputEvent::Kind::Moved:
        view->injectTouchMoved(event.touchId, event.point);
        break;
    case InputEvent::Kind::Ended:
        view->injectTouchEnded(event.touchId, event.point);
        break;
    case InputEvent::Kind::Cancelled:
        view->injectTouchCancelled(event.touchId, event.point);
        break;
    case InputEvent::Kind::KeyBack:
        view->injectKeyReleased(engine::KeyCode::Back);
        break;
    }
}

bool waitForBackgroundLoads(engine::Director* director, bool firstPrefetches,
                            std::chrono::milliseconds limit) {
    const engine::TextureCache* cache = director->getTextureCache();
    if (!cache) return true;
    const engine::ScreenCapture* captures = engine::ScreenCapture::getInstance();
    auto busy = [&] {
        return cache->getLoadsInProgress() > 0 || captures->getWritesInProgress() > 0 ||
               (firstPrefetches && cache->getFirstPrefetchesInProgress() > 0);
    };
    const auto until = std::chrono::steady_clock::now() + limit;
    // The work is tested before the deadline, so an idle loader gives true at once, even with a
    // limit of 0.
    while (busy()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace host
