#pragma once
// Pieces the prizes and markers share: the rotating halo behind a prize, and the play layer
// that holds an object, found through the collision world of its body (so an object whose layer
// is gone, or one made outside a play layer, finds none). Game thread only.
#include <string>

#include "engine/base/Color.h"

class CollisionNode;
class GameLayer;
namespace engine {
class Node;
class Sprite;
} // namespace engine

// The halo sprite (additive, opacity 192, tinted, turning 360 degrees every 3 s forever), added
// to the parent at z -1.
engine::Sprite* addRisingSun(engine::Node* parent, const std::string& frameName, float scale,
                             const engine::Color3B& color);
// The play layer whose collision world holds the node's body; null without one.
engine::Node* getPlayLayerNode(const CollisionNode* node);
// That layer as the play layer (its labels and explosions); null when it is another kind of layer.
GameLayer* getPlayGameLayer(const CollisionNode* node);
// Player 1's character among that layer's characters, or null.
CollisionNode* getPlayerOneCharacter(const CollisionNode* node);
