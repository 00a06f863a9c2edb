#pragma once
// The tutorial driver of the tutorial run (the play scene adds it at z 2, tag 5). It registers
// the tutorial's frames and runs its steps on its own per-frame update; after the last step it
// tells the play scene (GameScene::didFinishTutorial), once.
//
// Its markers: the tutorial makes them on the play layer and is their delegate: a buoy at the
// soldiers' right limit (accelerate, step 1), one at the left limit (decelerate, step 2), and a
// bull's-eye in each of steps 5, 6 and 7. A touched buoy or a destroyed bull's-eye moves the
// tutorial to its next step. It holds its markers and clears their delegates when it leaves the
// scene, so a marker that outlives it calls nobody. Game thread only.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "world/markers/BullsEye.h"
#include "world/markers/Buoy.h"

class TutorialLayer : public engine::Layer, public BuoyDelegate, public BullsEyeDelegate {
public:
    static constexpr int kNumSteps = 3;
    static constexpr float kStepSeconds = 2.0f;

    TutorialLayer() = default;
    static TutorialLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void start();                         // runs step 1
    int getStep() const { return _step; } // 0 before start, kNumSteps + 1 when finished
    void update(float dt) override;
    void onExit() override;
    ~TutorialLayer() override;

    // The marker of a step (1, 2, 5, 6, 7; nothing for the others), made on the running play
    // layer with this layer as its delegate.
    void addStepMarker(int step);
    void didPickBuoy() override;
    void didDestroyBullsEye() override;
    const std::vector<engine::RefPtr<Buoy>>& getBuoys() const { return _buoys; }
    const std::vector<engine::RefPtr<BullsEye>>& getBullsEyes() const { return _bullsEyes; }

private:
    void nextStep();
    void clearDelegates();
    std::vector<engine::RefPtr<Buoy>> _buoys;
    std::vector<engine::RefPtr<BullsEye>> _bullsEyes;
    int _step = 0;
    float _stepTime = 0.0f;
};
