#pragma once
// The base of everything that collides: play objects (GameEntity), characters and the shark's
// mouth. It holds one Box2D body, made by the subclass in createBody(), and answers "does this
// touch that" (checkCollision) for any two collision nodes.
//
// Contract for subclasses:
// - Call CollisionNode::init() from your own init before setting the material. It fails (and
//   the subclass's create returns null) when the engine node's set-up fails or no collision
//   world is registered (no play layer exists).
// - createBody() makes the body, in one of three ways: createBodyWithShape("name") for a shape
//   of "physics.plist" (loaded by the play scene), createPolygonBody(node) or
//   createCircleBody(node); a body made by hand in getb2World() is stored with setBody(). A subclass whose
//   shape comes from children made later builds nothing then, and calls createBody() and
//   updateFastCollisions() itself once they exist.
// - The body lives exactly as long as the node and is destroyed in the world it was made in,
//   which the node keeps alive meanwhile (CollisionWorld.h).
//
// Positions are the nodes' own, in their parents' space: compare nodes that share one space.
// Game thread only. No call allocates once the body is made.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "play/Box2DHelpers.h"

class CollisionWorld;
class GameLayer;
class GameScene;
class GameState;
class SeaLayer;

// What a shot sounds like when it hits the node.
enum class CollisionMaterial : int32_t {
    None = 0,
    Flesh = 1,
    Metal = 2,
    Wood = 3,
};

class CollisionNode : public engine::Node {
public:
    ~CollisionNode() override;

    virtual CollisionMaterial getMaterial() const { return _material; }

    // The running play scene and what it holds. Each is null while another scene runs (the
    // shop, the splash), in a play scene without a play layer, or in a play layer that has no
    // sea yet: callers treat null as nothing on screen. They do not depend on this node.
    virtual GameState* getGameState() const;
    virtual GameScene* getGameScene() const;
    virtual GameLayer* getGameLayer() const;
    virtual SeaLayer* getSeaLayer() const;

    // makeDefaultBodyDef() (Box2DHelpers.h): static, inactive, Box2D's defaults otherwise.
    virtual b2BodyDef getDefaultBodyDef() const;
    virtual b2Body* getBody() const { return _body; }

    virtual void createBody() = 0;
    // Reads the body: a body of exactly one circle fixture takes the fast circle test.
    virtual void updateFastCollisions();
    // One box of the node's content size (half extents in metres), centred; null without world.
    virtual b2Fixture* createPolygonBody(engine::Node* node);
    // One circle of radius max(width, height) / 2 of the node's content size, on an inactive
    // body made from Box2D's standard definition; null without world.
    virtual b2Fixture* createCircleBody(engine::Node* node);
    // Whether the two nodes' shapes overlap; touching counts. False when either has no body.
    virtual bool checkCollision(CollisionNode* other);
    // checkCollision's first test: false only where it answers false (either without a body,
    // or the widened boxes apart); true for two fast circles, which it tests exactly. Inline:
    // the hit loop asks it for every shot and target of a sub-step.
    bool mayTouch(CollisionNode* other) {
        if (other && other->_body) other->updatePlacement();
        return mayTouchPlaced(other);
    }
    // mayTouch for a walk of one node (a shot) against many: that node's boxes are placed
    // once by placeBoxesNow(), and again whenever something may have moved it.
    void placeBoxesNow() {
        if (_body) updatePlacement();
    }
    bool mayTouchPlaced(const CollisionNode* other) {
        if (!other || !_body || !other->_body) return false;
        if (_fastCollisions && other->_fastCollisions) return true;
        updatePlacement();
        return !_boxes.empty() && !other->_boxes.empty() && boxesMeet(_bounds, other->_bounds);
    }

    // The node's position, plus the circle's centre turned by the node's rotation when the
    // body is a single circle. Shots aim at it.
    engine::Vec2 getCollisionCenterPosition() const;

    bool hasFastCollisions() const { return _fastCollisions; }
    float getCircleRadius() const { return _circleRadius; } // metres; 0 unless fast

    // The plain fixture-pair loop without the box pre-test: the reference the fast path must
    // match. False when either has no body.
    bool checkCollisionPlain(CollisionNode* other) const;

protected:
    CollisionNode() = default;
    bool init();

    // A body from getDefaultBodyDef() in the registered world, stored as this node's body,
    // with the fixtures of the named shape of the shape cache. An unknown shape leaves the body
    // without fixtures (logged by the cache): it never collides. False without a world.
    bool createBodyWithShape(const char* shapeName);
    // Stores a body made in a registered world (by the helpers above or by hand) and holds its
    // world. A previous body is destroyed first.
    void setBody(b2Body* body);

    // Written by updateFastCollisions.
    bool _fastCollisions = false;
    float _circleRadius = 0.0f;             // metres
    b2Vec2 _circleCenter{0.0f, 0.0f};       // metres, body-local
    float _circleRadiusPoints = 0.0f;       // node units
    b2Vec2 _circleCenterPoints{0.0f, 0.0f}; // node units, body-local
    CollisionMaterial _material = CollisionMaterial::None;

private:
    b2Body* _body = nullptr; // set through setBody, which holds its world
    void destroyBody();
    void holdWorldOfBody();
    void releaseWorld();
    // The node's placement in metres and the widened boxes of its fixtures there, recomputed
    // only when the position or the rotation changed since the last call: within a sub-step an
    // object is tested against every shot at one placement. The check is inline: it is made
    // for both sides of every shot's test.
    void updatePlacement() {
        const engine::Vec2 position = getPosition();
        const float rotation = getRotation();
        if (_boxesValid && position.x == _boxesPosition.x && position.y == _boxesPosition.y &&
            rotation == _boxesRotation)
            return;
        placeBoxes(position, rotation);
    }
    void placeBoxes(const engine::Vec2& position, float rotation);

    CollisionWorld* _world = nullptr; // retained while _body lives in it
    b2Transform _xf;                  // at _boxesPosition, _boxesRotation
    std::vector<b2AABB> _boxes;       // one per fixture, in list order
    b2AABB _bounds{};                 // union of _boxes
    engine::Vec2 _boxesPosition{};
    float _boxesRotation = 0.0f;
    bool _boxesValid = false;
};
