// The pictures of the screens the autoplay comes to: one file per screen, the first visit's,
// and the contact sheet of the reduced copies in the order taken, four to a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ScreenPictures.h"
#include "common/GameFixture.h"
#include "engine/platform/Image.h"

namespace {

using ScreenPicturesTest = GameTest;

// A picture of one colour.
std::vector<uint8_t> plain(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    // Four bytes a pixel. The cast comes first so that the product is computed in size_t and not
    // in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    return pixels;
}

// The pixel at column x, row y, as a pointer to its four bytes. It points into the caller's
// vector, so the vector must outlive it, and the coordinates are not checked.
const uint8_t* at(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
}

TEST_F(ScreenPicturesTest, TheFirstVisitOfEachScreenIsKeptAndTheSheetPlacesThemInOrder) {
    const std::string folder = writablePath() + "screens/";
    std::filesystem::create_directories(folder);
    host::ScreenPictures pictures(folder);
    constexpr int kWidth = 1024, kHeight = 768; // reduced by 4 to 256 x 192
    const char* const names[] = {"menu", "run", "armory", "poker", "shop"};
    for (int n = 0; n < 5; ++n) {
        // Each screen gets its own red: 40, 80, 120, 160 and 200. The values still fit a byte, and
        // they tell below which picture landed in which place.
        const std::vector<uint8_t> pixels = plain(kWidth, kHeight, static_cast<uint8_t>(40 * (n + 1)), 0, 0);
        ASSERT_TRUE(pictures.take(names[n], pixels.data(), kWidth, kHeight)) << names[n];
    }
    // A later visit changes nothing.
    const std::vector<uint8_t> green = plain(kWidth, kHeight, 0, 255, 0);
    // A repeated screen still counts as a success, although its green pixels must not replace the
    // red ones already kept.
    EXPECT_TRUE(pictures.take("menu", green.data(), kWidth, kHeight));
    EXPECT_EQ(pictures.getScreens(), (std::vector<std::string>{"menu", "run", "armory", "poker", "shop"}));
    const engine::DecodedPixels menu = engine::Image::decodeFile(folder + "menu.png");
    ASSERT_EQ(menu.width, kWidth);
    EXPECT_EQ(menu.rgba[0], 40) << "the first visit's picture";
    EXPECT_EQ(menu.rgba[1], 0);

    int width = 0, height = 0;
    const std::vector<uint8_t> sheet = pictures.composeSheet(width, height);
    constexpr int kGap = host::ScreenPictures::kGap, kThumbW = 256, kThumbH = 192;
    EXPECT_EQ(width, kGap + 4 * (kThumbW + kGap));
    // Five pictures at four to a row need two rows, with a gap before, between and after them.
    EXPECT_EQ(height, kGap + 2 * (kThumbH + kGap));
    for (int n = 0; n < 5; ++n) {
        // Samples the middle of each reduced copy. The fifth picture, n = 4, falls in column 0 of
        // row 1. One plain colour per picture means that the reduction can not alter the value
        // expected here.
        const int x = kGap + (n % 4) * (kThumbW + kGap) + kThumbW / 2;
        const int y = kGap + (n / 4) * (kThumbH + kGap) + kThumbH / 2;
        EXPECT_EQ(at(sheet, width, x, y)[0], 40 * (n + 1)) << names[n];
    }
    // Both corners lie in the outer gap, so they show the sheet's background whatever the pictures
    // hold.
    EXPECT_EQ(at(sheet, width, 0, 0)[0], at(sheet, width, width - 1, height - 1)[0]) << "the ground";
    EXPECT_TRUE(pictures.writeSheet(folder + "screens.png"));
    EXPECT_EQ(engine::Image::decodeFile(folder + "screens.png").width, width);
}

TEST_F(ScreenPicturesTest, APictureThatCannotBeWrittenIsTriedAgainAndNoSheetComesOfNothing) {
    host::ScreenPictures pictures(writablePath() + "missing-folder");
    const std::vector<uint8_t> pixels = plain(64, 48, 9, 9, 9);
    EXPECT_FALSE(pictures.take("menu", pixels.data(), 64, 48));
    // The failed write must not mark the screen as visited, or a later visit would be skipped.
    EXPECT_FALSE(pictures.has("menu"));
    int width = 0, height = 0;
    EXPECT_TRUE(pictures.composeSheet(width, height).empty());
    EXPECT_FALSE(pictures.writeSheet(writablePath() + "screens.png"));
}

} // namespace
