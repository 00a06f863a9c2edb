#pragma once
// The shark (VehicleType 1): while a bitable enemy is alive on the play layer its head snaps,
// and every bitable enemy overlapping the mouth is destroyed on the spot with a bite sound, a
// halo and blood. The mouth is a collision node outside the tree that follows the rider in
// every step in play; the tail beats twice as fast while the rider accelerates.
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "play/GameEntity.h"
#include "player/vehicles/VehiclePartSprites.h"
#include "player/vehicles/VehicleSharkMouthCollisionNode.h"

class VehicleShark : public VehiclePartSprites {
public:
    ~VehicleShark() override; // releases the mouth (its body goes with it, in its own world)

    void update(float dt) override;            // the bite
    void runAnimationAcceleration() override;  // tail speed 2
    void runAnimationDecceleration() override; // tail speed 1
    void runAnimationBite();                   // once on the head (action tag 1) unless a bite runs

    engine::Sprite* getMid() const { return getPart(1); }
    engine::Sprite* getTail() const { return getPart(2); }
    engine::Sprite* getHead() const { return getPart(3); }
    engine::Speed* getTailAnimationAction() const { return getSpeedAction(2); }
    VehicleSharkMouthCollisionNode* getMouth() const { return _mouth.get(); }

protected:
    friend class Vehicle; // the factory
    VehicleShark() = default;
    void didBuildParts() override; // the mouth

private:
    engine::RefPtr<VehicleSharkMouthCollisionNode> _mouth;
    engine::Vector<GameEntity*> _bitten; // scratch of one step, kept for its storage
};
