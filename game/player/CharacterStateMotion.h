#pragma once
// The pieces of motion the character states share: clamping, the wave's slope under the float
// rectangle, the turn limit, and the ride on the water that the running and the dying states
// both make. Every number comes from the character's vehicle. Points, seconds, degrees.
#include "engine/base/Geometry.h"

class Character;
class GameLayer;
class SeaLayer;
class Vehicle;

namespace CharacterMotion {

constexpr float kDegreesPerRadian = 57.29578f;

// The value clamped to [min(a, b), max(a, b)].
float clampRange(float value, float a, float b);
// Radians from (1, 0) to the surface across the float rectangle at x.
float waveAngle(const SeaLayer& sea, float x, const engine::Rect& floatRect);
// The rotation moved towards the target by at most maxStep degrees.
float turnTowards(float current, float target, float maxStep);
// -(the velocity's angle) in degrees, clamped to the vehicle's angles.
float rotationAlongVelocity(const engine::Vec2& velocity, const Vehicle& vehicle);

// One sub-step on and over the water (the running state's rule). The dying state rides with
// dying set: it floats up at once, never powers, splashes without animation calls and falls
// without the fast fall; its left limit may lie off screen.
struct SeaRide {
    float left = 0.0f;
    float right = 0.0f;
    bool dying = false;
    bool fastFall = false;
};
// touchedWater is the state's flag: read for the landing splash, then set to this sub-step's.
void rideSea(Character& character, Vehicle& vehicle, GameLayer& layer, const SeaLayer& sea,
             const SeaRide& ride, float dt, bool& touchedWater);

} // namespace CharacterMotion
