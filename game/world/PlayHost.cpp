#include "world/PlayHost.h"

#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameLayerHost.h"
#include "world/guns/Gun.h"

PlayHost* PlayHost::of(const CollisionNode* node) {
    const b2Body* body = node ? node->getBody() : nullptr;
    if (!body) return nullptr;
    CollisionWorld* world = CollisionWorld::findWorld(body->GetWorld());
    engine::Node* layer = world ? world->getGameLayerNode() : nullptr;
    if (auto* host = dynamic_cast<PlayHost*>(layer)) return host;
    if (auto* gameLayer = dynamic_cast<GameLayer*>(layer)) return GameLayerHost::bind(gameLayer);
    return nullptr;
}

int PlayHost::entityZOrder(const GameEntity* entity) {
    if (const auto* gun = dynamic_cast<const Gun*>(entity))
        return static_cast<int>(GameEntityType::Gun) + static_cast<int>(gun->gunType);
    return static_cast<int>(entity->getType());
}

void PlayHost::addEntityBeside(const CollisionNode* node, GameEntity* entity) {
    if (!node || !entity) return;
    if (PlayHost* host = of(node)) {
        host->addEntity(entity);
    } else if (engine::Node* parent = node->getParent()) {
        parent->addChild(entity, entityZOrder(entity));
    }
}
