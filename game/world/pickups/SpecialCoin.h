#pragma once
// A special coin (kind 29), the shop's second currency, a prize of the prize box and of the
// shamrock's rain: launched straight up, it falls, lands and sinks (the pickup pattern, collector
// test A). The first character that touches it gains one special coin for the run and the
// profile's balance (not saved here).
//
// Also the special-coin bursts that reward screens show. Game thread only.
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class SpecialCoin : public GameEntity {
public:
    static constexpr int kSpriteTag = 1;

    static SpecialCoin* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;

    // Eight special coins jumping apart with the pick particles and halo; removes itself 1 s
    // after it starts running. Autoreleased; the caller adds it.
    static engine::Node* createSpecialCoinPrizeNode();
    // The same with the amount written under it.
    static engine::Node* createSpecialCoinPrizeNode(int amount);

    bool isFloating() const { return _motion.floating; }
    float getVerticalSpeed() const { return _motion.velocity.y; }

protected:
    SpecialCoin() : _motion(GameEntityType::SpecialCoin) {}
    bool init();

private:
    PickupMotion _motion;
};
