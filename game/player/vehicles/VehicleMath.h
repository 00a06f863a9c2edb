#pragma once
// Small shared rules of the vehicles' abilities.
#include <cmath>

#include "engine/base/Geometry.h"
#include "play/GameState.h"
#include "player/Vehicle.h"
#include "player/VehicleRider.h"

namespace vehicle_math {
// A node rotation (engine degrees, clockwise) as radians counter-clockwise.
constexpr float kRotationToRadians = -0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// The vector turned by a node rotation.
inline engine::Vec2 turned(const engine::Vec2& v, float rotation) {
    const float a = rotation * kRotationToRadians;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The rider's heading: (1, 0) turned by its rotation.
inline engine::Vec2 heading(float rotation) {
    return turned({1.0f, 0.0f}, rotation);
}

// The run is in play and the vehicle's rider lives.
inline bool isRiderPlaying(const Vehicle& vehicle) {
    const GameState* state = vehicle.getGameState();
    const VehicleRider* rider = vehicle.getCharacter();
    return state && rider && state->runStarted && !state->isPlayerDead(rider->getPlayer());
}
} // namespace vehicle_math
