// The .fnt reader and the layout of text in a font, with the tiny test font:
// every advance 10 px, line height 20, one kerning pair A-V of -4.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/FileContents.h"

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/BitmapFont.h"

using namespace engine;

namespace {

std::string dataPath(const std::string& name) {
    return std::string(SKERRIN_SOURCE_DIR) + "/tests/engine/data/" + name;
}

// Holds a font parsed from text for one test (no pool drain needed).
RefPtr<BitmapFont> fontFrom(const std::string& text, const std::string& folder = "fonts") {
    // The length goes along with the pointer, so text with zero bytes inside reaches the parser
    // whole. The name test.fnt is what later tests look for in the log.
    return RefPtr<BitmapFont>(BitmapFont::createWithData(text.data(), text.size(), "test.fnt", folder));
}

std::u32string u32(const std::string& utf8) {
    std::u32string out;
    BitmapFont::decodeUtf8(utf8, out);
    return out;
}

class BitmapFontTest : public EngineTest {};

} // namespace

TEST_F(BitmapFontTest, ReadsTheTinyFont) {
    auto font = fontFrom(testsupport::readFile(dataPath("tiny.fnt")), "/data");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getBase(), 16);
    EXPECT_EQ(font->getScaleW(), 160);
    EXPECT_EQ(font->getCharCount(), 97u);
    EXPECT_EQ(font->getKerningCount(), 1u);
    EXPECT_EQ(font->getPageFile(0), "/data/tiny.png");
    // A page number without a file answers with an empty string.
    EXPECT_EQ(font->getPageFile(1), "");
    const BitmapFontChar* a = font->getChar(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->xadvance, 10);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->height, 14);
    EXPECT_EQ(font->getKerning(U'A', U'V'), -4);
    // Kerning depends on the order of the pair: A before V moves in by 4, while V before A has no
    // entry and gives 0.
    EXPECT_EQ(font->getKerning(U'V', U'A'), 0);
    ASSERT_NE(font->getChar(U'\u00E9'), nullptr); // é
    ASSERT_NE(font->getChar(U'\u00AC'), nullptr); // ¬
    EXPECT_EQ(font->getChar(U'\u00F1'), nullptr); // ñ is not in it
}

TEST_F(BitmapFontTest, SkipsUnknownKeysAndMalformedLines) {
    // A bad line is dropped by itself and the lines around it still count, while an unknown key
    // such as chnl or future is ignored without losing its line. The common line ends in a
    // carriage return and a line feed, so both line endings are covered.
    const std::string text =
        "info face=\"x y\" size=20 padding=1,1,1,1 whatever\n"
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 extra=7\r\n"
        "page id=0 file=\"page with space.png\" colour=red\n"
        "char id=65 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0 chnl=15 future=9\n"
        "char id=66 x=oops xadvance=7\n"       // bad number: line skipped
        "char x=1 xadvance=7\n"                // no id
        "char id=67 width=-3 xadvance=7\n"     // negative size
        "char id=68 xadvance=99999999999999\n" // out of range
        "char id=1114112 xadvance=7\n"         // past the last code point
        "char id=69 xadvance=7 page=99\n"      // no such page slot
        "garbage line without meaning\n"
        "=== \"\n"
        "kerning first=65 second=70\n" // no amount
        "kerning first=65 second=65 amount=-2\n"
        "kerning first=x second=65 amount=1\n";
    auto font = fontFrom(text);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getLineHeight(), 20);
    // The quotes keep the spaces in the file name, and the folder handed to fontFrom is put in
    // front of it.
    EXPECT_EQ(font->getPageFile(0), "fonts/page with space.png");
    ASSERT_NE(font->getChar(U'A'), nullptr);
    const BitmapFontChar& a = *font->getChar(U'A');
    // The values run from 1 to 7, so a number stored in the wrong field would show.
    EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height, a.xoffset, a.yoffset, a.xadvance, a.page}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    // Ids 66 to 69, the four broken char lines that still name a valid code point.
    for (char32_t id : {U'B', U'C', U'D', U'E'})
        EXPECT_EQ(font->getChar(id), nullptr) << static_cast<int>(id);
    // The count also covers the lines these lookups cannot reach: the one without an id and the
    // one past the last code point.
    EXPECT_EQ(font->getCharCount(), 1u);
    EXPECT_EQ(font->getKerningCount(), 1u);
    EXPECT_EQ(font->getKerning(U'A', U'A'), -2);
}

