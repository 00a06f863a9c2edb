#pragma once
// FNV-1a over bytes: a fast hash whose value depends only on the bytes, the same on every run and
// machine (placeholder colours, frame hashes that tell two runs apart).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a64 {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            _hash = (_hash ^ bytes[i]) * 1099511628211ull;
    }
    void add(std::string_view text) { add(text.data(), text.size()); }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 1469598103934665603ull;
};

inline uint32_t fnv1a32(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

} // namespace engine
