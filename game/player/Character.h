#pragma once
// One player's soldier during a run: a collision node that carries an Avatar rider (child tag 1,
// z 2) on a Vehicle mount (tag 2, z 1) and moves over the sea under its current CharacterState.
// The play layer makes one per player (player 1 first), keeps it in its character layer and calls
// update once per sub-step: nothing schedules a character. That call drives the state, the rider,
// the mount, the automatic fire, the gadgets that act through the character and the buffered
// jump and dive requests.
//
// Life: made hidden (player 1 shows its arrival crate, player 2 nothing); start() shoots the crate
// open and, 1.65 s later, puts player 1 into play and the run in play; player 2 drops in 2 s after
// the start. Hits, death and the rebirth are in CharacterHits.cpp, firing and targeting in
// CharacterFiring.cpp.
//
// Units: the play layer's points and seconds; velocities in points per second. The character
// relies on being inside the running play scene: its accessors reach the play layer, the sea and
// the run state through it and answer null elsewhere, where it then does nothing that needs them.
// Game thread only.
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "kinds/AvatarType.h"
#include "kinds/GameEntityType.h"
#include "kinds/VehicleType.h"
#include "play/CollisionNode.h"
#include "play/GameEntity.h"
#include "player/VehicleRider.h"

class Avatar;
class CharacterState;
class Enemy;
class Gun;
class Vehicle;

class Character : public CollisionNode, public VehicleRider {
public:
    // Child tags; action tag 5 is the blink after a hit, during which nothing hurts.
    static constexpr int kAvatarTag = 1, kAvatarZ = 2;
    static constexpr int kVehicleTag = 2, kVehicleZ = 1;
    static constexpr int kCrateTag = 3, kCrateZ = 4;
    static constexpr int kMagnetTag = 6, kMagnetZ = 0;
    static constexpr int kOverchargeTag = 7, kOverchargeZ = 3;
    static constexpr int kAuraTag = 8, kAuraZ = 4;
    static constexpr int kBlinkActionTag = 5;

    static constexpr float kRequestLife = 0.075f;   // seconds a jump or dive request waits
    static constexpr float kCrateBurstTime = 1.65f; // from start() to player 1's play
    static constexpr float kArmoryDelay = 0.5f;     // from play to the level-entry armory
    static constexpr float kDropInDelay = 2.0f;     // from start() to player 2's drop-in
    static constexpr float kBlinkTime = 3.6f;       // 12 x (0.15 s to red, 0.15 s back)
    static constexpr float kHaloTime = 1.0f;        // the rebirth's halo
    static constexpr float kOverchargeTime = 2.0f;  // s without a pistol shot
    static constexpr float kMagnetRange = 12.0f;    // metres
    static constexpr float kMagnetMinStrength = 0.2f;

    // Autoreleased. Returned even when its initialiser fails (no collision world): then it has no
    // children and no state, and does nothing.
    static Character* create(AvatarType avatar, VehicleType vehicle, int player);
    ~Character() override; // deletes the state without finishing it

    int getPlayer() const override { return _player; }
    AvatarType getAvatarType() const { return _avatarType; }
    VehicleType getVehicleType() const { return _vehicleType; }
    Avatar* getAvatar() const;   // child tag 1, or null
    Vehicle* getVehicle() const; // child tag 2, or null

    // --- States ---
    // Finishes the current state and starts the next one (owned from here on; null leaves none).
    // Called from inside one of the current state's operations, the old state is deleted only
    // once that operation has returned.
    void setState(CharacterState* state);
    CharacterState* getState() const { return _state.get(); }
    bool isFlying() const override; // the state is a CharacterStateFlying

    // --- Play ---
    // The run begins for this character (the play layer calls it once per character).
    void start();
    // Input requests (swipes): each only restarts the request's age; the state gets it in the
    // next sub-steps in play, for kRequestLife seconds of play.
    void jump();
    void dive();
    // One sub-step: the state, the rider and the mount; then, while the run is in play and the
    // player alive, the gadgets, the fire, the buffered requests and the overcharge glow.
    void update(float dt) override;

