#pragma once
// Test helpers for the collision layer: a stand-in for the play layer that owns its world the way
// the real one does, and a collision node whose body each test builds by hand.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <functional>

#include "engine/scene/Layer.h"
#include "play/Box2DHelpers.h"
#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"

// Leaves the test's own references as the only ones on what was made so far.
inline void drainAutoreleasePool() {
    engine::AutoreleasePool::getInstance().drain();
}

// Holds its world as the play layer does: made and registered at init, given up with the layer.
// The layer's identity for the checked accessors is this node, passed as an opaque pointer (the
// accessors only compare and return it).
class PlayLayerStandIn : public engine::Layer {
public:
    static PlayLayerStandIn* create() {
        return engine::createRef(new (std::nothrow) PlayLayerStandIn(),
                                 [](PlayLayerStandIn* l) { return l->init(); });
    }
    GameLayer* asGameLayer() { return reinterpret_cast<GameLayer*>(this); }
    CollisionWorldOwner world;

protected:
    PlayLayerStandIn() = default;
    bool init() { return engine::Layer::init() && world.openFor(asGameLayer(), this); }
};

// A collision node whose body is made by the builder handed to create().
class ShapeNode : public CollisionNode {
public:
    using Builder = std::function<void(ShapeNode&)>;
    static ShapeNode* create(Builder builder) {
        return engine::createRef(new (std::nothrow) ShapeNode(), [&](ShapeNode* n) {
            n->_builder = std::move(builder);
            return n->init();
        });
    }
    // A single circle (radius and centre in metres).
    static ShapeNode* circle(float radius, b2Vec2 center = {0.0f, 0.0f}) {
        return create([=](ShapeNode& n) { n.makeBody().addCircle(radius, center); });
    }

    void createBody() override {
        if (_builder) _builder(*this);
    }
    ShapeNode& makeBody() {
        const b2BodyDef def = getDefaultBodyDef();
        setBody(getb2World()->CreateBody(&def));
        return *this;
    }
    ShapeNode& addCircle(float radius, b2Vec2 center) {
        b2CircleShape shape;
        shape.m_radius = radius;
        shape.m_p = center;
        const b2FixtureDef def = makeFixtureDef(&shape);
        getBody()->CreateFixture(&def);
        return *this;
    }
    ShapeNode& addBox(float halfWidth, float halfHeight, b2Vec2 center, float angle = 0.0f) {
        b2PolygonShape shape;
        shape.SetAsBox(halfWidth, halfHeight, center, angle);
        const b2FixtureDef def = makeFixtureDef(&shape);
        getBody()->CreateFixture(&def);
        return *this;
    }
    ShapeNode& addPolygon(const b2Vec2* points, int count) {
        b2PolygonShape shape;
        shape.Set(points, count);
        const b2FixtureDef def = makeFixtureDef(&shape);
        getBody()->CreateFixture(&def);
        return *this;
    }
    using CollisionNode::createBodyWithShape;

private:
    ShapeNode() = default;
    Builder _builder;
};
