// Sheets of every format through our own reader, and how it meets the engine's loader.
#include <ostream>
#include <string>

#include "UiFixture.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Looks the name up in the engine's shared cache, the one the helper fills, so null means that the
// name is not registered.
engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The length check has to come first: for a text of 5 characters and a tail of 8 the unsigned
// subtraction would wrap round, and compare would throw for a start past the end. An empty tail
// matches any text.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

using SpriteFrameCacheHelperTest = UiTest;

// One frame and the fields it must end up with. A sheet may have several rows, and each row runs
// as a test of its own.
struct FrameCase {
    const char* sheet;
    const char* frame;
    engine::Rect rect; // pixels, upright
    bool rotated;
    // In the rows below no offset exceeds half of what was trimmed: "twoTurned.png" is 20 high out
    // of 24, which leaves 4, so its offset of 2 is the limit.
    engine::Vec2 offset;
    engine::Size originalSize;
    const char* texture; // the end of the texture path the frame loads
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FrameCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.sheet << " " << c.frame;
}

class SheetFormatTest : public UiTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SheetFormatTest, FrameIsRegisteredWithTheFieldsOfItsFormat) {
    const FrameCase& c = GetParam();
    // False picks our own reader, true the engine's loader; the formats are checked through our
    // reader only.
    SpriteFrameCacheHelper::addSpriteFramesWithFile(c.sheet, false);
    engine::SpriteFrame* f = frame(c.frame);
    // Ends the test here, as the checks below dereference the frame. Those are EXPECTs, so one run
    // shows every field that differs.
    ASSERT_NE(f, nullptr) << c.frame;
    EXPECT_EQ(f->getRectInPixels(), c.rect);
    EXPECT_EQ(f->isRotated(), c.rotated);
    EXPECT_EQ(f->getOffsetInPixels(), c.offset);
    EXPECT_EQ(f->getOriginalSizeInPixels(), c.originalSize);
    EXPECT_TRUE(endsWith(f->getTextureFilename(), c.texture)) << f->getTextureFilename();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SheetFormatTest,
    ::testing::Values(
        // Format 0, no metadata at all: the texture is the sheet's name with ".png".
        FrameCase{"sheetFormat0.plist",
                  "zeroPlain.png",
                  {2, 4, 20, 10},
                  false,
                  {1.5f, -2},
                  {24, 16},
                  "/tests/core/ui/data/sheetFormat0.png"},
        FrameCase{"sheetFormat0.plist",
                  "zeroNegative.png",
                  {30, 4, 12, 12},
                  false,
                  {0, 0},
                  {14, 18},
                  "/tests/core/ui/data/sheetFormat0.png"},
        // Format 1 never rotates, whatever the entry says.
        FrameCase{"sheetFormat1.plist",
                  "oneFrame.png",
                  {4, 6, 16, 8},
                  false,
                  {1, -1},
                  {18, 10},
                  "/tests/core/ui/data/uiTest.png"},
        // Format 2 may; its metadata's texture name is empty, so the sheet's own name is used.
        FrameCase{"sheetFormat2.plist",
                  "twoTurned.png",
                  {40, 2, 12, 20},
                  true,
                  {0, 2},
                  {12, 24},
                  "/tests/core/ui/data/sheetFormat2.png"},
        FrameCase{"sheetFormat2.plist",
                  "twoUpright.png",
                  {2, 40, 8, 6},
                  false,
                  {0, 0},
                  {8, 6},
                  "/tests/core/ui/data/sheetFormat2.png"},
        // Format 3: the origin of "textureRect" with the size "spriteSize".
        FrameCase{"sheetFormat3.plist",
                  "threeTurned.png",
                  {20, 30, 14, 22},
                  true,
                  {-1, 3},
                  {16, 28},
                  "/tests/core/ui/data/uiTest.png"},
        FrameCase{"sheetFormat3.plist",
                  "threeUpright.png",
                  {50, 30, 10, 12},
                  false,
                  {0, 0},
                  {10, 12},
                  "/tests/core/ui/data/uiTest.png"}),
    [](const ::testing::TestParamInfo<FrameCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so the extension
        // is cut off: "zeroPlain.png" becomes "zeroPlain". The results must also be unique, so two
        // rows can not share a frame name.
        std::string name = info.param.frame;
        return name.substr(0, name.find('.'));
    });

