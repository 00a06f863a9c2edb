#pragma once
// One player's soldier in a run: a collision node that carries the avatar on a vehicle and moves
// under its current state. The play layer makes one per player, keeps them in its character
// layer and steps each once per sub-step; nothing schedules a character.
//
// This form holds the player, the owned state with the buffered jump and dive requests, the start
// of the run and the revival flag; the rider, the mount with its body shape and the firing grow
// on it. Game thread only.
#include <memory>

#include "kinds/AvatarType.h"
#include "kinds/VehicleType.h"
#include "play/CollisionNode.h"

class CharacterState;

class Character : public CollisionNode {
public:
    static constexpr float kRequestLife = 0.075f; // seconds a jump or dive request waits

    // Autoreleased; null when no collision world is registered.
    static Character* create(AvatarType avatar, VehicleType vehicle, int player);
    ~Character() override;

    int getPlayer() const { return _player; }
    AvatarType getAvatarType() const { return _avatar; }
    VehicleType getVehicleType() const { return _vehicle; }

    // The run starts for this character: it takes the plain state; player 1's start makes the
    // run active, starts the level music and, outside the tutorial, offers the armory 0.5 s later.
    void start();
    // Requests the state acts on within kRequestLife.
    void jump();
    void dive();
    // Finishes and deletes the old state, then starts the new one (owned from here on).
    void setState(CharacterState* state);
    CharacterState* getState() const { return _state.get(); }
    bool isRebornRunning() const { return _rebornRunning; }

    // One sub-step: the buffered requests, then the state.
    void update(float dt) override;
    // The body is the vehicle's shape, built once the vehicle is a child.
    void createBody() override {}

protected:
    Character() = default;
    bool init(AvatarType avatar, VehicleType vehicle, int player);

private:
    int _player = 1;
    AvatarType _avatar = AvatarType::Mambo;
    VehicleType _vehicle = VehicleType::Boat;
    std::unique_ptr<CharacterState> _state;
    float _jumpRequestAge = kRequestLife;
    float _diveRequestAge = kRequestLife;
    bool _rebornRunning = false;
};
