#pragma once
// The arithmetic of the play layer's frame: the fixed sub-steps, the scroll speed and the
// advance boost. Kept apart from the layer so the numbers read on their own.
#include <algorithm>

namespace PlayFrame {

constexpr float kMaxSubStep = 1.0f / 60.0f; // seconds
constexpr float kMinSubStep = 0.001f;       // a remainder below this is dropped
constexpr float kMaxScrollSpeed = 200.0f;   // metres per second
constexpr float kMaxAdvanceBoost = 15.0f;
constexpr float kAdvanceBoostRate = 15.0f; // boost units per second, up and down
constexpr float kDeadSpeedDecay = 0.98f;   // per frame once every player is dead
constexpr float kBandStart = 0.15f;        // of the layer width: the characters' band
constexpr float kBandWidth = 0.7f;

// Calls step(seconds) for each sub-step of a frame of dt seconds: steps of at most 1/60 s
// until dt is covered, a last one under 0.001 s dropped. Returns the number of sub-steps.
template <typename Step> int forEachSubStep(float dt, Step&& step) {
    int count = 0;
    if (!(dt > 0.0f)) return 0;
    float done = 0.0f;
    do {
        const float sub = std::min(dt - done, kMaxSubStep);
        if (sub < kMinSubStep) break;
        step(sub);
        ++count;
        done += sub;
    } while (done < dt);
    return count;
}

// The run's scroll speed before the boost: the run speed, up to twice it as the mean x of the
// living characters moves from the left to the right edge of their band.
inline float runScrollSpeed(float runSpeed, float meanX, float layerWidth) {
    const float ahead = std::max(meanX - kBandStart * layerWidth, 0.0f);
    return runSpeed * (1.0f + ahead / (kBandWidth * layerWidth));
}

// The advance boost one frame later: towards 15 while the advance is on, back to 1 when off.
inline float nextAdvanceBoost(float boost, bool advancing, float dt) {
    if (advancing && boost < kMaxAdvanceBoost)
        return std::min(boost + kAdvanceBoostRate * dt, kMaxAdvanceBoost);
    if (!advancing && boost > 1.0f) return std::max(boost - kAdvanceBoostRate * dt, 1.0f);
    return boost;
}

inline float boostedScrollSpeed(float speed, float boost) {
    return std::min(speed * boost, kMaxScrollSpeed);
}

} // namespace PlayFrame
