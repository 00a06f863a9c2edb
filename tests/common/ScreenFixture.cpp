/*
 * Runs a screen test on top of a back-key scene and feeds it input through the view. A frame step
 * follows each injected event, so its effect is in place when the helper returns.
 */
#include "common/ScreenFixture.h"

#include "common/BackKeyScene.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

void ScreenTest::SetUp() {
    GameTest::SetUp();
    _scene = runBackKeyScene();
    step();
}

void ScreenTest::TearDown() {
    // The raw pointer owns nothing, so it is dropped before the base tear-down.
    _scene = nullptr;
    GameTest::TearDown();
}

void ScreenTest::useSheets(std::initializer_list<const char*> sheets) {
    for (const char* sheet : sheets)
        SpriteFrameCacheHelper::addSpriteFramesWithFile(sheet, false);
}

void ScreenTest::backKey() {
    view()->injectKeyReleased(engine::KeyCode::Back);
    step();
}

void ScreenTest::tapAt(const engine::Vec2& viewPoint, int id) {
    view()->injectTouchBegan(id, viewPoint);
    step();
    view()->injectTouchEnded(id, viewPoint);
    step();
}

void ScreenTest::tapOn(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 world = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // World y runs up and view y down: in a window 768 high, a centre at world y 700 is tapped at
    // 68.
    tapAt(engine::Vec2(world.x, engine::Director::getInstance()->getWindowSize().height - world.y));
}
