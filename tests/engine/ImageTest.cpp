/*
 * Compares pictures byte for byte after they pass through the engine's image code: pixels go out
 * by saveToFile or writePixels and come back by the init calls or Image::decode. PNG layouts with
 * chosen filters, depths and chunk sizes are built in memory by encodePng, straight on libpng, and
 * libpng also reads back one file the engine wrote, as an independent check. Tests of bad input
 * count log lines through a temporary sink, which must be removed before the vector it fills goes
 * out of scope. The helper pictures are the same on each run, so a failure can be repeated.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

using engine::Image;

namespace {

// Binary mode keeps the bytes free of newline translation. A file that can't be opened gives an
// empty vector, so callers find out through their size or decode checks.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 3x2 picture with distinct colours and a half-transparent pixel.
std::vector<uint8_t> samplePixels() {
    // Premultiplying would turn (200, 100, 50) at alpha 0 into black and (10, 20, 30) at alpha 128
    // into about (5, 10, 15), so either loss shows up in a comparison.
    return {255, 0,  0,  255, 0,   255, 0,  255, 0,   0,   255, 255,
            10,  20, 30, 128, 200, 100, 50, 0,   255, 255, 255, 255};
}

// The name is appended with no separator, which relies on TempDir() ending in one. Names are
// fixed, so each test needs its own.
std::string tempFile(const std::string& name) {
    return ::testing::TempDir() + "image_test_" + name;
}

// How a PNG is laid out: what libpng writes for these settings.
struct PngLayout {
    const char* name;
    int colour = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    // With several filters allowed libpng picks one for each row; a single flag forces that filter
    // on the rows, which lets a failure point at one unfilter routine.
    int filters = PNG_ALL_FILTERS;
    bool interlaced = false;
    size_t idatSize = 8192; // bytes of compressed data per IDAT chunk
    // Writes a tRNS chunk that names the first pixel's colour as the transparent one; the layouts
    // here set it only for RGB.
    bool transparentColour = false;
};

// libpng's write callback: the io pointer is the vector that encodePng registered with
// png_set_write_fn, so output collects in memory in the order libpng emits it.
void appendBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// `rgba` (width * height * 4) written as the layout says: the alpha dropped for RGB, the red
// channel kept for grey, 16-bit samples as the byte repeated (so they strip back exactly).
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int width, int height,
                               const PngLayout& layout) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, since no error handler was given. The
    // empty result can't be mistaken for a PNG, and EveryPngLayoutDecodesToItsPixels asserts on
    // it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), layout.depth,
                 layout.colour, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, layout.filters);
    // The size of the compression buffer is also the most data libpng puts in one IDAT chunk, so a
    // small value such as 64 splits the stream over many chunks.
    png_set_compression_buffer_size(png, layout.idatSize);
    if (layout.transparentColour) {
        // The chunk has to be set before png_write_info, because tRNS comes ahead of the image
        // data. Every pixel of this colour becomes transparent, not just the first.
        png_color_16 colour{};
        colour.red = rgba[0];
        colour.green = rgba[1];
        colour.blue = rgba[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const int channels = layout.colour == PNG_COLOR_TYPE_RGBA  ? 4
                         : layout.colour == PNG_COLOR_TYPE_RGB ? 3
                                                               : 1;
    const int bytesPerSample = layout.depth / 8;
    std::vector<uint8_t> rows(static_cast<size_t>(width * height * channels * bytesPerSample));
    // Source pixel i starts at i * 4 and its output at i * channels * bytesPerSample. In 16-bit
    // RGBA the red of pixel 1 fills bytes 8 and 9, both with rgba[4], so 0xAB is stored as 0xABAB
    // and either half gives the original.
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < channels; ++c)
            for (int b = 0; b < bytesPerSample; ++b)
                rows[static_cast<size_t>(((i * channels) + c) * bytesPerSample + b)] =
                    rgba[static_cast<size_t>(i * 4 + c)];
    std::vector<png_bytep> pointers(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        pointers[static_cast<size_t>(y)] =
            rows.data() + static_cast<size_t>(y * width * channels * bytesPerSample);
    // Takes the whole picture at once, so libpng itself makes the seven Adam7 passes when the
    // layout is interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A picture every filter has work in: gradients, noise, edges and transparent pixels.
std::vector<uint8_t> busyPixels(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4));
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
    // every platform.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
            // Red wraps past 255, which puts sharp edges into the gradient. Green alternates in
            // blocks 5 wide and 3 high.
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>((x / 5 + y / 3) % 2 ? 250 : 3);
            p[2] = static_cast<uint8_t>(noise >> 24);
            // The left quarter is fully transparent but keeps its colours, then alpha jumps to a
            // ramp. At width 61, x = 14 gives 0, x = 15 gives 62 and x = 60 gives 250, so no pixel
            // is fully opaque and a decoder that forces alpha to 255 is caught.
            p[3] = static_cast<uint8_t>(x < width / 4 ? 0 : (x * 255) / width);
        }
    }
    return rgba;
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

    // The same file is decoded again from memory, so the path and buffer entry points must agree.
    auto bytes = readAll(path);
    Image fromMemory;
    ASSERT_TRUE(fromMemory.initWithData(bytes.data(), bytes.size()));
    EXPECT_EQ(std::vector<uint8_t>(fromMemory.getData(), fromMemory.getData() + fromMemory.getDataLen()),
              pixels);
}

// A busy picture, whose rows the writer filters both ways, reads back exactly, and the
// file is one libpng itself reads.
TEST(ImageTest, WrittenPngOfABusyPictureReadsBackExactly) {
    const int width = 61, height = 17;
    const std::vector<uint8_t> rgba = busyPixels(width, height);
    const std::string path = tempFile("busy.png");
    ASSERT_TRUE(Image::writePixels(rgba.data(), width, height, path));
    Image in;
    ASSERT_TRUE(in.initWithFile(path));
    EXPECT_TRUE(std::vector<uint8_t>(in.getData(), in.getData() + in.getDataLen()) == rgba);

    png_image image{};
    // The version has to be filled in before the first call, or libpng refuses the struct.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format must be chosen before PNG_IMAGE_SIZE, which computes from it: 61 * 17 * 4 = 4148
    // bytes. The row stride of 0 below means tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_TRUE(read == rgba);
}

TEST(ImageTest, JpegDecodesToOpaqueRgba) {
    // Flat grey has no detail for JPEG to lose, so a tolerance of 4 is enough for rounding. Every
    // fourth byte is then made 255, as the picture should be opaque.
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
    // The signature takes 8 bytes and the IHDR length and type another 8, so the width is at 16
    // and the height at 20, both big-endian: 0x000186A0 is 100000.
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
        // The sink holds a reference to this round's vector. The checks that follow are EXPECT,
        // not ASSERT, so a failure can't leave the test while the sink is still installed.
        engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
        Image image;
        EXPECT_FALSE(image.initWithData(c.bytes.data(), c.bytes.size())) << c.name;
        // A refused image must stay as empty as a new one, without a size or half-decoded pixels.
        EXPECT_EQ(image.getWidth(), 0) << c.name;
        EXPECT_EQ(image.getData(), nullptr) << c.name;
        engine::setLogSink(nullptr);
        EXPECT_EQ(lines.size(), 1u) << c.name;
    }

    Image missing;
    EXPECT_FALSE(missing.initWithFile(tempFile("does-not-exist.png")));
    Image raw;
    // Raw pixels carry no header to check, so a zero dimension and a null pointer are tried one at
    // a time.
    EXPECT_FALSE(raw.initWithRawData(pixels.data(), 0, 2));
    EXPECT_FALSE(raw.initWithRawData(nullptr, 3, 2));
}

TEST(ImageTest, EveryPngLayoutDecodesToItsPixels) {
    const int width = 37, height = 23;
    const std::vector<uint8_t> rgba = busyPixels(width, height);
    // Fields left out take the defaults of PngLayout, so each row spells out values only up to the
    // last one it changes.
    const PngLayout layouts[] = {
        {"rgba, every filter"},
        {"rgba, none", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE},
        {"rgba, sub", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB},
        {"rgba, up", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP},
        {"rgba, average", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
        {"rgba, paeth", PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH},
        {"rgba, many small IDAT chunks", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, false, 64},
        {"rgb, every filter", PNG_COLOR_TYPE_RGB},
        {"rgb, paeth", PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH},
        {"rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, false, 8192, true},
        {"rgba, interlaced", PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, true},
        {"rgba, 16 bits", PNG_COLOR_TYPE_RGBA, 16},
        {"grey", PNG_COLOR_TYPE_GRAY},
    };
    for (const PngLayout& layout : layouts) {
        const std::vector<uint8_t> png = encodePng(rgba, width, height, layout);
        ASSERT_FALSE(png.empty()) << layout.name;
        std::vector<uint8_t> expected = rgba;
        for (size_t i = 0; i < expected.size(); i += 4) {
            if (layout.colour == PNG_COLOR_TYPE_GRAY) expected[i + 1] = expected[i + 2] = expected[i];
            if (layout.colour != PNG_COLOR_TYPE_RGBA) expected[i + 3] = 255;
            // Has to follow the line that sets alpha to 255, since a pixel matching the
            // transparent colour overrides it. All pixels are compared with the first one's three
            // colour bytes, as tRNS applies by colour and not by position.
            if (layout.transparentColour && std::equal(&rgba[i], &rgba[i] + 3, rgba.begin()))
                expected[i + 3] = 0;
        }
        engine::DecodedPixels out = Image::decode(png.data(), png.size(), layout.name);
        EXPECT_EQ(out.width, width) << layout.name;
        EXPECT_EQ(out.height, height) << layout.name;
        EXPECT_TRUE(out.rgba == expected) << layout.name;
    }
}

// Damage anywhere in a PNG's data is refused, whichever decoder sees it, with one log line.
TEST(ImageTest, DamagedPngDataIsRefused) {
    const int width = 40, height = 30;
    const std::vector<uint8_t> png = encodePng(busyPixels(width, height), width, height, {"rgba"});
    ASSERT_GT(png.size(), 100u);
    // Walks the chunks from just after the 8-byte signature. Each one is length, type, data and
    // CRC, so the next lies 12 + length further on: IHDR at 8 holds 13 bytes and is followed by a
    // chunk at 33. The result is the offset of the length field, and 0 means not found, as no
    // chunk can start inside the signature.
    auto chunkAt = [&](const char* type) {
        for (size_t at = 8; at + 8 <= png.size();) {
            const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) |
                                  (size_t(png[at + 2]) << 8) | png[at + 3];
            if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
            at += 12 + length;
        }
        return size_t(0);
    };
    const size_t idat = chunkAt("IDAT");
    ASSERT_NE(idat, 0u);
    std::vector<uint8_t> badCrc = png;
    // Chunk data starts 8 bytes after idat, so this flips one bit in the thirteenth byte of the
    // compressed stream.
    badCrc[idat + 20] ^= 0x40; // the data changed, its CRC not
    std::vector<uint8_t> badHeaderCrc = png;
    // Flipping the lowest bit turns 0, not interlaced, into 1, Adam7. Both are legal values, so
    // checking the field's range would not reveal the change.
    badHeaderCrc[8 + 8 + 12] ^= 0x01; // IHDR's interlace byte... and its CRC left as it was
    // The cut falls right before IEND, so the image data is complete and only the end marker is
    // absent.
    std::vector<uint8_t> noEnd(png.begin(), png.begin() + static_cast<long>(chunkAt("IEND")));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"data changed under its CRC", badCrc},
                 {"header changed under its CRC", badHeaderCrc},
                 {"no end chunk", noEnd}};
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
        engine::DecodedPixels out = Image::decode(c.bytes.data(), c.bytes.size(), c.name);
        engine::setLogSink(nullptr);
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_EQ(lines.size(), 1u) << c.name;
    }
}
