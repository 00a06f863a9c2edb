// Shots, enemies and coins on the real play scene: its play layer drives them in its frame loop,
// its sea lands the coins, its HUD holds the coin icon.
#include <gtest/gtest.h>

#include "engine/platform/BodyShapeCache.h"
#include "play/PlayLayerFixture.h"
#include "play/sea/SeaLayer.h"
#include "player/CharacterState.h"
#include "world/PlayHost.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"
#include "world/pickups/Coin.h"

namespace {

using engine::Vec2;

class RealPlayLayerTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        startScene();
    }
    template <class T> T* hold(T* object) {
        held.emplace_back(object);
        return object;
    }
    size_t countOnLayer(GameEntityType type) const {
        size_t n = 0;
        for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
            auto* entity = dynamic_cast<GameEntity*>(child);
            if (entity && entity->getType() == type) ++n;
        }
        return n;
    }
    std::vector<engine::RefPtr<engine::Ref>> held;
};

TEST_F(RealPlayLayerTest, PlayerShotHitsAnEnemyInTheLayersSubSteps) {
    auto* mine = hold(dynamic_cast<Enemy*>(GameEntity::create(GameEntityType::EnemyMine)));
    layer->addEntity(mine);
    step();                                            // the mine takes its place on the waves
    const Vec2 at = mine->getPosition() + Vec2(0, 20); // over the water, through the mine
    Gun* shot =
        hold(Gun::create(GunType::Pistol, at - Vec2(20, 0), at + Vec2(400, 0), false, GameEntityType::None));
    shot->damage = 5.0f;
    PlayHost* host = PlayHost::of(shot);
    ASSERT_NE(host, nullptr);
    host->addEntity(shot);
    EXPECT_EQ(shot->getParent(), layer->getEntityLayer());
    EXPECT_EQ(shot->getLocalZOrder(), 37 + 1);
    EXPECT_EQ(state->shots[shot->shotId].liveProjectiles, 1);
    step();
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_EQ(mine->life, 45);
    EXPECT_EQ(state->playerShotHits, 1);
    EXPECT_EQ(state->shots.count(shot->shotId), 0u);
}

TEST_F(RealPlayLayerTest, CoinsOfAShotDownEnemyLandOnTheSeaDriftAndLeave) {
    // The soldier stands aside, off the coins' drift.
    layer->getFirstCharacter()->setState(new CharacterState());
    layer->getFirstCharacter()->setPosition(Vec2(-1000, -1000));
    auto* boat = hold(dynamic_cast<Enemy*>(GameEntity::create(GameEntityType::EnemyBoat)));
    boat->setPosition(Vec2(600, 500));
    layer->addEntity(boat);
    boat->life = 1;
    step(); // the boat takes its place on the waves, at 0.75 W at the least
    const Vec2 at = boat->getPosition();
    Gun* shot =
        hold(Gun::create(GunType::Pistol, at - Vec2(10, 0), at + Vec2(400, 0), false, GameEntityType::None));
    PlayHost::of(shot)->addEntity(shot);
    step();
    EXPECT_EQ(boat->getParent(), nullptr);
    EXPECT_EQ(countOnLayer(GameEntityType::Coin), 3u);
    EXPECT_EQ(state->points, 100);
    EXPECT_EQ(state->getNumKillsByEntity(GameEntityType::EnemyBoat), 1);

    std::vector<Coin*> coins;
    for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
        if (auto* coin = dynamic_cast<Coin*>(child)) coins.push_back(hold(coin));
    }
    advance(2.0);
    for (Coin* coin : coins) {
        if (!coin->getParent()) continue;
        EXPECT_TRUE(coin->isFloating());
        EXPECT_NEAR(coin->getPositionY(), layer->getSeaLayer()->getSeaHeightWithX(coin->getPositionX()),
                    0.01f);
    }
    advance(8.0);
    EXPECT_EQ(countOnLayer(GameEntityType::Coin), 0u);
    EXPECT_EQ(state->coins, 0); // nobody collected them
}

TEST_F(RealPlayLayerTest, CoinsFlyToTheHudsCoinIcon) {
    auto* coin = hold(GameEntity::create(GameEntityType::Coin));
    layer->addEntity(coin);
    GUILayer* hud = scene->getGUILayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(PlayHost::of(coin)->getCoinIconPosition(), hud->getCoinIconPosition());
}

TEST_F(RealPlayLayerTest, TheMagnetPullsCoinsTowardsPlayerOnesSoldier) {
    PlayHost* host = PlayHost::of(hold(GameEntity::create(GameEntityType::Coin)));
    ASSERT_EQ(host->getCharacterCount(), 1);
    EXPECT_EQ(host->getCharacter(0), layer->getFirstCharacter());
    EXPECT_EQ(host->getCharacterPlayer(0), 1);
    Character* soldier = layer->getFirstCharacter();
    soldier->setState(new CharacterState()); // held where it is put
    soldier->setPosition(Vec2(300, 600));
    state->gadgets[0] = GadgetType::Magnet;
    auto* coin = hold(dynamic_cast<Coin*>(GameEntity::create(GameEntityType::Coin)));
    coin->setVelocity(Vec2());
    coin->setPosition(Vec2(500, 600));
    // 200 points away, within 12 m: pulled at (12 m - d) / 12 m.
    const Vec2 pull = host->getMagnetForceWithNode(0, coin);
    EXPECT_NEAR(pull.x, -(12.0f * 32.0f - 200.0f) / (12.0f * 32.0f), 1e-4f);
    EXPECT_NEAR(pull.y, 0.0f, 1e-6f);
    layer->addEntity(coin);
    step();
    EXPECT_LT(coin->getPositionX(), 500.0f);
}

// The host keeps the character layer's characters between asks; it must follow each change of
// that layer: other nodes among them are no characters, and a soldier taken away is gone.
TEST_F(RealPlayLayerTest, TheHostsCharactersFollowTheCharacterLayer) {
    PlayHost* host = PlayHost::of(hold(GameEntity::create(GameEntityType::Coin)));
    Character* soldier = layer->getFirstCharacter();
    engine::Node* characters = soldier->getParent();
    ASSERT_EQ(host->getCharacterCount(), 1);
    characters->addChild(engine::Node::create(), -1); // in front of the soldier, no character
    EXPECT_EQ(host->getCharacterCount(), 1);
    EXPECT_EQ(host->getCharacter(0), soldier);
    EXPECT_EQ(host->getCharacter(1), nullptr);
    EXPECT_EQ(host->getCharacter(-1), nullptr);
    engine::RefPtr<Character> kept(soldier);
    soldier->removeFromParent(false);
    EXPECT_EQ(host->getCharacterCount(), 0);
    EXPECT_EQ(host->getCharacter(0), nullptr);
    characters->addChild(soldier);
    EXPECT_EQ(host->getCharacterCount(), 1);
    EXPECT_EQ(host->getCharacter(0), soldier);
}

} // namespace
