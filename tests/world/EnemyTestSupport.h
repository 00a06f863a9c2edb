#pragma once
// Enemies and their heavy shots on the real play scene: the body shapes and the entity and guns
// sheets loaded, the difficulty factor pinned, every entity a test makes held for the test's life, and
// a record of the shots that appear on the entity layer frame by frame.
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/Level.h"
#include "play/PlayLayerFixture.h"
#include "play/sea/SeaLayer.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

class EnemyPlayTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("entity.plist");
    }
    void start(int players = 1) { startScene(players); }
    // The factor the enemies read: the stage's minimum and maximum, and no recent hit.
    // A hit of a character halves it for a while; frame() keeps it pinned.
    void setDifficulty(float d) {
        state->currentLevel->minDifficulty = state->currentLevel->maxDifficulty = d;
        state->timeWithoutHit = 1000.0f;
        pinned = true;
    }
    template <class T> T* hold(T* object) {
        held.emplace_back(object);
        return object;
    }
    template <class T> T* spawn(GameEntityType type) {
        auto* entity = hold(dynamic_cast<T*>(GameEntity::create(type)));
        if (entity) layer->addEntity(entity);
        return entity;
    }
    Gun* addShot(GunType type, const engine::Vec2& start, const engine::Vec2& target, bool enemy,
                 float damage = 0.0f) { // 0: the shot's own damage
        Gun* shot = hold(Gun::create(type, start, target, enemy, GameEntityType::None));
        if (damage > 0.0f) shot->damage = damage;
        layer->addEntity(shot);
        return shot;
    }
    // One frame of the director (the play layer's sub-step of 1/60 s and the engine's actions),
    // noting the shots that appeared.
    void frame() {
        step();
        if (pinned) state->timeWithoutHit = 1000.0f;
        time += kFrame;
        for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
            auto* entity = static_cast<GameEntity*>(child);
            if (!entity->isGun() || seen.count(entity)) continue;
            seen[entity] = time;
            auto* shot = static_cast<Gun*>(entity);
            hold(shot);
            shotsSeen.push_back({shot->gunType, time, shot});
        }
    }
    void frames(float seconds) {
        const int n = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i)
            frame();
    }
    std::vector<float> timesOf(GunType type) const {
        std::vector<float> out;
        for (const auto& s : shotsSeen)
            if (s.type == type) out.push_back(s.time);
        return out;
    }
    int onLayer(GameEntityType type) const {
        int n = 0;
        for (engine::Node* child : layer->getEntityLayer()->getChildren())
            if (static_cast<GameEntity*>(child)->getType() == type) ++n;
        return n;
    }
    int shotsOnLayer(GunType type) const {
        int n = 0;
        for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
            auto* entity = static_cast<GameEntity*>(child);
            if (entity->isGun() && static_cast<Gun*>(entity)->gunType == type) ++n;
        }
        return n;
    }
    float width() const { return layer->getContentSize().width; }
    float height() const { return layer->getContentSize().height; }

    static constexpr float kFrame = 1.0f / 60.0f;
    struct SeenShot {
        GunType type;
        float time;
        Gun* shot;
    };
    float time = 0.0f;
    bool pinned = false;
    std::vector<SeenShot> shotsSeen;
    std::map<engine::Node*, float> seen;
    std::vector<engine::RefPtr<engine::Ref>> held;
};
