#pragma once
// The first scene, run directly by the launch. For now it does the once-per-installation
// import of an older version's save when it enters; the logo, the intro video and the hand-over
// to the play scene join it with the rest of the splash sequence.
#include <string>

#include "engine/scene/Scene.h"

class SplashScene : public engine::Scene {
public:
    static SplashScene* create(); // autoreleased

    void onEnter() override;

    // Where an older installation left its preferences, under the writable path.
    static std::string getOldSaveDataPath();

protected:
    SplashScene() = default;
    bool init();

private:
    void loadOldSaveData();
};
