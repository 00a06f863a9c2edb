#pragma once
// One state of a character's motion. The character owns its current state: it is made with new,
// handed to Character::setState and deleted when the next one replaces it. This base refuses
// jumps and dives and does nothing per sub-step: it is also player 2's idle state before his
// drop-in. Game thread only.
class Character;
class GameLayer;
class GameState;

class CharacterState {
public:
    virtual ~CharacterState() = default;

    virtual void start() {}               // once, when installed, after setCharacter
    virtual void finish() {}              // once, just before it is deleted
    virtual bool jump() { return false; } // a buffered jump request; true accepts it
    virtual bool dive() { return false; }
    virtual void update(float /*dt*/) {} // one sub-step

    void setCharacter(Character* character) { _character = character; }
    Character* getCharacter() const { return _character; }
    GameLayer* getGameLayer() const;
    GameState* getGameState() const;

private:
    Character* _character = nullptr; // not owned; the character owns the state
};
