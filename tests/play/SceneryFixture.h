#pragma once
// A running scene with every scenery sheet registered (the placeholder sheets of the build), and
// short ways to a layer's strips and their sprites.
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/scenery/LevelParallaxLayer.h"
#include "play/scenery/LevelParallaxNode.h"

// The shared clouds and every theme's sheets.
inline void registerScenerySheets() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("clouds.plist");
    for (int t = 1; t <= 14; ++t)
        for (const std::string& name : LevelParallaxLayer::getTextureNames(static_cast<LevelType>(t)))
            cache->addSpriteFramesWithFile(name + ".plist");
}

inline LevelParallaxNode* strip(engine::Node* layer, int tag) {
    return dynamic_cast<LevelParallaxNode*>(layer->getChildByTag(tag));
}

// The strip's i-th sprite in laying order.
inline engine::Sprite* sprite(LevelParallaxNode* s, size_t i) {
    return dynamic_cast<engine::Sprite*>(s->getParallaxChildren().at(i).node.get());
}

inline bool shows(engine::Sprite* sprite, const std::string& frame) {
    return sprite &&
           sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

class SceneryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        registerScenerySheets();
    }

    engine::Scene* scene = nullptr;
};
