#pragma once
// One state of a character's motion. The character owns its current state: a state is made with
// new, handed to Character::setState and deleted by the character when the next one replaces it.
// A state may hand over from inside its own start, jump, dive or update: the character then
// finishes it and starts the next one at once, but deletes it only when that call has returned,
// so the operation may still return its result. It must not rely on its fields afterwards.
//
// This base refuses jumps and dives and does nothing per sub-step; it is also player 2's idle
// state before his drop-in. The concrete states live in player/states/, one file each, and read
// every number of their motion from the character's vehicle. Game thread only.
class Character;
class GameLayer;
class GameState;
class SeaLayer;
class Vehicle;

class CharacterState {
public:
    virtual ~CharacterState() = default;

    virtual void start() {}               // once, when installed, after setCharacter
    virtual void finish() {}              // once, when replaced, before the next one starts
    virtual bool jump() { return false; } // a buffered jump request; true accepts it
    virtual bool dive() { return false; } // a buffered dive request; true accepts it
    virtual void update(float /*dt*/) {}  // one sub-step, seconds

    void setCharacter(Character* character) { _character = character; }
    Character* getCharacter() const { return _character; }
    // What the character reaches; each is null outside a running play scene.
    Vehicle* getVehicle() const;
    GameLayer* getGameLayer() const;
    SeaLayer* getSeaLayer() const;
    GameState* getGameState() const;

private:
    Character* _character = nullptr; // not owned; the character owns the state
};
