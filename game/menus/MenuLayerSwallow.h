#pragma once
// The options clip's touch catcher: a full-window layer under the clip that draws nothing. While
// it is shown (the clip open or opening) it swallows every touch that the clip's rows do not
// take, the menu's own buttons included, and raises the clip with "menu.ogg" when the touch
// ends; hidden, it lets every touch through. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
class TouchListener;
} // namespace engine

class MenuLayerSwallow : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static MenuLayerSwallow* create(); // autoreleased
    bool init();
    ~MenuLayerSwallow() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event); // true exactly when visible
    void onTouchEnded(engine::Touch* touch, engine::Event* event); // the parent closes its clip
    // The parent's clip closed when it is open. The play scene's routing stops at the menu layer
    // above, so the key does not come here from there.
    void didTapAndroidBackButton() override;

protected:
    MenuLayerSwallow() = default;

private:
    engine::RefPtr<engine::TouchListener> _touchListener;
};
