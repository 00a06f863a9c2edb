// Labels in bitmap fonts: measurement (with the tiny font: advances 10 px, line
// height 20, kerning A-V -4), wrapping, alignment, shadow, drawing and the cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BitmapFontCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

std::string dataPath(const std::string& name) {
    return std::string(SKERRIN_SOURCE_DIR) + "/tests/engine/data/" + name;
}

// Runs each label test in a fresh scene with its own resource roots and search path. Those
// settings belong to the shared FileUtils, so they are saved after the base setup and put back on
// teardown, or later tests would look for files in the wrong place.
class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils* files = FileUtils::getInstance();
        _oldRoot = files->getResourceRoot();
        _oldPaths = files->getSearchPaths();
        files->setResourceRoot(SKERRIN_ASSETS_DIR);
        files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
        // Lets bare names such as "fontSmall.fnt" be found under the resource roots; the tiny test
        // font is given by its path instead.
        files->setSearchPaths({"fonts/SD"});
        tiny = dataPath("tiny.fnt");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // This is a plain pointer that owns nothing, so it is cleared before the base teardown can
        // release the scene.
        scene = nullptr;
        EngineTest::TearDown();
        FileUtils::getInstance()->setResourceRoot(_oldRoot);
        FileUtils::getInstance()->setSearchPaths(_oldPaths);
    }
    // A maxWidth of 0 means no wrapping, so only explicit line breaks split the text.
    Label* make(const std::string& text, TextHAlignment align = TextHAlignment::Left, float maxWidth = 0) {
        return Label::createWithBitmapFont(tiny, text, align, maxWidth);
    }
    const RecordedFrame& frame() const { return Director::getInstance()->getRenderer()->getLastFrame(); }
    // Picks the label entries out of the last recorded frame in the order they were drawn, which
    // is what lets tests index glyphs. The pointers refer into that frame, so step() must run
    // first and the list must be fetched again after each further step().
    std::vector<const DrawEntry*> labelQuads() const {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry& e : frame().entries)
            if (e.sourceType == "Label") out.push_back(&e);
        return out;
    }

    std::string tiny;
    Scene* scene = nullptr;

private:
    std::string _oldRoot;
    std::vector<std::string> _oldPaths;
};

} // namespace

TEST_F(LabelTest, MeasuresFromTheFontFile) {
    struct Case {
        std::string text;
        float maxWidth;
        Size size;
    };
    // Width is the widest line and height is 20 per line. "AV" is 10 + 10 - 4 = 16. With limit 50,
    // "aa bb" measures exactly 50 and still fits, leaving "cc" for a second line. With limit 55,
    // the explicit break comes first and "bb cc dd" then splits after "cc", giving three lines.
    // The accented case has 5 characters in 8 bytes, so counting bytes would give 80.
    const Case cases[] = {
        {"", 0, {0, 0}},
        {"Score", 0, {50, 20}},
        {"AV", 0, {16, 20}}, // kerning
        {"WAVE", 0, {36, 20}},
        {"one\ntwo lines", 0, {90, 40}},
        {"aa bb cc", 50, {50, 40}},          // wraps at the space
        {"aa bbbbbbbbbb cc", 50, {100, 60}}, // too wide word stays whole
        {"aa\nbb cc dd", 55, {50, 60}},
        {"\xC3\xA9t\xC3\xA9 \xC2\xAC", 0, {50, 20}}, // "été ¬"
    };
    for (const Case& c : cases) {
        Label* label = make(c.text, TextHAlignment::Left, c.maxWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
        // Wrapping must not write its line breaks into the string that callers read back.
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST_F(LabelTest, ContentScaleFactorDividesEverySize) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    Label* label = make("aa bb cc", TextHAlignment::Left, 25); // 25 points = 50 pixels
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(25, 20));
    EXPECT_EQ(label->getLineCount(), 2u);
    // The limit of 25 points stays in force, but the kerned text is only 16 pixels wide, so it
    // fits on one line of 8 by 10 points.
    label->setString("AV");
    EXPECT_EQ(label->getContentSize(), Size(8, 10));
}

TEST_F(LabelTest, DefaultsOfALabel) {
    Label* label = make("x");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getAlignment(), TextHAlignment::Left);
    EXPECT_EQ(label->getMaxLineWidth(), 0.0f);
    EXPECT_EQ(label->getFontFile(), tiny);
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_EQ(label->getBlendFunc(), kAlphaNonPremultiplied);
}

