/*
 * Draws a plain rectangle over the node's content size. The forms of init and initWithColor all
 * end in the one taking a width and height, and draw builds its quad afresh from the current size
 * and colour.
 */
#include "engine/scene/LayerColor.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createRef(new (std::nothrow) LayerColor());
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createRef(new (std::nothrow) LayerColor(), [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createRef(new (std::nothrow) LayerColor(),
                     [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size window = Director::getInstance()->getWindowSize();
    return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first: it sets the window's size, which the size below then replaces.
    if (!Layer::init()) return false;
    // NaN, infinite and negative sides become 0.
    auto sane = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    setContentSize(Size(sane(width), sane(height)));
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha is kept as the node's opacity, apart from the colour, so a later setOpacity changes
    // what was given here.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    QuadCommand command;
    const Size& size = getContentSize();
    command.quad = Quad::fromRect(transform, Rect(0, 0, size.width, size.height), getDrawColor());
    command.blend = _blendFunc;
    command.globalZ = getGlobalZOrder();
    command.source.type = "LayerColor";
    command.source.tag = getTag();
    command.source.name = getName();
    renderer.addQuad(command);
}

} // namespace engine