TEST_F(SpriteFrameCacheHelperTest, TextureLoadsOnlyWhenAFrameFirstAsksForIt) {
    auto* textures = engine::Director::getInstance()->getTextureCache();
    // Counted before the sheet is read, so that a texture loaded by the reading itself would show
    // as a difference.
    const size_t before = textures->getTextureCount();
    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetFormat3.plist", false);
    engine::SpriteFrame* f = frame("threeUpright.png");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isTextureLoaded());
    EXPECT_EQ(textures->getTextureCount(), before);

    // This first request is what loads the image; the frame carried only a file name until now.
    engine::Texture* texture = f->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelSize(), engine::Size(64, 64));
    EXPECT_EQ(frame("threeTurned.png")->getTexture(), texture) << "one texture for the whole sheet";
    EXPECT_FALSE(frame("threeAlias.png")) << "aliases are not read";
}

TEST_F(SpriteFrameCacheHelperTest, OwnReaderDoesNotMarkTheSheetAndLetsTheFirstRegistrationWin) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetFormat1.plist", false);
    // Without the mark the second call below reads the file again instead of returning early.
    EXPECT_FALSE(cache->isSheetLoaded("sheetFormat1.plist"));

    // Someone else's frame under one of the names, and another name dropped (a purge).
    engine::RefPtr<engine::SpriteFrame> other(
        engine::SpriteFrame::create("elsewhere.png", engine::Rect(0, 0, 1, 1)));
    // The name already holds the sheet's frame, and the cache's own add replaces it, unlike the
    // helper's reader. The RefPtr keeps the new frame alive, so the pointer compared below can not
    // belong to a later frame at the same address.
    cache->addSpriteFrame(other.get(), "oneFrame.png");
    // Gives the second reading something to restore; otherwise a sheet that was skipped would look
    // the same as one whose names were all kept.
    cache->removeSpriteFrameByName("oneOther.png");

    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetFormat1.plist", false);
    EXPECT_EQ(frame("oneFrame.png"), other.get()) << "a name already present is kept";
    ASSERT_NE(frame("oneOther.png"), nullptr) << "the sheet is read again and the missing name comes back";
}

TEST_F(SpriteFrameCacheHelperTest, SheetLoadedByTheEngineIsNotReadAgainByOurReader) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The engine's loader has to come first, since it is the one that marks the sheet as loaded.
    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetFormat2.plist", true);
    EXPECT_TRUE(cache->isSheetLoaded("sheetFormat2.plist"));
    ASSERT_NE(frame("twoTurned.png"), nullptr);

    // The dropped frame is the probe: a second reading would bring it back. Its neighbour, checked
    // last, shows that the cache was not simply emptied.
    cache->removeSpriteFrameByName("twoTurned.png");
    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetFormat2.plist", false);
    EXPECT_EQ(frame("twoTurned.png"), nullptr) << "our reader returned at once";
    EXPECT_NE(frame("twoUpright.png"), nullptr);
}

TEST_F(SpriteFrameCacheHelperTest, FormatZeroFrameWithoutUntrimmedSizeIsWarnedAboutAndStillRegistered) {
    clearLog();
    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetFormat0.plist", false);
    EXPECT_TRUE(logContains("zeroUnsized.png"));
    EXPECT_TRUE(logContains("anchor point"));
    ASSERT_NE(frame("zeroUnsized.png"), nullptr);
    // The width of 0 is stored as it is; the warning does not replace it with another size.
    EXPECT_EQ(frame("zeroUnsized.png")->getOriginalSizeInPixels(), engine::Size(0, 8));
}

// A sheet that must register nothing, with a piece of the log text it must leave behind.
struct RefusedCase {
    const char* sheet;
    const char* logFragment;
    // Empty when there is no frame name to look for; the unchanged frame count is then the only
    // check on the cache.
    const char* frameThatMustNotExist;
};
// The quotes keep the case with the empty sheet name visible in the output.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << "sheet \"" << c.sheet << "\"";
}

