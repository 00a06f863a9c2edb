#pragma once
// The first scene, run directly by the launch. It shows the publisher's logo for 1 s and fades
// it out in 1 s, does the once-per-installation work (the daily reward's reset and the import of
// an older version's save), applies the stored music and sound settings, starts the services,
// plays the intro video sized to cover the screen, and 1 s after the video has stopped for any
// reason asks for ad consent and switches to the play scene in menu mode through the scene
// manager. Game thread only.
//
// Children: tag 1 the logo, tag 2 the backdrop (hidden until 2 s into the video), tag 3 the
// video player (z 100). The scene's action tag 1 is the hand-over timer.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/scene/Scene.h"

class SplashScene : public engine::Scene {
public:
    static constexpr int kLogoTag = 1;
    static constexpr int kBackdropTag = 2;
    static constexpr int kVideoTag = 3;
    static constexpr int kHandOverActionTag = 1;
    static constexpr float kVideoAspect = 1.7777778f; // 16:9

    static SplashScene* create(); // autoreleased

    ~SplashScene() override;
    void onEnter() override;

    // If the own leaderboard holds a login, refreshes it (unforced).
    void didLoginLeaderboard();
    // Playing: the backdrop appears 2 s later. Any other event: the video hides and the
    // hand-over follows 1 s later, once.
    void onVideoCallback(engine::VideoPlayer* sender, engine::VideoEvent event);

    // The smallest 16:9 rectangle that covers a screen of that size.
    static engine::Size getVideoSize(const engine::Size& screen);
    // Where an older installation left its preferences, under the writable path.
    static std::string getOldSaveDataPath();

protected:
    SplashScene() = default;
    bool init();

private:
    void resetDailyRewardOnce();
    void loadOldSaveData();
    void handOver();

    bool _entered = false;
};
