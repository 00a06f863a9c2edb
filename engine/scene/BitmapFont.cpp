/*
 * Turns the text form of a bitmap font into lookup tables and lays out strings with them.
 * createWithFile reads the file and passes its bytes to createWithData, where parse goes through
 * the lines once and fills the glyph, kerning and page tables. layout takes code points, so UTF-8
 * text goes through decodeUtf8 first. It works with whole-pixel pens line by line and sets x and y
 * at the end, when the widest line is known. Placed glyphs point into the font's tables, so a
 * layout must not outlive its font.
 */
#include "engine/scene/BitmapFont.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Values beyond this are no font metrics; refusing them keeps the sums of a
// layout far from overflow.
constexpr long kMaxMetric = 1 << 20;

// The unread rest of one line. end is one past the last character, so the data needs no
// terminating zero.
struct Cursor {
    const char* p;
    const char* end;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads "key=value" or "key="quoted value""; false at the end of the line.
// A token without "=" gives an empty value (and is ignored by the callers).
bool nextPair(Cursor& c, std::string_view& key, std::string_view& value, bool& quoted) {
    while (c.p < c.end && isBlank(*c.p))
        ++c.p;
    if (c.p >= c.end) return false;
    const char* k = c.p;
    // A key stops at a blank or at "=". Either the key or the "=" takes at least one character, so
    // loops over nextPair come to an end on odd input too.
    while (c.p < c.end && !isBlank(*c.p) && *c.p != '=')
        ++c.p;
    key = std::string_view(k, static_cast<size_t>(c.p - k));
    value = {};
    quoted = false;
    if (c.p < c.end && *c.p == '=') {
        ++c.p;
        if (c.p < c.end && *c.p == '"') {
            ++c.p;
            const char* v = c.p;
            while (c.p < c.end && *c.p != '"')
                ++c.p;
            value = std::string_view(v, static_cast<size_t>(c.p - v));
            quoted = true;
            // Steps over the closing quote. Without one the value runs to the end of the line.
            if (c.p < c.end) ++c.p;
        } else {
            const char* v = c.p;
            while (c.p < c.end && !isBlank(*c.p))
                ++c.p;
            value = std::string_view(v, static_cast<size_t>(c.p - v));
        }
    }
    return true;
}

// Decimal integer with an optional sign, nothing else; independent of the locale.
bool toInt(std::string_view s, int& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so v is at most 1048576 before the next multiplication and
        // 10485769 after it, which fits a 32-bit long. On failure out keeps its old value.
        if (v > kMaxMetric) return false;
    }
    out = static_cast<int>(negative ? -v : v);
    return true;
}

// Page names stay inside the font's folder: a name from the file never reaches
// an absolute path or a parent folder.
bool isSafePageName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Compares whole components between slashes: "a/../b" is refused at its second component,
    // while "a..b" passes.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// The first id fills the upper 32 bits, so order counts: (65, 86) and (86, 65) are different
// pairs.
uint64_t pairKey(char32_t a, char32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

} // namespace

BitmapFont* BitmapFont::createWithFile(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = fntFile.empty() ? std::string() : files->fullPathFor(fntFile);
    if (path.empty()) {
        log("BitmapFont: cannot find \"%s\"", fntFile.c_str());
        return nullptr;
    }
    std::string text = files->readText(path); // logs when unreadable
    // An empty string can mean a failed read or an empty file, so the extra log line is written
    // only if the file is there.
    if (text.empty()) {
        if (files->exists(path)) log("BitmapFont: %s is empty", fntFile.c_str());
        return nullptr;
    }
    // The folder comes from the resolved path, so pages are looked for beside the file that was
    // found: "/res/fonts/a.fnt" gives "/res/fonts".
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return createWithData(text.data(), text.size(), fntFile, folder);
}

BitmapFont* BitmapFont::createWithData(const char* data, size_t size, const std::string& name,
                                       const std::string& folder) {
    return createRef(new (std::nothrow) BitmapFont(), [&](BitmapFont* f) {
        // Set before parse, which uses the name in its own log lines.
        f->_name = name;
        if (f->parse(data, size, folder)) return true;
        log("BitmapFont: %s is no bitmap font (no usable \"common\" line)", name.c_str());
        return false;
    });
}

