// The samba on the real play scene: 7 s of scaled engine time removing every enemy shot, the
// players' shots left alone, bullet time stretching it, two sambas side by side.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "play/PlayLayerFixture.h"
#include "world/PlayHost.h"
#include "world/guns/Gun.h"
#include "world/pickups/ConfettiNode.h"

namespace {

using engine::Vec2;

// Steps the play scene by hand and checks what a confetti node takes off the layer and when it
// leaves itself. A shot or node counts as gone once its parent is null. Node time follows the
// scheduler's time scale, so the same seven seconds take longer to pass in advance() when a test
// slows the scale. The tests call driveByHand() first, then add nodes and shots and step.
class ConfettiNodeTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        startScene();
    }
    void TearDown() override {
        // The scale sits on the director's shared scheduler, so the 0.25 set by the bullet-time
        // test must not carry over into the next one.
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
        PlayLayerTest::TearDown();
    }
    Gun* shot(bool enemy) {
        Gun* gun = Gun::create(GunType::Pistol, Vec2(500, 400), Vec2(500, 900), enemy,
                               enemy ? GameEntityType::EnemyJetpack : GameEntityType::None);
        held.emplace_back(gun);
        layer->getEntityLayer()->addChild(gun, PlayHost::entityZOrder(gun));
        return gun;
    }
    ConfettiNode* samba() {
        ConfettiNode* node = ConfettiNode::create();
        held.emplace_back(node);
        layer->addNodeInParticlesContainer(node);
        return node;
    }
    // Keeps removed objects alive: the tests call getParent() after the layer has let go of them.
    std::vector<engine::RefPtr<engine::Ref>> held;
};

TEST_F(ConfettiNodeTest, EveryEnemyShotBurstsAtTheNextFrameAndThePlayersStay) {
    driveByHand();
    Gun* enemy1 = shot(true);
    Gun* enemy2 = shot(true);
    Gun* own = shot(false);
    samba();
    step();
    EXPECT_EQ(enemy1->getParent(), nullptr);
    EXPECT_EQ(enemy2->getParent(), nullptr);
    EXPECT_EQ(own->getParent(), layer->getEntityLayer());
    // Shots fired later in the samba go too.
    Gun* late = shot(true);
    step();
    EXPECT_EQ(late->getParent(), nullptr);
}

TEST_F(ConfettiNodeTest, LastsSevenSecondsOfEngineTimeAndFourTimesThatInBulletTime) {
    driveByHand();
    ConfettiNode* normal = samba();
    advance(6.9);
    EXPECT_NE(normal->getParent(), nullptr);
    advance(0.2);
    EXPECT_EQ(normal->getParent(), nullptr);

    engine::Director::getInstance()->getScheduler()->setTimeScale(0.25f);
    ConfettiNode* slow = samba();
    // 27.5 s at a quarter speed is 6.875 s of node time, just short of seven; the further 0.6 s
    // makes it 7.025.
    advance(27.5);
    EXPECT_NE(slow->getParent(), nullptr);
    EXPECT_NEAR(slow->getElapsed(), 27.5f * 0.25f, 0.05f);
    advance(0.6);
    EXPECT_EQ(slow->getParent(), nullptr);
}

TEST_F(ConfettiNodeTest, TwoSambasRunSideBySideEachForItsOwnSevenSeconds) {
    driveByHand();
    ConfettiNode* first = samba();
    advance(3.0);
    ConfettiNode* second = samba();
    // The first is now at 7.1 s and the second at 4.1 s, so only the first may have ended.
    advance(4.1);
    EXPECT_EQ(first->getParent(), nullptr);
    ASSERT_NE(second->getParent(), nullptr);
    // The second keeps clearing enemy shots until its own end.
    Gun* enemy = shot(true);
    step();
    EXPECT_EQ(enemy->getParent(), nullptr);
    advance(3.0);
    EXPECT_EQ(second->getParent(), nullptr);
    Gun* after = shot(true);
    step();
    EXPECT_EQ(after->getParent(), layer->getEntityLayer());
}

} // namespace
