#pragma once
// The run's random sources. Play code draws from the C library's rand(), shared by everything that
// runs in play; the few draws that need a full 32-bit number come from a generator of our own, so
// that one seed replays a whole run.
#include <cstdint>

// Seeds rand() and the 32-bit generator from one seed. The host calls it before start-up.
void seedRandom(unsigned seed);

// The next number of the 32-bit generator, uniform over 0..2^32-1. Draws nothing from rand().
uint32_t random32();
