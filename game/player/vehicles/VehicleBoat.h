#pragma once
// The speedboat (VehicleType 0) and the plain form of the vehicle pattern: a body sprite with an
// idle loop and a dying loop (smoke puffs, an explosion chain), boat sounds on jumps, dives and
// landings, and the tuning of its row (VehicleTable.h). The bike and the cloud are built on it
// with their own rows; the other vehicles on the part-sprite form (VehiclePartSprites.h).
#include "engine/base/Geometry.h"
#include "player/Vehicle.h"

namespace engine {
class Sprite;
}
struct VehicleLookRow;
struct VehicleTuningRow;

class VehicleBoat : public Vehicle {
public:
    // Loads the type's sheet and builds the body; false when the base fails, the type has no
    // rows or the body frame is missing from the sheet.
    bool init(VehicleType type) override;
    std::string getBodyShapeName() const override;
    float getMaxDegreesPerSecond() const override;
    float getAccelerationAngle() const override;
    bool canFly() const override;
    void runAnimationIdle() override;   // the idle loop, unless it runs already
    void runAnimationJump() override;   // splashes, "boatJump.ogg"
    void runAnimationDive() override;   // splash, "boatDive.ogg"
    void runAnimationSplash() override; // splashes, "boatSplash.ogg"
    void runAnimationDie() override;    // stops the loop sound; the dying loop, unless it runs already

    engine::Sprite* getSprite() const; // the body, child tag 1
    void stopAllAnimations();          // the idle and dying loops
    // One of ten steps over the middle half of the body's box on each axis, around the
    // character; draws rand() twice (x, then y).
    engine::Vec2 getParticlesRandomPoint() const;
    const VehicleTuningRow& getTuning() const { return *_tuning; } // valid after a successful init

    static constexpr int kSpriteTag = 1;
    static constexpr int kIdleTag = 1; // actions on the body sprite
    static constexpr int kDyingTag = 2;

protected:
    friend class Vehicle; // the factory
    VehicleBoat() = default;

private:
    void addSmokePuff();

    const VehicleTuningRow* _tuning = nullptr;
    const VehicleLookRow* _look = nullptr;
};
