#pragma once
// The pattern every collectible of a run follows, written once: it is launched up out of the
// place it is made, looks for a collector among the characters (player 1 first) before it moves,
// falls under a gravity of 20 m/s², lands on the water and drifts left with it or sinks, and
// leaves the play layer past its left edge or below the screen. The kinds differ only by the
// rows of the table in Pickup.cpp; each pickup class holds a PickupMotion and runs the steps in
// its update.
//
// Units: the play layer's points; P = getPTMRatio() points per metre; dt the sub-step's seconds.
// Game thread only, inside the play layer's sub-steps.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "kinds/GameEntityType.h"

class GameEntity;

// Who may collect: A, the pickup tests its overlap with every character whatever the player's
// state; B, characters of dead players are skipped and the character tests the pickup.
enum class CollectorTest { A, B };
enum class Landing {
    Never,            // the banknote: touching the water is its end, not a landing
    FallingAtSurface, // the vertical speed <= 0 and y <= the sea height
    AtSurface,        // y <= the sea height
    BelowSurface,     // y < the sea height
};
enum class Afloat { Drifts, Sinks };
enum class BottomEdge {
    None,       // leaves only past the left edge
    Zero,       // also when y < 0
    TenthBelow, // also when y < -0.1 x the layer height
};

struct PickupRow {
    GameEntityType type;
    bool launchAtAngle; // within 45 degrees of straight up; else straight up
    CollectorTest test;
    Landing landing;
    Afloat afloat;
    BottomEdge bottom;
    bool stopsOnLanding; // the vertical speed is 0 on landing, so sinking starts from rest
    float airDamping;    // the horizontal speed's factor in every sub-step in the air
    std::vector<std::string> waterSounds;
};

// The row of a collectible kind (coin, banknote, special coin, poker chip, power-ups, bonus
// letters, shamrock); null for any other kind.
const PickupRow* findPickupRow(GameEntityType type);

class PickupMotion {
public:
    static constexpr float kGravity = 20.0f;     // m/s²
    static constexpr float kLaunchSpeed = 10.0f; // m/s
    static constexpr float kSinking = 4.0f;      // m/s²
    static constexpr float kMagnetSpeed = 30.0f; // m/s at full pull

    // The drift to the left, read anew each time: (5 + 10 x the difficulty factor) x P.
    static float getDriftSpeed(const GameEntity* pickup);

    explicit PickupMotion(GameEntityType type);
    const PickupRow& row() const { return *_row; }

    // Launch: at `degrees` from straight up (leaning left below 0) for the kinds that launch at
    // an angle, straight up for the others; 10 m/s either way.
    void launch(int degrees);
    // Step 2: the index among the host's characters of the first collector, or -1.
    int findCollector(GameEntity* pickup) const;
    // Step 3: the motion of one sub-step. pull is the magnet's (length 0 or 0.2..1), applied by
    // the kinds that feel it. A position that is not finite is not moved and asks nothing of the
    // sea; it leaves at step 4.
    void move(GameEntity* pickup, float dt, const engine::Vec2& pull);
    // Step 4.
    bool shouldLeave(const GameEntity* pickup) const;

    engine::Vec2 velocity; // points/s
    bool floating = false;

private:
    void land(GameEntity* pickup);
    const PickupRow* _row;
};

// The magnet's pull on the pickup from player 1's character while the run has the magnet gadget;
// zero otherwise.
engine::Vec2 getMagnetPull(GameEntity* pickup);
// The play layer's size (the window's when the pickup has no host).
engine::Size getPlayLayerSize(const GameEntity* pickup);
