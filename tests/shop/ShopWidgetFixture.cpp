/*
 * Keeps a live scene under the shop's widgets and drives it by hand. Setup registers the sprite
 * sheets before the scene runs, and each tap or back key is injected into the view and followed by
 * a step, so its effect can be checked as soon as the helper returns.
 */
#include "ShopWidgetFixture.h"

#include <filesystem>

#include "common/HeadlessCapture.h"

#include "common/BackKeyScene.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

void ShopWidgetTest::SetUp() {
    GameTest::SetUp();
    for (const char* sheet :
         {"form.plist", "shop.plist", "armory.plist", "gadget01.plist", "gadget02.plist", "rangeMini.plist",
          "avatarPreview1.plist", "vehiclePreview01.plist", "sfx.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    _scene = runBackKeyScene();
    step();
}

// Purging here keeps texts cached under a language this test chose from reaching the next one.
void ShopWidgetTest::TearDown() {
    _scene = nullptr;
    PurgeLocalizedStringCached();
    GameTest::TearDown();
}

// Touches are injected with y down, so y is flipped: in a window 640 high, y 100 becomes 540.
void ShopWidgetTest::tap(const engine::Vec2& windowPoint) {
    const float height = engine::Director::getInstance()->getWindowSize().height;
    const engine::Vec2 viewPoint(windowPoint.x, height - windowPoint.y);
    view()->injectTouchBegan(0, viewPoint);
    step();
    view()->injectTouchEnded(0, viewPoint);
    step();
}

engine::Vec2 ShopWidgetTest::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(0.5f * size.width, 0.5f * size.height));
}

void ShopWidgetTest::backKey() {
    view()->injectKeyReleased(engine::KeyCode::Back);
    step();
}

// The language is set before the purge, so texts looked up afterwards are built for the new one.
void ShopWidgetTest::useLanguage(int language) {
    engine::Application::setCurrentLanguage(static_cast<engine::LanguageType>(language));
    PurgeLocalizedStringCached();
}

const engine::RecordedFrame& ShopWidgetTest::capture(const std::string& name) {
    return captureHeadless(name, [this] { step(); });
}

size_t ShopWidgetTest::countSprites(const engine::RecordedFrame& recorded, const std::string& frame) {
    return recorded.count("Sprite", frame);
}

bool ShopWidgetTest::drawsLabel(const engine::RecordedFrame& recorded, const std::string& text) {
    return recorded.find("Label", text) != nullptr;
}
