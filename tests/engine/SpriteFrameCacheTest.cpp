/*
 * Checks how sprite sheets become named frames and how those frames bring in and release textures.
 * Small helpers assemble property list text, a test writes it to a temporary folder, and the frame
 * cache reads it and registers frames by name. A frame knows its texture's file name at once, but
 * the image is normally loaded when the texture is first needed. The frame cache and the texture
 * cache are shared, so tests that loop over cases, or look at what a purge frees, depend on the
 * order of removing, draining the autorelease pool and purging.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using spritetest::sheetPlist;
using spritetest::SpriteFixture;

namespace {

SpriteFrameCache* frames() {
    return SpriteFrameCache::getInstance();
}
TextureCache* textures() {
    return Director::getInstance()->getTextureCache();
}

// This and the helpers below return one key with its value as raw text, so entries are joined with
// +. Nothing is escaped, so keys and values must not contain markup characters such as < or &.
std::string str(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}
// The number is passed as text, so a case controls the exact digits in the sheet, such as "1.5".
std::string real(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><real>" + value + "</real>";
}
std::string integer(const std::string& key, int value) {
    return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
}
std::string boolean(const std::string& key, bool value) {
    return "<key>" + key + "</key>" + (value ? "<true/>" : "<false/>");
}
// Wraps joined fields into one named entry; several of these joined together form the first
// argument of sheetPlist.
std::string frame(const std::string& name, const std::string& fields) {
    return "<key>" + name + "</key><dict>" + fields + "</dict>";
}
// Gives the metadata entry that selects the sheet's field rules; a case may append more metadata
// to it with +.
std::string format(int f) {
    return integer("format", f);
}

class SpriteFrameCacheTest : public SpriteFixture {};

} // namespace

TEST_F(SpriteFrameCacheTest, ReadsEachSheetFormatWithItsFieldRules) {
    struct Case {
        const char* label;
        std::string plist;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // Each row uses the field names of its format and includes a value that tells the rules apart.
    // Format 0 turns -14 and -16 into 14 and 16. Format 1 has rotated set to true yet expects
    // false. Format 3 ignores the 99 by 99 size in textureRect and takes 5 by 6 from spriteSize.
    const std::vector<Case> cases = {
        {"format 0, no metadata, negative untrimmed sizes",
         sheetPlist(frame("f.png", real("x", "2") + real("y", "3") + real("width", "10") +
                                       real("height", "12") + real("offsetX", "1.5") + real("offsetY", "-2") +
                                       integer("originalWidth", -14) + integer("originalHeight", -16))),
         Rect(2, 3, 10, 12), false, Vec2(1.5f, -2), Size(14, 16)},
        {"format 1 never rotates",
         sheetPlist(frame("f.png", str("frame", "{{4,5},{6,7}}") + str("offset", "{1,-1}") +
                                       str("sourceSize", "{8,9}") + boolean("rotated", true)),
                    format(1)),
         Rect(4, 5, 6, 7), false, Vec2(1, -1), Size(8, 9)},
        {"format 2 may rotate",
         sheetPlist(frame("f.png", str("frame", "{{4,5},{6,7}}") + str("offset", "{0,2}") +
                                       str("sourceSize", "{ 10 , 9 }") + boolean("rotated", true)),
                    format(2)),
         Rect(4, 5, 6, 7), true, Vec2(0, 2), Size(10, 9)},
        {"format 3 takes the origin of textureRect and the size of spriteSize",
         sheetPlist(frame("f.png", str("textureRect", "{{11,12},{99,99}}") + str("spriteSize", "{5,6}") +
                                       boolean("textureRotated", true) + str("spriteOffset", "{-1,3}") +
                                       str("spriteSourceSize", "{-7,8}")),
                    format(3)),
         Rect(11, 12, 5, 6), true, Vec2(-1, 3), Size(7, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every round rewrites the same sheet.plist. Without this removal the loaded mark from the
        // round before would keep the new text from being read, and the old f.png would be
        // compared instead.
        frames()->removeAllSpriteFrames();
        writeText("sheet.plist", c.plist);
        frames()->addSpriteFramesWithFile("sheet.plist");
        SpriteFrame* f = frames()->getSpriteFrameByName("f.png");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getRectInPixels(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffsetInPixels(), c.offset);
        EXPECT_EQ(f->getOriginalSizeInPixels(), c.original);
        // No sheet.png is written in this test. The name comes from the sheet's own name with the
        // ending changed, and asking for it needs no image.
        EXPECT_EQ(f->getTextureFilename(), path("sheet.png"));
        EXPECT_EQ(f->getName(), "f.png");
    }
}

TEST_F(SpriteFrameCacheTest, GettersInPointsDivideByTheScaleFactor) {
    writeText("s.plist", sheetPlist(frame("f.png", str("frame", "{{4,6},{20,10}}") + str("offset", "{2,-4}") +
                                                       str("sourceSize", "{24,16}")),
                                    format(1)));
    frames()->addSpriteFramesWithFile("s.plist");
    SpriteFrame* f = frames()->getSpriteFrameByName("f.png");
    ASSERT_NE(f, nullptr);
    // The scale is set after the sheet was read, so the getters must divide when called. The pixel
    // rect (4, 6, 20, 10) becomes (2, 3, 10, 5) at factor 2, while the pixel size stays 24 by 16.
    Director::getInstance()->setContentScaleFactor(2.0f);
    EXPECT_EQ(f->getRect(), Rect(2, 3, 10, 5));
    EXPECT_EQ(f->getOffset(), Vec2(1, -2));
    EXPECT_EQ(f->getOriginalSize(), Size(12, 8));
    EXPECT_EQ(f->getOriginalSizeInPixels(), Size(24, 16));
}

TEST_F(SpriteFrameCacheTest, TheTextureIsNamedBesideTheSheet) {
    const std::string oneFrame = frame("f.png", str("frame", "{{0,0},{2,2}}") + str("sourceSize", "{2,2}"));
    // One row per way of naming the texture. A refused name still leaves a usable frame: it falls
    // back to the sheet's own name, here sheets/pack.png, and logs once.
    struct Case {
        const char* label;
        std::string metadata;
        std::string expected; // relative to the temporary folder
        bool logs;
    };
    const std::vector<Case> cases = {
        {"no name: the sheet's own name", format(1), "sheets/pack.png", false},
        {"empty name: the sheet's own name", format(1) + str("textureFileName", ""), "sheets/pack.png",
         false},
        {"a name beside the sheet", format(1) + str("textureFileName", "art/other.png"),
         "sheets/art/other.png", false},
        {"a name outside the sheet's folder is not followed",
         format(1) + str("textureFileName", "../../secret.png"), "sheets/pack.png", true},
        {"an absolute name is not followed", format(1) + str("textureFileName", "/etc/passwd"),
         "sheets/pack.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // As the same pack.plist is rewritten each round, both the frames and the log must start
        // empty, or a message from the round before would be counted again.
        frames()->removeAllSpriteFrames();
        clearLog();
        writeText("sheets/pack.plist", sheetPlist(oneFrame, c.metadata));
        frames()->addSpriteFramesWithFile("sheets/pack.plist");
        SpriteFrame* f = frames()->getSpriteFrameByName("f.png");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getTextureFilename(), path(c.expected));
        EXPECT_EQ(logCount("outside its folder"), c.logs ? 1u : 0u);
    }
}

TEST_F(SpriteFrameCacheTest, TexturesLoadOnlyWhenAFrameIsFirstDrawn) {
    writePng("lazy.png", 16, 16);
    writeText("lazy.plist",
              sheetPlist(frame("a.png", str("frame", "{{0,0},{8,8}}") + str("sourceSize", "{8,8}")) +
                             frame("b.png", str("frame", "{{8,0},{8,8}}") + str("sourceSize", "{8,8}")),
                         format(1)));
    frames()->addSpriteFramesWithFile("lazy.plist");
    EXPECT_TRUE(frames()->isSheetLoaded("lazy.plist"));
    // Reading the sheet registered two frames but no texture; the counts below follow when that
    // changes.
    EXPECT_EQ(textures()->getTextureCount(), 0u);
    SpriteFrame* a = frames()->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getOriginalSize(), Size(8, 8)); // sizes are known without the texture

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // Creating the sprite and adding it to the scene still loads nothing; it is the step() that
    // draws it and brings in lazy.png.
    EXPECT_EQ(textures()->getTextureCount(), 0u);
    step();
    ASSERT_EQ(textures()->getTextureCount(), 1u);
    EXPECT_TRUE(a->isTextureLoaded());
    // The other frame of the sheet has not been asked yet; when asked it shares the texture.
    SpriteFrame* b = frames()->getSpriteFrameByName("b.png");
    // This must be asked before getTexture(), because that call itself makes the frame fetch its
    // texture.
    EXPECT_FALSE(b->isTextureLoaded());
    EXPECT_EQ(b->getTexture(), a->getTexture());
}

TEST_F(SpriteFrameCacheTest, ATextureLoadedAheadIsTakenAtRegistration) {
    writePng("ahead.png", 8, 8);
    writeText(
        "ahead.plist",
        sheetPlist(frame("x.png", str("frame", "{{0,0},{8,8}}") + str("sourceSize", "{8,8}")), format(1)));
    Texture* t = nullptr;
    // The callback arrives while the test steps the engine, so t stays null until then. The sheet
    // is added only after the wait, so the image is already in the texture cache when its frames
    // are registered.
    textures()->addImageAsync("ahead.png", [&](Texture* texture) { t = texture; });
    ASSERT_TRUE(stepUntil([&] { return t != nullptr; }));
    frames()->addSpriteFramesWithFile("ahead.plist");
    SpriteFrame* x = frames()->getSpriteFrameByName("x.png");
    ASSERT_NE(x, nullptr);
    // The frame picked up the loaded image while being registered, with no draw and no
    // getTexture() call before this check.
    EXPECT_TRUE(x->isTextureLoaded());
    EXPECT_EQ(x->getTexture(), t);
    // Held by the frame, the preloaded texture survives a purge.
    Director::getInstance()->drainAutoreleasePool();
    textures()->removeUnusedTextures();
    EXPECT_EQ(textures()->getTextureForKey("ahead.png"), t);
}

TEST_F(SpriteFrameCacheTest, TheLoadedMarkStopsRereadingUntilTheSheetIsRemoved) {
    writeText("m.plist", sheetPlist(frame("m1.png", str("frame", "{{0,0},{2,2}}")) +
                                        frame("m2.png", str("frame", "{{2,0},{2,2}}")),
                                    format(1)));
    frames()->addSpriteFramesWithFile("m.plist");
    ASSERT_EQ(frames()->getSpriteFrameCount(), 2u);
    // Removing a single frame leaves the sheet's mark in place, so the next add does nothing and
    // m1.png stays missing.
    frames()->removeSpriteFrameByName("m1.png");
    frames()->addSpriteFramesWithFile("m.plist"); // loaded: not read again
    EXPECT_EQ(frames()->getSpriteFrameByName("m1.png"), nullptr);

    // Removal goes by the sheet's names, whoever added the frame under them.
    writePng("other.png", 4, 4);
    // This frame never came from m.plist. The RefPtr keeps it alive, so its disappearance from the
    // cache below is due to its name alone and not to being unused.
    RefPtr<SpriteFrame> foreign = SpriteFrame::create("other.png", Rect(0, 0, 4, 4));
    frames()->addSpriteFrame(foreign.get(), "m1.png");
    frames()->addSpriteFrame(SpriteFrame::create("other.png", Rect(0, 0, 1, 1)), "unrelated.png");
    frames()->removeSpriteFramesFromFile("m.plist");
    EXPECT_FALSE(frames()->isSheetLoaded("m.plist"));
    EXPECT_EQ(frames()->getSpriteFrameByName("m1.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("m2.png"), nullptr);
    EXPECT_NE(frames()->getSpriteFrameByName("unrelated.png"), nullptr);

    // With the mark cleared by the removal, the same call that did nothing earlier reads the file
    // again and restores both names.
    frames()->addSpriteFramesWithFile("m.plist");
    EXPECT_NE(frames()->getSpriteFrameByName("m1.png"), nullptr);
    EXPECT_NE(frames()->getSpriteFrameByName("m2.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ANameAddedTwiceKeepsTheLastFrame) {
    // The two frames differ in size and no x.png is written; creating a frame from a name and a
    // rect needs no image file.
    SpriteFrame* first = SpriteFrame::create("x.png", Rect(0, 0, 1, 1));
    SpriteFrame* second = SpriteFrame::create("x.png", Rect(0, 0, 2, 2));
    frames()->addSpriteFrame(first, "dup.png");
    frames()->addSpriteFrame(second, "dup.png");
    EXPECT_EQ(frames()->getSpriteFrameByName("dup.png"), second);

    // Two sheets naming one frame: the later sheet wins.
    writeText("one.plist", sheetPlist(frame("same.png", str("frame", "{{0,0},{3,3}}")), format(1)));
    writeText("two.plist", sheetPlist(frame("same.png", str("frame", "{{0,0},{5,5}}")), format(1)));
    frames()->addSpriteFramesWithFile("one.plist");
    frames()->addSpriteFramesWithFile("two.plist");
    // The 5 by 5 rect belongs to two.plist, which was added last; the 3 by 3 frame of one.plist
    // has been replaced.
    EXPECT_EQ(frames()->getSpriteFrameByName("same.png")->getRectInPixels(), Rect(0, 0, 5, 5));
}

TEST_F(SpriteFrameCacheTest, BadSheetsRegisterNothingWithOneLogLine) {
    // Each row fails at a different stage: finding the file, parsing it, accepting its format, or
    // finding frames in it.
    struct Case {
        const char* label;
        const char* file;
        std::string contents; // empty: no file at all
    };
    const std::vector<Case> cases = {
        {"missing", "gone.plist", ""},
        {"not a property list", "junk.plist", "<<<not xml"},
        {"unsupported format", "f7.plist",
         sheetPlist(frame("a.png", str("frame", "{{0,0},{1,1}}")), format(7))},
        {"no frames", "empty.plist", "<plist><dict><key>metadata</key><dict></dict></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.contents.empty()) writeText(c.file, c.contents);
        clearLog();
        frames()->addSpriteFramesWithFile(c.file);
        // The cache is not emptied between rounds, so a frame left behind by one bad sheet would
        // also show in the rounds after it.
        EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
        // A failed sheet stays unmarked, so adding it again later would try to read the file
        // again.
        EXPECT_FALSE(frames()->isSheetLoaded(c.file));
        // The log was cleared just before the add, so this count covers one sheet, and the line
        // has to name the file that failed.
        EXPECT_EQ(logLines().size(), 1u);
        for (const auto& l : logLines())
            EXPECT_NE(l.find(c.file), std::string::npos) << l;
    }
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedFramesKeepsHeldOnesAndFreesTheirTextures) {
    writePng("u.png", 8, 8);
    writePng("ahead.png", 8, 8);
    writeText("u.plist", sheetPlist(frame("kept.png", str("frame", "{{0,0},{4,4}}")) +
                                        frame("dropped.png", str("frame", "{{4,0},{4,4}}")),
                                    format(1)));
    frames()->addSpriteFramesWithFile("u.plist");
    RefPtr<SpriteFrame> dropped = frames()->getSpriteFrameByName("dropped.png");
    ASSERT_NE(dropped->getTexture(), nullptr); // loads u.png
    // Gives up the test's own hold; otherwise the frame would count as used and survive the
    // removal below.
    dropped.reset();
    ASSERT_NE(textures()->addImage("ahead.png"), nullptr); // unused, loaded for later
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The sprite holds its frame, and the running scene holds the sprite, which is what makes
    // kept.png count as used.
    scene->addChild(Sprite::createWithSpriteFrameName("kept.png"));
    // References waiting in the pool would make objects look used, so it is drained before
    // anything is judged unused.
    Director::getInstance()->drainAutoreleasePool();

    frames()->removeUnusedSpriteFrames();
    EXPECT_NE(frames()->getSpriteFrameByName("kept.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("dropped.png"), nullptr);
    // kept.png never drew, so u.png is held by nobody but the cache: it goes
    // with its frames; the texture loaded ahead stays for its own purge.
    EXPECT_EQ(textures()->getTextureForKey("u.png"), nullptr);
    EXPECT_NE(textures()->getTextureForKey("ahead.png"), nullptr);

    // Taking the sprite out of the scene releases the last outside hold on kept.png, so the purge
    // can empty both caches, including the texture loaded ahead.
    scene->removeAllChildren();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(textures()->getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ReadSheetSurvivesOddValues) {
    // Entries of the wrong kind and unreadable numbers give zeros, never a crash.
    ValueMap frameMap;
    // The sheet is built from values directly, so readSheet is tested without a file or the XML
    // parser. This entry is text where a dictionary belongs, and it is skipped: one frame is
    // expected out of two entries.
    frameMap["notADict.png"] = Value("text");
    ValueMap odd;
    odd["frame"] = Value("{{nan,inf},{-3,abc}}");
    // An array where size text is expected; it reads as a size of 0 by 0.
    odd["sourceSize"] = Value(ValueVector{Value(1)});
    frameMap["odd.png"] = Value(odd);
    ValueMap meta;
    // The format is given as text rather than as a number and must still be read as 2.
    meta["format"] = Value("2");
    ValueMap sheet;
    sheet["frames"] = Value(frameMap);
    sheet["metadata"] = Value(meta);
    SheetInfo info = SpriteFrameCache::readSheet(sheet, "odd");
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.format, 2);
    ASSERT_EQ(info.frames.size(), 1u);
    EXPECT_EQ(info.frames[0].name, "odd.png");
    EXPECT_EQ(info.frames[0].originalSize, Size(0, 0));

    // The rect is judged after it has passed through a real frame, so the promise checked is that
    // of readSheet and create together: whatever nan, inf, -3 and abc turned into, the frame's
    // numbers are finite and its size is not negative.
    SpriteFrame* f = SpriteFrame::create("x.png", info.frames[0].rect);
    ASSERT_NE(f, nullptr);
    const Rect& r = f->getRectInPixels();
    for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(r.size.width, 0.0f);
    EXPECT_GE(r.size.height, 0.0f);
}

TEST_F(SpriteFrameCacheTest, APurgeThatDropsASheetsFramesClearsItsMarkSoItCanComeBack) {
    writePng("p.png", 8, 8);
    writeText("p.plist", sheetPlist(frame("p1.png", str("frame", "{{0,0},{4,4}}")) +
                                        frame("p2.png", str("frame", "{{4,0},{4,4}}")),
                                    format(1)));
    frames()->addSpriteFramesWithFile("p.plist");
    ASSERT_TRUE(frames()->isSheetLoaded("p.plist"));
    Director::getInstance()->drainAutoreleasePool();
    // After the drain nobody but the cache holds p1.png and p2.png, so the purge drops both, and
    // the sheet's mark must go with them. If the mark stayed, the add below would read nothing and
    // the names would stay lost.
    Director::getInstance()->purgeCachedData();
    EXPECT_FALSE(frames()->isSheetLoaded("p.plist"));
    frames()->addSpriteFramesWithFile("p.plist");
    EXPECT_NE(frames()->getSpriteFrameByName("p1.png"), nullptr);
    EXPECT_NE(frames()->getSpriteFrameByName("p2.png"), nullptr);

    // Renaming one of its names to another frame leaves the sheet loaded.
    frames()->addSpriteFrame(SpriteFrame::create("p.png", Rect(0, 0, 1, 1)), "p1.png");
    // Holding p2.png keeps one of the sheet's own frames in use. The replacement under p1.png is
    // held by nobody else once the pool is drained, yet the sheet must still count as loaded after
    // the removal.
    RefPtr<SpriteFrame> held = frames()->getSpriteFrameByName("p2.png");
    Director::getInstance()->drainAutoreleasePool();
    frames()->removeUnusedSpriteFrames();
    EXPECT_TRUE(frames()->isSheetLoaded("p.plist"));
}
