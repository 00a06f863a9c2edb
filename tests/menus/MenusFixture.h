#pragma once
// Front-end menu tests: the game fixture with a running scene that routes the back key as the
// play scene does, the form and menu sheets registered, the layout scale of the reference
// screen, and helpers to tap what a screen shows, count the sounds it played and capture it.
#include <string>

#include "common/GameFixture.h"
#include "engine/base/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
class Scene;
} // namespace engine

class MenusTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }
    // A whole tap at a point in view coordinates (y down).
    void tapView(const engine::Vec2& viewPoint);
    // A tap on the middle of a node as it is drawn now.
    void tapNode(const engine::Node* node);
    void backKey();
    // A button in a menu of the scene, under what a test then shows; its taps are counted.
    engine::MenuItemSprite* addButtonUnder(const engine::Vec2& position, int& taps);
    // Plays of that file since the test began.
    static size_t countPlays(const std::string& file);
    // The next frame drawn into build/<preset>/captures/menus-<name>.png, to look at; true
    // when the file was written.
    bool capture(const std::string& name);

    // The quit hook's calls: the code of the last, -1 while none.
    int quitCode() const { return _quitCode; }

private:
    engine::Scene* _scene = nullptr;
    int _quitCode = -1;
};
