#pragma once
// A banknote (kind 31), worth five coins: launched up like a coin, it sways down on Bezier moves
// once its rise is spent, and is lost when it touches the water. A character that touches it
// bursts it into five coins that fly on curved paths to player 1's coin icon, each counted on its
// own arrival (double with the double-money gadget at the burst). The magnet pulls it without
// changing its speed or stopping the sway. Game thread only.
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class Bill : public GameEntity {
public:
    static constexpr int kSwayTag = 2;
    static constexpr int kCoins = 5;

    static Bill* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;

    bool isSwaying() const;
    const engine::Vec2& getVelocity() const { return _motion.velocity; }
    void setVelocity(const engine::Vec2& velocity) { _motion.velocity = velocity; }

protected:
    Bill() : _motion(GameEntityType::Bill) {}
    bool init();

private:
    void startSway();
    void burst();
    PickupMotion _motion; // its launch, collector test and velocity; its own fall and water
};
