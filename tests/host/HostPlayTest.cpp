// What the host and the players in a test's or a bench's own process wait for before a frame.
#include <gtest/gtest.h>

#include "HostPlay.h"
#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"

namespace {

using HostPlayTest = GameTest;

// Whatever the machine's speed, the frame after the wait takes the sheets asked before it, and
// the files asked First are decoded when the host asks for them too.
TEST_F(HostPlayTest, TheFrameAfterTheWaitTakesTheLoadsAskedBeforeIt) {
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache* cache = director->getTextureCache();
    engine::Texture* form = nullptr;
    int calls = 0;
    cache->addImageAsync("form.png", [&](engine::Texture* texture) {
        form = texture;
        ++calls;
    });
    ASSERT_TRUE(host::waitForBackgroundLoads(director, false));
    EXPECT_EQ(cache->getLoadsInProgress(), 0u);
    step();
    EXPECT_EQ(calls, 1) << "the frame after the wait did not take the sheet";
    EXPECT_NE(form, nullptr);

    cache->prefetchImage("cardLayout.png", engine::TextureCache::PrefetchOrder::First);
    ASSERT_TRUE(host::waitForBackgroundLoads(director, true));
    EXPECT_EQ(cache->getFirstPrefetchesInProgress(), 0u);
    const uint64_t decodes = cache->getDecodesOnGameThread();
    EXPECT_NE(cache->addImage("cardLayout.png"), nullptr);
    EXPECT_EQ(cache->getDecodesOnGameThread(), decodes) << "the sheet asked First was decoded late";
}

} // namespace
