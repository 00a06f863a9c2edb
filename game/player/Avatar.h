#pragma once
// The rider drawn on top of the vehicle (the character's child tag 1, z 2, at its origin): an
// idle loop at rest, 19 aiming frames of 10 degrees (mirrored for targets on the left), a firing
// frame for 0.05 s after each shot with a muzzle burst, a scream when hit and a dying loop.
// Every per-avatar value comes from AvatarTable.h.
//
// Angles (`degrees`) are clockwise from straight up, relative to the character's rotation:
// 0 up, 90 forward (the rest angle), 180 down; negative values are the left half. Local
// coordinates are the character's. Nothing is scheduled: the character calls update in every
// sub-step. Game thread only.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "kinds/AvatarType.h"

namespace engine {
class Sprite;
class SpriteFrame;
} // namespace engine
struct AvatarRow;
class GameScene;
class GameState;
class GameLayer;
class VehicleRider;

class Avatar : public engine::Node {
public:
    // Autoreleased; null for a type outside 0..15 or when its sheet lacks aiming frame 1.
    static Avatar* create(AvatarType type);

    // The return to rest at 180 degrees a second while the run is in play and the player alive.
    void update(float dt) override;

    void runAnimationIdle();                           // unless the idle loop runs already
    void runAnimationAim(const engine::Node* target);  // reads only the target's position
    void runAnimationFire(const engine::Node* target); // the firing frame and the muzzle burst
    void runAnimationHit();                            // the scream
    void runAnimationDie();                            // unless the dying loop runs already
    void stopAllAnimations();                          // idle and dying loops; not the end of fire

    // The muzzle of the current frame in local coordinates, x mirrored on the left.
    engine::Vec2 getGunStartPosition() const;
    // Fixed: not mirrored, not scaled.
    const engine::Vec2& getGunOverchargerPosition() const { return gunOverchargerPosition; }
    void updateFireOrAimSprite(); // the aiming or firing frame of `degrees`
    // Sets `degrees` toward the target as aiming does, touching neither sprite nor actions.
    void updateDegreesAtEntity(const engine::Node* target);

    // Frame 1..19 of an angle (nearest step of 10 degrees, halves away from zero).
    static int getNumFrame(float degrees);
    int getNumFrame() const { return getNumFrame(degrees); }
    bool isFlipX() const { return degrees < 0; }
    engine::Sprite* getSprite() const;
    VehicleRider* getCharacter() const; // the parent as a rider; null before it is added to one
    GameLayer* getGameLayer() const;
    GameScene* getGameScene() const; // the running scene as a play scene, or null
    GameState* getGameState() const;
    std::string getAimingSpriteFrameName(int n) const;
    std::string getFiringSpriteFrameName(int n) const;
    std::string getAnimationIdleName() const { return "avatarAnimationIdle" + sheetName; }
    std::string getAnimationDyingName() const { return "avatarAnimationDying" + sheetName; }

    AvatarType getAvatarType() const { return avatarType; }
    float getDegrees() const { return degrees; }
    void setDegrees(float value) { degrees = value; }
    bool getIsFiring() const { return isFiring; }
    bool getIsSecondGun() const { return isSecondGun; }
    const std::vector<engine::Vec2>& getGunStartPositions() const { return gunStartPositions; }

    static constexpr int kSpriteTag = 1;
    static constexpr int kIdleTag = 2;      // on the sprite
    static constexpr int kDyingTag = 3;     // on the sprite
    static constexpr int kEndOfFireTag = 1; // on the avatar
    static constexpr float kRestDegrees = 90.0f;
    static constexpr float kReturnDegreesPerSecond = 180.0f;
    static constexpr float kFiringSeconds = 0.05f;

protected:
    Avatar() = default;
    bool init(AvatarType type);

private:
    float degreesToward(const engine::Node* target) const;
    void endOfFire();

    AvatarType avatarType = AvatarType::Mambo;
    float degrees = kRestDegrees;
    bool isFiring = false;
    bool isSecondGun = false; // Vincent's second gun
    std::string sheetName;
    std::vector<engine::Vec2> gunStartPositions; // 19, or 38 for two guns
    engine::Vec2 gunOverchargerPosition;
    const AvatarRow* row = nullptr;
    // Frames 1..19 of each kind, looked up once: the aim changes them in every sub-step.
    std::vector<engine::RefPtr<engine::SpriteFrame>> aimingFrames, firingFrames;
};
