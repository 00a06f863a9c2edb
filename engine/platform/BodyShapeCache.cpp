/*
 * Loads named collision shapes from property lists and puts them on Box2D bodies as fixtures. A
 * file is resolved and read, parsed into a map, and handed to addShapesWithMap, which runs each
 * fixture through readFixture and stores what passes in _shapes under the shape's name. Bad
 * fixtures are logged and skipped, so one error does not lose the rest of the file. Geometry is
 * checked at load time, which lets addFixturesToBody build Box2D shapes without checking points
 * again. The director's cache hook empties the table.
 */
#include "engine/platform/BodyShapeCache.h"

#include <box2d/box2d.h>
#include <charconv>
#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace {

// Box2D welds points closer than half the linear slop; a corner that sticks out from the
// opposite edges by less than that is as good as collinear.
constexpr float kMinSeparation = 0.5f * b2_linearSlop;

void skipBlanks(const char*& p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
}

// from_chars ignores the locale but takes neither leading blanks nor a plus sign, so both are
// skipped first. It does accept inf and nan, hence the finite check.
bool readNumber(const char*& p, const char* end, float& out) {
    skipBlanks(p, end);
    if (p != end && *p == '+') ++p;
    auto res = std::from_chars(p, end, out);
    if (res.ec != std::errc() || !std::isfinite(out)) return false;
    p = res.ptr;
    skipBlanks(p, end);
    return true;
}

// Strict "{x,y}": unlike the lenient brace reader, malformed text is an error here,
// since a silent (0, 0) would make a different shape.
bool parsePoint(const Value& v, float out[2]) {
    if (v.getType() != Value::Type::String) return false;
    const std::string text = v.asString();
    const char* p = text.data();
    const char* end = p + text.size();
    // "{ 1.5, +2 }" gives 1.5 and 2; "{1,2}x" fails at the last line because text is left over. An
    // end test precedes each character read.
    skipBlanks(p, end);
    if (p == end || *p++ != '{') return false;
    if (!readNumber(p, end, out[0]) || p == end || *p++ != ',') return false;
    if (!readNumber(p, end, out[1]) || p == end || *p++ != '}') return false;
    skipBlanks(p, end);
    return p == end;
}

bool readReal(const Value& v, float& out) {
    switch (v.getType()) {
    case Value::Type::Int:
    case Value::Type::Float:
    case Value::Type::Double:
        out = v.asFloat();
        return std::isfinite(out);
    case Value::Type::String: {
        const std::string text = v.asString();
        const char* p = text.data();
        const char* end = p + text.size();
        return readNumber(p, end, out) && p == end;
    }
    default:
        return false;
    }
}

// Twice the signed area of the triangle o, a, b, positive when b lies left of the line from o to
// a: (0,0), (2,0), (1,1) gives 2 * 1 - 0 * 1 = 2.
float cross(const float o[2], const float a[2], const float b[2]) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Every other point lies strictly inside every edge (for the winding the area gives):
// convex, simple, and no corner Box2D's hull would drop.
bool isStrictlyConvex(const float (*pts)[2], int n, std::string& why) {
    // Runs first so that no edge in the later loops has a near-zero length.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            float dx = pts[j][0] - pts[i][0];
            float dy = pts[j][1] - pts[i][1];
            if (dx * dx + dy * dy < kMinSeparation * kMinSeparation) {
                why = "points " + std::to_string(i) + " and " + std::to_string(j) + " coincide";
                return false;
            }
        }
    }
    // Shoelace sum: twice the area, with the winding as its sign. The unit square (0,0), (1,0),
    // (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, and -2 when listed backwards.
    float area2 = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float* a = pts[i];
        const float* b = pts[(i + 1) % n];
        area2 += a[0] * b[1] - b[0] * a[1];
    }
    // Written as not-greater so that a NaN from overflowing coordinates is refused too.
    if (!(std::fabs(area2) * 0.5f > kMinSeparation * kMinSeparation)) {
        why = "the area is (near) zero";
        return false;
    }
    const float orientation = area2 > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < n; ++i) {
        const float* a = pts[i];
        const float* b = pts[(i + 1) % n];
        const float length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]));
        for (int j = 0; j < n; ++j) {
            if (j == i || j == (i + 1) % n) continue;
            // cross divided by length is the point's distance from the edge line. With a slop of
            // 0.005 the margin is 0.0025: for the edge (0,0) to (2,0), the point (1,0.001) gives
            // 0.002, below 0.0025 * 2 = 0.005, and is refused.
            if (!(orientation * cross(a, b, pts[j]) >= kMinSeparation * length)) {
                why = "the outline is not convex";
                return false;
            }
        }
    }
    return true;
}

} // namespace

BodyShapeCache* BodyShapeCache::getInstance() {
    static BodyShapeCache* instance = [] {
        auto* cache = new BodyShapeCache();
        Director::getInstance()->addCacheHooks("BodyShapeCache", nullptr,
                                               [cache] { cache->removeAllShapes(); });
        return cache;
    }();
    return instance;
}

