#pragma once
// The level-progress strip of the second-chance offer in a one-player run (a child of the armory
// at z 0, covering the screen): a row of the run's numbered stages, lit up to the current one,
// greyed up to the best stage the profile has reached, unknown beyond; links between them, the
// current stage's bar scaled to the part travelled and blinking; and, when there is a next score
// to beat, a marker with the player's photo under the stage that score lies in. Built once from
// the running play scene's run state, never updated. Game thread only.
#include <string>

#include "engine/scene/Layer.h"
#include "kinds/LevelType.h"

class GameState;

class ProgressionLayer : public engine::Layer {
public:
    static constexpr int kMarkerTag = 1;
    static constexpr int kPreviewTagBase = 100;  // + stage number: the preview's frame
    static constexpr int kLinkTagBase = 200;     // + stage number: the link after the stage
    static constexpr int kPictureTag = 1;        // inside a preview's frame
    static constexpr int kBarTag = 1;            // inside a link
    static constexpr int kBarBlinkActionTag = 1; // on the current stage's bar
    static constexpr int kCaptionTag = 4;        // inside the marker

    static ProgressionLayer* create(); // autoreleased; null without a running play scene
    bool init();

    // The preview picture of a stage type; "" for a type without one.
    static std::string getSpriteName(LevelType type);
    // The numbered stages of the run (1, 2, ... up to the first number without a stage).
    static int countNumberedLevels(const GameState& state);
    // The preview the next score to beat lies under, 0 to n - 1; -1 for a run without numbered
    // stages. score and distance in metres.
    static int getMarkerIndex(const GameState& state, int score, float distance);

protected:
    ProgressionLayer() = default;

private:
    void addMarker(const GameState& state, float x0, float cell, float stripY);
};
