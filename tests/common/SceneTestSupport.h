#pragma once
// Scene-switch tests: the engine fixture with the test's folder searched first (small sheets
// are written there), a fresh profile, and scenes that record what the manager did to them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "core/scenes/ResourceScene.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace scenetest {

class SceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), tempDir());
        files->setSearchPaths(paths);
    }
    void TearDown() override { GameTest::TearDown(); }

    engine::Director* director() const { return engine::Director::getInstance(); }
    uint64_t frames() const { return director()->getTotalFrames(); }

    std::string path(const std::string& relative) const { return tempDir() + "/" + relative; }

    std::string writePng(const std::string& relative, int width, int height) const {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), width, height));
        EXPECT_TRUE(image.saveToFile(path(relative)));
        return path(relative);
    }

    std::string writeText(const std::string& relative, const std::string& text) const {
        std::ofstream(path(relative), std::ios::binary) << text;
        return path(relative);
    }

    // A sheet "<name>.plist" with "<name>.png": one untrimmed frame "<name>Frame.png" of the
    // picture's whole size.
    void writeSheet(const std::string& name, int width = 16, int height = 16) const {
        writePng(name + ".png", width, height);
        const std::string size = "{" + std::to_string(width) + "," + std::to_string(height) + "}";
        writeText(name + ".plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>frames</key><dict><key>" +
                      name + "Frame.png</key><dict><key>frame</key><string>{{0,0}," + size +
                      "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>" +
                      size +
                      "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2"
                      "</integer></dict></dict></plist>\n");
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
};

// The number of the frame step running now, counted from 1 (the director counts a step once
// it has finished).
inline int64_t currentStep() {
    return static_cast<int64_t>(engine::Director::getInstance()->getTotalFrames()) + 1;
}

// A scene the manager can switch to, with lists given by the test; it notes what happened
// to it and in which frame step.
class RecordingScene : public ResourceScene {
public:
    static RecordingScene* create(std::vector<std::string> preload = {}, std::vector<std::string> sounds = {},
                                  std::vector<std::string> nonPreload = {}) {
        auto* scene = engine::createRef(new (std::nothrow) RecordingScene());
        if (scene) {
            scene->preload = std::move(preload);
            scene->sounds = std::move(sounds);
            scene->nonPreload = std::move(nonPreload);
        }
        return scene;
    }
    ~RecordingScene() override {
        if (destroyed) *destroyed = true;
    }

    std::vector<std::string> getNonPreloadTextureFilenames() override { return nonPreload; }
    std::vector<std::string> getPreloadTextureFilenames() override { return preload; }
    std::vector<std::string> getSoundFilenames() override { return sounds; }
    bool loadWhileWaiting() override {
        waitingFrames.push_back(currentStep());
        return static_cast<int>(waitingFrames.size()) < waitingSlices;
    }
    void loadScene() override {
        loadFrame = currentStep();
        runningWhenLoaded = engine::Director::getInstance()->getRunningScene() == this;
        if (onLoad) onLoad();
    }
    void didFinishTransition() override { finishFrame = currentStep(); }
    void didStartTransition() override {
        ++startCount;
        leavingWhenStarted = engine::Director::getInstance()->getRunningScene();
    }

    std::vector<std::string> preload, sounds, nonPreload;
    std::function<void()> onLoad;
    int waitingSlices = 1;              // calls of loadWhileWaiting until it says false
    std::vector<int64_t> waitingFrames; // the step of each call
    // Shared, not a pointer to the test's local: the scene may die after the test body returned.
    std::shared_ptr<bool> destroyed;
    int64_t loadFrame = -1;
    int64_t finishFrame = -1;
    bool runningWhenLoaded = false;
    int startCount = 0;
    engine::Scene* leavingWhenStarted = nullptr;

protected:
    RecordingScene() = default;
};

// A plain scene that says when it is gone.
class WatchedScene : public engine::Scene {
public:
    static WatchedScene* create(std::shared_ptr<bool> destroyed) {
        auto* scene = engine::createRef(new (std::nothrow) WatchedScene());
        if (scene) scene->_destroyed = std::move(destroyed);
        return scene;
    }
    ~WatchedScene() override {
        if (_destroyed) *_destroyed = true;
    }

private:
    WatchedScene() = default;
    std::shared_ptr<bool> _destroyed;
};

} // namespace scenetest
