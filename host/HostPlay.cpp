#include "HostPlay.h"

#include "engine/Director.h"
#include "engine/platform/GLView.h"
#include "game/core/text/TimeUtil.h"

namespace host {

void followFramesWithWallClock(engine::Director* director, double start) {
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

} // namespace host