    // Both store the position held before the move first.
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override;
    const engine::Vec2& getPreviousPosition() const { return _previousPosition; }
    void setPreviousPosition(const engine::Vec2& position) { _previousPosition = position; }
    float getPreviousPositionX() const override { return _previousPosition.x; }
    // Points per second; read and written by the states, kept across state changes.
    const engine::Vec2& getVelocity() const { return _velocity; }
    void setVelocity(const engine::Vec2& velocity) { _velocity = velocity; }

    // The body is the vehicle's shape; nothing before the vehicle exists or once a body is made.
    void createBody() override;

    // The float rectangle's bottom is strictly under the sea at the character's x.
    bool isTouchingWater() const override;
    // In play, alive, in the water and the player holds the run button.
    bool isAccelerating() const override;
    bool isAuraEnabled() const override;
    // The advance's aura (child tag 8) with its looping sound; a second call of either kind
    // does nothing.
    void enableAura(bool on);

    // Animation forwarders used by the states.
    void runAnimationAcceleration();
    void runAnimationDecceleration();
    void runAnimationJump();
    void runAnimationDive();
    void runAnimationSplash();
    void runAnimationDie();

    // --- Firing and targeting (CharacterFiring.cpp) ---
    // (play layer height - the sea's rest level) x 0.75, x 1.3 with the sniper gadget.
    float getShootRange() const;
    // The alive play objects the current weapon can hurt, on the layer and strictly within the
    // shoot range, in the entity layer's order; each held while the list lives.
    engine::Vector<GameEntity*> getEntitiesInShootRange() const override;
    // One shot of the current weapon at the target.
    void shoot(GameEntity* target);
    float getFireTimer() const { return _fireTimer; }
    void setFireTimer(float seconds) { _fireTimer = seconds; }

    // --- Hits, death and rebirth (CharacterHits.cpp) ---
    // An enemy shot's test: false while dead, blinking or apart; else the hit is taken (the
    // shield absorbs it) and true.
    bool checkCollisionWithGun(Gun* shot);
    // A mine's test: the same guards; on contact true, and a mine's hit is taken.
    bool checkCollisionWithEnemy(Enemy* enemy);
    // One life less; death below 1, else the blink.
    void didHit(GameEntityType cause);
    // The dying state; the player is marked dead with his second chance open.
    void didDie();
    // The second chance: a 1 s halo, then alive and running with every enemy and shot cleared.
    // The caller has given the life back.
    void reborn();
    bool isRebornRunning() const { return _rebornRunning; }
    bool isBlinking() const; // action tag 5 runs
    // The magnet's pull on a node: (0, 0) from 12 m on and at the character's own position;
    // else the unit vector towards the character times max((r - d) / r, 0.2).
    engine::Vec2 getMagnetForceWithNode(const engine::Node* node) const;

protected:
    Character() = default;
    bool init(AvatarType avatar, VehicleType vehicle, int player);

private:
    // Calls into the state go through here: a state replaced inside the call is deleted after it.
    class StateCall;
    void releaseRetiredStates();

    // Start of play.
    void runCrateBurst();
    void burstCrate();
    void beginPlay();
    void dropIn();

    // Firing.
    void collectEntitiesInShootRange(engine::Vector<GameEntity*>& out) const;
    void updateGadgetsAndFire(float dt);
    void updateOvercharge(engine::Node* glow);
    void didFinishPowerUp(); // the HUD's power-up slot empties

    // Hits.
    void takeHit(GameEntityType cause);
    void endHalo();
    void endReborn();

    int _player = 1;
    AvatarType _avatarType = AvatarType::Mambo;
    VehicleType _vehicleType = VehicleType::Boat;
    engine::Vec2 _previousPosition;
    engine::Vec2 _velocity;
    std::unique_ptr<CharacterState> _state;
    float _fireTimer = 0.0f;
    float _jumpRequestAge = kRequestLife;
    float _diveRequestAge = kRequestLife;
    int _auraSound = 0;
    bool _rebornRunning = false;

    int _stateCalls = 0;                                   // depth of calls into a state
    std::vector<std::unique_ptr<CharacterState>> _retired; // replaced inside such a call
    engine::Vector<GameEntity*> _targets;                  // the fire's list, storage reused
};
