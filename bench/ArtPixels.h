#pragma once
// Benchmark pictures with structure (gradients, a grain, transparent blocks), so they
// compress and decode like art rather than like a flat fill.
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> artLikePixels(int side, uint32_t seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = static_cast<uint8_t>(x / 4);
            p[1] = static_cast<uint8_t>(y / 4);
            p[2] = static_cast<uint8_t>((x ^ y) + (seed >> 29));
            p[3] = ((x / 64 + y / 64) % 3 == 0) ? 0 : 255;
        }
    }
    return rgba;
}