// Ids below 256 go to a directly indexed table, made at full size on first use, and the rest to a
// hash map. A repeated id replaces the earlier glyph and is not counted again.
void BitmapFont::addChar(const BitmapFontChar& c) {
    if (c.id < 256) {
        if (_low.empty()) {
            _low.resize(256);
            _lowPresent.assign(256, false);
        }
        if (!_lowPresent[c.id]) ++_charCount;
        _low[c.id] = c;
        _lowPresent[c.id] = true;
    } else {
        auto [it, inserted] = _high.insert_or_assign(c.id, c);
        (void)it;
        if (inserted) ++_charCount;
    }
}

// A bad line is skipped as a whole and parsing goes on; the result depends only on having seen a
// usable "common" line. Lines may come in any order, and a later usable "common" replaces an
// earlier one.
bool BitmapFont::parse(const char* data, size_t size, const std::string& folder) {
    if (!data) return false;
    bool haveCommon = false;
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
        const char* lineEnd = std::find(p, end, '\n');
        Cursor c{p, lineEnd};
        p = lineEnd < end ? lineEnd + 1 : end;

        std::string_view tag, value;
        bool quoted = false;
        // The tag must be a bare word. Blank lines and lines that start with a filled "key=value"
        // are skipped.
        if (!nextPair(c, tag, value, quoted) || !value.empty()) continue;

        std::string_view key;
        bool ok = true;
        if (tag == "common") {
            int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
            bool haveLineHeight = false;
            // The first bad number ends the loop, and the check below then drops the line before
            // any member is touched.
            while (ok && nextPair(c, key, value, quoted)) {
                if (key == "lineHeight")
                    ok = toInt(value, lineHeight), haveLineHeight = true;
                else if (key == "base")
                    ok = toInt(value, base);
                else if (key == "scaleW")
                    ok = toInt(value, scaleW);
                else if (key == "scaleH")
                    ok = toInt(value, scaleH);
            }
            if (!ok || !haveLineHeight || lineHeight <= 0) continue;
            _lineHeight = lineHeight;
            _base = base;
            _scaleW = std::max(0, scaleW);
            _scaleH = std::max(0, scaleH);
            haveCommon = true;
        } else if (tag == "page") {
            int id = -1;
            std::string file;
            bool haveFile = false;
            while (ok && nextPair(c, key, value, quoted)) {
                if (key == "id")
                    ok = toInt(value, id);
                else if (key == "file")
                    file.assign(value), haveFile = true;
            }
            if (!ok || id < 0 || id >= kMaxPages || !haveFile) continue;
            if (!isSafePageName(file)) {
                log("BitmapFont: %s names page %d \"%s\" outside its folder; page ignored", _name.c_str(), id,
                    file.c_str());
                continue;
            }
            // Pages may be declared out of order. If page 2 comes first, the table grows to three
            // slots, and 0 and 1 stay empty until their lines are read.
            if (_pages.size() <= static_cast<size_t>(id)) _pages.resize(static_cast<size_t>(id) + 1);
            _pages[static_cast<size_t>(id)] = folder.empty() ? file : folder + "/" + file;
        } else if (tag == "char") {
            BitmapFontChar ch;
            // A line without an id keeps -1 and is dropped; other absent fields stay 0.
            int id = -1;
            while (ok && nextPair(c, key, value, quoted)) {
                if (key == "id")
                    ok = toInt(value, id);
                else if (key == "x")
                    ok = toInt(value, ch.x);
                else if (key == "y")
                    ok = toInt(value, ch.y);
                else if (key == "width")
                    ok = toInt(value, ch.width) && ch.width >= 0;
                else if (key == "height")
                    ok = toInt(value, ch.height) && ch.height >= 0;
                else if (key == "xoffset")
                    ok = toInt(value, ch.xoffset);
                else if (key == "yoffset")
                    ok = toInt(value, ch.yoffset);
                else if (key == "xadvance")
                    ok = toInt(value, ch.xadvance);
                else if (key == "page")
                    ok = toInt(value, ch.page) && ch.page >= 0 && ch.page < kMaxPages;
            }
            if (!ok || id < 0 || id > 0x10FFFF) continue;
            ch.id = static_cast<char32_t>(id);
            addChar(ch);
        } else if (tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            bool haveAmount = false;
            while (ok && nextPair(c, key, value, quoted)) {
                if (key == "first")
                    ok = toInt(value, first);
                else if (key == "second")
                    ok = toInt(value, second);
                else if (key == "amount")
                    ok = toInt(value, amount), haveAmount = true;
            }
            if (!ok || !haveAmount || first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF)
                continue;
            // A repeated pair takes the last amount.
            _kernings[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
        // "info", "chars", "kernings" and unknown lines carry nothing we use.
    }
    return haveCommon;
}

// The low table stays empty until a low id is added, hence the test before indexing. Pointers
// handed out stay valid for the font's life, since the tables change only while parsing.
const BitmapFontChar* BitmapFont::glyphFor(char32_t id) const {
    if (id < 256) return !_lowPresent.empty() && _lowPresent[id] ? &_low[id] : nullptr;
    auto it = _high.find(id);
    return it == _high.end() ? nullptr : &it->second;
}

const BitmapFontChar* BitmapFont::getChar(char32_t id) const {
    return glyphFor(id);
}

int BitmapFont::getKerning(char32_t first, char32_t second) const {
    if (_kernings.empty()) return 0;
    auto it = _kernings.find(pairKey(first, second));
    return it == _kernings.end() ? 0 : it->second;
}

const std::string& BitmapFont::getPageFile(int page) const {
    // A static string lets the function return a reference even when the page is out of range.
    static const std::string kNone;
    if (page < 0 || static_cast<size_t>(page) >= _pages.size()) return kNone;
    return _pages[static_cast<size_t>(page)];
}

// Greedy, in one pass: glyphs go onto the current line, and when one would pass the limit the word
// it belongs to moves down. Clearing out keeps its memory for the next call. Empty text gives no
// lines and zero size.
void BitmapFont::layout(const std::u32string& text, float maxLineWidth, TextHAlignment alignment,
                        TextLayout& out) const {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.width = 0;
    out.height = 0;
    if (text.empty()) return;

    const bool wrap = maxLineWidth > 0.0f;
    int line = 0;
    int pen = 0;               // line width so far, kerning included
    char32_t prev = 0;         // previous glyph on this line, 0 at its start
    size_t lineStart = 0;      // first glyph of this line in out.glyphs
    long lastSpace = -1;       // index of the last space glyph on this line
    int widthBeforeSpace = 0;  // the line's width if it breaks at that space
    bool pendingBreak = false; // a space overflowed: break before the next word

    // The caller passes the width because it can differ from pen when a space is dropped at the
    // break.
    auto finishLine = [&](int width) {
        out.lineWidths.push_back(width);
        ++line;
        pen = 0;
        prev = 0;
        lineStart = out.glyphs.size();
        lastSpace = -1;
        pendingBreak = false;
    };
    // Kerning is added before the pen is recorded, the advance after. With pen 10, kerning -2 and
    // advance 9 the glyph sits at 8 and the pen ends at 17.
    auto place = [&](const BitmapFontChar* g) {
        pen += prev ? getKerning(prev, g->id) : 0;
        PlacedGlyph pg;
        pg.glyph = g;
        pg.line = line;
        pg.pen = pen;
        out.glyphs.push_back(pg);
        pen += g->xadvance;
        prev = g->id;
    };

    for (char32_t cp : text) {
        if (cp == U'\n') {
            // A space that overflowed was not placed, so pen is still the width without it.
            // finishLine also clears the pending break, so the two cause one break, not two.
            finishLine(pen);
            continue;
        }
        if (cp == U'\r') continue;
        const BitmapFontChar* g = glyphFor(cp);
        if (!g) {
            if (!_missingLogged) {
                _missingLogged = true;
                log("BitmapFont: %s has no character U+%04X; such characters take no space", _name.c_str(),
                    static_cast<unsigned>(cp));
            }
            // prev is left alone, so the characters on both sides of a missing one are kerned with
            // each other.
            continue;
        }
        const bool lineHasContent = out.glyphs.size() > lineStart;
        if (cp == U' ') {
            if (pendingBreak) continue; // spaces at a break are dropped
            int after = pen + (prev ? getKerning(prev, cp) : 0) + g->xadvance;
            // The break waits for the next word, so overflowing spaces at the end of the text add
            // no line. With limit 50, pen 48 and a space of 5, 53 is too wide and the line is
            // closed at 48. A space that starts a line is placed regardless.
            if (wrap && lineHasContent && static_cast<float>(after) > maxLineWidth) {
                pendingBreak = true;
                widthBeforeSpace = pen;
                continue;
            }
            widthBeforeSpace = pen;
            lastSpace = static_cast<long>(out.glyphs.size());
            place(g);
            continue;
        }
        if (pendingBreak) {
            finishLine(widthBeforeSpace);
        } else if (wrap && lastSpace > static_cast<long>(lineStart)) {
            int after = pen + (prev ? getKerning(prev, cp) : 0) + g->xadvance;
            if (static_cast<float>(after) > maxLineWidth) {
                // Break at the last space: drop it, move the word after it down.
                size_t space = static_cast<size_t>(lastSpace);
                size_t moved = out.glyphs.size() - space - 1;
                int width = widthBeforeSpace;
                // Closes the gap left by the space. For "ab cd" the space is at 2 and two glyphs
                // move: c to 2, d to 3, and the list shrinks to four.
                for (size_t i = 0; i < moved; ++i)
                    out.glyphs[space + i] = out.glyphs[space + 1 + i];
                out.glyphs.resize(space + moved);
                finishLine(width);
                // finishLine set this to the end of the list, but the new line already begins with
                // the moved word.
                lineStart = space;
                // Pens are computed afresh from 0, because the first moved glyph no longer has the
                // space before it to kern with. pen and prev end up ready for the glyph placed
                // below.
                for (size_t i = space; i < out.glyphs.size(); ++i) {
                    PlacedGlyph& pg = out.glyphs[i];
                    pen += prev ? getKerning(prev, pg.glyph->id) : 0;
                    pg.line = line;
                    pg.pen = pen;
                    pen += pg.glyph->xadvance;
                    prev = pg.glyph->id;
                }
            }
        }
        place(g);
    }
    // Closes the last line. It runs for any text that is not empty, so the maximum below has at
    // least one width to look at, and text ending in "\n" counts an empty last line.
    out.lineWidths.push_back(pendingBreak ? widthBeforeSpace : pen);

    int lines = static_cast<int>(out.lineWidths.size());
    out.width = *std::max_element(out.lineWidths.begin(), out.lineWidths.end());
    out.height = lines * _lineHeight;
    const float share = alignment == TextHAlignment::Center  ? 0.5f
                        : alignment == TextHAlignment::Right ? 1.0f
                                                             : 0.0f;
    for (PlacedGlyph& pg : out.glyphs) {
        // For a widest line of 100, a line of 60 moves by 20 when centred and by 40 when
        // right-aligned.
        float offset = static_cast<float>(out.width - out.lineWidths[static_cast<size_t>(pg.line)]) * share;
        pg.x = offset + static_cast<float>(pg.pen + pg.glyph->xoffset);
        pg.y = static_cast<float>(out.height - pg.line * _lineHeight - pg.glyph->yoffset - pg.glyph->height);
    }
}

void BitmapFont::decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Counts the continuation bytes by the lead byte. Stray continuation bytes, 0xC0, 0xC1 and
        // anything above 0xF4 give -1.
        int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three for 1, 2 or 3 extra bytes.
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        char32_t cp = b & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cont = s[i + static_cast<size_t>(k)];
            if ((cont & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are refused.
        if (good && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                     (cp >= 0xD800 && cp <= 0xDFFF)))
            good = false;
        if (!good) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a good character after it survives: C3 41 gives U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

} // namespace engine
