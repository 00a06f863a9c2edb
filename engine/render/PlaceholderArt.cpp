/*
 * Turns a placeholder's label into a fill colour hashed from its text and gives the bit pattern
 * that draws one of its characters. Nothing changes between calls, so the same label looks the
 * same in each frame and in each backend.
 */
#include "engine/render/PlaceholderArt.h"

#include "engine/base/Hash.h"

namespace engine {

Color4B placeholderColor(std::string_view label) {
    // Each channel takes seven bits from a different byte of the hash and so lies in 64..191: a
    // hash of 0 would give (64, 64, 64).
    const uint32_t h = fnv1a32(label); // depends only on the label
    // Mid-bright colours, so the outline and the text stay readable.
    return Color4B(static_cast<uint8_t>(64 + (h & 0x7f)), static_cast<uint8_t>(64 + ((h >> 8) & 0x7f)),
                   static_cast<uint8_t>(64 + ((h >> 16) & 0x7f)), 255);
}

// A 3x5 pixel font for placeholder labels: five rows of three bits, top row first.
uint16_t glyphFor(char c) {
    static const struct {
        char c;
        uint16_t bits;
    } kGlyphs[] = {
#define G(ch, a, b, c2, d, e) {ch, static_cast<uint16_t>((a << 12) | (b << 9) | (c2 << 6) | (d << 3) | e)}
        G('A', 2, 5, 7, 5, 5), G('B', 6, 5, 6, 5, 6), G('C', 3, 4, 4, 4, 3), G('D', 6, 5, 5, 5, 6),
        G('E', 7, 4, 6, 4, 7), G('F', 7, 4, 6, 4, 4), G('G', 3, 4, 5, 5, 3), G('H', 5, 5, 7, 5, 5),
        G('I', 7, 2, 2, 2, 7), G('J', 1, 1, 1, 5, 2), G('K', 5, 5, 6, 5, 5), G('L', 4, 4, 4, 4, 7),
        G('M', 5, 7, 7, 5, 5), G('N', 6, 5, 5, 5, 5), G('O', 2, 5, 5, 5, 2), G('P', 6, 5, 6, 4, 4),
        G('Q', 2, 5, 5, 6, 3), G('R', 6, 5, 6, 5, 5), G('S', 3, 4, 2, 1, 6), G('T', 7, 2, 2, 2, 2),
        G('U', 5, 5, 5, 5, 7), G('V', 5, 5, 5, 5, 2), G('W', 5, 5, 7, 7, 5), G('X', 5, 5, 2, 5, 5),
        G('Y', 5, 5, 2, 2, 2), G('Z', 7, 1, 2, 4, 7), G('0', 7, 5, 5, 5, 7), G('1', 2, 6, 2, 2, 7),
        G('2', 6, 1, 2, 4, 7), G('3', 6, 1, 2, 1, 6), G('4', 5, 5, 7, 1, 1), G('5', 7, 4, 6, 1, 6),
        G('6', 3, 4, 7, 5, 7), G('7', 7, 1, 2, 2, 2), G('8', 7, 5, 7, 5, 7), G('9', 7, 5, 7, 1, 6),
        G('.', 0, 0, 0, 0, 2), G('-', 0, 0, 7, 0, 0), G('_', 0, 0, 0, 0, 7), G('/', 1, 1, 2, 4, 4),
#undef G
    };
    // Only ASCII letters are folded, so the table holds capitals alone; other bytes go to the
    // search unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& g : kGlyphs) {
        if (g.c == c) return g.bits;
    }
    // A space ends here too, so the gap between two words is a glyph with no bits set.
    return 0;
}

} // namespace engine
