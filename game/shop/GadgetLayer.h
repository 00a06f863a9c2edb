#pragma once
// The dimmed layer over the shop that holds one gadget form. A tap on a slot's button closes
// it and tells the delegate which gadget was chosen ("buttonOpen.ogg"); a tap anywhere else or
// the back key closes it without a choice ("buttonClose.ogg"). It swallows every touch that
// reaches it; the form's buttons, drawn above it, see a touch first. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "shop/GadgetSlotDelegate.h"

namespace engine {
class Event;
class Touch;
class TouchListener;
} // namespace engine
class GadgetForm;
class GadgetLayerDelegate;

class GadgetLayer : public engine::Layer, public GadgetSlotDelegate, public AndroidBackButtonDelegate {
public:
    static constexpr uint8_t kDimOpacity = 150;

    // Autoreleased; null when the layer or its form cannot be made (the form logs why).
    static GadgetLayer* createWithReplacement(bool replacement);
    virtual bool initWithReplacement(bool replacement);
    ~GadgetLayer() override;

    void didTapGadgetSlot(GadgetType gadget) override;
    void didTapAndroidBackButton() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event); // claims every touch
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event); // closes

    GadgetForm* getForm() const { return _form; }

    GadgetLayerDelegate* delegate = nullptr; // not owned; set by the opener after creation

protected:
    GadgetLayer() = default;

private:
    void close(); // the close sound, then off its parent

    GadgetForm* _form = nullptr; // child
    engine::RefPtr<engine::TouchListener> _touchListener;
};
