/*
 * Takes one std::rand() value in init and passes the resulting duration to the base delay.
 */
#include "core/ui/DelayTimeRandom.h"

#include <cstdlib>
#include <new>

namespace {
constexpr double kRandRange = 2147483648.0; // 2^31: rand() / 2^31 lies in [0, 1)
} // namespace

DelayTimeRandom* DelayTimeRandom::create(float minimum, float maximum) {
    return engine::createRef(new (std::nothrow) DelayTimeRandom(),
                             [&](DelayTimeRandom* a) { return a->init(minimum, maximum); });
}

float DelayTimeRandom::durationForDraw(float minimum, float maximum, int draw) {
    // Worked in double because a float cannot hold each 31-bit draw exactly: from 1 to 3, a draw
    // of 1073741824 gives 1 + 2 x 0.5 = 2.
    return static_cast<float>(minimum + (static_cast<double>(maximum) - minimum) * (draw / kRandRange));
}

bool DelayTimeRandom::init(float minimum, float maximum) {
    return initWithDuration(durationForDraw(minimum, maximum, std::rand()));
}
