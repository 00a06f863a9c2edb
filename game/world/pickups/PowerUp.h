#pragma once
// A power-up (kinds 9 to 22), a prize of the prize box: launched straight up, it falls, lands and
// drifts left with the water (the pickup pattern, collector test B: a dead player's character
// passes through it). The kinds 9 to 19 load the weapon kind - 7 for the collecting player, 20
// gives back a life up to the run's maximum, 22 starts the samba (ConfettiNode), 21 (the
// advance) exists for its icons and does nothing of its own.
//
// The three look-ups by kind serve the HUD, the armory and the poker screen. Game thread only.
#include <string>

#include "engine/base/Color.h"
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class PowerUp : public GameEntity {
public:
    static constexpr int kSpriteTag = 1;

    static PowerUp* create(GameEntityType type); // the kind it stands for; autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    // The drift speed: (5 + 10 x the difficulty factor) x P.
    float getSpeed() const { return PickupMotion::getDriftSpeed(this); }

    // The table's icons and halo colour; "" and white for a kind outside 9..22.
    static std::string getSmallIconFrameName(GameEntityType type);
    static std::string getLargeIconFrameName(GameEntityType type);
    static engine::Color3B getRisingSunColor(GameEntityType type);
    // The pick sound; "" for the advance and any kind outside 9..22.
    static std::string getPickSound(GameEntityType type);

    GameEntityType getPowerUpType() const { return _kind; }
    bool isFloating() const { return _motion.floating; }
    float getVerticalSpeed() const { return _motion.velocity.y; }

protected:
    PowerUp() : _motion(GameEntityType::PowerUpSamba) {}
    bool init(GameEntityType type);

private:
    void pick(int player);
    PickupMotion _motion;
    GameEntityType _kind = GameEntityType::None;
};
