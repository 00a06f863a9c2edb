#pragma once
// Screen tests: the game fixture with a back-key scene running (common/BackKeyScene.h), the
// sheets a screen draws from registered, taps at a point or on a node where it shows, and the
// back key.
#include <initializer_list>

#include "common/GameFixture.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

class ScreenTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }
    // Registers the frames of sheets made at build time ("form.plist"); textures load on use.
    static void useSheets(std::initializer_list<const char*> sheets);
    // One press of the back key, then a frame.
    void backKey();
    // A whole tap at a point in view coordinates (y down), one frame between began and ended.
    void tapAt(const engine::Vec2& viewPoint, int id = 0);
    // The same on the middle of the node as it shows.
    void tapOn(const engine::Node* node);

private:
    engine::Scene* _scene = nullptr;
};