TEST_F(LabelTest, SetStringLaysOutOnlyWhenTheTextChanges) {
    Label* label = make("100");
    // Later checks compare against this count, so the test doesn't depend on how many layouts
    // creation itself takes.
    const unsigned layouts = label->getLayoutCount();
    label->setString("100");
    EXPECT_EQ(label->getLayoutCount(), layouts);
    label->setString("1000");
    EXPECT_EQ(label->getLayoutCount(), layouts + 1);
    EXPECT_EQ(label->getContentSize(), Size(40, 20)); // at once, before any frame
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));

    label->setMaxLineWidth(0);
    label->setAlignment(TextHAlignment::Left);
    // The two extra layouts come from "1000" and the empty string; the setters above were given
    // the values already in force.
    EXPECT_EQ(label->getLayoutCount(), layouts + 2); // nothing changed
}

TEST_F(LabelTest, MaxLineWidthAndAlignmentTakeEffectAtOnce) {
    Label* label = make("aa bb cc");
    EXPECT_EQ(label->getContentSize(), Size(80, 20));
    label->setMaxLineWidth(50);
    EXPECT_EQ(label->getMaxLineWidth(), 50);
    EXPECT_EQ(label->getContentSize(), Size(50, 40));
    // At 20 each two-letter word fills a line by itself, giving three lines of 20 by 20.
    label->setMaxLineWidth(20);
    EXPECT_EQ(label->getContentSize(), Size(20, 60));
    label->setMaxLineWidth(-4); // refused as "none"
    EXPECT_EQ(label->getMaxLineWidth(), 0);
    EXPECT_EQ(label->getContentSize(), Size(80, 20));
}

TEST_F(LabelTest, MissingOrUnreadableFontsGiveNull) {
    const std::string empty = tempDir() + "/empty.fnt";
    const std::string garbage = tempDir() + "/garbage.fnt";
    std::FILE* f = std::fopen(empty.c_str(), "wb");
    std::fclose(f);
    f = std::fopen(garbage.c_str(), "wb");
    // The second line resembles a glyph record, so one familiar-looking line must not be enough
    // for the file to pass as a font.
    std::fputs("\x89PNG this is no font\nchar id=65\n", f);
    std::fclose(f);
    for (const std::string& name : {std::string("noSuchFont.fnt"), std::string(""), empty, garbage}) {
        // Clearing in each round makes the count of one log line apply to this name alone.
        clearLog();
        EXPECT_EQ(Label::createWithBitmapFont(name, "text"), nullptr) << name;
        EXPECT_EQ(logLines().size(), 1u) << name;
        if (!name.empty()) {
            // Only the file name is looked for, without its directory. For a name with no slash,
            // rfind gives npos and adding 1 wraps to 0, so the whole name is used.
            EXPECT_TRUE(logContains(name.substr(name.rfind('/') + 1))) << name;
        }
    }
}

TEST_F(LabelTest, FindsTheGeneratedFontsThroughTheSearchPath) {
    for (const char* name : {"fontSmall.fnt", "fontMedium.fnt", "fontLarge.fnt", "fontCombo.fnt"}) {
        Label* label = Label::createWithBitmapFont(name, "GAME OVER 123");
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GT(label->getContentSize().width, 0) << name;
        // The text has no line break and no width limit, so its height has to be exactly one line
        // of its own font.
        EXPECT_EQ(label->getContentSize().height, label->getFont()->getLineHeight()) << name;
    }
    // Bigger fonts measure bigger.
    float small = Label::createWithBitmapFont("fontSmall.fnt", "1234")->getContentSize().width;
    float medium = Label::createWithBitmapFont("fontMedium.fnt", "1234")->getContentSize().width;
    float large = Label::createWithBitmapFont("fontLarge.fnt", "1234")->getContentSize().width;
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, large);
}

