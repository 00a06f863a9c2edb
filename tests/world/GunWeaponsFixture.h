/*
 * Gives the weapon tests one base to build on: shots are made or fired as the player's by default,
 * aimed at targets that stay put, and then judged by what those targets recorded. A target joins
 * the layer through targetAt and a shot through fire. The shot's own update then finds the target
 * through checkGunCollision, which keeps the damage for the test to read.
 */
#pragma once
// The weapons' tests: the world test layer with still targets of their own (a circle that takes
// every shot, counts its hits and the damage of each, and dies at zero life), shots made as the
// player's, and the weapons' levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "WorldTestSupport.h"
#include "catalogue/WeaponConfig.h"
#include "play/Box2DHelpers.h"
#include "world/guns/Gun.h"

class TestTarget : public GameEntity {
public:
    static TestTarget* create(float radiusMetres = 1.0f, bool enemy = true) {
        // Radius and side are set before init runs, so whatever init calls already sees them,
        // createBody included.
        return engine::createRef(new (std::nothrow) TestTarget(), [&](TestTarget* t) {
            t->_radius = radiusMetres;
            t->_enemy = enemy;
            return t->GameEntity::init();
        });
    }
    void createBody() override {
        engine::Node* square = engine::Node::create();
        const float side = 2.0f * _radius * getPTMRatio();
        square->setContentSize(engine::Size(side, side));
        createCircleBody(square);
    }
    bool isEnemy() const override { return _enemy; }
    bool canBeShotWithGunType(GunType) const override { return true; }
    bool checkGunCollision(Gun* gun) override {
        // A shot that misses or comes after death returns false and leaves no record. The killing
        // shot is still recorded and returns true.
        if (!gun || !_alive || !checkCollision(gun)) return false;
        damageTaken.push_back(gun->damage);
        life -= gun->damage;
        if (life <= 0.0f) setAlive(false);
        return true;
    }
    int hits() const { return static_cast<int>(damageTaken.size()); }

    std::vector<float> damageTaken;
    // Large enough to outlast ordinary shots. Floats near 1e6 lie 0.0625 apart, so small damages
    // are read exactly from damageTaken, not from the loss of life.
    float life = 1e6f;

private:
    TestTarget() = default;
    float _radius = 1.0f;
    bool _enemy = true;
};

class GunWeaponsTest : public WorldTest {
protected:
    // Radians in one degree: 180 * kDegrees is about 3.14159.
    static constexpr float kDegrees = 0.017453292f;

    void SetUp() override {
        WorldTest::SetUp();
        // Levels are kept in WeaponConfig and not in the fixture, so each test starts from level 0
        // and calls setLevel before making a shot that needs another.
        for (int weapon = 1; weapon <= 12; ++weapon)
            setLevel(static_cast<WeaponType>(weapon), 0);
    }
    float ptm() const { return getPTMRatio(); }
    engine::Size size() const { return layer->getContentSize(); }
    // A point of the layer by fractions of its size.
    engine::Vec2 at(float fx, float fy) const { return {fx * size().width, fy * size().height}; }

    static Gun* shot(GunType type, engine::Vec2 start, engine::Vec2 target, bool enemy = false) {
        return Gun::create(type, start, target, enemy,
                           enemy ? GameEntityType::EnemyHelicopter : GameEntityType::None);
    }
    Gun* fire(GunType type, engine::Vec2 start, engine::Vec2 target) {
        Gun* gun = shot(type, start, target);
        layer->addEntity(gun);
        return gun;
    }
    TestTarget* targetAt(engine::Vec2 position, float radiusMetres = 1.0f, bool enemy = true) {
        TestTarget* target = TestTarget::create(radiusMetres, enemy);
        layer->place(target, position);
        return target;
    }
    static void setLevel(WeaponType weapon, int level) { WeaponConfig::getWeapon(weapon)->level = level; }

    // Picks the shots on the layer by class, in layer order; live<Gun>() gives them all. The
    // pointers hold no reference, so take a new list after running frames.
    template <class T> std::vector<T*> live() const {
        std::vector<T*> found;
        for (GameEntity* e : layer->entitiesOfType(GameEntityType::Gun))
            if (auto* gun = dynamic_cast<T*>(e)) found.push_back(gun);
        return found;
    }
};
