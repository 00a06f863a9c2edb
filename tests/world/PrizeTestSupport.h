#pragma once
// Prizes and markers on the world tests' play layer: makers by kind, a shot at a point, and the
// frames with sizes that give their sprites a content size.
#include "WorldTestSupport.h"
#include "engine/platform/BodyShapeCache.h"
#include "play/Box2DHelpers.h"
#include "play/PlayLayerFixture.h"
#include "world/guns/Gun.h"

class PrizeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        run().playerDead = {false, true};
        for (const char* frame : {"buoyBuoy.png", "buoyFrame01.png", "boxBox.png", "bullseyeCrossHair.png"})
            addFrame(frame, 64.0f, 64.0f);
    }
    template <class T> T* make(GameEntityType type, engine::Vec2 position) {
        auto* entity = dynamic_cast<T*>(GameEntity::create(type));
        if (entity) layer->place(entity, position);
        return entity;
    }
    // A player's shot of the type at the point, outside the layer; held for the test.
    Gun* shotAt(engine::Vec2 position, float damage = 1.0f, GunType type = GunType::Pistol) {
        Gun* gun =
            Gun::create(type, position, position + engine::Vec2(100.0f, 0.0f), false, GameEntityType::None);
        gun->damage = damage;
        held.emplace_back(gun);
        return gun;
    }
    bool onLayer(const engine::Node* node) const { return node->getParent() == layer->getEntityLayer(); }
    float ptm() const { return getPTMRatio(); }
    float sea() const { return layer->seaLevel(); }
    std::vector<engine::RefPtr<engine::Ref>> held;
};

// A prize on the real play layer, with the bodies' shapes loaded, driven by hand.
class PrizeOnPlayLayerTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        startScene();
        driveByHand();
    }
};
