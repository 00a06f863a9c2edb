#pragma once
// What the parachutist and the jetpack soldier share: one body art in five variants, the aiming
// table that turns the angle to the target into a body frame, a muzzle point and a burst angle,
// the rule of the enemies' slow pistol fire (no soldier fires while ceil(5 d) enemy pistol shots
// are on screen) and one fixed scream per variant.
#include <string>

#include "engine/base/Geometry.h"

class Enemy;
class GameLayer;
namespace engine {
class Sprite;
}

struct SoldierAim {
    int frame;           // body frame 1..4
    float burstAngle;    // degrees, before the soldier's rotation
    engine::Vec2 muzzle; // fractions of the body's content size, mirroring applied
    bool mirrored;
};

namespace soldier {

constexpr int kVariants = 5;

// The signed angle in degrees between straight down and the direction from the soldier to the
// target: 0 below, positive to the left.
float aimAngle(const engine::Vec2& from, const engine::Vec2& to);
// The table's row for the size of the angle, the column for the variant (0..4).
SoldierAim aimFor(float angle, int variant);
// "enemyParachutist01Body" … "enemyParachutist05Body".
std::string bodyNameStart(int variant);
std::string bodyFrameName(int variant, int frame);
// "scream01.ogg" … "scream05.ogg".
const char* screamFile(int variant);
// ceil(5 d).
int maxPistolShots(float difficulty);
// The enemies' pistol shots on the play layer.
int enemyPistolShotsOnScreen(const GameLayer* layer);
// Shows the aim on the body: the frame (when it changed) and the mirroring.
void showAim(engine::Sprite* body, int variant, const SoldierAim& aim, int& aimFrame);
// A pistol shot from the muzzle at the target and its burst; the muzzle in the soldier's space.
void firePistol(Enemy* soldier, GameLayer* layer, const SoldierAim& aim, const engine::Size& bodySize,
                const engine::Vec2& target);

} // namespace soldier
