#pragma once
// The shop's widgets (header, cards, gadget slots) in a running scene: the game fixture with the
// shop's sheets registered, taps and the back key as a phone gives them, and headless captures
// that keep their PNG under the build folder (captures/) for a person to look at.
#include <string>

#include "common/GameFixture.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Scene;
struct RecordedFrame;
} // namespace engine

class ShopWidgetTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }

    // A whole tap at a window point (y up), one frame between began and ended.
    void tap(const engine::Vec2& windowPoint);
    // The middle of a node's content, in window points.
    static engine::Vec2 centreOf(const engine::Node* node);
    void backKey();
    // The language of the texts and number formats from now on.
    static void useLanguage(int language);

    // Draws one frame off-screen, writes it as build/<preset>/captures/<name>.png and hands back
    // the frame's recorded commands (valid until the next step). Fails the test when the
    // picture cannot be made.
    const engine::RecordedFrame& capture(const std::string& name);

    // How many sprites of the frame show `frame`; whether some label of it reads `text`.
    static size_t countSprites(const engine::RecordedFrame& recorded, const std::string& frame);
    static bool drawsLabel(const engine::RecordedFrame& recorded, const std::string& text);

private:
    engine::Scene* _scene = nullptr;
};
