#pragma once
// The units of the collision shapes and the shared collision world.
//
// Box2D never moves anything here: every node moves itself and only asks whether two shapes
// overlap. Shapes are written in metres; one metre is getPTMRatio() node units. Angles handed to
// the collision arithmetic follow the rotation convention below. Game thread only.
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/base/Geometry.h"

class CollisionWorld;
class b2World;

// --- Units -------------------------------------------------------------------------------------

// Stores the ratio and its inverse. Set once at launch (32 / content scale factor); a value
// that is not a positive finite number is refused with a log line and the old ratio kept.
void setPTMRatio(float ratio);
float getPTMRatio();    // node units per metre; 32 until start-up sets it
float getPTMRatioInv(); // metres per node unit

// Node units to metres, each component times the inverse ratio.
b2Vec2 convertToBox2D(const engine::Vec2& point);

// --- The shared world --------------------------------------------------------------------------

// Registers the world in which new collision bodies are made. Does not retain it and frees
// nothing: a world lives while its play layer and its bodies hold it (CollisionWorld.h), and the
// registration is cleared when the registered world is freed. Null clears it.
void setb2World(CollisionWorld* world);
// The registered world, or null while no play layer has registered one.
CollisionWorld* getCollisionWorld();
b2World* getb2World();

// --- Definitions -------------------------------------------------------------------------------

// The body definition of every collision body: static, at the origin, angle 0, no velocity or
// damping, sleeping allowed, awake, rotation not fixed, not a bullet, not active (enabled false),
// no user data, gravity scale 1.
b2BodyDef makeDefaultBodyDef();
// The fixture definition of the box and circle builders: Box2D's defaults (friction 0.2,
// restitution 0, density 0, not a sensor, category 0x0001, mask 0xFFFF, group 0).
b2FixtureDef makeFixtureDef(const b2Shape* shape);

// --- Rotation convention -----------------------------------------------------------------------

// Engine rotations are clockwise degrees; collision angles are counter-clockwise radians.
constexpr float kRotationToRadians = -0.017453292f;
inline float collisionAngle(float rotationDegrees) {
    return rotationDegrees * kRotationToRadians;
}
// (x cos t - y sin t, x sin t + y cos t)
inline b2Vec2 rotateOffset(const b2Vec2& offset, float theta) {
    const b2Rot r(theta);
    return b2Mul(r, offset);
}
// The placement of a node's shapes: its position in metres turned by its collision angle.
inline b2Transform collisionTransform(const engine::Vec2& position, float rotationDegrees) {
    return b2Transform(convertToBox2D(position), b2Rot(collisionAngle(rotationDegrees)));
}

// --- Overlap tests -----------------------------------------------------------------------------

// b2TestOverlap reports shapes closer than this (in metres) as overlapping.
constexpr float kOverlapTolerance = 10.0f * b2_epsilon;

// The plain test: every fixture of a against every fixture of b, in list order, with
// b2TestOverlap (child 0 of each shape). False when either body is null or has no fixture.
bool bodiesOverlapPlain(const b2Body* a, const b2Transform& xfA, const b2Body* b, const b2Transform& xfB);

// The box of a fixture's shape (child 0) at a placement, as Box2D's ComputeAABB gives it,
// widened so that shapes whose boxes do not meet can never pass b2TestOverlap: by the overlap
// tolerance plus the float rounding of placements far from the origin.
b2AABB overlapBox(const b2Fixture* fixture, const b2Transform& xf);
// Whether two widened boxes meet (touching counts).
inline bool boxesMeet(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}
