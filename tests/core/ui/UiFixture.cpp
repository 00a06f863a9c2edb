#include "UiFixture.h"

#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/events/KeyboardListener.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

void UiTest::SetUp() {
    GameTest::SetUp();
    searchFirstIn(std::string(SKERRIN_SOURCE_DIR) + "/tests/core/ui/data");

    _scene = engine::Scene::create();
    // As the game's scenes do: the key-up of the back key goes down the tree.
    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) AndroidBackButtonDelegate::propagate(_scene);
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(keys, _scene);
    engine::Director::getInstance()->runWithScene(_scene);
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
