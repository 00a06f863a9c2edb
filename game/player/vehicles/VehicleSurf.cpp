/*
 * Tracks one jump from the water and one in mid-air with two flags and a timer. A jump sets the
 * flags, and update() clears both once the board is back in the water.
 */
#include "player/vehicles/VehicleSurf.h"

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/effects/Sfx.h"
#include "player/VehicleRider.h"
#include "player/vehicles/VehicleMath.h"

bool VehicleSurf::canDoubleJump() const {
    return _jumped && !_doubleJumpUsed;
}

// Does not check whether the mid-air jump is still unused; the caller has to ask canDoubleJump()
// first.
void VehicleSurf::runAnimationJump() {
    if (!_jumped) {
        _jumpTimer = 0.0f;
        _jumped = true;
        VehiclePartSprites::runAnimationJump(); // the base splashes and "boatJump.ogg"
        return;
    }
    _doubleJumpUsed = true;
    SoundManager::playEffect("doubleJump.ogg");
    GameLayer* layer = getGameLayer();
    engine::Sprite* halo = layer ? Sfx::createSmallHalo() : nullptr;
    if (!halo) return;
    const engine::Size u = getUnit();
    halo->setPosition(riderPosition() +
                      vehicle_math::turned({-0.25f * u.width, -0.25f * u.height}, riderRotation()));
    layer->addNodeInParticlesContainer(halo);
}

void VehicleSurf::update(float dt) {
    Vehicle::update(dt);
    if (!isRiderPlaying()) return;
    if (_jumped) _jumpTimer += dt;
    // The wait keeps the flags set while the board still touches the water just after take-off: at
    // 0.15 s nothing happens, at 0.25 s both clear. The timer keeps its value until the next first
    // jump resets it.
    if (_jumpTimer > kRearmTime && getCharacter()->isTouchingWater()) {
        _jumped = false;
        _doubleJumpUsed = false;
    }
}
