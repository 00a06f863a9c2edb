#pragma once
// The busy indicator: the picture "spinner.png" turning clockwise once every 2 s for as long
// as it exists. Game thread only.
#include "engine/scene/Sprite.h"

class Spinner : public engine::Sprite {
public:
    static constexpr float kTurnDuration = 2.0f; // seconds per full turn

    // Autoreleased; null (the texture cache logs the file) when the picture is missing.
    static Spinner* create();
    // Its picture decoded ahead, for a spinner that is made and drawn in the same frame.
    static void prefetchImage();

protected:
    Spinner() = default;
    bool initWithSpinnerImage();
};
