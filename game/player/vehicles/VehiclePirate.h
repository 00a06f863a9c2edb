#pragma once
// The pirate ship (VehicleType 2): a hit that does not cost the rider's last life (2 or more
// lives before it) starts a counterattack: three cannon bursts, then the kraken rises, screams
// and destroys every enemy on the play layer, sets the run's kraken flag, and two copies of it
// sweep out to both sides leaving ghosts and splashes.
#include "player/vehicles/VehiclePartSprites.h"

class VehiclePirate : public VehiclePartSprites {
public:
    // Called before the hit takes the life, so it reads the lives before the hit.
    void runAnimationHit() override;
    void runAnimationBurstCannon(const engine::Vec2& point); // a point of the vehicle node
    void releaseTheKraken();

    engine::Sprite* getShip() const { return getPart(1); }
    engine::Sprite* getSail() const { return getPart(2); }

    // The burst sound turn, one for every ship for the life of the program.
    static unsigned getBurstTurn() { return sBurstTurn; }
    static void resetBurstTurn() { sBurstTurn = 0; }

protected:
    friend class Vehicle; // the factory
    VehiclePirate() = default;

private:
    static void strike(engine::Sprite* kraken);

    static unsigned sBurstTurn;
};
