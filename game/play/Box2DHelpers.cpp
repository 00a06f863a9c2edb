#include "play/Box2DHelpers.h"

#include <algorithm>
#include <box2d/b2_shape.h>
#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "play/CollisionWorld.h"

namespace {
constexpr float kReferenceRatio = 32.0f; // the reference screen's; the launch sets the real one
float gPTMRatio = kReferenceRatio;
float gPTMRatioInv = 1.0f / kReferenceRatio;
CollisionWorld* gWorld = nullptr;
} // namespace

void setPTMRatio(float ratio) {
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("ptmRatio", nullptr, [] {
            gPTMRatio = kReferenceRatio;
            gPTMRatioInv = 1.0f / kReferenceRatio;
        });
        return true;
    }();
    (void)hooked;
    // A zero or broken ratio would turn every shape size into infinity.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        engine::log("Pixels-per-metre ratio %f refused, keeping %f", static_cast<double>(ratio),
                    static_cast<double>(gPTMRatio));
        return;
    }
    gPTMRatio = ratio;
    gPTMRatioInv = 1.0f / ratio;
}

float getPTMRatio() {
    return gPTMRatio;
}

float getPTMRatioInv() {
    return gPTMRatioInv;
}

b2Vec2 convertToBox2D(const engine::Vec2& point) {
    return b2Vec2(point.x * gPTMRatioInv, point.y * gPTMRatioInv);
}

void setb2World(CollisionWorld* world) {
    gWorld = world;
}

CollisionWorld* getCollisionWorld() {
    return gWorld;
}

b2World* getb2World() {
    return gWorld ? gWorld->getb2World() : nullptr;
}

b2BodyDef makeDefaultBodyDef() {
    b2BodyDef def; // Box2D's defaults: static, origin, no motion, sleeping allowed, awake
    def.enabled = false;
    return def;
}

b2FixtureDef makeFixtureDef(const b2Shape* shape) {
    b2FixtureDef def;
    def.shape = shape;
    return def;
}

bool bodiesOverlapPlain(const b2Body* a, const b2Transform& xfA, const b2Body* b, const b2Transform& xfB) {
    if (!a || !b) return false;
    for (const b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext()) {
        for (const b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext()) {
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, xfA, xfB)) return true;
        }
    }
    return false;
}

b2AABB overlapBox(const b2Fixture* fixture, const b2Transform& xf) {
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, xf, 0);
    // The distance test runs on floats placed by the same transforms; far from the origin its
    // rounding grows with the coordinates, so the margin does too.
    const float reach = std::max({std::fabs(box.lowerBound.x), std::fabs(box.upperBound.x),
                                  std::fabs(box.lowerBound.y), std::fabs(box.upperBound.y)});
    const float margin = kOverlapTolerance + 16.0f * b2_epsilon * reach;
    box.lowerBound -= b2Vec2(margin, margin);
    box.upperBound += b2Vec2(margin, margin);
    return box;
}