TEST_F(BitmapFontTest, RefusesTextWithoutAUsableCommonLine) {
    clearLog();
    // The last case needs its length spelt out: built from the pointer alone, the string would end
    // at its first zero byte and merely repeat the empty case.
    const std::vector<std::string> cases = {
        "",
        "char id=65 xadvance=10\n",
        "common base=16\n",
        "common lineHeight=0 base=16\n",
        "common lineHeight=-5\n",
        "common lineHeight=abc\n",
        std::string("\0\0\0common", 9),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(fontFrom(text)) << text;
    }
    // Every refused text logs exactly one line, so the total equals the number of cases.
    EXPECT_EQ(logLines().size(), cases.size());
    EXPECT_NE(logLines()[0].find("test.fnt"), std::string::npos);
}

TEST_F(BitmapFontTest, PageNamesStayInsideTheFontFolder) {
    clearLog();
    // A refused name costs the page its file, but the font still loads. The path sub/../x.png
    // would end up inside the folder and is refused all the same, because a parent step counts
    // wherever it leads. Two dots within a name, as in ok..png, are no parent step.
    auto font = fontFrom("common lineHeight=20\n"
                         "page id=0 file=\"../../secret.png\"\n"
                         "page id=1 file=\"/etc/passwd\"\n"
                         "page id=2 file=\"sub/../x.png\"\n"
                         "page id=3 file=\"sub/ok..png\"\n");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getPageFile(0), "");
    EXPECT_EQ(font->getPageFile(1), "");
    EXPECT_EQ(font->getPageFile(2), "");
    EXPECT_EQ(font->getPageFile(3), "fonts/sub/ok..png");
    EXPECT_EQ(logLines().size(), 3u);
}

TEST_F(BitmapFontTest, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // In these broken sequences each byte gives a replacement mark of its own, so the three bytes
    // ED A0 80 give three marks and not one. Decoding goes on at the next byte, as the z after FF
    // shows.
    const Case cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"}, // été
        {"\xC2\xAC", U"\u00AC"},                 // ¬
        {"\xE2\x82\xAC", U"\u20AC"},             // €
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                     // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"}, // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"a\xFFz", U"a\uFFFDz"},
        {"\xE2\x82", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u32(c.in), c.out) << c.in;
}

// Lays out text in the tiny font, whose round numbers let the expected sizes be worked out by
// hand: n characters are 10n px wide, less 4 for each A followed directly by V.
class TinyLayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        font = fontFrom(testsupport::readFile(dataPath("tiny.fnt")));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // the font without checking it again.
        ASSERT_TRUE(font);
    }
    // A maxWidth of 0 means no wrapping; lines then end only at line feeds.
    TextLayout lay(const std::string& text, float maxWidth = 0, TextHAlignment align = TextHAlignment::Left) {
        TextLayout out;
        font->layout(u32(text), maxWidth, align, out);
        return out;
    }
    // The text of each line, rebuilt from the placed glyphs.
    std::vector<std::string> lines(const TextLayout& l) {
        // Sized by the line widths and not by the glyphs, so a line without glyphs still gives an
        // empty string. The narrowing to char below holds for ASCII text, which is what the
        // callers pass.
        std::vector<std::string> out(l.lineWidths.size());
        for (const PlacedGlyph& g : l.glyphs)
            out[static_cast<size_t>(g.line)] += static_cast<char>(g.glyph->id);
        return out;
    }
    RefPtr<BitmapFont> font;
};

