#pragma once
// The samba: for 7 s of engine time the samba music plays, every vehicle dances and every enemy
// shot on the play layer bursts into confetti at the next frame. The engine updates it once per
// frame with the frame's time scaled by the time scale, so bullet time (0.25) stretches it to
// 28 s of real time; the play layer's sub-steps do not drive it.
//
// Added by the power-up to the play layer at the depth of effects; it removes itself at the end.
// Two sambas run side by side, each for its own 7 s. Game thread only.
#include "engine/scene/Node.h"

class GameLayer;

class ConfettiNode : public engine::Node {
public:
    static constexpr float kDuration = 7.0f; // seconds of scaled engine time

    static ConfettiNode* create(); // autoreleased
    bool init();
    void update(float dt) override;
    // Every enemy shot of the play layer bursts into confetti and leaves; the players' stay.
    void removeEnemyGuns();
    GameLayer* getGameLayer() const; // the running play scene's play layer, or null

    float getElapsed() const { return _elapsed; }

private:
    ConfettiNode() = default;
    void setSamba(bool dancing) const;
    float _duration = kDuration;
    float _elapsed = 0.0f;
};
