#pragma once
// Small drawable nodes for the renderer's tests.
#include <functional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace rendertest {

// Draws one flat quad over its content rectangle, described as "Flat" with its name.
class FlatNode : public engine::Node {
public:
    static FlatNode* create(const engine::Rect& rect, engine::Color4B color, const std::string& name = "") {
        return engine::createRef(new (std::nothrow) FlatNode(), [&](FlatNode* n) {
            n->color = color;
            n->setName(name);
            n->setPosition(rect.origin);
            n->setContentSize(rect.size);
            return n->init();
        });
    }
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t) override {
        engine::QuadCommand q;
        q.quad = engine::Quad::fromRect(transform, engine::Rect(engine::Vec2::ZERO, getContentSize()), color);
        q.globalZ = getGlobalZOrder();
        q.source = engine::DrawSource{"Flat", getTag(), getName(), {}};
        renderer.addQuad(q);
        if (afterDraw) afterDraw(renderer, transform);
    }

    engine::Color4B color;
    std::function<void(engine::Renderer&, const engine::Mat4&)> afterDraw;
};

} // namespace rendertest