TEST_F(TinyLayoutTest, MeasuresAdvancesKerningAndLines) {
    struct Case {
        std::string text;
        int width, height;
    };
    // AVAV holds the pairs AV, VA and AV, so its width is 40 - 4 - 4 = 32. A lone line feed makes
    // two empty lines of 20, while empty text has no line at all and height 0. In the case with a
    // carriage return, that character adds no width.
    const Case cases[] = {
        {"", 0, 0},           {"A", 10, 20},
        {"AB", 20, 20},       {"AV", 16, 20}, // kerning pair
        {"VA", 20, 20},                       // only one way
        {"AVAV", 32, 20},                     // the pair twice
        {"A V", 30, 20},                      // a space between breaks the pair
        {"ab ", 30, 20},                      // trailing space counts
        {"ab\ncdef", 40, 40},                 // widest line
        {"\n", 0, 40},        {"a\n\nb", 10, 60},
        {"a\r\nb", 10, 40},   {"\xC3\xA9t\xC3\xA9", 30, 20}, // été: three glyphs
    };
    for (const Case& c : cases) {
        TextLayout l = lay(c.text);
        EXPECT_EQ(l.width, c.width) << c.text;
        EXPECT_EQ(l.height, c.height) << c.text;
    }
}

TEST_F(TinyLayoutTest, WrapsGreedilyAtSpaces) {
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
        int width;
    };
    const Case cases[] = {
        {"aa bb cc", 0, {"aa bb cc"}, 80},
        {"aa bb cc", 80, {"aa bb cc"}, 80}, // exactly the width: no break
        {"aa bb cc", 79, {"aa bb", "cc"}, 50},
        {"aa bb cc", 50, {"aa bb", "cc"}, 50},
        {"aa bb cc", 49, {"aa", "bb", "cc"}, 20},
        {"aa bbbbbbbbbb cc", 50, {"aa", "bbbbbbbbbb", "cc"}, 100}, // too wide word stays whole
        {"bbbbbbbbbb", 30, {"bbbbbbbbbb"}, 100},
        {"aa bb\ncc dd", 0, {"aa bb", "cc dd"}, 50},
        {"aa bb\ncc dd", 40, {"aa", "bb", "cc", "dd"}, 20},
        {"aaa ", 30, {"aaa"}, 30},             // overflowing trailing space dropped, no empty line
        {"aaa   b", 30, {"aaa", "b"}, 30},     // every space at the break dropped
        {"AV AV AV", 42, {"AV AV", "AV"}, 42}, // kerning counted when fitting: 16+10+16
        {"AV AV AV", 41, {"AV", "AV", "AV"}, 16},
    };
    for (const Case& c : cases) {
        TextLayout l = lay(c.text, c.maxWidth);
        EXPECT_EQ(lines(l), c.lines) << c.text << " @" << c.maxWidth;
        EXPECT_EQ(l.width, c.width) << c.text << " @" << c.maxWidth;
        EXPECT_EQ(l.height, 20 * static_cast<int>(c.lines.size())) << c.text;
    }
}

TEST_F(TinyLayoutTest, WidthStaysWithinTheLimitUnlessOneWordIsWider) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    // The limits run from 10, narrower than the longest words, to 297. The text has 59 characters,
    // or 590 px on one line, so it has to wrap at every limit tried.
    for (float limit = 10; limit <= 300; limit += 7) {
        TextLayout l = lay(text, limit);
        EXPECT_LE(static_cast<float>(l.width), std::max(limit, 50.0f))
            << limit; // "quick"/"brown"/"jumps": 50
        // The widest line is checked above; this catches a line whose own width disagrees with
        // that total.
        for (int w : l.lineWidths)
            EXPECT_LE(static_cast<float>(w), std::max(limit, 50.0f));
    }
}

