#pragma once
// The play layer's side of the change of stage: what the run state, the HUD and the analytics
// hear of it, and the sea's theme values while the scenery changes. The scenery itself (the cave
// mouth, the incoming pair, the blend and the release of the old sheets) is StageTransition's,
// run on the play layer as its host.
//
// Owned by its GameLayer by value and used only through it; game thread only.
#include "kinds/LevelType.h"

class GameLayer;

class GameLayerTransitions {
public:
    explicit GameLayerTransitions(GameLayer& layer) : _layer(layer) {}
    GameLayerTransitions(const GameLayerTransitions&) = delete;
    GameLayerTransitions& operator=(const GameLayerTransitions&) = delete;

    bool isRunning() const;
    // The textures of the run state's next stage to load, in the background; nothing when there
    // is none.
    void preloadNextLevel();
    // Entering the cave: the mouth and the cave's scenery, the next preload, and the finished
    // stage's analytics.
    void startCaveEntry();
    // Leaving the cave for the theme: the exit and the theme's scenery; for a stage number above
    // 0 the HUD's stage entry, the next score to beat and, 0.25 s later, the missions.
    void startCaveExit(LevelType theme, int stageNumber);
    // One frame of a running transition (d the frame's scroll in metres, dt in seconds): the
    // scenery moves and the layer's sea values blend, or take the new theme's when it ends.
    void step(float d, float dt);

private:
    GameLayer& _layer;
};
