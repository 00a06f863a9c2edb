/*
 * Makes the Box2D worlds of the play layers, keeps a list of the live ones and moves the
 * registration from one layer's world to the next. A handle joins the list in its constructor and
 * leaves it in its destructor, so the find functions search only worlds that still exist. The
 * owner names the layer and sea in the world it opens, and clears those names on closing, because
 * leftover bodies may keep the world alive.
 */
#include "play/CollisionWorld.h"

#include <algorithm>
#include <vector>

#include "play/Box2DHelpers.h"

namespace {
// A handful at most: the current layer's world and those of layers whose objects still die.
std::vector<CollisionWorld*>& liveWorlds() {
    static std::vector<CollisionWorld*> worlds;
    return worlds;
}
} // namespace

CollisionWorld::CollisionWorld() : _world(b2Vec2(0.0f, -10.0f)) {
    _world.SetAllowSleeping(true);
    _world.SetContinuousPhysics(true);
    liveWorlds().push_back(this);
}

CollisionWorld::~CollisionWorld() {
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // An old world may die after a newer one was registered; the comparison leaves the newer
    // registration alone.
    if (getCollisionWorld() == this) setb2World(nullptr);
}

CollisionWorld* CollisionWorld::create() {
    auto* world = new (std::nothrow) CollisionWorld();
    if (world) world->autorelease();
    return world;
}

CollisionWorld* CollisionWorld::findWorld(const b2World* world) {
    if (!world) return nullptr;
    for (CollisionWorld* w : liveWorlds()) {
        if (w->getb2World() == world) return w;
    }
    return nullptr;
}

CollisionWorld* CollisionWorld::findWorldOfLayer(const engine::Node* layerNode) {
    if (!layerNode) return nullptr;
    CollisionWorld* registered = getCollisionWorld();
    if (registered && registered->_layerNode == layerNode) return registered;
    for (CollisionWorld* w : liveWorlds()) {
        if (w->_layerNode == layerNode) return w;
    }
    return nullptr;
}

size_t CollisionWorld::getLiveWorldCount() {
    return liveWorlds().size();
}

bool CollisionWorldOwner::openFor(GameLayer* layer, engine::Node* layerNode) {
    // Closing first withdraws the previous layer, and leaves the owner empty if the creation below
    // fails.
    close();
    CollisionWorld* world = CollisionWorld::create();
    if (!world) return false;
    world->_layer = layer;
    world->_layerNode = layerNode;
    world->_layerKind = CollisionWorld::LayerKind();
    _world = world;
    setb2World(world);
    return true;
}

void CollisionWorldOwner::setSeaLayerFor(SeaLayer* sea, engine::Node* seaNode) {
    if (!_world) return;
    _world->_sea = sea;
    _world->_seaNode = seaNode;
}

void CollisionWorldOwner::close() {
    if (!_world) return;
    // Without its layer nothing new belongs in this world; its remaining bodies still die in it.
    if (getCollisionWorld() == _world.get()) setb2World(nullptr);
    _world->_layer = nullptr;
    _world->_layerNode = nullptr;
    _world->_layerKind = CollisionWorld::LayerKind();
    _world->_sea = nullptr;
    _world->_seaNode = nullptr;
    // Comes last, since dropping the reference may free the world whose fields were just cleared.
    _world.reset();
}
