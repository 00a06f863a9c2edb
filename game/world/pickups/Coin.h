#pragma once
// A coin (kind 28): launched up within 45 degrees of straight up, it falls, lands and drifts left
// with the water (the pickup pattern). A character that touches it collects it: worth 2 with the
// double-money gadget at that moment, else 1, it flies for 1 s to player 1's coin icon on the HUD
// and only on arrival counts into the run and the profile's balance (not saved here). The magnet
// gadget pulls it towards player 1's soldier.
//
// Also the coin bursts that reward screens show when they pay coins. Game thread only.
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class Coin : public GameEntity {
public:
    static constexpr int kFlightTag = 2;

    static Coin* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    // The drift speed: (5 + 10 x the difficulty factor) x P.
    float getSpeed() const { return PickupMotion::getDriftSpeed(this); }

    // Eight coins jumping apart with the pick particles and halo; removes itself 1 s after it
    // starts running. Autoreleased; the caller adds it.
    static engine::Node* createCoinPrizeNode();
    // The same with the amount written under it.
    static engine::Node* createCoinPrizeNode(int amount);

    bool isFlying() const;
    bool isFloating() const { return _motion.floating; }
    const engine::Vec2& getVelocity() const { return _motion.velocity; }
    void setVelocity(const engine::Vec2& velocity) { _motion.velocity = velocity; }
    int getValue() const { return _value; } // set at pick-up

protected:
    Coin() : _motion(GameEntityType::Coin) {}
    bool init();

private:
    void pick(int collector);
    void arrive();
    PickupMotion _motion;
    int _value = 0;
    int _collectorPlayer = 1;
};
