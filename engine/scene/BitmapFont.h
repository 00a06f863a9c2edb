#pragma once
// A parsed bitmap font (the text form of ".fnt") and the layout of text in it.
// Metrics are in the font's pixels; labels divide by the content scale factor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };

struct BitmapFontChar {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0; // rectangle on the page, pixels, y down from the page's top
    int xoffset = 0, yoffset = 0;            // from the pen position and the line's top
    int xadvance = 0;
    int page = 0;
};

// One glyph placed by a layout. x, y: bottom-left of its quad in pixels, in a
// box of the layout's width and height with the origin at its bottom-left.
struct PlacedGlyph {
    const BitmapFontChar* glyph = nullptr;
    float x = 0.0f, y = 0.0f;
    int line = 0;
    int pen = 0; // pen position within the line before alignment (layout's scratch)
};

// The result of BitmapFont::layout; kept by its owner so that laying out text of
// the same length again allocates nothing.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<int> lineWidths; // pixels, one per line
    int width = 0;               // pixels: the widest line
    int height = 0;              // pixels: lines x line height
};

class BitmapFont : public Ref {
public:
    static constexpr int kMaxPages = 16;

    // The font file found through the search paths, parsed; pages are named
    // relative to it. Autoreleased; null (one log line) when missing or unreadable.
    static BitmapFont* createWithFile(const std::string& fntFile);
    // Parses bytes; `folder` is where the page images are looked for ("" for
    // none). `name` is used in log lines. Null when the text holds no usable
    // "common" line.
    static BitmapFont* createWithData(const char* data, size_t size, const std::string& name,
                                      const std::string& folder);

    const std::string& getName() const { return _name; }
    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    int getScaleW() const { return _scaleW; }
    int getScaleH() const { return _scaleH; }
    size_t getCharCount() const { return _charCount; }
    size_t getKerningCount() const { return _kernings.size(); }

    const BitmapFontChar* getChar(char32_t id) const; // null when the font lacks it
    int getKerning(char32_t first, char32_t second) const;
    // Path of a page image ("" when the font declares no such page).
    const std::string& getPageFile(int page) const;

    // Lays text out in lines. maxLineWidth in pixels, 0 for no limit: greedy
    // wrapping at spaces (the space at a break is dropped, a single word wider
    // than the limit stays whole); "\n" always breaks. Characters the font
    // lacks take no space; the first one is logged once for this font.
    void layout(const std::u32string& text, float maxLineWidth, TextHAlignment alignment,
                TextLayout& out) const;

    // UTF-8 to code points; broken sequences become U+FFFD. Reuses `out`.
    static void decodeUtf8(const std::string& text, std::u32string& out);

private:
    BitmapFont() = default;
    bool parse(const char* data, size_t size, const std::string& folder);
    void addChar(const BitmapFontChar& c);
    const BitmapFontChar* glyphFor(char32_t id) const;

    std::string _name;
    int _lineHeight = 0;
    int _base = 0;
    int _scaleW = 0;
    int _scaleH = 0;
    size_t _charCount = 0;
    std::vector<BitmapFontChar> _low; // ids below 256, indexed by id
    std::vector<bool> _lowPresent;    // which of them the font has
    std::unordered_map<char32_t, BitmapFontChar> _high;
    std::unordered_map<uint64_t, int> _kernings;
    std::vector<std::string> _pages;
    mutable bool _missingLogged = false;
};

} // namespace engine
