#pragma once
// The prize box (kind 8): a wooden crate that drifts in under a parachute from beyond the right
// edge, high up, towards a point left of the screen. 30 points of damage (each hit's result cut
// toward zero) burst it into twelve planks and release the prize the run state gave it; a box
// nobody shoots leaves once it passes its target's x, prize lost. Shots of the aquatic rocket
// (type 15) pass through it. Game thread only.
#include "play/GameEntity.h"

class ItemBox : public GameEntity {
public:
    static constexpr int kStartHitPoints = 30;
    static constexpr int kBoxTag = 1;
    static constexpr int kFlashTag = 2;
    static constexpr int kPlanks = 12;

    static ItemBox* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    bool canBeShotWithGunType(GunType type) const override;
    bool checkGunCollision(Gun* gun) override;

    // The kind the box releases when it is shot open; None releases nothing.
    void setPrize(GameEntityType prize) { _prize = prize; }
    GameEntityType getPrize() const { return _prize; }
    // Points per second: (5 + 10 x the difficulty factor) x P.
    float getSpeed() const;
    int getHitPoints() const { return _hitPoints; }
    const engine::Vec2& getTargetPoint() const { return _target; }

protected:
    ItemBox() = default;
    bool init();

private:
    void burst();
    engine::Vec2 _target;
    int _hitPoints = kStartHitPoints;
    GameEntityType _prize = GameEntityType::None;
};
