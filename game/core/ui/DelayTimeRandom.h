#pragma once
// A delay of random length: minimum + (maximum - minimum) x rand() / 2^31 seconds, drawn once
// when the action is made and kept, so inside a repeated sequence it waits the same time on
// every repetition. Draws from the game's shared rand() sequence.
#include "engine/actions/IntervalActions.h"

class DelayTimeRandom : public engine::DelayTime {
public:
    static DelayTimeRandom* create(float minimum, float maximum); // autoreleased
    bool init(float minimum, float maximum);

    // The duration the draw gives for a rand() value (0 to 2^31 - 1).
    static float durationForDraw(float minimum, float maximum, int draw);

protected:
    DelayTimeRandom() = default;
};
