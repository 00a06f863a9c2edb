/*
 * Finds the play layer behind a collision node and places new entities in it. The path runs from
 * the node's body to its physics world, then to the registered CollisionWorld and its layer, and a
 * break on the way gives null.
 */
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
    if (!world) return nullptr;
    // Asked by every shot each sub-step: the casts are made once per layer.
    CollisionWorld::LayerKind& kind = world->layerKind();
    // The kind is a reference into the world, so what is written here serves later calls,
    // including the finding that the layer is neither type.
    if (!kind.known) {
        engine::Node* layer = world->getGameLayerNode();
        kind.host = dynamic_cast<PlayHost*>(layer);
        kind.gameLayer = kind.host ? nullptr : dynamic_cast<GameLayer*>(layer);
        kind.known = true;
    }
    if (kind.host) return kind.host;
    if (kind.gameLayer) return GameLayerHost::bind(kind.gameLayer);
    return nullptr;
}

int PlayHost::entityZOrder(const GameEntity* entity) {
    // Shots are spread by gun type: type 3 gets 37 + 3 = 40.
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
