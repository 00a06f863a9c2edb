#pragma once
// Named collision shapes for Box2D bodies, read from a property list:
//
//   bodies -> { <name> -> { fixtures -> [ {type: "polygon", points: ["{x,y}", ...]},
//                                         {type: "circle", center: "{x,y}", radius: r}, ... ] } }
//
// with an optional "friction" per fixture (kDefaultFriction). Coordinates are metres, y up,
// relative to the point the node's position names. Entries Box2D would refuse or bend
// are skipped at load with one log line each and never reach Box2D: polygons need 3 to 8
// distinct points forming a strictly convex outline (either winding) of non-zero area;
// circles a finite radius > 0. A shape left without fixtures is not registered.
//
// Game thread only.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

class b2Body;

namespace engine {

class BodyShapeCache {
public:
    static constexpr float kDefaultFriction = 0.2f;
    static constexpr int kMaxPolygonPoints = 8;

    static BodyShapeCache* getInstance();

    // Found through the search paths. A shape already known under a name is replaced.
    // False (one log line) when the file is missing or is not a shape file.
    bool addShapesWithFile(const std::string& name);
    bool addShapesWithData(const void* bytes, size_t size, const std::string& source = "(bytes)");
    bool addShapesWithMap(const ValueMap& file, const std::string& source);

    bool hasShape(const std::string& name) const;
    // One fixture per entry of the shape. An unknown name (or no body) adds none, logs, false.
    bool addFixturesToBody(b2Body* body, const std::string& name) const;
    void removeAllShapes();

private:
    struct Fixture {
        enum class Kind { Polygon, Circle } kind = Kind::Polygon;
        float points[kMaxPolygonPoints][2] = {};
        int count = 0;
        float center[2] = {0.0f, 0.0f};
        float radius = 0.0f;
        float friction = kDefaultFriction;
    };

    BodyShapeCache() = default;
    static bool readFixture(const Value& entry, Fixture& out, std::string& why);

    std::unordered_map<std::string, std::vector<Fixture>> _shapes;
};

} // namespace engine
