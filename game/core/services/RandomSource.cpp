/*
 * Restarts rand() and a separate Mersenne Twister together; unseeded, the latter starts from its
 * standard default, 5489.
 */
#include "core/services/RandomSource.h"

#include <cstdlib>
#include <random>

namespace {

std::mt19937& generator() {
    static std::mt19937 instance(5489u);
    return instance;
}

} // namespace

void seedRandom(unsigned seed) {
    std::srand(seed);
    generator().seed(seed);
}

uint32_t random32() {
    return static_cast<uint32_t>(generator()());
}
