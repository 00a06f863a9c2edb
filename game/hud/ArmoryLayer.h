#pragma once
// The armory pop-up of one player (the play scene adds it at z 2, tag 7 for player 1 and 8 for
// player 2). It counts its seconds down and, when they are over, closes itself through the play
// scene; shown to a player without lives it is the second-chance offer, and running out refuses
// the second chance. Game thread only.
#include "engine/scene/Layer.h"

class ArmoryLayer : public engine::Layer {
public:
    static constexpr int kMenuTag = 1;
    static constexpr int kDarkBackgroundTag = 30;
    static constexpr uint8_t kDarkOpacity = 80;

    // Autoreleased; player is 1 or 2 (any other value is player 2).
    static ArmoryLayer* create(float seconds, int player);

    // Enables or disables the item menu (child tag 1).
    void enableMenu(bool enabled);
    bool isMenuEnabled() const;
    // Adds once a black layer behind the armory (tag 30, z -1) and fades it to opacity 80.
    void showDarkBackground(float seconds);
    // Fades the dark layer out, if there is one.
    void hideDarkBackground(float seconds);

    int getPlayer() const { return _player; }
    float getSecondsLeft() const { return _secondsLeft; }
    // The countdown is over or the player closed it: refuses a second chance not taken and asks
    // the play scene to slide the armory out. Once.
    void close();

    void update(float dt) override;

protected:
    ArmoryLayer() = default;
    bool init(float seconds, int player);

private:
    int _player = 1;
    float _secondsLeft = 0.0f;
    bool _closed = false;
};
