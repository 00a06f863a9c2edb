#pragma once
// The game-services screens' tests: the real Java side (its desktop game services), a loopback
// peer that serves photos, a running scene with the form and entity sheets, and headless
// captures of what the scene shows.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bridge/JavaTestSupport.h"
#include "common/HttpPeer.h"
#include "engine/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

class OnlineBridgeTest : public JavaBridgeTest {
protected:
    // One peer for each suite: starting the interpreter costs more than most tests.
    static void SetUpTestSuite() { _peer = new HttpPeer(); }
    static void TearDownTestSuite() {
        delete _peer;
        _peer = nullptr;
    }
    static HttpPeer& peer() { return *_peer; }

    void SetUp() override {
        JavaBridgeTest::SetUp();
        ASSERT_TRUE(peer().isRunning());
        engine::HttpClient::getInstance()->setTimeouts(1.0f, 1.5f); // the hang ends in a time-out
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("entity.plist");
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->setTimeouts(engine::HttpClient::kDefaultConnectTimeout,
                                                       engine::HttpClient::kDefaultTotalTimeout);
        JavaBridgeTest::TearDown();
    }

    engine::Scene* scene() const { return _scene; }
    // How long a wait for the peer's photos lasts, in real time (stepUntil).
    static constexpr std::chrono::seconds kDownloadWait{10};

    // Captures the next frame as build/<preset>/captures/<name>.png, for a person to open; the
    // decoded picture, or null.
    engine::RefPtr<engine::Image> capture(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(SKERRIN_BINARY_DIR) / "captures";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        bool done = false, ok = false;
        engine::captureScreen(
            [&](bool written, const std::string&) {
                done = true;
                ok = written;
            },
            path);
        step();
        if (!done || !ok) return nullptr;
        engine::RefPtr<engine::Image> image(engine::Image::create());
        return image->initWithFile(path) ? image : nullptr;
    }

    // The pixel at window point (x, y), y up, as 0xRRGGBB.
    static unsigned pixelAt(const engine::Image& image, float x, float y) {
        const int px = static_cast<int>(x), py = image.getHeight() - 1 - static_cast<int>(y);
        const uint8_t* p = image.getData() + (static_cast<size_t>(py) * image.getWidth() + px) * 4;
        return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
    }

private:
    static inline HttpPeer* _peer = nullptr;
    engine::Scene* _scene = nullptr;
};
