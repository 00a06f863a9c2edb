#include "UiFixture.h"

#include "common/BackKeyScene.h"
#include "engine/Director.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

void UiTest::SetUp() {
    GameTest::SetUp();
    searchFirstIn(std::string(SKERRIN_SOURCE_DIR) + "/tests/core/ui/data");

    _scene = runBackKeyScene();
    step();
}

void UiTest::TearDown() {
    _scene = nullptr;
    GameTest::TearDown();
}

void UiTest::tap(const engine::Vec2& viewPoint, int id) {
    view()->injectTouchBegan(id, viewPoint);
    step();
    view()->injectTouchEnded(id, viewPoint);
    step();
}

void UiTest::backKey() {
    view()->injectKeyReleased(engine::KeyCode::Back);
    step();
}
