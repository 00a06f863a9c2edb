#pragma once
// Pieces the prizes and markers share: the rotating halo behind a prize, and the play layer
// that holds an object, found through the collision world of its body (so an object whose layer
// is gone, or one made outside a play layer, finds none). Game thread only.
#include <functional>
#include <string>

#include "engine/base/Color.h"

class CollisionNode;
class GameLayer;
namespace engine {
class Action;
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

// The prize node of a reward screen: eight coins of the frame (each running the loop made by
// makeLoop, when it makes one) jump out, turn and fade over 1 s, with the pick particles and halo;
// the node removes itself after 1 s. Each coin draws rand() for its sideways offset, its height
// and its rotation, in this order.
engine::Node* createPrizeBurstNode(const std::string& frameName,
                                   const std::function<engine::Action*()>& makeLoop);
// Adds the prize's amount to the node as a label of that colour that rises and fades.
void addPrizeAmountLabel(engine::Node* node, int amount, const engine::Color3B& color);