TEST_F(TinyLayoutTest, PlacesGlyphsByAlignmentFromTheTopLine) {
    struct Case {
        TextHAlignment align;
        float secondLineX; // pen start of "b" on line 2 (line 1 is "aaa", 30 wide)
    };
    // The second line is 10 wide in a box of 30, so 20 px are free: none of it goes before the
    // glyph on the left, half in the centre and the whole on the right.
    const Case cases[] = {
        {TextHAlignment::Left, 0}, {TextHAlignment::Center, 10}, {TextHAlignment::Right, 20}};
    for (const Case& c : cases) {
        TextLayout l = lay("aaa\nb", 0, c.align);
        ASSERT_EQ(l.glyphs.size(), 4u);
        // Glyph quads: xoffset 1, yoffset 2, height 14 in a 40 px tall box.
        EXPECT_FLOAT_EQ(l.glyphs[0].x, 1);
        // Heights count up from the bottom of the box. The first line's top is at 40, so its quad
        // starts at 24; the second line's top is 20 lower and its quad starts at 4.
        EXPECT_FLOAT_EQ(l.glyphs[0].y, 40 - 2 - 14);
        // The third glyph's pen is at 20, plus the xoffset of 1. The line feed places no glyph, so
        // index 3 is already the b.
        EXPECT_FLOAT_EQ(l.glyphs[2].x, 21);
        EXPECT_FLOAT_EQ(l.glyphs[3].x, c.secondLineX + 1);
        EXPECT_FLOAT_EQ(l.glyphs[3].y, 20 - 2 - 14);
    }
}

TEST_F(TinyLayoutTest, MissingCharactersTakeNoSpaceAndAreLoggedOnce) {
    clearLog();
    // The literal is split because b is a hexadecimal digit: joined, the escape before it would
    // swallow the letter.
    TextLayout l = lay("a\xC3\xB1"
                       "b\xE2\x82\xAC"); // añb€
    EXPECT_EQ(l.width, 20);
    EXPECT_EQ(l.glyphs.size(), 2u);
    // The first text lacks two different characters and this one repeats the first of them, yet a
    // single line is expected: the notice comes neither per character nor per layout.
    lay("\xC3\xB1\xC3\xB1");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("test.fnt"), std::string::npos);
}

TEST_F(TinyLayoutTest, ReusesItsStorageForTextOfTheSameLength) {
    TextLayout l;
    font->layout(u32("123456"), 0, TextHAlignment::Left, l);
    // A vector that is refilled within its capacity keeps its buffer, so an unchanged address
    // shows that no new one was allocated. This rests on passing the same layout object to each
    // call and on the scores keeping six digits, from 100000 to 100049.
    const PlacedGlyph* storage = l.glyphs.data();
    for (int score = 100000; score < 100050; ++score) {
        font->layout(u32(std::to_string(score)), 0, TextHAlignment::Left, l);
        EXPECT_EQ(l.glyphs.data(), storage);
        EXPECT_EQ(l.width, 60);
    }
}

// The fonts the build makes hold what the game's languages write.
TEST_F(BitmapFontTest, GeneratedFontsCoverTheGamesLanguages) {
    const std::string letters =
        "AZaz09!?%+-\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xB9\xC3\xA7\xC5\x93\xC3\xA4\xC3\xB6\xC3\xBC"
        "\xC3\x9F\xC3\xB1\xC2\xBF\xC2\xA1\xC3\xA3\xC3\xB5\xC2\xAC\xC2\xAB\xC2\xBB\xE2\x82\xAC";
    // Decoded once, then looked up in every font by code point.
    std::u32string cps;
    BitmapFont::decodeUtf8(letters, cps);
    for (const char* name : {"fontSmall", "fontMedium", "fontLarge", "fontCombo"}) {
        std::string path = std::string(SKERRIN_GENERATED_ASSETS_DIR) + "/fonts/SD/" + name + ".fnt";
        // Read from the generated assets, so the build must have made the fonts before this test
        // runs.
        std::string text = testsupport::readFile(path);
        auto font = fontFrom(text, "SD");
        ASSERT_TRUE(font) << path;
        EXPECT_GT(font->getLineHeight(), 0) << name;
        EXPECT_GT(font->getKerningCount(), 0u) << name;
        EXPECT_EQ(font->getPageFile(0), std::string("SD/") + name + ".png");
        for (char32_t c : cps)
            EXPECT_NE(font->getChar(c), nullptr) << name << " U+" << std::hex << c;
    }
}
