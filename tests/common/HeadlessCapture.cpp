/*
 * Attaches an off-screen SDL backend to the director's renderer for one call of step, then saves
 * the picture as a PNG.
 */
#include "common/HeadlessCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"

const engine::RecordedFrame& captureHeadless(const std::string& name, const std::function<void()>& step) {
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    engine::SdlBackend sdl;
    const engine::Size window = director->getWindowSize();
    EXPECT_TRUE(sdl.createOffscreen(static_cast<int>(window.width), static_cast<int>(window.height)));
    renderer->attachBackend(&sdl);
    step();
    // The backend is a local object, so it must be detached before this function returns, or the
    // renderer would keep a dangling pointer.
    renderer->detachBackend(&sdl);
    const std::filesystem::path folder = std::filesystem::path(SKERRIN_BINARY_DIR) / "captures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sdl.savePng((folder / (name + ".png")).string())) << name;
    return renderer->getLastFrame();
}
