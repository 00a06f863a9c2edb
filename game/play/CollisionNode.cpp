#include "play/CollisionNode.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/scene/Scene.h"
#include "play/Box2DHelpers.h"
#include "play/CollisionWorld.h"
#include "play/GameScene.h"

namespace {
// Children of the play scene and of the play layer.
constexpr int kGameLayerTag = 1;
constexpr int kSeaLayerTag = 2;

} // namespace

CollisionNode::~CollisionNode() {
    destroyBody();
}

bool CollisionNode::init() {
    if (!engine::Node::init()) return false;
    _material = CollisionMaterial::None;
    _body = nullptr;
    if (!getb2World()) {
        engine::log("CollisionNode: no collision world is registered; the object is not made");
        return false;
    }
    createBody();
    updateFastCollisions();
    return true;
}

void CollisionNode::destroyBody() {
    if (!_body) return;
    // The world it was made in, which may no longer be the registered one.
    _body->GetWorld()->DestroyBody(_body);
    _body = nullptr;
    _boxes.clear();
    _boxesValid = false;
    releaseWorld();
}

void CollisionNode::holdWorldOfBody() {
    CollisionWorld* world = _body ? CollisionWorld::findWorld(_body->GetWorld()) : nullptr;
    if (world == _world) return;
    if (world) world->retain();
    releaseWorld();
    _world = world;
}

void CollisionNode::releaseWorld() {
    // Last: freeing the world may clear the registration.
    if (CollisionWorld* world = _world) {
        _world = nullptr;
        world->release();
    }
}

void CollisionNode::setBody(b2Body* body) {
    if (body == _body) return;
    destroyBody();
    if (!body) return;
    _body = body;
    holdWorldOfBody();
}

GameScene* CollisionNode::getGameScene() const {
    // Asked by the play objects many times a sub-step: the cast is made again only when the
    // running scene or its child list changed. A children stamp is never reused, so a scene
    // made where a dead one lived is never taken for it (nor is a director reset's next scene).
    static const engine::Scene* castScene = nullptr;
    static uint64_t castStamp = 0;
    static GameScene* castResult = nullptr;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    if (running != castScene || running->getChildrenStamp() != castStamp) {
        castScene = running;
        castStamp = running->getChildrenStamp();
        castResult = dynamic_cast<GameScene*>(running);
    }
    return castResult;
}

GameState* CollisionNode::getGameState() const {
    GameScene* scene = getGameScene();
    return scene ? scene->getGameState() : nullptr;
}

GameLayer* CollisionNode::getGameLayer() const {
    GameScene* scene = getGameScene();
    if (!scene) return nullptr;
    CollisionWorld* world = CollisionWorld::findWorldOfLayer(scene->getChildByTag(kGameLayerTag));
    return world ? world->getGameLayer() : nullptr;
}

SeaLayer* CollisionNode::getSeaLayer() const {
    GameScene* scene = getGameScene();
    if (!scene) return nullptr;
    engine::Node* layerNode = scene->getChildByTag(kGameLayerTag);
    CollisionWorld* world = CollisionWorld::findWorldOfLayer(layerNode);
    engine::Node* seaNode = world ? world->getSeaLayerNode() : nullptr;
    if (!seaNode) return nullptr;
    // The sea is still the layer's child under its tag; asked by every shot each sub-step, so
    // without a walk over the layer's children (the effects sort before the sea). No other
    // child of the play layer has the sea's tag.
    return seaNode->getParent() == layerNode && seaNode->getTag() == kSeaLayerTag ? world->getSeaLayer()
                                                                                  : nullptr;
}

b2BodyDef CollisionNode::getDefaultBodyDef() const {
    return makeDefaultBodyDef();
}

bool CollisionNode::createBodyWithShape(const char* shapeName) {
    b2World* world = getb2World();
    if (!world) return false;
    const b2BodyDef def = getDefaultBodyDef();
    setBody(world->CreateBody(&def));
    engine::BodyShapeCache::getInstance()->addFixturesToBody(_body, shapeName);
    return true;
}

