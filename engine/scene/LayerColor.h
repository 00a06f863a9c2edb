#pragma once
// A flat-coloured layer: one untextured quad of its content size, drawn with its blend.
// create() is black at opacity 0 and window-sized, so a veil fades in from nothing.
// Colour and opacity are the node's own (setColor, setOpacity and the fades act on them).
#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();                     // autoreleased
    static LayerColor* create(const Color4B& color); // window-sized
    static LayerColor* create(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; } // additive allowed
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    bool init(); // black, opacity 0, window-sized
    // Negative or non-finite sizes count as 0.
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;

private:
    BlendFunc _blendFunc = kAlphaNonPremultiplied;
};

} // namespace engine
