#pragma once
// The part-sprite form of the vehicle pattern: still part sprites (some looping a frame
// animation) that are swapped for a still wreck sprite when the rider dies, boat sounds on jumps,
// dives and landings, and the tuning of the vehicle's rows (VehicleTable.h). Ten vehicles are
// built on it; each adds only its ability. No smoke puffs, no dying loop.
#include <string>

#include "engine/base/Geometry.h"
#include "player/Vehicle.h"

namespace engine {
class Sprite;
class Speed;
} // namespace engine
struct VehiclePartsRow;
struct VehicleTuningRow;

class VehiclePartSprites : public Vehicle {
public:
    // Base init, the vehicle's sheets, its parts, float rectangle, loops and bubbles, then the
    // living look; false when the base fails, the type has no rows or the main frame is missing.
    bool init(VehicleType type) override;
    std::string getBodyShapeName() const override;
    float getMaxDegreesPerSecond() const override;
    float getAccelerationAngle() const override;
    bool canFly() const override;
    void runAnimationIdle() override;   // wreck visible: hide it, show the living parts
    void runAnimationJump() override;   // splashes, "boatJump.ogg"
    void runAnimationDive() override;   // splash, "boatDive.ogg"
    void runAnimationSplash() override; // splashes, "boatSplash.ogg"
    // Stops the loop sound; unless wrecked already: the wreck, the living parts hidden and one
    // explosion chain over the main sprite's size.
    void runAnimationDie() override;

    engine::Sprite* getPart(int tag) const;
    engine::Sprite* getMainSprite() const { return getPart(1); }
    engine::Sprite* getDying() const;
    bool isWrecked() const; // the wreck is visible
    // The main sprite's content size: the unit of every factor of the vehicle.
    engine::Size getUnit() const { return _unit; }
    // The speed control (tag 1) around a part's loop; null when it has none.
    engine::Speed* getSpeedAction(int partTag) const;

    static constexpr int kLoopTag = 1;

protected:
    VehiclePartSprites() = default;

    // Before the sheets load: the word the sheet and frames are named after (the car's colour).
    virtual std::string chooseWord(const VehiclePartsRow& row);
    // After the parts, loops and bubbles, before the living look.
    virtual void didBuildParts() {}

    // The character's position and rotation (degrees) on the play layer; zero without one.
    engine::Vec2 riderPosition() const;
    float riderRotation() const;
    // A point of this node, or of a part, in the play layer's space.
    engine::Vec2 toLayer(const engine::Node* node, const engine::Vec2& point) const;
    // The run is in play and the rider's player lives.
    bool isRiderPlaying() const;

private:
    void buildLoops(const VehiclePartsRow& row);

    const VehicleTuningRow* _tuning = nullptr;
    const VehiclePartsRow* _row = nullptr;
    std::string _word;
    engine::Size _unit;
};
