#pragma once
// The achievements screen. What the play scene needs of it: unloading its sheet when a run
// starts.
class AchievementLayer {
public:
    // Removes the "uniform.plist" frames and the "uniform.png" texture.
    static void removeTextures();
    AchievementLayer() = delete;
};
