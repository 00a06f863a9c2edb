#pragma once
// The enemy submarine's big rocket (GunType 7): it starts at 1 point/s towards its target and
// gains 25 m/s² along its course without limit. Launched under the sea it trails no smoke until it
// breaks the surface (a big splash), and the sea is not tested after; launched in the air it ends
// in a small splash and a small explosion when it dives under. A hit is a big explosion.
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "world/guns/Gun.h"

class GunBigRocket : public Gun {
public:
    void onEnter() override;
    void onExit() override;

    engine::Vec2 velocity; // points/s
    bool startedUnderwater = false;
    bool hasSurfaced = false;
    engine::ParticleSystem* getSmokeTrail() const { return smokeTrail.get(); }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

    engine::RefPtr<engine::ParticleSystem> smokeTrail;
};
