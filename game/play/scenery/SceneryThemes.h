#pragma once
// The stage themes as data: per theme its values for the sea, its title key, its two builders
// and its sprite sheets; per theme and side the strips its builder lays, in order, with the
// decoration hung on each strip's sprites. Read by LevelParallaxLayer; the builders themselves
// and the decorations are in SceneryThemes.cpp.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "kinds/LevelType.h"

class LevelParallaxLayer;

inline const engine::Color3B kDefaultWaterColor(14, 139, 193);
constexpr int kDefaultWaterLineOpacity = 150;
constexpr float kDefaultTideFactor = 0.1f; // times the pixels-per-metre ratio

struct SceneryTheme {
    using Builder = void (LevelParallaxLayer::*)();
    LevelType theme;
    const char* titleKey; // null: an empty title
    engine::Color3B water;
    engine::Color3B particlesStart;
    engine::Color3B particlesEnd;
    int lineOpacity;
    float tideFactor;
    Builder background; // null: the layer stays empty
    Builder foreground;
    std::vector<std::string> sheets;
};

// Null for a value outside 1 to 14.
const SceneryTheme* findSceneryTheme(LevelType theme);

// Which of the seven strip builders lays a strip.
enum class StripBuilder { Sky, Base, Top, Floor, Bottom, Clouds1, Clouds2 };

// What a theme hangs on the sprites of one strip.
enum class StripDecoration {
    None,
    EntryLamps,          // swinging lamps with flickering lights
    EntryFloorLights,    // floor lights by index mod 4
    VolcanoMidMountains, // smoke on every third, lava glows on the others
    VolcanoNearMountains,
    VolcanoFloor,
    ChaosStreetLamps, // lamps flipped at random, with their lights
};

struct SceneryStrip {
    StripBuilder builder;
    int z;
    int tag;
    float scale;   // 0 where the builder computes its own
    float spacing; // 0 where the builder advances by its own rule
    std::vector<std::string> frames;
    int retag = 0; // the tag the strip takes right after it is made; 0 keeps it
    StripDecoration decoration = StripDecoration::None;
};

// The strips of a theme's background or foreground, in the order they are laid; empty for the
// themes whose builders add nothing.
const std::vector<SceneryStrip>& sceneryStrips(LevelType theme, bool foreground);

// "prefix%02d.png" for first to last: the frames of a run of numbered names.
std::vector<std::string> frameRange(const char* format, int first, int last);
