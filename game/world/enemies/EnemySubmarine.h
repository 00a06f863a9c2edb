#pragma once
// The enemy submarine (kind 6): it rises at one of four stations across the characters' range,
// fires max(ceil(5 d), 1) big rockets straight up 0.5 s apart and sinks away, all in one action
// sequence made at creation; sunk unhurt, it counts as dodged. Only the torpedo hurts it.
#include "world/enemies/Enemy.h"

class EnemySubmarine : public Enemy {
public:
    static constexpr int kStations = 4;

    static EnemySubmarine* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    // Only the torpedo (the aquatic rocket) reaches it under water.
    bool canBeShotWithGunType(GunType type) const override { return type == GunType::AcuaticRocket; }
    void createBody() override;
    void onEnter() override;
    void update(float dt) override;
    void willBeDestroyed() override;
    void throwRocket();

    // The y of a submarine's centre while it fires: half the hull frame's height.
    static float getSubmarinePosY();
    // The station left free by the stations taken (each 0..3): one of them at rand(), or 2 when
    // all are taken.
    static int chooseStation(const bool taken[kStations]);
    int getSubmarinePosition() const { return submarinePosition; }
    float getMoveTime() const;   // s, rising
    float getLaunchTime() const; // s, waiting before the first rocket
    int getNumRockets() const;
    engine::Vec2 getGunStartPosition() const; // node space
    engine::Node* getSprite() const { return getChildByTag(1); }

    int submarinePosition = 0;

protected:
    EnemySubmarine() = default;
    bool init();

private:
    float difficulty() const;
};
