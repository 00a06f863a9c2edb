#pragma once
// The base of the seven enemies (kinds 1..7): a target with hit points, a worth in coins and in
// points. It takes a player's shot (damage truncated to whole points, a red flash, and at zero
// life the drop of coins and banknotes, the points, the kill record), and it can be destroyed
// without reward (destroy), at once or half a second after a cross-hair marks it
// (targetAndDestroy).
//
// Each enemy's initialiser calls setBaseValues with its kind: the table of base values in
// Enemy.cpp gives its life, coins, points and material. Game thread only; the hit handling runs
// inside a shot's hit test, and the enemy leaves its parent there (the shot's snapshot holds it).
#include "play/GameEntity.h"

// The base figures of an enemy kind.
struct EnemyRow {
    GameEntityType type;
    int life;
    int coins;
    int points;
    CollisionMaterial material;
    const char* bodyShape;
    bool canBeBitten;
    GunType firesGunType; // None: it hurts by contact
};

class Enemy : public GameEntity {
public:
    static constexpr int kRedFlashTag = 10003;
    static constexpr int kCrossHairTag = 10002;
    static constexpr int kMaxCoinsOnScreen = 14;
    static constexpr int kCoinsPerBill = 5;

    // The row of a kind 1..7; null otherwise.
    static const EnemyRow* findRow(GameEntityType type);

    bool isEnemy() const override { return true; }
    // Every shot but the torpedo (the aquatic rocket), which runs under water.
    bool canBeShotWithGunType(GunType type) const override { return type != GunType::AcuaticRocket; }
    bool checkGunCollision(Gun* gun) override;

    // Removes the enemy from its parent after the seconds (an action on the enemy).
    virtual void removeFromParentAfterFime(float seconds);
    // Dies without reward: a kill without a shot, no coins, no points.
    virtual void destroy();
    // A cross-hair, then destroy() 0.5 s later; calls while marked do nothing.
    virtual void targetAndDestroy();
    // Just before the enemy leaves after a kill or a destroy: the death effect.
    virtual void willBeDestroyed() {}

    int life = 1;
    int coins = 0;
    int points = 0;
    bool hitOnlyByPistol = true; // cleared for good by a player's shot of any other type

    // The drop of a shot-down enemy: loose coins and banknotes for its coins at the combo, with
    // the coins already on screen. Loose coins are cut so that at most 14 lie on screen.
    struct Drop {
        int coins;
        int bills;
    };
    static Drop computeDrop(int enemyCoins, int combo, int coinsOnScreen);
    // Life after a hit of the damage, truncated toward zero.
    static int lifeAfterHit(int life, float damage);

protected:
    Enemy() = default;
    // GameEntity::init, then life 1, no coins or points, hit only by the pistol, colour cascading.
    bool init();
    // Life, coins, points and material from the kind's row.
    void setBaseValues(GameEntityType type);

    // Shared behaviours of the concrete enemies.
    // Leaving the screen unkilled: the run records a dodge of this kind, and the enemy leaves
    // without coins or points.
    void dodge();
    // The first touch in a run of player 1's character (no damage either way): when the run's flag
    // for this kind is clear and the character overlaps, sets it, shows the big halo here and
    // plays "enemyTouched.ogg". True on that touch.
    bool checkFirstTouch(bool& touchedFlag);
    // An enemy shot of the type from start towards target, fired by this kind and added to the
    // play layer; null for a type that makes none.
    Gun* fire(GunType type, const engine::Vec2& start, const engine::Vec2& target);

private:
    void shotDown(Gun* gun);
    void dropRewards();
};
