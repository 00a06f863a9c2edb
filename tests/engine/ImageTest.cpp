#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

using engine::Image;

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 3x2 picture with distinct colours and a half-transparent pixel.
std::vector<uint8_t> samplePixels() {
    return {255, 0,  0,  255, 0,   255, 0,  255, 0,   0,   255, 255,
            10,  20, 30, 128, 200, 100, 50, 0,   255, 255, 255, 255};
}

std::string tempFile(const std::string& name) {
    return ::testing::TempDir() + "image_test_" + name;
}

} // namespace

TEST(ImageTest, PngRoundTripKeepsStraightAlphaExactly) {
    auto pixels = samplePixels();
    Image out;
    ASSERT_TRUE(out.initWithRawData(pixels.data(), 3, 2));
    const std::string path = tempFile("round.png");
    ASSERT_TRUE(out.saveToFile(path));

    Image in;
    ASSERT_TRUE(in.initWithFile(path));
    EXPECT_EQ(in.getWidth(), 3);
    EXPECT_EQ(in.getHeight(), 2);
    ASSERT_EQ(in.getDataLen(), pixels.size());
    // Colour under partial or zero alpha must survive: no premultiplication.
    EXPECT_EQ(std::vector<uint8_t>(in.getData(), in.getData() + in.getDataLen()), pixels);

    auto bytes = readAll(path);
    Image fromMemory;
    ASSERT_TRUE(fromMemory.initWithData(bytes.data(), bytes.size()));
    EXPECT_EQ(std::vector<uint8_t>(fromMemory.getData(), fromMemory.getData() + fromMemory.getDataLen()),
              pixels);
}

TEST(ImageTest, JpegDecodesToOpaqueRgba) {
    std::vector<uint8_t> grey(8 * 8 * 4, 128);
    for (size_t i = 3; i < grey.size(); i += 4)
        grey[i] = 255;
    Image out;
    ASSERT_TRUE(out.initWithRawData(grey.data(), 8, 8));
    const std::string path = tempFile("grey.jpg");
    ASSERT_TRUE(out.saveToFile(path));
    auto bytes = readAll(path);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);

    Image in;
    ASSERT_TRUE(in.initWithData(bytes.data(), bytes.size()));
    EXPECT_EQ(in.getWidth(), 8);
    EXPECT_EQ(in.getHeight(), 8);
    for (size_t i = 0; i < in.getDataLen(); i += 4) {
        EXPECT_NEAR(in.getData()[i], 128, 4);
        EXPECT_EQ(in.getData()[i + 3], 255);
    }
}

TEST(ImageTest, BadInputIsRefusedWithOneLogLine) {
    auto pixels = samplePixels();
    Image good;
    ASSERT_TRUE(good.initWithRawData(pixels.data(), 3, 2));
    const std::string path = tempFile("trunc.png");
    ASSERT_TRUE(good.saveToFile(path));
    auto png = readAll(path);

    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> huge = png; // header claims 100000 x 100000
    huge[16] = 0;
    huge[17] = 0x01;
    huge[18] = 0x86;
    huge[19] = 0xA0;
    huge[20] = 0;
    huge[21] = 0x01;
    huge[22] = 0x86;
    huge[23] = 0xA0;
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    std::vector<uint8_t> jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    std::vector<uint8_t> jpegBadLength = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF, 0x00};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}}, {"truncated png", truncated},        {"oversized png", huge},
        {"gif", gif},  {"jpeg without frame", jpegNoFrame}, {"jpeg bad segment", jpegBadLength}};
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
        Image image;
        EXPECT_FALSE(image.initWithData(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_EQ(image.getWidth(), 0) << c.name;
        EXPECT_EQ(image.getData(), nullptr) << c.name;
        engine::setLogSink(nullptr);
        EXPECT_EQ(lines.size(), 1u) << c.name;
    }

    Image missing;
    EXPECT_FALSE(missing.initWithFile(tempFile("does-not-exist.png")));
    Image raw;
    EXPECT_FALSE(raw.initWithRawData(pixels.data(), 0, 2));
    EXPECT_FALSE(raw.initWithRawData(nullptr, 3, 2));
}
