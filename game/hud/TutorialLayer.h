#pragma once
// The first-run tutorial's markers and the answers it takes from them. In its steps the tutorial
// makes its own markers on the play layer and is their delegate: step 1 a buoy at the soldiers'
// right limit (accelerate), step 2 one at the left limit (decelerate), steps 5, 6 and 7 a
// bull's-eye each. A touched buoy or a destroyed bull's-eye moves it to the next step.
//
// It holds its markers and clears their delegates when it leaves the scene, so a marker that
// outlives it calls nobody. Game thread only.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "world/markers/BullsEye.h"
#include "world/markers/Buoy.h"

class GameLayer;

class TutorialLayer : public engine::Layer, public BuoyDelegate, public BullsEyeDelegate {
public:
    static TutorialLayer* create(GameLayer* layer); // autoreleased; the play layer is not retained
    ~TutorialLayer() override;

    void onExit() override;
    void didPickBuoy() override;
    void didDestroyBullsEye() override;

    // Goes to the step and makes its marker (steps 1, 2, 5, 6, 7).
    void showStep(int step);
    int getStep() const { return _step; }
    // The markers made so far that are still held.
    const std::vector<engine::RefPtr<Buoy>>& getBuoys() const { return _buoys; }
    const std::vector<engine::RefPtr<BullsEye>>& getBullsEyes() const { return _bullsEyes; }

private:
    TutorialLayer() = default;
    bool init(GameLayer* layer);
    void clearDelegates();

    GameLayer* _layer = nullptr;
    int _step = 0;
    std::vector<engine::RefPtr<Buoy>> _buoys;
    std::vector<engine::RefPtr<BullsEye>> _bullsEyes;
};
