#pragma once
// The first scene, run directly by the launch. When it enters it does the once-per-installation
// import of an older version's save; it shows no logo or intro video and hands over to no
// other scene.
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
