/*
 * Drives the menu tests through the engine's own input: taps and the back key are injected into
 * the view, and each is followed by a step so that its effect is visible when the helper returns.
 * SetUp prepares the layout scale, the sheets and the running scene, in which the tests place
 * their screens. Sounds are counted from the audio log and quit calls are caught by a hook that
 * TearDown removes.
 */
#include "MenusFixture.h"

#include <filesystem>

#include "common/BackKeyScene.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/GLView.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

void MenusTest::SetUp() {
    GameTest::SetUp();
    LayoutReaderHelper::initWithScaleFactor(2.0f);
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("form.plist");
    frames->addSpriteFramesWithFile("menu.plist");
    engine::Application::setQuitHook([this](int code) { _quitCode = code; });

    _scene = runBackKeyScene();
    step();
}

void MenusTest::TearDown() {
    // The hook holds a pointer to this fixture, so it must go before the fixture does.
    engine::Application::setQuitHook(nullptr);
    _scene = nullptr;
    GameTest::TearDown();
}

void MenusTest::tapView(const engine::Vec2& viewPoint) {
    view()->injectTouchBegan(0, viewPoint);
    step();
    view()->injectTouchEnded(0, viewPoint);
    step();
}

void MenusTest::tapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 world = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    const float height = engine::Director::getInstance()->getWindowSize().height;
    // World y grows upwards and view y downwards: in a window 768 high, world y 100 becomes 668.
    tapView(engine::Vec2(world.x, height - world.y));
}

void MenusTest::backKey() {
    view()->injectKeyReleased(engine::KeyCode::Back);
    step();
}

size_t MenusTest::countPlays(const std::string& file) {
    size_t n = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        n += entry.call == "play" && entry.file == file;
    return n;
}

bool MenusTest::capture(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(SKERRIN_BINARY_DIR) / "captures";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / ("menus-" + name + ".png")).string();
    bool written = false;
    engine::captureScreen([&written](bool ok, const std::string&) { written = ok; }, path);
    // The capture happens with the next frame, and its callback writes to a local variable, so
    // this step must come before the return.
    step();
    return written && std::filesystem::exists(path);
}

// The button keeps a reference to taps, so the counter must outlive it. The menu sits at the
// origin, which makes position a scene position.
engine::MenuItemSprite* MenusTest::addButtonUnder(const engine::Vec2& position, int& taps) {
    auto* button =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("formButtonNormal.png"),
                                       nullptr, [&taps](engine::Ref*) { ++taps; });
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    button->setPosition(position);
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(0, 0);
    _scene->addChild(menu);
    return button;
}
