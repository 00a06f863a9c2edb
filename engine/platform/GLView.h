#pragma once
// The view the director draws into: a frame size in pixels (which are points) and the
// context attributes the application asked for. No window of its own; the host or a test
// sets the frame size.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/KeyCode.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName); // autoreleased

    // Recorded only; the application sets them from initContextAttributes().
    static void setContextAttributes(const GLContextAttrs& attributes);
    static GLContextAttrs getContextAttributes();

    const std::string& getViewName() const { return _viewName; }
    // Pixels; negative or non-finite sizes are refused with a log line.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    // --- Input injection (host and tests) ------------------------------------------------
    // View points: y down, origin top-left. Each call dispatches at once, between frame
    // steps, to the director's event dispatcher.
    void injectTouchBegan(int id, const Vec2& viewPoint);
    void injectTouchMoved(int id, const Vec2& viewPoint);
    void injectTouchEnded(int id, const Vec2& viewPoint);
    void injectTouchCancelled(int id, const Vec2& viewPoint);
    void injectKeyReleased(KeyCode key);

    // --- Scissor -------------------------------------------------------------------------
    // Points (= pixels), origin bottom-left; the director's renderer holds the state, so
    // these read and write what the frame executes with. Negative sizes count as 0.
    void setScissorInPoints(float x, float y, float width, float height);
    Rect getScissorRect() const;
    bool isScissorEnabled() const;

protected:
    GLView() = default;
    bool init(const std::string& viewName);

private:
    std::string _viewName;
    Size _frameSize;
};

} // namespace engine
