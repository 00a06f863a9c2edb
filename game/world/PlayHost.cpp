#include "world/PlayHost.h"

#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"

PlayHost* PlayHost::of(const CollisionNode* node) {
    const b2Body* body = node ? node->getBody() : nullptr;
    if (!body) return nullptr;
    CollisionWorld* world = CollisionWorld::findWorld(body->GetWorld());
    return world ? dynamic_cast<PlayHost*>(world->getGameLayerNode()) : nullptr;
}
