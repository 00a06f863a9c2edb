/*
 * Computes the shared motion of the character states, above all one sub-step on the water.
 * rideSea() reads position and velocity from the character and limits from the vehicle, floats the
 * character up if it is under the surface, applies motor, drag and gravity, then clamps and writes
 * everything back at the end. The helpers supply the wave's slope and the limited turn. Between
 * sub-steps the only memory besides the character is the caller's touchedWater flag.
 */
#include "player/CharacterStateMotion.h"

#include <algorithm>
#include <cmath>

#include "play/GameLayer.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "player/Vehicle.h"

namespace CharacterMotion {

// The limits may come in either order: 5 between 10 and 0 stays 5.
float clampRange(float value, float a, float b) {
    return std::min(std::max(value, std::min(a, b)), std::max(a, b));
}

// Samples the surface at both ends of the float rectangle. A rise of 10 over a width of 100 gives
// about 0.1 radians, positive when the water climbs to the right.
float waveAngle(const SeaLayer& sea, float x, const engine::Rect& floatRect) {
    const float rise = sea.getSeaHeightWithX(x + floatRect.origin.x + floatRect.size.width) -
                       sea.getSeaHeightWithX(x + floatRect.origin.x);
    return std::atan2(rise, floatRect.size.width);
}

// Landing exactly on a target within reach keeps the rotation from swinging around it. At 180
// degrees per second and a 1/60 s sub-step the limit is 3 degrees.
float turnTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return target > current ? current + maxStep : current - maxStep;
}

// The minus turns a counterclockwise angle into the engine's clockwise rotation: a velocity of
// (10, 10) gives -45, nose up.
float rotationAlongVelocity(const engine::Vec2& velocity, const Vehicle& vehicle) {
    const float degrees = -std::atan2(velocity.y, velocity.x) * kDegreesPerRadian;
    return clampRange(degrees, vehicle.getMinAngle(), vehicle.getMaxAngle());
}

void rideSea(Character& character, Vehicle& vehicle, GameLayer& layer, const SeaLayer& sea,
             const SeaRide& ride, float dt, bool& touchedWater) {
    const engine::Rect r = vehicle.getFloatRect();
    const engine::Vec2 minV = vehicle.getMinVelocity();
    const engine::Vec2 maxV = vehicle.getMaxVelocity();
    const float g = vehicle.getGravity();

    float x = character.getPositionX();
    float y = character.getPositionY();
    // Kept apart because the floating branch may raise vy to 0 or more, while the landing splash
    // needs the speed the character came down with.
    const float storedVy = character.getVelocity().y;
    float vx = character.getVelocity().x;
    float vy = storedVy;
    const float s = sea.getSeaHeightWithX(x);
    const float w = waveAngle(sea, x, r);
    const bool touching = character.isTouchingWater();

    float target = 0.0f;
    const float floatLine = y + r.origin.y + 0.5f * r.size.height;
    if (s > floatLine) {
        y += ride.dying ? s - floatLine : std::min(s - floatLine, vehicle.getFloatSpeed() * dt);
        // A rising wave lifts more the further right the character is: nothing at the left limit,
        // the full amount at the right one. The limits must differ, as their distance is the
        // divisor. A falling wave adds nothing.
        vy += std::max(std::sin(w) * maxV.x * (x - ride.left) / (ride.right - ride.left), 0.0f);
        vy = clampRange(vy, 0.0f, maxV.x);
        target = -w * kDegreesPerRadian;
    } else {
        const engine::Vec2 n = engine::Vec2(vx, vy).getNormalized();
        // In the air the vehicle tilts by half its path's angle: equal vx and vy give -22.5
        // degrees. Without horizontal speed it aims for level, which also avoids dividing by zero.
        target = n.x == 0.0f ? 0.0f : -0.5f * std::atan(n.y / std::fabs(n.x)) * kDegreesPerRadian;
    }

    if (touching) {
        if (!touchedWater && storedVy < -vehicle.getSplashVelocityThreshold()) character.runAnimationSplash();
        if (!ride.dying && layer.isPressingRunningButton(character.getPlayer())) {
            if (vx < 0.0f) vx *= 0.97f;
            vx += vehicle.getMotorAcceleration() * dt;
            character.runAnimationAcceleration();
            target = vehicle.getAccelerationAngle() * vx / maxV.x;
        } else {
            // The cap at 1 lets a long sub-step stop the forward speed but not reverse it.
            if (vx > 0.0f) vx -= vx * std::min(2.0f * dt, 1.0f);
            vx += vehicle.getMotorDecceleration() * dt;
            if (!ride.dying) character.runAnimationDecceleration();
        }
    } else {
        if (vx > 0.0f) vx -= vx * std::min(dt, 1.0f);
        // This comes on top of the ordinary gravity below, so a fast fall accelerates at four
        // times g.
        if (ride.fastFall && !ride.dying) vy += 3.0f * g * dt;
    }

    vy += g * dt;
    vx = clampRange(vx, minV.x, maxV.x);
    vy = clampRange(vy, minV.y, maxV.y);
    const float nextX = clampRange(x + vx * dt, ride.left, ride.right);
    const float nextY = y + vy * dt;

    target = clampRange(target, vehicle.getMinAngle(), vehicle.getMaxAngle());
    const float rotation =
        turnTowards(character.getRotation(), target, vehicle.getMaxDegreesPerSecond() * dt);

    character.setPosition(nextX, nextY);
    character.setRotation(rotation);
    character.setVelocity(engine::Vec2(vx, vy));
    // Stored last, so that the next sub-step can tell a landing from water it was already on.
    touchedWater = touching;
}

} // namespace CharacterMotion
