#pragma once
// A poker chip (kind 30), the stake of the end-of-run poker game, a prize of the prize box and of
// the shamrock's rain: launched straight up, it falls, lands and sinks (the pickup pattern,
// collector test A). A pick raises the run's three chip counters together and shows "xN", N the
// chips now offered to the poker game. Game thread only.
#include "play/GameEntity.h"
#include "world/pickups/Pickup.h"

class PokerChip : public GameEntity {
public:
    static constexpr int kSpriteTag = 1;

    static PokerChip* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;

    bool isFloating() const { return _motion.floating; }

protected:
    PokerChip() : _motion(GameEntityType::PokerChip) {}
    bool init();

private:
    PickupMotion _motion;
};
