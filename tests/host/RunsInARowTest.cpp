// Runs one after another, each in a new play scene, leave the live Box2D worlds, the
// cached textures and the scene's nodes where the first run left them.
#include <gtest/gtest.h>

#include "common/GameFixture.h"
#include "core/services/RandomSource.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "play/CollisionWorld.h"
#include "play/GameScene.h"

namespace {

size_t countNodes(const engine::Node* node) {
    size_t n = 1;
    for (const engine::Node* child : node->getChildren())
        n += countNodes(child);
    return n;
}

struct LiveCounts {
    size_t worlds, textures, nodes;
    bool operator==(const LiveCounts& o) const {
        return worlds == o.worlds && textures == o.textures && nodes == o.nodes;
    }
};

class RunsInARowTest : public GameTest {};

TEST_F(RunsInARowTest, LiveCountsStayAtTheFirstRunsAfterEverySwitch) {
    engine::Director* director = engine::Director::getInstance();
    std::vector<LiveCounts> counts;
    for (int run = 0; run < 5; ++run) {
        // The menu's scene, then a run of its own (run mode), as play again makes it. The
        // same seed each time: the same draws make the same nodes.
        seedRandom(42);
        for (bool runMode : {false, true}) {
            GameScene* scene = GameScene::create(runMode, 1, false, nullptr);
            ASSERT_NE(scene, nullptr);
            // Built as the scene manager builds it: its content, then the end of the doors.
            director->runWithScene(scene);
            scene->loadScene();
            scene->didFinishTransition();
            for (int frame = 0; frame < 150; ++frame)
                step();
        }
        counts.push_back(LiveCounts{CollisionWorld::getLiveWorldCount(),
                                    director->getTextureCache()->getTextureCount(),
                                    countNodes(director->getRunningScene())});
    }
    for (size_t run = 1; run < counts.size(); ++run) {
        EXPECT_EQ(counts[run].worlds, counts[0].worlds) << "run " << run;
        EXPECT_EQ(counts[run].textures, counts[0].textures) << "run " << run;
        EXPECT_EQ(counts[run].nodes, counts[0].nodes) << "run " << run;
    }
    EXPECT_LE(counts[0].worlds, 1u);
}

} // namespace
