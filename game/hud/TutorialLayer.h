#pragma once
// The tutorial driver of the tutorial run (the play scene adds it at z 2, tag 5). It registers
// the tutorial's frames and runs its steps on its own per-frame update; after the last step it
// tells the play scene (GameScene::didFinishTutorial), once. Game thread only.
#include "engine/scene/Layer.h"

class TutorialLayer : public engine::Layer {
public:
    static constexpr int kNumSteps = 3;
    static constexpr float kStepSeconds = 2.0f;

    TutorialLayer() = default;
    static TutorialLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void start();                         // runs step 1
    int getStep() const { return _step; } // 0 before start, kNumSteps + 1 when finished
    void update(float dt) override;

private:
    int _step = 0;
    float _stepTime = 0.0f;
};
