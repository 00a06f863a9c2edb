#include "engine/platform/GLView.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
GLContextAttrs gContextAttributes;
} // namespace

GLView* GLView::create(const std::string& viewName) {
    return createRef(new (std::nothrow) GLView(), [&](GLView* v) { return v->init(viewName); });
}

bool GLView::init(const std::string& viewName) {
    _viewName = viewName;
    return true;
}

void GLView::setContextAttributes(const GLContextAttrs& attributes) { gContextAttributes = attributes; }

GLContextAttrs GLView::getContextAttributes() { return gContextAttributes; }

void GLView::setFrameSize(float width, float height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0f || height < 0.0f) {
        log("GLView: frame size %gx%g refused", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    _frameSize = Size(width, height);
}

} // namespace engine
