// sceneart: placeholder files for everything the play scene loads by name and that has no art
// yet, so a switch to it finds every file:
//   sprites/SD/<sheet>.plist + .png   one frame "<sheet>.png" per sheet, drawn by the art family
//                                     of its name or a box with the name on it (the scene's
//                                     lists, the tutorial's, poker's and achievements' sheets)
//   sounds/android/<sound>            empty files (the audio engine stays silent for them)
//   particles/<definition>            a small burst with no texture
//   sprites/SD/velmor.png, splash.jpg, skerrin2Banner.jpg and the stand-in intro video video720p.mp4
//
//   sceneart --out DIR --source ASSETS [--skip NAME]...
//
// A file that the source assets hold already, or whose sheet another generator makes (--skip),
// is left alone. The names come from the play scene's own resource tables.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Hash.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "play/GameSceneResources.h"

#include "Art.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSheetSide = 64;

bool writePicture(const std::string& path, int width, int height, uint32_t tint) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const uint8_t r = static_cast<uint8_t>(80 + (tint & 0x7f));
    const uint8_t g = static_cast<uint8_t>(80 + ((tint >> 8) & 0x7f));
    const uint8_t b = static_cast<uint8_t>(80 + ((tint >> 16) & 0x7f));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const bool rim = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            p[0] = rim ? r / 2 : r;
            p[1] = rim ? g / 2 : g;
            p[2] = rim ? b / 2 : b;
            p[3] = 255;
        }
    }
    engine::Image image;
    return image.initWithRawData(rgba.data(), width, height) && image.saveToFile(path);
}

bool writeSheet(const std::string& dir, const std::string& name) {
    // Drawn by the family its name belongs to, or a box with the name on it.
    const art::Picture picture = art::render(name + ".png", kSheetSide, kSheetSide);
    engine::Image image;
    if (!image.initWithRawData(picture.rgba.data(), kSheetSide, kSheetSide) ||
        !image.saveToFile(dir + "/" + name + ".png"))
        return false;
    char rect[64], size[32];
    std::snprintf(rect, sizeof rect, "{{0,0},{%d,%d}}", kSheetSide, kSheetSide);
    std::snprintf(size, sizeof size, "{%d,%d}", kSheetSide, kSheetSide);
    engine::ValueMap frame;
    frame["frame"] = engine::Value(std::string(rect));
    frame["offset"] = engine::Value(std::string("{0,0}"));
    frame["rotated"] = engine::Value(false);
    frame["sourceSize"] = engine::Value(std::string(size));
    engine::ValueMap frames;
    frames[name + ".png"] = engine::Value(frame);
    engine::ValueMap metadata;
    metadata["format"] = engine::Value(2);
    metadata["textureFileName"] = engine::Value(name + ".png");
    metadata["size"] = engine::Value(std::string(size));
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(frames);
    sheet["metadata"] = engine::Value(metadata);
    return engine::FileUtils::getInstance()->writeValueMap(sheet, dir + "/" + name + ".plist");
}

bool writeParticles(const std::string& path, const std::string& name) {
    const uint32_t tint = engine::fnv1a32(name);
    engine::ValueMap d;
    d["duration"] = engine::Value(0.3);
    d["totalParticles"] = engine::Value(24);
    d["life"] = engine::Value(0.6);
    d["angle"] = engine::Value(90.0);
    d["angleVariance"] = engine::Value(180.0);
    d["speed"] = engine::Value(120.0);
    d["startSize"] = engine::Value(12.0);
    d["endSize"] = engine::Value(2.0);
    engine::ValueVector colour{engine::Value((tint & 0xff) / 255.0),
                               engine::Value(((tint >> 8) & 0xff) / 255.0),
                               engine::Value(((tint >> 16) & 0xff) / 255.0), engine::Value(1.0)};
    d["startColor"] = engine::Value(colour);
    return engine::FileUtils::getInstance()->writeValueMap(d, path);
}

bool writeEmpty(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string out, source;
    std::set<std::string> skip;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--source"))
            source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--skip"))
            skip.insert(argv[i + 1]);
        else {
            std::fprintf(stderr, "sceneart: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (out.empty() || source.empty()) {
        std::fprintf(stderr, "usage: sceneart --out DIR --source ASSETS [--skip NAME]...\n");
        return 2;
    }
    const std::string sprites = out + "/sprites/SD", sounds = out + "/sounds/android",
                      particles = out + "/particles";
    for (const std::string& dir : {sprites, sounds, particles})
        fs::create_directories(dir);
    auto inSource = [&source](const std::string& sub) { return fs::exists(source + "/" + sub); };

    int failures = 0;
    std::vector<std::string> sheets = GameSceneResources::everySheet();
    // Sheets the run's screens load and unload themselves: the tutorial's frames, the poker
    // screen's and the achievements screen's.
    sheets.insert(sheets.end(), {"tutorial", "poker", "uniform"});
    for (const std::string& sheet : sheets) {
        if (skip.count(sheet) || inSource("sprites/SD/" + sheet + ".plist")) continue;
        if (!writeSheet(sprites, sheet)) ++failures;
    }
    std::vector<std::string> soundFiles = GameSceneResources::everySound();
    soundFiles.insert(soundFiles.end(),
                      {"musicMenu.ogg", "musicLevel.ogg"}); // the menu's and the run's music
    for (const std::string& sound : soundFiles) {
        if (inSource("sounds/android/" + sound)) continue;
        if (!writeEmpty(sounds + "/" + sound)) ++failures;
    }
    for (const std::string& file : GameSceneResources::particleFiles()) {
        if (inSource("particles/" + file)) continue;
        if (!writeParticles(particles + "/" + file, file)) ++failures;
    }
    if (!inSource("sprites/SD/velmor.png") && !writePicture(sprites + "/velmor.png", 256, 128, 0x203060))
        ++failures;
    if (!inSource("sprites/SD/splash.jpg") && !writePicture(sprites + "/splash.jpg", 512, 288, 0x402010))
        ++failures;
    if (!inSource("sprites/SD/skerrin2Banner.jpg") &&
        !writePicture(sprites + "/skerrin2Banner.jpg", 800, 450, 0x184878))
        ++failures;
    if (!inSource("sprites/SD/video720p.mp4") && !writeEmpty(sprites + "/video720p.mp4")) ++failures;
    // The stamp the build waits for, written last.
    if (failures == 0 && !writeEmpty(out + "/sceneart.stamp")) ++failures;
    if (failures) std::fprintf(stderr, "sceneart: %d files could not be written\n", failures);
    return failures ? 1 : 0;
}