TEST_F(LabelTest, MissingCharactersTakeNoSpaceAndAreLoggedOncePerFont) {
    // The literal is split because a hex escape takes in every hex digit after it: "\xB1b" would
    // be read as one escape that swallows the letter b.
    Label* a = make("a\xC3\xB1"
                    "b");                        // añb
    Label* b = make("\xE2\x82\xAC\xE2\x82\xAC"); // €€
    EXPECT_EQ(a->getContentSize(), Size(20, 20));
    // Two missing characters still make a line, so the height stays 20, unlike the empty string,
    // which measures 0 by 0.
    EXPECT_EQ(b->getContentSize(), Size(0, 20));
    size_t lines = 0;
    for (const std::string& line : logLines())
        if (line.find("tiny.fnt") != std::string::npos) ++lines;
    // Three missing characters of two kinds, spread over two labels, share one message, because
    // the limit applies to the font and not to the label or character.
    EXPECT_EQ(lines, 1u);
}

TEST_F(LabelTest, FontsAreParsedOnceAndPurgedWithCachedData) {
    auto& cache = BitmapFontCache::getInstance();
    Label* first = make("one");
    Label* second = make("two");
    EXPECT_EQ(first->getFont(), second->getFont());
    // The cache is shared by the whole process, so this count also needs it to hold no font from
    // earlier tests.
    EXPECT_EQ(cache.size(), 1u);
    // The extra reference keeps the label, and through it the old font, alive across the purge.
    RefPtr<Label> kept(first);
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache.size(), 0u);
    kept->setString("still measured"); // the label keeps its font
    // Fourteen characters at 10 pixels each, measured with a font the cache no longer holds.
    EXPECT_EQ(kept->getContentSize(), Size(140, 20));
    Label* third = make("three");
    // The old font is still alive in the kept label, so its address can't be reused and a
    // different pointer proves that a new font was made.
    EXPECT_NE(third->getFont(), kept->getFont()); // parsed again
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(LabelTest, LabelsCascadeNothing) {
    Label* label = make("tint");
    Node* child = Node::create();
    label->addChild(child);
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(100);
    // The child keeps its own white and full opacity although its parent is red at opacity 100.
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(label->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(LabelTest, DrawsOneTexturedQuadPerGlyph) {
    Label* label = make("Hi A");
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 200);
    label->setTag(7);
    scene->addChild(label);
    step();
    auto quads = labelQuads();
    ASSERT_EQ(quads.size(), 3u); // the space has no picture
    const DrawEntry& h = *quads[0];
    EXPECT_EQ(h.sourceDetail, "Hi A");
    EXPECT_EQ(h.sourceTag, 7);
    EXPECT_NE(h.textureKey.find("tiny.png"), std::string::npos);
    EXPECT_EQ(h.blend, kAlphaNonPremultiplied);
    // 'H' is glyph 40 of the atlas: cell (80, 40), 8 x 14 pixels of 160 x 160; xoffset 1, yoffset 2.
    EXPECT_EQ(h.getBounds(), Rect(101, 204, 8, 14));
    EXPECT_FLOAT_EQ(h.vertices[2].texCoord.x, 80.0f / 160.0f); // top-left
    EXPECT_FLOAT_EQ(h.vertices[2].texCoord.y, 40.0f / 160.0f);
    EXPECT_FLOAT_EQ(h.vertices[1].texCoord.x, 88.0f / 160.0f); // bottom-right
    EXPECT_FLOAT_EQ(h.vertices[1].texCoord.y, 54.0f / 160.0f);
    // Three advances of 10 and the xoffset of 1 from 100 give 131, so the space moves the pen even
    // though it draws nothing.
    EXPECT_EQ(quads[2]->getBounds().getMinX(), 131.0f); // 'A' after "Hi "
}

TEST_F(LabelTest, AlignmentPlacesEachLineWithinTheContentWidth) {
    struct Case {
        TextHAlignment align;
        float x; // of the "b" on the second line; the first line "aaa" is 30 wide
    };
    // The "b" line is 10 wide in a content width of 30, so the spare 20 is put before it not at
    // all, by half or in full. The glyph's xoffset of 1 is then added, giving 1, 11 and 21.
    const Case cases[] = {
        {TextHAlignment::Left, 1}, {TextHAlignment::Center, 11}, {TextHAlignment::Right, 21}};
    for (const Case& c : cases) {
        Label* label = make("aaa\nb", c.align);
        label->setAnchorPoint(Vec2(0, 0));
        scene->addChild(label);
        step();
        auto quads = labelQuads();
        ASSERT_EQ(quads.size(), 4u);
        EXPECT_EQ(quads[3]->getBounds(), Rect(c.x, 4, 8, 14));
        // The first line sits one line height above the second, at 4 + 20, and fills the width, so
        // alignment can't move it.
        EXPECT_EQ(quads[0]->getBounds(), Rect(1, 24, 8, 14));
        // Without this the next round's frame would hold this label's quads as well, and the count
        // of 4 would fail.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, ColourAndOpacityTintTheGlyphsAndTheShadowLiesUnder) {
    Label* label = make("ab");
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(10, 10);
    label->setColor(Color3B(255, 243, 47));
    label->setOpacity(128);
    label->setBlendFunc(kAdditive);
    label->enableShadow(Color4B(96, 57, 36, 255), Size(2, -2), 0);
    const Size size = label->getContentSize();
    EXPECT_EQ(size, Size(20, 20)); // the shadow leaves the size alone
    scene->addChild(label);
    step();
    auto quads = labelQuads();
    ASSERT_EQ(quads.size(), 4u);
    // Shadow quads are recorded ahead of the glyphs, which puts them underneath: entries 0 and 1
    // are the shadows of entries 2 and 3.
    for (size_t i = 0; i < 2; ++i) {
        const DrawEntry& shadow = *quads[i];
        const DrawEntry& glyph = *quads[i + 2];
        // The shadow keeps its own colour, untouched by the label's tint, but the label's opacity
        // scales its alpha: 255 * 128 / 255 = 128.
        EXPECT_EQ(shadow.vertices[0].color, Color4B(96, 57, 36, 128));
        EXPECT_EQ(glyph.vertices[0].color, Color4B(255, 243, 47, 128));
        EXPECT_EQ(shadow.getBounds().origin, glyph.getBounds().origin + Vec2(2, -2));
        EXPECT_EQ(glyph.blend, kAdditive);
    }
    label->disableShadow();
    step();
    EXPECT_EQ(labelQuads().size(), 2u);
}

TEST_F(LabelTest, MissingPageImageStillMeasuresAndDrawsNothing) {
    Label* label = Label::createWithBitmapFont(dataPath("tinyNoPage.fnt"), "AV ab");
    ASSERT_NE(label, nullptr);
    // Sizes come from the font file's numbers and need no page image: five advances less the A-V
    // kerning give 50 - 4 = 46.
    EXPECT_EQ(label->getContentSize(), Size(46, 20));
    EXPECT_TRUE(logContains("absent.png"));
    scene->addChild(label);
    step();
    EXPECT_TRUE(labelQuads().empty());
}

TEST_F(LabelTest, ScaleFactorTwoDrawsHalfSizedGlyphs) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    Label* label = make("a");
    label->setAnchorPoint(Vec2(0, 0));
    scene->addChild(label);
    step();
    auto quads = labelQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Offsets shrink along with the glyph: xoffset 1 becomes 0.5, the bottom gap of 20 - 2 - 14 =
    // 4 pixels becomes 2, and 8 by 14 becomes 4 by 7.
    EXPECT_EQ(quads[0]->getBounds(), Rect(0.5f, 2, 4, 7));
}
