/*
 * Value types for colours in bytes and in floats, and for the pair of factors that mixes a drawn
 * pixel with the one already there. The colour structs convert into each other through explicit
 * constructors, so a change of precision or a lost alpha has to be written out at the call.
 * Conversions and named colours are defined in Geometry.cpp.
 */
#pragma once
// Colours: bytes 0..255, or floats 0..1 for Color4F. Blend factors.
#include <cstdint>

namespace engine {

struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    // Only declared here, because the struct is still incomplete inside its own body and can't
    // hold constants of its own type by value.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK;
};

// Components aren't clamped here; values outside 0..1 survive until a conversion to bytes cuts
// them off.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    explicit Color4F(const Color3B& c, float aa = 1.0f);
    explicit Color4F(const Color4B& c);
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
    static const Color4F WHITE, BLACK;
};

enum class BlendFactor {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor
};

struct BlendFunc {
    BlendFactor source = BlendFactor::SrcAlpha;
    BlendFactor destination = BlendFactor::OneMinusSrcAlpha;
    bool operator==(const BlendFunc& o) const { return source == o.source && destination == o.destination; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

// The blended result is drawn * source + existing * destination. With alpha 0.5, a drawn 1.0 over
// 0.2 gives 0.5 + 0.1 = 0.6.
constexpr BlendFunc kAlphaNonPremultiplied{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
// For colours already multiplied by their alpha: the stored 0.5 is taken whole, giving the same
// 0.6.
constexpr BlendFunc kAlphaPremultiplied{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
constexpr BlendFunc kAdditive{BlendFactor::SrcAlpha, BlendFactor::One};
constexpr BlendFunc kDisable{BlendFactor::One, BlendFactor::Zero};

} // namespace engine
