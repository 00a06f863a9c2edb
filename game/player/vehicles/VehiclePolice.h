#pragma once
// The police boat (VehicleType 5): spinning blades and a shield that absorbs the first enemy
// shot or mine reaching its rider in the run (across deaths and rebirths); every later hit sets
// off the siren with blinking red and blue lights.
#include "player/vehicles/VehiclePartSprites.h"

class VehiclePolice : public VehiclePartSprites {
public:
    bool isShieldEnabled() const override; // the shield sprite is visible
    // Shield up: it shatters ("shieldBroken.ogg"). Shield gone: the siren and "siren.ogg".
    void runAnimationHit() override;
    void runAnimationSiren(); // the lights blink in turn, 3.2 s and 3.4 s

    engine::Sprite* getBody() const { return getPart(1); }
    engine::Sprite* getBlades() const { return getPart(2); }
    engine::Sprite* getRedLight() const { return getPart(4); }
    engine::Sprite* getBlueLight() const { return getPart(5); }
    engine::Sprite* getShield() const { return getPart(6); }

protected:
    friend class Vehicle; // the factory
    VehiclePolice() = default;
    void didBuildParts() override; // the shield pulse
};
