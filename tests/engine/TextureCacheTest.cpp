/*
 * Tests the texture cache's three ways of loading: at once with addImage, in the background with
 * addImageAsync, and ahead of need with prefetchImage. It also covers how entries leave again,
 * through removal by key, purge and reset. Background answers are delivered by step(), so those
 * tests run frames until the answer is there, or wait for the loads to finish and then step. The
 * prefetch tests wait on the number of decoded bytes, then compare decode counters before and
 * after a use to show that the pixels were taken over and not decoded again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/Director.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using spritetest::SpriteFixture;

namespace {

// Asked of the director at each call, so no test carries a cache pointer across Director::reset().
TextureCache* cache() {
    return Director::getInstance()->getTextureCache();
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class TextureCacheTest : public SpriteFixture {};

} // namespace

TEST_F(TextureCacheTest, ContentSizeIsPixelsOverTheScaleFactor) {
    writePng("wide.png", 64, 32);
    // The pixel size must stay put while the size in points follows the current factor: 64x32
    // pixels are 32x16 points at factor 2.
    for (float f : {1.0f, 2.0f}) {
        Director::getInstance()->setContentScaleFactor(f);
        Texture* t = cache()->addImage("wide.png");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelSize(), Size(64, 32)) << f;
        EXPECT_EQ(t->getContentSize(), Size(64 / f, 32 / f)) << f;
        EXPECT_FALSE(t->hasPremultipliedAlpha());
    }
}

TEST_F(TextureCacheTest, FilesAreKeyedByTheirFullPath) {
    const std::string full = writePng("uniform.png", 4, 4);
    Texture* t = cache()->addImage("uniform.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getKey(), full);
    // The bare name is resolved before the lookup, so both spellings reach one entry and no second
    // texture is made.
    EXPECT_EQ(cache()->addImage("uniform.png"), t);
    EXPECT_EQ(cache()->addImage(full), t);
    EXPECT_EQ(cache()->getTextureForKey(full), t);
    EXPECT_EQ(cache()->getTextureForKey("uniform.png"), t);

    // Removing by the plain name finds the file's texture; a live holder keeps it valid.
    RefPtr<Texture> held = t;
    cache()->removeTextureForKey("uniform.png");
    EXPECT_EQ(cache()->getTextureForKey(full), nullptr);
    EXPECT_EQ(held->getPixelSize(), Size(4, 4));
    Texture* again = cache()->addImage("uniform.png");
    ASSERT_NE(again, nullptr);
    // The held reference keeps the old object alive, so the new one cannot reuse its address.
    // Without it, this comparison could fail by chance.
    EXPECT_NE(again, held.get());
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNullAndOneLogLine) {
    writeText("broken.png", "not a picture");
    // Two kinds of failure, a file that is absent and one that exists but does not decode, must
    // look the same to the caller.
    for (const char* name : {"missing.png", "broken.png"}) {
        clearLog();
        EXPECT_EQ(cache()->addImage(name), nullptr) << name;
        // Stops the test before the index below if nothing was logged, and rules out a second line
        // about the same failure.
        ASSERT_EQ(logLines().size(), 1u) << name;
        EXPECT_NE(logLines()[0].find(name), std::string::npos) << logLines()[0];
    }
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, PicturesInMemoryAreKeyedAsGiven) {
    std::vector<uint8_t> rgba(2 * 3 * 4, 255);
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), 2, 3));
    Texture* t = cache()->addImage(&image, "player:42");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getKey(), "player:42");
    EXPECT_EQ(cache()->getTextureForKey("player:42"), t);
    // A key already in use returns the texture stored under it and makes no second one.
    EXPECT_EQ(cache()->addImage(&image, "player:42"), t);
    EXPECT_EQ(cache()->addImage(static_cast<const Image*>(nullptr), "nobody"), nullptr);
    cache()->removeTextureForKey("player:42");
    EXPECT_EQ(cache()->getTextureForKey("player:42"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCallbacksComeThroughTheQueueInRequestOrder) {
    writePng("a.png", 8, 8);
    writePng("b.png", 16, 8);
    writePng("cached.png", 2, 2);
    writeText("bad.png", "garbage");
    Texture* cached = cache()->addImage("cached.png");
    ASSERT_NE(cached, nullptr);

    struct Result {
        std::string name;
        Texture* texture;
    };
    std::vector<Result> results;
    auto request = [&](const std::string& name) {
        // The name is copied into the callback, which runs after request() has returned; the
        // results are reached by reference and outlive the steps below.
        cache()->addImageAsync(name, [&results, name](Texture* t) { results.push_back({name, t}); });
    };
    // Mixes requests that need very different work: a decode, a missing file, a bad file, a repeat
    // and one already cached. If answers came as soon as each was ready, the order would break.
    const std::vector<std::string> order = {"a.png", "missing.png", "bad.png",
                                            "b.png", "a.png",       "cached.png"};
    for (const auto& name : order)
        request(name);
    EXPECT_TRUE(results.empty()) << "a callback ran inside the call";

    ASSERT_TRUE(stepUntil([&] { return results.size() == order.size(); }));
    // One frame more than needed, so a callback delivered twice would show up in the size checked
    // next.
    step();
    ASSERT_EQ(results.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(results[i].name, order[i]) << i;
    ASSERT_NE(results[0].texture, nullptr);
    EXPECT_EQ(results[1].texture, nullptr);
    EXPECT_EQ(results[2].texture, nullptr);
    ASSERT_NE(results[3].texture, nullptr);
    EXPECT_EQ(results[3].texture->getPixelSize(), Size(16, 8));
    // The repeated request shares the first one's texture, and the cached file answers with the
    // very object it already had.
    EXPECT_EQ(results[4].texture, results[0].texture);
    EXPECT_EQ(results[5].texture, cached);
    EXPECT_EQ(cache()->addImage("a.png"), results[0].texture);
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncRequestForACachedFileStillAnswersLater) {
    writePng("here.png", 4, 4);
    Texture* t = cache()->addImage("here.png");
    Texture* got = nullptr;
    // Kept apart from `got`, so that an answer carrying null would not look like no answer at all.
    bool called = false;
    cache()->addImageAsync("here.png", [&](Texture* texture) {
        called = true;
        got = texture;
    });
    EXPECT_FALSE(called);
    ASSERT_TRUE(stepUntil([&] { return called; }));
    EXPECT_EQ(got, t);
}

// Pins an answer to the frame after its request, so the result does not depend on how fast the
// decode runs.
TEST_F(TextureCacheTest, AnAnswerComesTheFrameAfterItsRequestHoweverLongTheFrameTakes) {
    // The headless host's frame: it waits until no load is in the loader's hands, then
    // steps. A request made early in a slow frame must not be answered in that same frame.
    writePng("slow.png", 4, 4);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Makes its request from inside update(), that is, in the middle of a frame. Zero in
    // answeredIn stands for "not answered yet".
    struct Asker : Node {
        uint64_t answeredIn = 0;
        bool asked = false;
        void update(float) override {
            // update() runs in the second step as well, and asking again there would overwrite the
            // measurement.
            if (asked) return;
            asked = true;
            cache()->addImageAsync(
                "slow.png", [this](Texture*) { answeredIn = Director::getInstance()->getTotalFrames(); });
            // The decode is finished before this frame goes on, so only the cache's own rule can
            // hold the answer back.
            while (cache()->getLoadsInProgress() > 0) // a frame slower than the decode
                std::this_thread::yield();
        }
    };
    Asker* asker = createRef(new Asker());
    scene->addChild(asker);
    asker->scheduleUpdate();
    uint64_t& answeredIn = asker->answeredIn;
    // Read before the asking step. The callback runs in the second step and must see a counter
    // exactly one higher.
    const uint64_t askedIn = Director::getInstance()->getTotalFrames();
    step();
    EXPECT_EQ(answeredIn, 0u) << "answered inside the frame that asked";
    while (cache()->getLoadsInProgress() > 0)
        std::this_thread::yield();
    step();
    EXPECT_EQ(answeredIn, askedIn + 1);
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, ACallbackMayRequestTheNextTexture) {
    // The scene manager's chain: each completion asks for the next file.
    const std::vector<std::string> names = {"one.png", "two.png", "three.png"};
    for (const auto& n : names)
        writePng(n, 2, 2);
    std::vector<std::string> done;
    // A named std::function, so the callback can call it again. It is captured by reference, and
    // the wait below keeps it in scope until the last answer has come.
    std::function<void(size_t)> next = [&](size_t i) {
        if (i == names.size()) return;
        // The index is copied because this call of next() is over when the answer arrives.
        // Everything else is captured by reference.
        cache()->addImageAsync(names[i], [&, i](Texture* t) {
            if (t) done.push_back(names[i]);
            next(i + 1);
        });
    };
    next(0);
    // Only non-null textures are recorded, so a failed load would let this wait run out instead of
    // passing unnoticed.
    ASSERT_TRUE(stepUntil([&] { return done.size() == names.size(); }));
    EXPECT_EQ(done, names);
}

TEST_F(TextureCacheTest, ResetDropsPendingRequestsAndTheLoaderRestarts) {
    for (int i = 0; i < 6; ++i)
        writePng("p" + std::to_string(i) + ".png", 32, 32);
    int calls = 0;
    for (int i = 0; i < 6; ++i)
        cache()->addImageAsync("p" + std::to_string(i) + ".png", [&](Texture*) { ++calls; });
    // Comes straight after the requests, with no step between, so none of the six has been
    // answered yet.
    Director::getInstance()->reset();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
    // Gives a leftover answer several frames in which to show itself.
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(calls, 0);

    Texture* late = nullptr;
    // The same file is asked for again to show that the loader still works after the reset and
    // that the dropped request does not stand in the way.
    cache()->addImageAsync("p0.png", [&](Texture* t) { late = t; });
    ASSERT_TRUE(stepUntil([&] { return late != nullptr; }));
    EXPECT_EQ(late->getPixelSize(), Size(32, 32));
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsWhatASpriteHolds) {
    writePng("held.png", 4, 4);
    writePng("loose.png", 4, 4);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* sprite = Sprite::create("held.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    ASSERT_NE(cache()->addImage("loose.png"), nullptr);
    // Emptied first, so that objects still waiting in the pool do not count as holders of the
    // textures.
    Director::getInstance()->drainAutoreleasePool();

    cache()->removeUnusedTextures();
    EXPECT_NE(cache()->getTextureForKey("held.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("loose.png"), nullptr);
    // The sprite and the cache must still share one object, not two textures of the same file.
    EXPECT_EQ(sprite->getTexture(), cache()->getTextureForKey("held.png"));

    // The director's purge does the same; without the sprite the texture goes too.
    sprite->removeFromParent();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, TextureSettingsAndReplacedPixels) {
    writePng("t.png", 2, 2);
    Texture* t = cache()->addImage("t.png");
    ASSERT_NE(t, nullptr);
    // A new texture starts out with linear filtering and clamped edges.
    EXPECT_EQ(t->getFiltering(), Texture::Filter::Linear);
    EXPECT_EQ(t->getWrap(), Texture::Wrap::Clamp);
    t->setFiltering(Texture::Filter::Nearest);
    t->setWrap(Texture::Wrap::Repeat);
    EXPECT_EQ(t->getFiltering(), Texture::Filter::Nearest);
    EXPECT_EQ(t->getWrap(), Texture::Wrap::Repeat);

    // The generation tells whether the pixels have changed. It must stay the same after a refused
    // replacement and go up by one after a successful one.
    const uint32_t generation = t->getGeneration();
    DecodedPixels wrong;
    wrong.width = 3;
    wrong.height = 3;
    wrong.rgba.assign(4, 0); // far too few bytes
    // 3x3 pixels need 36 bytes and only 4 are given. The refusal must leave the old size in place
    // too.
    EXPECT_FALSE(t->replacePixels(wrong));
    EXPECT_EQ(t->getGeneration(), generation);
    EXPECT_EQ(t->getPixelSize(), Size(2, 2));

    DecodedPixels right;
    right.width = 3;
    right.height = 1;
    // 3 * 1 * 4 = 12 bytes, an exact fit. The new size may differ from the old 2x2, and the
    // texture takes it over.
    right.rgba.assign(12, 7);
    EXPECT_TRUE(t->replacePixels(right));
    EXPECT_EQ(t->getGeneration(), generation + 1);
    EXPECT_EQ(t->getPixelSize(), Size(3, 1));
    EXPECT_EQ(t->getPixels()[0], 7);
}

namespace {

// The prefetcher works beside the test: wait (a while at most) for what it was given.
bool decodedAheadWithin(size_t bytes, double seconds = 10.0) {
    // A steady clock, so a change of the system time can neither cut the wait short nor stretch
    // it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Compares the total held for all prefetched files and accepts more than was asked. Tests that
    // need an exact figure check it afterwards.
    while (cache()->getPrefetchedBytes() < bytes) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives each pixel of a 64x32 picture its own value, so shifted or mixed-up pixels are noticed.
// Nothing wraps in that range: the largest values are 63 * 4 = 252 and 31 * 8 = 248, and alpha
// goes down to 192.
Color4B gradient(int x, int y) {
    return Color4B(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 8), 90,
                   static_cast<uint8_t>(255 - x));
}

} // namespace

TEST_F(TextureCacheTest, DecodingAheadChangesNothingTheGameSeesAndTheFirstUseTakesThePixels) {
    const std::string full = writePng("ahead.png", 64, 32, Color4B(), gradient);
    const size_t texturesBefore = cache()->getTextureCount();
    cache()->prefetchImage("ahead.png");
    cache()->prefetchImage("ahead.png"); // asked twice: one decode
    EXPECT_EQ(cache()->getPrefetchCount(), 1u);
    // Pixels decoded ahead are not a texture yet, so neither the lookup nor the texture count may
    // show them.
    EXPECT_EQ(cache()->getTextureForKey(full), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), texturesBefore);
    ASSERT_TRUE(decodedAheadWithin(64 * 32 * 4));

    // Taken after the decode ahead is complete, so an increase can only come from the addImage()
    // below.
    const uint64_t decodes = cache()->getDecodesOnGameThread();
    Texture* texture = cache()->addImage("ahead.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->getDecodesOnGameThread(), decodes) << "decoded again on the game thread";
    // The first use takes the pixels over: the entry and its bytes both leave the prefetch store.
    EXPECT_EQ(cache()->getPrefetchCount(), 0u);
    EXPECT_EQ(cache()->getPrefetchedBytes(), 0u);
    const DecodedPixels direct = Image::decodeFile(full);
    ASSERT_EQ(texture->getPixelsWide(), direct.width);
    ASSERT_EQ(texture->getPixelsHigh(), direct.height);
    // std::equal reads as many bytes from the texture as the direct decode holds, which the size
    // checks above make valid.
    EXPECT_TRUE(std::equal(direct.rgba.begin(), direct.rgba.end(), texture->getPixels()));
    // Cached now: asking ahead again does nothing.
    cache()->prefetchImage("ahead.png");
    EXPECT_EQ(cache()->getPrefetchCount(), 0u);

    // Switched off, nothing is decoded ahead and the first use decodes on the game thread.
    writePng("plain.png", 8, 8);
    cache()->setDecodeAhead(false);
    cache()->prefetchImage("plain.png");
    EXPECT_EQ(cache()->getPrefetchCount(), 0u);
    EXPECT_NE(cache()->addImage("plain.png"), nullptr);
    // Exactly one more than the count taken before ahead.png was used, so that file added none and
    // plain.png added one.
    EXPECT_EQ(cache()->getDecodesOnGameThread(), decodes + 1);
    // Switched on again, which leaves the cache as the test found it.
    cache()->setDecodeAhead(true);
}

TEST_F(TextureCacheTest, AnAsyncRequestTakesThePixelsDecodedAhead) {
    writePng("both.png", 32, 32);
    cache()->prefetchImage("both.png");
    // Waits until the pixels are there, so the request finds them finished and not still being
    // decoded.
    ASSERT_TRUE(decodedAheadWithin(32 * 32 * 4));
    const uint64_t decodes = cache()->getDecodesOnGameThread();
    Texture* answered = nullptr;
    cache()->addImageAsync("both.png", [&answered](Texture* t) { answered = t; });
    EXPECT_EQ(cache()->getPrefetchCount(), 0u); // the request owns it now
    // With the loader idle, the single step below is enough to deliver the answer.
    while (cache()->getLoadsInProgress() > 0)
        std::this_thread::yield();
    step();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->getPixelSize(), Size(32, 32));
    EXPECT_EQ(cache()->getPrefetchedBytes(), 0u);
    EXPECT_EQ(cache()->getDecodesOnGameThread(), decodes);
}

TEST_F(TextureCacheTest, AFileCachedUnderAKeyOfItsOwnTakesThePixelsDecodedAhead) {
    const std::string full = writePng("shot.png", 16, 8);
    cache()->prefetchImage("shot.png");
    ASSERT_TRUE(decodedAheadWithin(16 * 8 * 4));
    const uint64_t decodes = cache()->getDecodesOnGameThread();
    // The file supplies the pixels while the caller picks the key. The decode ahead was asked for
    // by file name, so it has to be found by the file and not by the new key.
    Texture* texture = cache()->addImageUnderKey("shot.png", "picture:shot");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->getDecodesOnGameThread(), decodes);
    EXPECT_EQ(cache()->getPrefetchCount(), 0u);
    EXPECT_EQ(texture->getKey(), "picture:shot");
    EXPECT_EQ(cache()->getTextureForKey("picture:shot"), texture);
    EXPECT_EQ(cache()->getTextureForKey(full), nullptr) << "not under its path too";
    // A second call under the same key returns the stored texture.
    EXPECT_EQ(cache()->addImageUnderKey("shot.png", "picture:shot"), texture);

    // Not asked ahead: decoded now. Missing, or no key: null.
    writePng("now.png", 4, 4);
    EXPECT_NE(cache()->addImageUnderKey("now.png", "picture:now"), nullptr);
    // now.png was never prefetched, so this one use costs one decode on the game thread, which
    // also proves that the counter moves.
    EXPECT_EQ(cache()->getDecodesOnGameThread(), decodes + 1);
    EXPECT_EQ(cache()->addImageUnderKey("absent.png", "picture:absent"), nullptr);
    EXPECT_EQ(cache()->addImageUnderKey("now.png", ""), nullptr);
}

TEST_F(TextureCacheTest, AFileAskedFirstIsDecodedAheadEvenWhenTheBudgetIsFull) {
    // Five sheets of 16 MiB merely listed: four fill the budget, the fifth waits for room.
    constexpr int kSide = 2048;
    // Each sheet takes 2048 * 2048 * 4 bytes, or 16 MiB, so the fifth cannot fit beside four
    // others.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "listed" + std::to_string(i) + ".png";
        writePng(name, kSide, kSide);
        cache()->prefetchImage(name);
    }
    writePng("wanted.png", 8, 8);
    writePng("movedUp.png", kSide, kSide + 1); // the largest: last in turn
    cache()->prefetchImage("movedUp.png");
    ASSERT_TRUE(decodedAheadWithin(TextureCache::kPrefetchBudget));
    ASSERT_TRUE(waitForFirstPrefetches());
    // An exact comparison: the wait above would also accept more than the budget.
    EXPECT_EQ(cache()->getPrefetchedBytes(), TextureCache::kPrefetchBudget) << "the fifth waits";

    // Asked First, new or moved up from the listed ones: decoded now, the budget full or not.
    cache()->prefetchImage("wanted.png", TextureCache::PrefetchOrder::First);
    // Already listed by the earlier call, so this one must change its place in the order and not
    // be ignored as a repeat.
    cache()->prefetchImage("movedUp.png", TextureCache::PrefetchOrder::First);
    ASSERT_TRUE(waitForFirstPrefetches());
    // The two counters are added up because a file that was not ready could be charged to either
    // one. An unchanged sum shows that both files were waiting when asked for.
    const uint64_t decodes = cache()->getDecodesOnGameThread() + cache()->getLateDecodesAhead();
    EXPECT_NE(cache()->addImage("wanted.png"), nullptr);
    EXPECT_NE(cache()->addImage("movedUp.png"), nullptr);
    EXPECT_EQ(cache()->getDecodesOnGameThread() + cache()->getLateDecodesAhead(), decodes);
    // The listed sheets are never used here, so what is left of them is given up now.
    cache()->dropPrefetches();
}

TEST_F(TextureCacheTest, PurgeAndResetDropWhatWasDecodedAheadAndARewrittenFileIsReadAgain) {
    writePng("dropped.png", 16, 16);
    cache()->prefetchImage("dropped.png");
    ASSERT_TRUE(decodedAheadWithin(16 * 16 * 4));
    // Nothing has used the pixels yet, and a purge must forget them all the same.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache()->getPrefetchCount(), 0u);
    EXPECT_EQ(cache()->getPrefetchedBytes(), 0u);

    // Decoded ahead, then the file is written anew (a capture): dropping its key drops the
    // old pixels too, so the next use reads the new picture.
    writePng("rewritten.png", 4, 4, Color4B(255, 0, 0, 255));
    cache()->prefetchImage("rewritten.png");
    ASSERT_TRUE(decodedAheadWithin(4 * 4 * 4));
    // Same size, but blue instead of red, so the first pixel alone tells which version was read.
    writePng("rewritten.png", 4, 4, Color4B(0, 0, 255, 255));
    // No texture exists under this name yet; the call matters here for the pixels decoded ahead
    // from the old file.
    cache()->removeTextureForKey("rewritten.png");
    Texture* fresh = cache()->addImage("rewritten.png");
    ASSERT_NE(fresh, nullptr);
    // Byte 0 is red and byte 2 blue: 0 and 255 belong to the second picture.
    EXPECT_EQ(fresh->getPixels()[0], 0);
    EXPECT_EQ(fresh->getPixels()[2], 255);

    // Queues several files and resets at once, so the reset may find the prefetcher still at work.
    for (int i = 0; i < 8; ++i)
        cache()->prefetchImage(writePng("many" + std::to_string(i) + ".png", 64, 64));
    Director::getInstance()->reset(); // waits for the prefetcher, forgets it all
    EXPECT_EQ(cache()->getPrefetchCount(), 0u);
    EXPECT_EQ(cache()->getPrefetchedBytes(), 0u);
}

TEST_F(TextureCacheTest, FilesAskedFirstAreDecodedPastTheBudgetWhileTheOthersWaitForRoom) {
    // Five sheets of 16 MiB: four fill the budget, the fifth waits for room.
    for (int i = 0; i < 5; ++i)
        cache()->prefetchImage(writePng("full" + std::to_string(i) + ".png", 2048, 2048));
    ASSERT_TRUE(decodedAheadWithin(TextureCache::kPrefetchBudget));
    // Waiting for a byte count cannot show that nothing more will come, so the test allows a
    // little time for a fifth sheet to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // nothing more comes: paused
    const size_t held = cache()->getPrefetchedBytes();
    // Four sheets of 16 MiB make 64 MiB.
    EXPECT_EQ(held, size_t(4) * 2048 * 2048 * 4);
    // Files that are merely listed do not count as asked First, even while one of them is still
    // waiting.
    EXPECT_EQ(cache()->getFirstPrefetchesInProgress(), 0u);

    // What the scene shows first is decoded all the same, and the host can wait for it.
    cache()->prefetchImage(writePng("vehicle.png", 16, 16), TextureCache::PrefetchOrder::First);
    waitForFirstPrefetches();
    ASSERT_EQ(cache()->getFirstPrefetchesInProgress(), 0u);
    // The small file comes on top of the full budget: 16 * 16 * 4 = 1024 bytes more, with none of
    // the sheets dropped to make room.
    EXPECT_EQ(cache()->getPrefetchedBytes(), held + 16 * 16 * 4);
    // Both counters have to stay still, which means the file was finished before its use and not
    // decoded or waited for then.
    const uint64_t late = cache()->getLateDecodesAhead();
    const uint64_t decodes = cache()->getDecodesOnGameThread();
    EXPECT_NE(cache()->addImage("vehicle.png"), nullptr);
    EXPECT_EQ(cache()->getLateDecodesAhead(), late);
    EXPECT_EQ(cache()->getDecodesOnGameThread(), decodes);
    Director::getInstance()->purgeCachedData(); // the 64 MiB go
}

TEST_F(TextureCacheTest, EachFileAskedFirstLeavesTheCountInProgressOnceWhicheverWayItGoes) {
    // A large file keeps the prefetcher busy while the small ones wait their turn behind it.
    cache()->prefetchImage(writePng("busy.png", 2048, 2048), TextureCache::PrefetchOrder::First);
    // One file for each way of leaving the count: used at once, taken over by an async request,
    // removed by key, and decoded after being moved up from the list.
    const char* const kWays[] = {"taken.png", "requested.png", "rewritten.png", "listed.png"};
    for (const char* name : kWays)
        writePng(name, 8, 8);
    for (const char* name : {"taken.png", "requested.png", "rewritten.png"})
        cache()->prefetchImage(name, TextureCache::PrefetchOrder::First);
    cache()->prefetchImage("listed.png");
    // The prefetcher works at the same time and may finish files between two lines, so only upper
    // bounds can be checked. Here that is busy.png and the three small files; listed.png does not
    // count yet.
    EXPECT_LE(cache()->getFirstPrefetchesInProgress(), 4u);
    cache()->prefetchImage("listed.png", TextureCache::PrefetchOrder::First); // moved up: counted
    EXPECT_LE(cache()->getFirstPrefetchesInProgress(), 5u);

    // From here each step takes one file out, so the bound falls from 5 to 4, 3 and 2, whether or
    // not the prefetcher got to the file earlier.
    ASSERT_NE(cache()->addImage("taken.png"), nullptr); // ready, waited for or decoded here
    EXPECT_LE(cache()->getFirstPrefetchesInProgress(), 4u);
    cache()->addImageAsync("requested.png", [](Texture*) {}); // the loader takes it over
    EXPECT_LE(cache()->getFirstPrefetchesInProgress(), 3u);
    cache()->removeTextureForKey("rewritten.png");
    EXPECT_LE(cache()->getFirstPrefetchesInProgress(), 2u);
    // A file that was never counted off would keep this wait from succeeding, so the bounds above
    // are backed by a check that the count does reach zero.
    ASSERT_TRUE(waitForFirstPrefetches()) << "busy.png and listed.png are decoded";

    // Dropped before the prefetcher reaches them, or kept by a purge until it decodes them.
    for (int i = 0; i < 3; ++i)
        cache()->prefetchImage(writePng("late" + std::to_string(i) + ".png", 512, 512),
                               TextureCache::PrefetchOrder::First);
    // Also clears busy.png and listed.png, decoded but never used, which the count of one at the
    // end depends on.
    cache()->dropPrefetches();
    EXPECT_EQ(cache()->getFirstPrefetchesInProgress(), 0u);
    cache()->prefetchImage("late0.png", TextureCache::PrefetchOrder::First);
    cache()->keepThroughNextPurge("late0.png");
    // Purges right after the request, when late0.png may still be waiting or half done. The kept
    // file must stay counted until it is decoded.
    Director::getInstance()->purgeCachedData();
    ASSERT_TRUE(waitForFirstPrefetches());
    EXPECT_EQ(cache()->getPrefetchCount(), 1u);
}

TEST_F(TextureCacheTest, APurgeLeavesTheFilesNamedToItOnceAndDropsTheRest) {
    writePng("next.png", 8, 8);
    writePng("old.png", 8, 8);
    writePng("ahead.png", 16, 16);
    Texture* next = cache()->addImage("next.png"); // nothing but the cache holds either
    ASSERT_NE(next, nullptr);
    next->setFiltering(Texture::Filter::Nearest); // a texture made again would not have it
    ASSERT_NE(cache()->addImage("old.png"), nullptr);
    cache()->prefetchImage("ahead.png");
    ASSERT_TRUE(decodedAheadWithin(16 * 16 * 4));

    // Names one file that is cached as a texture and one that is only decoded ahead, as the
    // promise has to hold for both.
    cache()->keepThroughNextPurge("next.png");
    cache()->keepThroughNextPurge("ahead.png");
    cache()->keepThroughNextPurge("nowhere.png"); // no such file: nothing to keep
    // Without this, a hold left in the pool could keep old.png alive, and its removal would not be
    // tested.
    Director::getInstance()->drainAutoreleasePool();
    Director::getInstance()->purgeCachedData();
    // Looked up anew instead of using `next`, which would be dangling if the purge had dropped the
    // texture. The assertion guards the call on the next line.
    ASSERT_NE(cache()->getTextureForKey("next.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("next.png")->getFiltering(), Texture::Filter::Nearest);
    EXPECT_EQ(cache()->getTextureForKey("old.png"), nullptr);
    EXPECT_EQ(cache()->getPrefetchCount(), 1u);
    EXPECT_EQ(cache()->getPrefetchedBytes(), 16u * 16u * 4u);
    // Both counters together, so neither a fresh decode on the game thread nor a late one ahead
    // can slip by.
    const uint64_t decodes = cache()->getDecodesOnGameThread() + cache()->getLateDecodesAhead();
    EXPECT_NE(cache()->addImage("ahead.png"), nullptr);
    EXPECT_EQ(cache()->getDecodesOnGameThread() + cache()->getLateDecodesAhead(), decodes)
        << "not decoded again";

    // The names held for that purge only.
    Director::getInstance()->drainAutoreleasePool();
    Director::getInstance()->purgeCachedData();
    // By now ahead.png is a texture as well; with no holder but the cache and no name kept, both
    // textures go.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

namespace {

// Remembers the textures the cache hands on to be prepared.
class PreparedKeys : public RenderBackend {
public:
    // Frames are ignored, as only the calls to prepareTexture() matter here.
    void renderFrame(const RecordedFrame&) override {}
    // Keeps every call in order, repeats included, so a texture prepared twice would be noticed.
    void prepareTexture(const std::string& key) override { keys.push_back(key); }
    std::vector<std::string> keys;
};

} // namespace

TEST_F(TextureCacheTest, ATextureLoadedInTheBackgroundIsPreparedOnTheBackendsAndOneLoadedNowIsNot) {
    PreparedKeys backend;
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->attachBackend(&backend);
    const std::string full = writePng("preloaded.png", 8, 8);
    writePng("direct.png", 8, 8);
    cache()->addImageAsync("preloaded.png", [](Texture*) {});
    // Loaded while the background request is open, so both kinds pass through the cache with the
    // same backend attached.
    ASSERT_NE(cache()->addImage("direct.png"), nullptr);
    while (cache()->getLoadsInProgress() > 0)
        std::this_thread::yield();
    // The background load is completed in this step, so the backend has to stay attached until
    // after it.
    step();
    // Detached before the local backend goes out of scope, as the renderer was given only its
    // address.
    renderer->detachBackend(&backend);
    // The whole list is compared: one entry, under the full path, and none for direct.png.
    EXPECT_EQ(backend.keys, std::vector<std::string>{full});
}