b2Fixture* CollisionNode::createPolygonBody(engine::Node* node) {
    b2World* world = getb2World();
    if (!world || !node) return nullptr;
    const b2BodyDef def = getDefaultBodyDef();
    setBody(world->CreateBody(&def));
    const engine::Size& size = node->getContentSize();
    b2PolygonShape box;
    box.SetAsBox(size.width * 0.5f * getPTMRatioInv(), size.height * 0.5f * getPTMRatioInv());
    const b2FixtureDef fixture = makeFixtureDef(&box);
    return _body->CreateFixture(&fixture);
}

b2Fixture* CollisionNode::createCircleBody(engine::Node* node) {
    b2World* world = getb2World();
    if (!world || !node) return nullptr;
    const b2BodyDef def;
    setBody(world->CreateBody(&def));
    _body->SetEnabled(false);
    const engine::Size& size = node->getContentSize();
    b2CircleShape circle;
    circle.m_radius = std::max(size.width, size.height) * 0.5f * getPTMRatioInv();
    const b2FixtureDef fixture = makeFixtureDef(&circle);
    return _body->CreateFixture(&fixture);
}

void CollisionNode::updateFastCollisions() {
    _fastCollisions = false;
    _boxesValid = false;
    holdWorldOfBody();
    if (!_body) return;
    const b2Fixture* first = _body->GetFixtureList();
    if (!first || first->GetNext() || first->GetType() != b2Shape::e_circle) return;
    const auto* circle = static_cast<const b2CircleShape*>(first->GetShape());
    _fastCollisions = true;
    _circleRadius = circle->m_radius;
    _circleCenter = circle->m_p;
    _circleRadiusPoints = _circleRadius * getPTMRatio();
    _circleCenterPoints = getPTMRatio() * _circleCenter;
}

void CollisionNode::placeBoxes(const engine::Vec2& position, float rotation) {
    _xf = collisionTransform(position, rotation);
    // Counted anew: a subclass may have added fixtures after updateFastCollisions.
    size_t count = 0;
    for (const b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext())
        ++count;
    _boxes.resize(count);
    size_t i = 0;
    for (const b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext(), ++i) {
        _boxes[i] = overlapBox(f, _xf);
        if (i == 0) {
            _bounds = _boxes[0];
        } else {
            _bounds.Combine(_boxes[i]);
        }
    }
    _boxesPosition = position;
    _boxesRotation = rotation;
    _boxesValid = true;
}

namespace {
// A centred circle needs no turning (and no sine and cosine): the result is the same.
b2Vec2 circleCentre(const engine::Vec2& position, const b2Vec2& localCentre, float rotation) {
    b2Vec2 centre = convertToBox2D(position);
    if (localCentre.x != 0.0f || localCentre.y != 0.0f)
        centre += rotateOffset(localCentre, collisionAngle(rotation));
    return centre;
}
} // namespace

bool CollisionNode::checkCollision(CollisionNode* other) {
    if (!mayTouch(other)) return false;
    if (_fastCollisions && other->_fastCollisions) {
        const b2Vec2 a = circleCentre(getPosition(), _circleCenter, getRotation());
        const b2Vec2 b = circleCentre(other->getPosition(), other->_circleCenter, other->getRotation());
        const float reach = _circleRadius + other->_circleRadius;
        return b2DistanceSquared(a, b) <= reach * reach;
    }
    size_t i = 0;
    for (const b2Fixture* fa = _body->GetFixtureList(); fa; fa = fa->GetNext(), ++i) {
        if (!boxesMeet(_boxes[i], other->_bounds)) continue;
        size_t j = 0;
        for (const b2Fixture* fb = other->_body->GetFixtureList(); fb; fb = fb->GetNext(), ++j) {
            if (boxesMeet(_boxes[i], other->_boxes[j]) &&
                b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, _xf, other->_xf))
                return true;
        }
    }
    return false;
}

bool CollisionNode::checkCollisionPlain(CollisionNode* other) const {
    if (!other || !_body || !other->_body) return false;
    return bodiesOverlapPlain(_body, collisionTransform(getPosition(), getRotation()), other->_body,
                              collisionTransform(other->getPosition(), other->getRotation()));
}

engine::Vec2 CollisionNode::getCollisionCenterPosition() const {
    engine::Vec2 position = getPosition();
    if (!_fastCollisions) return position;
    const b2Vec2 offset = rotateOffset(_circleCenterPoints, collisionAngle(getRotation()));
    return engine::Vec2(position.x + offset.x, position.y + offset.y);
}
