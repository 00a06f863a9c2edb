// Body-shape loader: never crashes, and every fixture that reaches Box2D is a proper shape.
#include <box2d/box2d.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/PropertyList.h"

namespace {

void check(const b2Fixture* fixture) {
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        float r = shape->m_radius;
        // The comparison is negated so that NaN, which fails each ordering test, aborts too; the
        // polygon checks below use the same form.
        if (!(r > 0.0f) || !std::isfinite(r)) std::abort();
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon) std::abort();
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    const int n = polygon->m_count;
    if (n < 3 || n > b2_maxPolygonVertices) std::abort();
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = polygon->m_vertices[i];
        const b2Vec2& b = polygon->m_vertices[(i + 1) % n];
        const b2Vec2& c = polygon->m_vertices[(i + 2) % n];
        // Each corner must turn left: (0,0), (1,0), (1,1) gives edges (1,0) and (0,1) with cross
        // product 1. A repeated or collinear point gives 0 and aborts. The modulo wraps the last
        // corners round to the start.
        if (!(b2Cross(b - a, c - b) > 0.0f)) std::abort(); // counter-clockwise and convex
    }
    b2MassData mass;
    polygon->ComputeMass(&mass, 1.0f);
    if (!(mass.mass > 0.0f) || !std::isfinite(mass.center.x) || !std::isfinite(mass.center.y)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;

    auto* cache = engine::BodyShapeCache::getInstance();
    // The cache is one instance shared by all runs, so shapes from the previous input could
    // otherwise answer hasShape for this one.
    cache->removeAllShapes();
    engine::ValueMap file;
    if (!engine::PropertyList::parseMap(data, size, file, "fuzz")) return 0;
    cache->addShapesWithMap(file, "fuzz");

    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    for (const auto& [name, body] : engine::valueForKey(file, "bodies").asValueMap()) {
        (void)body;
        b2Body* b = world.CreateBody(&def);
        bool added = cache->addFixturesToBody(b, name);
        // Fixtures must be added exactly when the cache knows the name; a body the loader refused
        // has to yield false from both.
        if (added != cache->hasShape(name)) std::abort();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            check(f);
    }
    return 0;
}
