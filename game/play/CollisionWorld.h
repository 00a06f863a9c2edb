#pragma once
// The collision world of one play layer and how the layer owns it.
//
// A Box2D world used only as a store of bodies whose shapes the game's own overlap test reads:
// never stepped, no contact listener, gravity without effect. It is reference counted: the play
// layer holds one reference through its CollisionWorldOwner and every collision node holds one
// while its body exists, so a world is freed exactly when its play layer is gone and its last
// body destroyed. The old layer's objects may therefore outlive the next layer's registration:
// each body is destroyed in the world it was made in.
//
// Game thread only.
#include <box2d/b2_world.h>
#include <cstddef>
#include <memory>

#include "engine/base/Ref.h"

class GameLayer;
class PlayHost;
class SeaLayer;
namespace engine {
class Node;
}

class CollisionWorld : public engine::Ref {
public:
    // Autoreleased: gravity (0, -10), sleeping allowed, continuous collision on. Not registered.
    static CollisionWorld* create();
    ~CollisionWorld() override; // clears the registration when this world is the registered one

    b2World* getb2World() { return &_world; }
    const b2World* getb2World() const { return &_world; }
    int getBodyCount() const { return _world.GetBodyCount(); }

    // The live handle of a Box2D world, or null for a world no handle made.
    static CollisionWorld* findWorld(const b2World* world);
    // The live world whose play layer is this node (the registered one first), or null.
    static CollisionWorld* findWorldOfLayer(const engine::Node* layerNode);
    // Handles alive now (registered or not).
    static size_t getLiveWorldCount();

    // The play layer that owns this world and its sea, or null once the layer has gone or
    // before it named them. The nodes are the same objects seen as engine nodes.
    GameLayer* getGameLayer() const { return _layer; }
    engine::Node* getGameLayerNode() const { return _layerNode; }
    SeaLayer* getSeaLayer() const { return _sea; }
    engine::Node* getSeaLayerNode() const { return _seaNode; }

    // What the layer node is seen as by PlayHost::of, worked out there on its first ask and
    // kept until the layer changes: a node's dynamic type is fixed once it is made.
    struct LayerKind {
        bool known = false;
        PlayHost* host = nullptr;       // the node as a play host, if it is one
        GameLayer* gameLayer = nullptr; // else the node as a play layer, if it is one
    };
    LayerKind& layerKind() { return _layerKind; }

private:
    friend class CollisionWorldOwner;
    CollisionWorld();

    b2World _world;
    GameLayer* _layer = nullptr;
    engine::Node* _layerNode = nullptr;
    SeaLayer* _sea = nullptr;
    engine::Node* _seaNode = nullptr;
    LayerKind _layerKind;
};

// The play layer's hold on its world, kept by value as a member of the layer:
//
//     bool GameLayer::init() { ...; if (!_world.open(this)) return false; ...
//                              _world.setSeaLayer(sea); ... }
//
// open() makes a new world, registers it with setb2World and names the layer for the collision
// nodes' checked accessors (CollisionNode::getGameLayer, getSeaLayer). The owner's destruction
// (with the layer) withdraws the layer and its registration and drops its reference; the world
// then lives on only
// while bodies of the old layer's objects remain.
class CollisionWorldOwner {
public:
    CollisionWorldOwner() = default;
    CollisionWorldOwner(const CollisionWorldOwner&) = delete;
    CollisionWorldOwner& operator=(const CollisionWorldOwner&) = delete;
    ~CollisionWorldOwner() { close(); }

    // Layer is the play layer's class (complete where this is called). False when the world
    // cannot be made; a second open() closes the first world's hold.
    template <class Layer> bool open(Layer* layer) { return openFor(layer, layer); }
    template <class Sea> void setSeaLayer(Sea* sea) { setSeaLayerFor(sea, sea); }

    bool openFor(GameLayer* layer, engine::Node* layerNode);
    void setSeaLayerFor(SeaLayer* sea, engine::Node* seaNode);
    // Withdraws the layer and drops the reference; called by the destructor.
    void close();

    CollisionWorld* get() const { return _world.get(); }
    b2World* getb2World() const { return _world ? _world->getb2World() : nullptr; }

private:
    engine::RefPtr<CollisionWorld> _world;
};