// On false, out may be half filled and why holds the reason; the caller drops the fixture.
bool BodyShapeCache::readFixture(const Value& entry, Fixture& out, std::string& why) {
    if (entry.getType() != Value::Type::Map) {
        why = "a fixture is not a dictionary";
        return false;
    }
    const ValueMap& m = entry.asValueMap();
    const Value& friction = valueForKey(m, "friction");
    // Optional: a null leaves the value the Fixture was built with.
    if (!friction.isNull()) {
        if (!readReal(friction, out.friction) || out.friction < 0.0f) {
            why = "bad friction";
            return false;
        }
    }
    const std::string type = valueForKey(m, "type").asString();
    if (type == "polygon") {
        const Value& points = valueForKey(m, "points");
        if (points.getType() != Value::Type::Vector) {
            why = "a polygon without points";
            return false;
        }
        const ValueVector& list = points.asValueVector();
        // Checked before any point is stored, as the points go into arrays sized by
        // kMaxPolygonPoints.
        if (list.size() < 3 || list.size() > static_cast<size_t>(kMaxPolygonPoints)) {
            why = "a polygon of " + std::to_string(list.size()) + " points";
            return false;
        }
        out.kind = Fixture::Kind::Polygon;
        out.count = static_cast<int>(list.size());
        for (int i = 0; i < out.count; ++i) {
            if (!parsePoint(list[static_cast<size_t>(i)], out.points[i])) {
                why = "point " + std::to_string(i) + " is not {x,y}";
                return false;
            }
        }
        return isStrictlyConvex(out.points, out.count, why);
    }
    if (type == "circle") {
        out.kind = Fixture::Kind::Circle;
        const Value& center = valueForKey(m, "center");
        if (!center.isNull() && !parsePoint(center, out.center)) {
            why = "the center is not {x,y}";
            return false;
        }
        if (!readReal(valueForKey(m, "radius"), out.radius) || !(out.radius > 0.0f)) {
            why = "the radius is not above zero";
            return false;
        }
        return true;
    }
    why = "unknown type \"" + type + "\"";
    return false;
}

// True means the bodies dictionary was found, even if every fixture in it was refused.
bool BodyShapeCache::addShapesWithMap(const ValueMap& file, const std::string& source) {
    const Value& bodies = valueForKey(file, "bodies");
    if (bodies.getType() != Value::Type::Map) {
        log("BodyShapeCache: %s has no \"bodies\" dictionary", source.c_str());
        return false;
    }
    for (const auto& [name, body] : bodies.asValueMap()) {
        const Value& fixtures = valueForKey(body.asValueMap(), "fixtures");
        std::vector<Fixture> shape;
        const ValueVector& entries = fixtures.asValueVector();
        for (size_t i = 0; i < entries.size(); ++i) {
            Fixture fixture;
            std::string why;
            if (readFixture(entries[i], fixture, why)) {
                shape.push_back(fixture);
            } else {
                log("BodyShapeCache: %s: shape %s, fixture %zu skipped: %s", source.c_str(), name.c_str(), i,
                    why.c_str());
            }
        }
        if (shape.empty()) {
            log("BodyShapeCache: %s: shape %s has no usable fixture", source.c_str(), name.c_str());
            // An unusable redefinition removes the shape stored earlier under this name, rather
            // than leaving the old outline in use.
            _shapes.erase(name);
            continue;
        }
        // Replaces an earlier shape of that name whole; fixtures are not merged.
        _shapes[name] = std::move(shape);
    }
    return true;
}

bool BodyShapeCache::addShapesWithData(const void* bytes, size_t size, const std::string& source) {
    ValueMap file;
    if (!PropertyList::parseMap(bytes, size, file, source)) return false;
    return addShapesWithMap(file, source);
}

bool BodyShapeCache::addShapesWithFile(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathFor(name);
    if (path.empty()) {
        log("BodyShapeCache: shape file not found: %s", name.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = files->readBytes(path);
    if (bytes.empty()) return false; // logged by the read
    return addShapesWithData(bytes.data(), bytes.size(), path);
}

bool BodyShapeCache::hasShape(const std::string& name) const {
    return _shapes.count(name) != 0;
}

bool BodyShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    auto it = _shapes.find(name);
    if (it == _shapes.end()) {
        log("BodyShapeCache: unknown shape %s", name.c_str());
        return false;
    }
    if (!body) {
        log("BodyShapeCache: no body for shape %s", name.c_str());
        return false;
    }
    // Box2D does not allow fixtures to be created during a step, for instance from a contact
    // callback.
    if (body->GetWorld()->IsLocked()) {
        log("BodyShapeCache: shape %s not added: the world is stepping", name.c_str());
        return false;
    }
    // The refusals all come before this loop, so a false return leaves the body as it was.
    for (const Fixture& f : it->second) {
        b2FixtureDef def;
        // Other settings keep b2FixtureDef's defaults; its density is 0, so these fixtures add no
        // mass.
        def.friction = f.friction;
        // Both shapes are declared outside the branches because def.shape points at one of them
        // until CreateFixture has cloned it.
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (f.kind == Fixture::Kind::Polygon) {
            b2Vec2 points[kMaxPolygonPoints];
            for (int i = 0; i < f.count; ++i)
                points[i].Set(f.points[i][0], f.points[i][1]);
            polygon.Set(points, f.count);
            def.shape = &polygon;
        } else {
            circle.m_p.Set(f.center[0], f.center[1]);
            circle.m_radius = f.radius;
            def.shape = &circle;
        }
        body->CreateFixture(&def);
    }
    return true;
}

// Bodies already fitted keep their fixtures, which hold their own copies of the shapes.
void BodyShapeCache::removeAllShapes() {
    _shapes.clear();
}

} // namespace engine
