/*
 * Keeps a view's name and frame size and passes the rest on to the director's objects: touches and
 * key releases to the event dispatcher, scissor rectangles to the renderer. Touch points go
 * through unconverted. The director is asked anew on each call, so no pointer to either object is
 * held here. The context attributes are one set for the whole process, not one per view.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
GLContextAttrs gContextAttributes;
} // namespace

GLView* GLView::create(const std::string& viewName) {
    // init is protected; the lambda may call it because it is written inside a member function.
    return createRef(new (std::nothrow) GLView(), [&](GLView* v) { return v->init(viewName); });
}

bool GLView::init(const std::string& viewName) {
    _viewName = viewName;
    return true;
}

void GLView::setContextAttributes(const GLContextAttrs& attributes) {
    gContextAttributes = attributes;
}

GLContextAttrs GLView::getContextAttributes() {
    return gContextAttributes;
}

void GLView::setFrameSize(float width, float height) {
    // NaN compares false with everything, so the sign tests alone would let it through. Zero is
    // accepted, and a refused size leaves the previous one in place.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0f || height < 0.0f) {
        log("GLView: frame size %gx%g refused", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    _frameSize = Size(width, height);
}

// --- Input injection -------------------------------------------------------------------------

void GLView::injectTouchBegan(int id, const Vec2& viewPoint) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, viewPoint);
}

void GLView::injectTouchMoved(int id, const Vec2& viewPoint) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, viewPoint);
}

void GLView::injectTouchEnded(int id, const Vec2& viewPoint) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, viewPoint);
}

void GLView::injectTouchCancelled(int id, const Vec2& viewPoint) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, viewPoint);
}

void GLView::injectKeyReleased(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(key);
}

// --- Scissor ---------------------------------------------------------------------------

void GLView::setScissorInPoints(float x, float y, float width, float height) {
    // Checked before the clamping below, where std::max(0.0f, NaN) would quietly yield 0.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) {
        log("GLView: scissor %g,%g %gx%g refused", static_cast<double>(x), static_cast<double>(y),
            static_cast<double>(width), static_cast<double>(height));
        return;
    }
    // Only the size is clamped, not the origin: x 10 with width -5 becomes an empty rectangle at x
    // 10.
    Director::getInstance()->getRenderer()->setScissorRect(
        Rect(x, y, std::max(0.0f, width), std::max(0.0f, height)));
}

Rect GLView::getScissorRect() const {
    return Director::getInstance()->getRenderer()->getScissorRect();
}

bool GLView::isScissorEnabled() const {
    return Director::getInstance()->getRenderer()->isScissorEnabled();
}

} // namespace engine
