#pragma once
// The change of scenery between two stages, on the play layer (the host): a cave mouth (back
// node tag 7, front node tag 8) scrolls in from the right with the incoming scenery (tags 9 and
// 10) behind it; meanwhile the sea's theme values blend from the current background (tag 1) to
// the incoming one and the current foreground (tag 5) is clipped to what the new scenery has
// not reached. When both nodes have left the screen the old pair goes (its sheets released
// unless it was the cave) and the new pair takes tags 1 and 5. Game thread only.
#include <string>

#include "engine/base/Color.h"
#include "kinds/LevelType.h"

namespace engine {
class Node;
}
class LevelParallaxLayer;

// What the sea follows of a theme.
struct SeaThemeValues {
    engine::Color3B waterColor;
    engine::Color3B waterParticlesColorStart;
    engine::Color3B waterParticlesColorEnd;
    int waterLineOpacity = 150;
    float tideAmplitude = 0.0f; // points

    static SeaThemeValues of(const LevelParallaxLayer& background);
    // Channel by channel from * t + to * (1 - t), truncated to whole numbers.
    static SeaThemeValues blend(const SeaThemeValues& from, const SeaThemeValues& to, float t);
};

class StageTransition {
public:
    static constexpr int kBackgroundTag = 1, kBackgroundZ = 1;
    static constexpr int kForegroundTag = 5, kForegroundZ = 10;
    static constexpr int kBackTag = 7, kBackZ = 3;
    static constexpr int kFrontTag = 8, kFrontZ = 12;
    static constexpr int kNextBackgroundTag = 9, kNextBackgroundZ = 1;
    static constexpr int kNextForegroundTag = 10, kNextForegroundZ = 10;
    static constexpr float kScrollPerMetre = 0.048f; // of the host's width
    static constexpr float kCaveMouthOverlap = 0.56f;
    static constexpr float kCaveExitOverlap = 0.44f;

    // True while the back and front nodes exist.
    static bool isRunning(const engine::Node* host);
    // Entering the cave: the mouth at the right edge, the cave's scenery behind it (its
    // foreground drawn whole).
    static void startCaveEntry(engine::Node* host);
    // Leaving the cave: the mirrored exit at the right edge, the theme's scenery behind it.
    // Returns the incoming background (its title for the HUD); null when it cannot be made.
    static LevelParallaxLayer* startCaveExit(engine::Node* host, LevelType theme);
    // One frame of a running transition: d the frame's scroll in metres, dt in seconds. Writes
    // the blended sea values (or, on the last frame, the new background's) into sea. True on
    // the frame that finished it.
    static bool step(engine::Node* host, float d, float dt, SeaThemeValues& sea);

    // The theme's sheets into the texture cache, in the background (nothing for no sheets).
    static void preloadTextures(LevelType theme);
    // The theme's sprite frames and textures out of the caches; the cave's are kept.
    static void releaseTextures(LevelType theme);

    // Ends the transition at once: the old pair removed (its sheets released unless it was the
    // cave), the incoming pair in its place; sea takes the new background's values.
    static void finish(engine::Node* host, SeaThemeValues& sea);

private:
    static engine::Node* makeMouthNode(const std::string& frame, float hostHeight, bool flipped);
};
