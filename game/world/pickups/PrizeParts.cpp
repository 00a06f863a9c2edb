#include "world/pickups/PrizeParts.h"

#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"
#include "play/GameLayer.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"

engine::Sprite* addRisingSun(engine::Node* parent, const std::string& frameName, float scale,
                             const engine::Color3B& color) {
    engine::Sprite* halo = createWorldSprite(frameName);
    halo->setBlendFunc(engine::kAdditive);
    halo->setScale(scale);
    halo->setOpacity(192);
    halo->setColor(color);
    halo->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360.0f)));
    parent->addChild(halo, -1);
    return halo;
}

engine::Node* getPlayLayerNode(const CollisionNode* node) {
    const b2Body* body = node ? node->getBody() : nullptr;
    if (!body) return nullptr;
    CollisionWorld* world = CollisionWorld::findWorld(body->GetWorld());
    return world ? world->getGameLayerNode() : nullptr;
}

GameLayer* getPlayGameLayer(const CollisionNode* node) {
    return dynamic_cast<GameLayer*>(getPlayLayerNode(node));
}

CollisionNode* getPlayerOneCharacter(const CollisionNode* node) {
    const PlayHost* host = PlayHost::of(node);
    if (!host) return nullptr;
    for (int i = 0; i < host->getCharacterCount(); ++i)
        if (host->getCharacterPlayer(i) == 1) return host->getCharacter(i);
    return nullptr;
}
