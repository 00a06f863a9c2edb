/*
 * Redirects the engine's file lookup for the length of one test and offers helpers to make input
 * files and read results. Files written with writePng or writeText are found by their bare names
 * because they and the search path share one folder. After a step, lastFrame and logCount show
 * what was drawn and logged. sheetPlist only builds text, which writeText then stores.
 */
#pragma once
// Fixture for the texture and sprite tests: the test's temporary folder is the
// only search path, and small pictures and sheets are written into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

namespace spritetest {

class SpriteFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        // FileUtils is a shared instance, so its paths are saved before being replaced; left
        // changed, they would reach later tests.
        _savedPaths = files->getSearchPaths();
        files->setSearchPaths({tempDir()});
    }
    void TearDown() override {
        // Undone before the base tear-down, in the reverse order of SetUp.
        engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
        EngineTest::TearDown();
    }

    // Gives the same spelling the texture cache uses as a key, so tests compare it directly with
    // getKey().
    std::string path(const std::string& relative) const { return tempDir() + "/" + relative; }

    // A picture whose every pixel is `color`, or `paint(x, y)` when given.
    std::string writePng(const std::string& relative, int width, int height,
                         engine::Color4B color = engine::Color4B(200, 100, 50, 255),
                         const std::function<engine::Color4B(int, int)>& paint = nullptr) const {
        // The cast makes the whole product run in size_t instead of int.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                engine::Color4B c = paint ? paint(x, y) : color;
                // Rows are packed without padding, four bytes a pixel: at width 64, pixel (2, 1)
                // starts at (64 + 2) * 4 = 264.
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        // Lets `relative` name a subfolder; folders that already exist are no error.
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), width, height));
        EXPECT_TRUE(image.saveToFile(path(relative)));
        return path(relative);
    }

    std::string writeText(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(path(relative), std::ios::binary) << text;
        return path(relative);
    }

    const engine::RecordedFrame& lastFrame() const {
        return engine::Director::getInstance()->getRenderer()->getLastFrame();
    }

    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    size_t logCount(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : logLines())
            n += line.find(fragment) != std::string::npos;
        return n;
    }

private:
    std::vector<std::string> _savedPaths;
};

// A sheet property list around the given "frames" entries and metadata.
inline std::string sheetPlist(const std::string& frames, const std::string& metadata = "") {
    // Both arguments are pasted in as raw XML, so callers pass complete key and value pairs.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                       "<key>frames</key><dict>" +
                       frames + "</dict>\n";
    if (!metadata.empty()) text += "<key>metadata</key><dict>" + metadata + "</dict>\n";
    return text + "</dict></plist>\n";
}

} // namespace spritetest
