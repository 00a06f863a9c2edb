#pragma once
// A full-screen touch blocker: laid under a pop-up (negative z) so nothing beneath the screen
// can be touched, or over a screen (high z) to block it for a while. It claims, and so
// swallows, a touch only while it and every ancestor are visible; paused, it blocks nothing.
// Game thread only.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
class TouchListener;
} // namespace engine

class SwallowTouchesLayer : public engine::Layer {
public:
    static SwallowTouchesLayer* create(); // autoreleased; null when the layer cannot be made

    bool init();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    engine::TouchListener* getTouchListener() const { return _touchListener.get(); }

    ~SwallowTouchesLayer() override;

protected:
    SwallowTouchesLayer() = default;

private:
    engine::RefPtr<engine::TouchListener> _touchListener;
};
