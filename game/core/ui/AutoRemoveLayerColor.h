#pragma once
// The dimmed modal pop-up: a black veil that fades in to 150 and closes itself (with the close
// sound) on a tap anywhere its content does not take, or on the back key. It swallows every
// touch it claims, so nothing below it can be touched; controls drawn above it (its content's
// menus) see a touch first. Invisible, or under an invisible ancestor, it claims nothing and
// is skipped by the back key.
//
// Derived pop-ups override init(), call this one first, and keep the touch and back-key
// behaviour. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Event;
class Touch;
class TouchListener;
} // namespace engine

class AutoRemoveLayerColor : public engine::LayerColor, public AndroidBackButtonDelegate {
public:
    static constexpr uint8_t kVeilOpacity = 150;
    static constexpr float kFadeInTime = 0.5f;
    static const char* const kCloseSound; // "buttonClose.ogg"

    static AutoRemoveLayerColor* create(); // autoreleased; null when the layer cannot be made

    // False when the colour layer, or its touch listener, cannot be made.
    bool init();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // For a touch this layer claimed, wherever the finger is lifted: close.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void didTapAndroidBackButton() override;

    engine::TouchListener* getTouchListener() const { return _touchListener.get(); }

    ~AutoRemoveLayerColor() override;

protected:
    AutoRemoveLayerColor() = default;

    // Plays the close sound and removes the layer from its parent.
    void close();

private:
    engine::RefPtr<engine::TouchListener> _touchListener;
};