class RefusedSheetTest : public UiTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSheetTest, NothingIsRegisteredAndOneLineSaysWhy) {
    // Compared with the count afterwards rather than with zero, so frames registered earlier do no
    // harm.
    const size_t before = engine::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    clearLog();
    SpriteFrameCacheHelper::addSpriteFramesWithFile(GetParam().sheet, false);
    EXPECT_TRUE(logContains(GetParam().logFragment));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), before);
    // The first character of an empty string is its terminator, so cases without a name skip the
    // lookup.
    if (*GetParam().frameThatMustNotExist) {
        EXPECT_EQ(frame(GetParam().frameThatMustNotExist), nullptr);
    }
}

// No name generator is given, so GoogleTest numbers these cases from 0 in the order listed.
INSTANTIATE_TEST_SUITE_P(
    Sheets, RefusedSheetTest,
    ::testing::Values(RefusedCase{"noSuchSheet.plist", "can not find \"noSuchSheet.plist\"", ""},
                      RefusedCase{"", "can not find \"\"", ""},
                      RefusedCase{"sheetFormat7.plist", "unsupported format 7", "sevenFrame.png"},
                      RefusedCase{"brokenLayout.ccbi", "brokenLayout.ccbi", ""}));

TEST_F(SpriteFrameCacheHelperTest, TextureNameClimbingOutOfTheSheetFolderIsNotFollowed) {
    clearLog();
    SpriteFrameCacheHelper::addSpriteFramesWithFile("sheetEscape.plist", false);
    // The bad texture name does not cost the sheet its frames: they are registered with the
    // fallback, the sheet's own name with ".png".
    ASSERT_NE(frame("escapeFrame.png"), nullptr);
    EXPECT_TRUE(
        endsWith(frame("escapeFrame.png")->getTextureFilename(), "/tests/core/ui/data/sheetEscape.png"));
    EXPECT_TRUE(logContains("outside its folder"));
}

TEST_F(SpriteFrameCacheHelperTest, DictionaryFramesReferToTheGivenTextureFile) {
    // The test reads the file itself, because the dictionary call gets only the map and can not
    // derive a texture name from a sheet's path.
    engine::ValueMap sheet = engine::FileUtils::getInstance()->readValueMap("sheetFormat1.plist");
    ASSERT_FALSE(sheet.empty());
    SpriteFrameCacheHelper::addSpriteFramesWithDictionary(sheet, "uiTest.png");
    ASSERT_NE(frame("oneFrame.png"), nullptr);
    // Compared whole: the name is kept just as given. The same sheet read by file name yields a
    // path ending in "/tests/core/ui/data/uiTest.png", so the bare name shows that the argument
    // was used.
    EXPECT_EQ(frame("oneFrame.png")->getTextureFilename(), "uiTest.png");
    EXPECT_NE(frame("oneFrame.png")->getTexture(), nullptr) << "found through the search paths on first use";
}

// The form sheet of the game's assets reads through both paths and its texture has its size.
TEST_F(SpriteFrameCacheHelperTest, FormSheetOfTheAssetsRegistersEveryFrameThroughBothPaths) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    SpriteFrameCacheHelper::addSpriteFramesWithFile("form.plist", false);
    // Taken before the cache is emptied, as the yardstick for the engine's loader.
    const size_t ownCount = cache->getSpriteFrameCount();
    // A lower bound, so the sheet may gain frames without a change here.
    EXPECT_GE(ownCount, 40u);
    engine::SpriteFrame* button = frame("formButtonNormal.png");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getTexture(), nullptr);
    const engine::ValueMap sheet = engine::FileUtils::getInstance()->readValueMap("form.plist");
    // The expected size comes from the sheet's own metadata, so packing the sheet into another
    // texture size needs no new number here.
    const engine::Size size = engine::sizeFromString(
        engine::valueForKey(engine::valueForKey(sheet, "metadata").asValueMap(), "size").asString());
    EXPECT_EQ(button->getTexture()->getPixelSize(), size);
    EXPECT_EQ(button->getOriginalSizeInPixels(), engine::Size(240, 80));

    // Without this the frames of the first reading would still be there and would satisfy the
    // checks on the second.
    cache->removeAllSpriteFrames();
    SpriteFrameCacheHelper::addSpriteFramesWithFile("form.plist", true);
    EXPECT_EQ(cache->getSpriteFrameCount(), ownCount);
    EXPECT_NE(frame("formCloseIcon.png"), nullptr);
}

} // namespace
