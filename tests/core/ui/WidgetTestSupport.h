#pragma once
// Widget tests (scroll layers, carousel, wallet): a running scene on the 1024 x 768 window of the engine
// fixture, touches given in window points (y up), a drag clock that the test sets, and a fresh profile.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "core/ui/ScrollLayer.h"
#include "core/ui/ScrollLayerDelegate.h"
#include "engine/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace widgettest {

constexpr float kWindowHeight = 768.0f;

class WidgetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setWallClock(1000);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // Window points, y up, as the game sees touches.
    static engine::Vec2 toView(const engine::Vec2& p) { return engine::Vec2(p.x, kWindowHeight - p.y); }
    void touchDown(const engine::Vec2& p, int id = 0) { view()->injectTouchBegan(id, toView(p)); }
    void touchMove(const engine::Vec2& p, int id = 0) { view()->injectTouchMoved(id, toView(p)); }
    void touchUp(const engine::Vec2& p, int id = 0) { view()->injectTouchEnded(id, toView(p)); }
    void touchCancel(const engine::Vec2& p, int id = 0) { view()->injectTouchCancelled(id, toView(p)); }
    void tap(const engine::Vec2& p) {
        touchDown(p);
        touchUp(p);
    }

    // A scroll layer at `position` in the scene, made as its owners make it.
    template <typename Layer = ScrollLayer>
    Layer* makeScroll(const engine::Size& size, bool vertical = false, bool paged = false,
                      const engine::Vec2& position = engine::Vec2::ZERO, engine::Node* parent = nullptr) {
        auto* layer = new (std::nothrow) Layer();
        EXPECT_NE(layer, nullptr);
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->setScrollSize(size);
        layer->setIsVerticalScroll(vertical);
        layer->setIsPagedScroll(paged);
        layer->setPosition(position);
        (parent ? parent : scene)->addChild(layer);
        return layer;
    }

    // Plain entries of the given size (anchored at their centre, so bounding boxes can be hit).
    static void addEntries(ScrollLayer* layer, int n, const engine::Size& size = engine::Size(40, 40)) {
        for (int i = 0; i < n; ++i) {
            engine::Node* entry = engine::Node::create();
            entry->setContentSize(size);
            entry->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            layer->addChildInScroll(entry);
        }
    }

    // A menu with one button of the given size centred on the menu's origin; taps counted.
    static engine::Menu* makeButtonMenu(int* taps, const engine::Size& size = engine::Size(40, 40)) {
        auto* item = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, nullptr,
                                                    [taps](engine::Ref*) { ++*taps; });
        item->setContentSize(size);
        item->setPosition(0, 0);
        return engine::Menu::create(item);
    }

    engine::Scene* scene = nullptr;
};

// Remembers what a scroll layer told it, in order: "began", "index N", "finish N".
struct RecordingDelegate : ScrollLayerDelegate {
    void didBeganToScroll() override { calls.push_back("began"); }
    void didScrollToIndex(int index) override { calls.push_back("index " + std::to_string(index)); }
    void didFinishScrollToIndex(int index) override { calls.push_back("finish " + std::to_string(index)); }
    std::vector<std::string> calls;
};

} // namespace widgettest
