#pragma once
// The tutorial of a new player's first run (the play scene adds it at z 2, tag 5, and calls
// start). A prompt at the top names one action at a time, with an animated hand or swipe arrow;
// the tutorial moves on when the player has done it:
//   1 accelerate to a buoy at the right limit, 2 brake to a buoy at the left limit (a reminder
//   at the finger every 3 s the touch is held), 3 jump, 4 dive, 5 to 7 shoot three bull's-eyes,
//   8 a heavy machine gun load to take, 2 s, 9 the end: GameScene::didFinishTutorial, the prompt
//   goes, and the layer removes itself 1 s later.
// Steps 1 and 2 end through the buoys, 3 and 4 on the first frame player 1's character is in the
// jumping or diving state, 5 to 7 through the bull's-eyes, 8 after its 2 s.
//
// The layer makes its markers on the play layer and is their delegate; it holds them and clears
// their delegates when it leaves the scene, so a marker that outlives it calls nobody.
// Game thread only.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "world/markers/BullsEye.h"
#include "world/markers/Buoy.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
class TutorialPrompt;

enum class TutorialPromptType : int { Accelerate = 0, Brake = 1, Jump = 2, Dive = 3, Shoot = 4, Finish = 5 };

class TutorialLayer : public engine::Layer, public BuoyDelegate, public BullsEyeDelegate {
public:
    static constexpr int kNumSteps = 9;
    static constexpr int kPromptNodeTag = 1;
    static constexpr int kPromptTag = 2;     // in the prompt node
    static constexpr int kGestureTag = 3;    // in the prompt node
    static constexpr int kHaloTag = 4;       // in the accelerate prompt's hand
    static constexpr int kDemoActionTag = 1; // the hand's demonstration
    static constexpr int kReminderTag = 6;   // the brake reminders, on the layer
    static constexpr float kBrakeReminderSeconds = 3.0f;

    TutorialLayer() = default;
    static TutorialLayer* create(); // autoreleased
    bool init();

    void start(); // step 1
    // One step on, then that step's set-up.
    void nextStep();
    // Replaces the prompt node (tag 1) with the prompt of the type, sliding down from the top.
    void showPrompt(TutorialPromptType type);
    int getStep() const { return _step; } // 0 before start, 1 to 9
    float getStepTime() const { return _stepTime; }
    // The last analytics report: its text and whole seconds; "" before the first.
    const std::string& getLastReport() const { return _lastReport; }
    int getLastReportSeconds() const { return _lastReportSeconds; }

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

    // The prompt shown and its parts; null when there is none.
    engine::Node* getPromptNode() const { return getChildByTag(kPromptNodeTag); }
    TutorialPrompt* getPrompt() const;
    engine::Label* getPromptLabel() const;
    engine::Sprite* getGesture() const;
    engine::Sprite* getHalo() const;

    // How long the accelerate touch has been held in the brake step: one value for the program,
    // back to 0 with a fresh director.
    static float getBrakeHoldTime();
    static void setBrakeHoldTime(float seconds);

private:
    void updateAccelerate();
    void updateBrake(float dt);
    void showBrakeReminder();
    void report(const char* text);
    void clearDelegates();
    std::vector<engine::RefPtr<Buoy>> _buoys;
    std::vector<engine::RefPtr<BullsEye>> _bullsEyes;
    int _step = 0;
    float _stepTime = 0.0f; // s since the last analytics report
    std::string _lastReport;
    int _lastReportSeconds = 0;
};
