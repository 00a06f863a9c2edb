/*
 * Checks how shape descriptions become Box2D fixtures. Small helpers build entries as nested
 * values, load writes them out as property list text and hands that to the shared cache, and a
 * test then asks the cache to put a named shape on a body and reads the fixtures back. Faulty
 * entries are weeded out at load time, with a log line, so that they do not reach Box2D. The cache
 * outlives a single test and has to be emptied around each one.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "PlatformTestSupport.h"
#include "common/EngineFixture.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using engine::BodyShapeCache;
using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Points stay strings of the form {x,y}, as the file holds them, so reading the numbers is part of
// what is tested.
Value polygon(std::vector<std::string> points) {
    ValueVector list;
    for (auto& p : points)
        list.emplace_back(p);
    return Value(ValueMap{{"type", Value("polygon")}, {"points", Value(list)}});
}

Value circle(const std::string& center, Value radius) {
    return Value(ValueMap{{"type", Value("circle")}, {"center", Value(center)}, {"radius", radius}});
}

// Changes its own parameter and returns it, which lets a call wrap a fixture right inside an
// initializer list.
Value withFriction(Value fixture, Value friction) {
    fixture.asValueMap()["friction"] = friction;
    return fixture;
}

// Wraps the fixture lists in the layout the loader expects: bodies, then the shape's name, then
// fixtures. The lists go in unchecked, so a test can pass broken ones.
ValueMap shapeFile(const ValueMap& shapes) {
    ValueMap bodies;
    for (const auto& [name, fixtures] : shapes)
        bodies[name] = Value(ValueMap{{"fixtures", fixtures}});
    return ValueMap{{"bodies", Value(bodies)}};
}

// Shares one cache with the other tests, so it is emptied both before and after the test body. The
// world is never stepped; its bodies serve as holders for fixtures.
class BodyShapeCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache()->removeAllShapes();
        b2BodyDef def;
        _body = _world.CreateBody(&def);
    }
    void TearDown() override {
        cache()->removeAllShapes();
        EngineTest::TearDown();
    }
    static BodyShapeCache* cache() { return BodyShapeCache::getInstance(); }

    bool load(const ValueMap& shapes) {
        // Goes through the text form rather than handing over the map, so writer and parser both
        // take part in each load.
        std::string text = PropertyList::writeMap(shapeFile(shapes));
        return cache()->addShapesWithData(text.data(), text.size(), "test.plist");
    }

    std::vector<b2Fixture*> fixtures() const {
        std::vector<b2Fixture*> list;
        // Box2D puts a new fixture at the head of the body's list, so a walk meets the newest
        // first; inserting at the front turns the order round again.
        for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext())
            list.insert(list.begin(), f);
        return list; // creation order
    }

    b2World _world{b2Vec2(0.0f, 0.0f)};
    // Owned by the world and destroyed with it, so TearDown does not touch it.
    b2Body* _body = nullptr;
};

TEST_F(BodyShapeCacheTest, AddsOneFixturePerEntryWithFriction) {
    // The last two points carry stray spaces, which the point reader has to accept.
    ASSERT_TRUE(load({
        {"vehicleBoat", Value(ValueVector{polygon({"{-1,0}", "{1,0}", "{1, 0.5}", "{ -1 ,0.5 }"}),
                                          withFriction(circle("{0,1}", Value(0.25)), Value(0.5))})},
    }));
    EXPECT_TRUE(cache()->hasShape("vehicleBoat"));
    ASSERT_TRUE(cache()->addFixturesToBody(_body, "vehicleBoat"));
    auto list = fixtures();
    ASSERT_EQ(list.size(), 2u);

    ASSERT_EQ(list[0]->GetType(), b2Shape::e_polygon);
    // The polygon names no friction and gets 0.2, which is also Box2D's own default.
    EXPECT_FLOAT_EQ(list[0]->GetFriction(), 0.2f);
    // The cast is valid because the assertion on the type has already stopped the test for another
    // shape.
    auto* box = static_cast<b2PolygonShape*>(list[0]->GetShape());
    ASSERT_EQ(box->m_count, 4);
    // Box2D builds its own hull and may start it at another corner, so each expected corner is
    // searched for rather than compared by index.
    const b2Vec2 corners[] = {{-1, 0}, {1, 0}, {1, 0.5f}, {-1, 0.5f}};
    for (const b2Vec2& c : corners) {
        bool found = false;
        for (int i = 0; i < box->m_count; ++i)
            found = found || (box->m_vertices[i] - c).Length() < 1e-6f;
        EXPECT_TRUE(found) << c.x << "," << c.y;
    }

    ASSERT_EQ(list[1]->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(list[1]->GetFriction(), 0.5f);
    auto* round = static_cast<b2CircleShape*>(list[1]->GetShape());
    EXPECT_FLOAT_EQ(round->m_radius, 0.25f);
    EXPECT_FLOAT_EQ(round->m_p.y, 1.0f);
}

TEST_F(BodyShapeCacheTest, ASingleCircleStaysOneCircleFixture) {
    ASSERT_TRUE(load({{"pickup", Value(ValueVector{circle("{0.5,-0.25}", Value(0.75))})}}));
    ASSERT_TRUE(cache()->addFixturesToBody(_body, "pickup"));
    auto list = fixtures();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0]->GetType(), b2Shape::e_circle);
    auto* round = static_cast<b2CircleShape*>(list[0]->GetShape());
    EXPECT_FLOAT_EQ(round->m_radius, 0.75f);
    EXPECT_FLOAT_EQ(round->m_p.x, 0.5f);
    EXPECT_FLOAT_EQ(round->m_p.y, -0.25f);
}

TEST_F(BodyShapeCacheTest, InvalidEntriesAreSkippedAtLoadWithOneLogLine) {
    struct Case {
        const char* what;
        Value fixture;
    };
    // Box2D takes at most eight corners, hence the nine. The pentagram turns the same way at every
    // corner but goes round twice, so comparing the signs of the turns would not be enough to
    // refuse it. The value 1e39 is beyond the range of a float and turns infinite. The sliver is
    // 0.001 high, while the blade of 0.01 in the next test is accepted.
    const Case cases[] = {
        {"two points", polygon({"{0,0}", "{1,0}"})},
        {"nine points", polygon({"{1,0}", "{0.77,0.64}", "{0.17,0.98}", "{-0.5,0.87}", "{-0.94,0.34}",
                                 "{-0.94,-0.34}", "{-0.5,-0.87}", "{0.17,-0.98}", "{0.77,-0.64}"})},
        {"not convex", polygon({"{0,0}", "{2,0}", "{1,0.2}", "{2,1}", "{0,1}"})},
        {"bow tie", polygon({"{0,0}", "{1,1}", "{1,0}", "{0,1}"})},
        {"pentagram", polygon({"{0,1}", "{0.59,-0.81}", "{-0.95,0.31}", "{0.95,0.31}", "{-0.59,-0.81}"})},
        {"collinear", polygon({"{0,0}", "{1,0}", "{2,0}"})},
        {"collinear corner", polygon({"{0,0}", "{1,0}", "{2,0}", "{2,1}", "{0,1}"})},
        {"repeated point", polygon({"{0,0}", "{1,0}", "{1,0}", "{0,1}"})},
        {"sliver", polygon({"{0,0}", "{1,0}", "{0.5,0.001}"})},
        {"malformed point", polygon({"{0,0}", "{1,x}", "{0,1}"})},
        {"infinite point", polygon({"{0,0}", "{1e39,0}", "{0,1}"})},
        {"points not a list", Value(ValueMap{{"type", Value("polygon")}, {"points", Value("{0,0}")}})},
        {"zero radius", circle("{0,0}", Value(0))},
        {"negative radius", circle("{0,0}", Value(-1.0))},
        {"nan radius", circle("{0,0}", Value("nan"))},
        {"missing radius", Value(ValueMap{{"type", Value("circle")}})},
        {"malformed center", circle("0,0", Value(1))},
        {"unknown type", Value(ValueMap{{"type", Value("edge")}})},
        {"negative friction", withFriction(circle("{0,0}", Value(1)), Value(-0.1))},
        {"not a dictionary", Value("circle")},
    };
    for (const Case& c : cases) {
        cache()->removeAllShapes();
        clearLog();
        // Placed after the faulty entry, so it is found only if loading carries on past the fault.
        const Value good = circle("{0,0}", Value(0.5));
        ASSERT_TRUE(load({{"s", Value(ValueVector{c.fixture, good})}})) << c.what;
        ASSERT_EQ(logLines().size(), 1u) << c.what;
        // The comma belongs to the search, so the log must name the shape s and not a longer name
        // that begins with it.
        EXPECT_NE(logLines()[0].find("shape s,"), std::string::npos) << c.what;

        b2BodyDef def;
        // A fresh body per case, destroyed at the end, so fixtures from earlier cases cannot enter
        // the count.
        b2Body* body = _world.CreateBody(&def);
        ASSERT_TRUE(cache()->addFixturesToBody(body, "s")) << c.what;
        ASSERT_NE(body->GetFixtureList(), nullptr);
        EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << c.what << ": only the good fixture";
        EXPECT_EQ(body->GetFixtureList()->GetType(), b2Shape::e_circle) << c.what;
        _world.DestroyBody(body);
    }
}

TEST_F(BodyShapeCacheTest, ValidPolygonsInEitherWindingReachBox2DUnchanged) {
    struct Case {
        const char* what;
        std::vector<std::string> points;
    };
    const Case cases[] = {
        {"triangle", {"{0,0}", "{1,0}", "{0,1}"}},
        {"clockwise square", {"{0,0}", "{0,1}", "{1,1}", "{1,0}"}},
        {"octagon",
         {"{1,0}", "{0.71,0.71}", "{0,1}", "{-0.71,0.71}", "{-1,0}", "{-0.71,-0.71}", "{0,-1}",
          "{0.71,-0.71}"}},
        {"thin blade", {"{0,0}", "{2,0}", "{2,0.01}", "{0,0.01}"}},
    };
    for (const Case& c : cases) {
        cache()->removeAllShapes();
        clearLog();
        ASSERT_TRUE(load({{"p", Value(ValueVector{polygon(c.points)})}})) << c.what;
        EXPECT_TRUE(logLines().empty()) << c.what;
        b2BodyDef def;
        b2Body* body = _world.CreateBody(&def);
        ASSERT_TRUE(cache()->addFixturesToBody(body, "p")) << c.what;
        ASSERT_NE(body->GetFixtureList(), nullptr) << c.what;
        auto* shape = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
        // Box2D drops corners that it merges or finds in line while building the hull, so an equal
        // count shows that the check at load let through nothing it would reduce. Order is not
        // compared, as the clockwise square may come back wound the other way.
        EXPECT_EQ(shape->m_count, static_cast<int>(c.points.size())) << c.what << ": no corner dropped";
        _world.DestroyBody(body);
    }
}

TEST_F(BodyShapeCacheTest, UnknownNameAddsNothingAndLogs) {
    clearLog();
    EXPECT_FALSE(cache()->hasShape("ghost"));
    EXPECT_FALSE(cache()->addFixturesToBody(_body, "ghost"));
    EXPECT_EQ(_body->GetFixtureList(), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("ghost"), std::string::npos);

    // A known shape is loaded first, so the refusal that follows is due to the null body and not
    // to the name.
    ASSERT_TRUE(load({{"s", Value(ValueVector{circle("{0,0}", Value(1))})}}));
    clearLog();
    EXPECT_FALSE(cache()->addFixturesToBody(nullptr, "s"));
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(BodyShapeCacheTest, ShapeWithoutUsableFixturesIsNotRegistered) {
    // Loading succeeds because the file itself is well formed; a shape left with no usable fixture
    // is simply not entered under its name.
    ASSERT_TRUE(
        load({{"bad", Value(ValueVector{circle("{0,0}", Value(0))})}, {"empty", Value(ValueVector{})}}));
    EXPECT_FALSE(cache()->hasShape("bad"));
    EXPECT_FALSE(cache()->hasShape("empty"));
}

TEST_F(BodyShapeCacheTest, FilesThroughTheSearchPathsReplaceAndRemoveAll) {
    auto* files = engine::FileUtils::getInstance();
    // The file helper is shared by the whole process, so its root and search paths are kept here
    // and put back at the end.
    const auto savedRoot = files->getResourceRoot();
    const auto savedPaths = files->getSearchPaths();
    files->setResourceRoot(tempDir());
    files->setSearchPaths({"physics"});
    std::string text =
        PropertyList::writeMap(shapeFile({{"vehicleCar", Value(ValueVector{circle("{0,0}", Value(1))})}}));
    std::filesystem::create_directories(tempDir() + "/physics");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache reads it.
    std::ofstream(tempDir() + "/physics/physics.plist") << text;

    EXPECT_TRUE(cache()->addShapesWithFile("physics.plist"));
    EXPECT_TRUE(cache()->hasShape("vehicleCar"));
    // A later file replaces a shape of the same name.
    ASSERT_TRUE(
        load({{"vehicleCar", Value(ValueVector{circle("{0,0}", Value(2)), circle("{1,0}", Value(2))})}}));
    ASSERT_TRUE(cache()->addFixturesToBody(_body, "vehicleCar"));
    // Two fixtures and not three: the later shape took the earlier one's place and was not merged
    // with it.
    EXPECT_EQ(fixtures().size(), 2u);

    clearLog();
    EXPECT_FALSE(cache()->addShapesWithFile("missing.plist"));
    EXPECT_EQ(logLines().size(), 1u);
    // A well-formed property list without bodies is refused, just like the junk bytes that do not
    // parse at all.
    const std::string notShapes = "<plist><dict><key>x</key><integer>1</integer></dict></plist>";
    EXPECT_FALSE(cache()->addShapesWithData(notShapes.data(), notShapes.size()));
    EXPECT_FALSE(cache()->addShapesWithData("junk", 4));

    cache()->removeAllShapes();
    EXPECT_FALSE(cache()->hasShape("vehicleCar"));
    files->setResourceRoot(savedRoot);
    files->setSearchPaths(savedPaths);
}

} // namespace
