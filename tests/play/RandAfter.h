#pragma once
// The value of rand() after srand(seed) and `skip` draws: what a seeded piece of play draws next.
// It reseeds rand(); a test reseeds before the play it checks.
#include <cstdlib>

inline int randAfter(unsigned seed, int skip) {
    std::srand(seed);
    for (int i = 0; i < skip; ++i)
        std::rand();
    return std::rand();
}
