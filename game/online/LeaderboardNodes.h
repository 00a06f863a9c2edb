#pragma once
// Small pieces shared by the leaderboard screens, which all read a layout and then fill its
// tagged children: a label's text, a country flag in place of its placeholder, a trophy's frame.
// Game thread only.
#include <functional>
#include <string>

#include "online/LeaderboardRecords.h"

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine
class ScrollLayer;

namespace LeaderboardNodes {

// The child with the tag when it is a label, else null.
engine::Label* labelOf(const engine::Node* parent, int tag);
// Sets the text of the labelled child; nothing when there is none.
void setText(const engine::Node* parent, int tag, const std::string& text);

// The flag of the code (LeaderboardManager::createCountryFlagSprite: any case, an unknown code
// shows the unknown flag) at the position of the child with the tag, scaled by `scale`; that
// child is removed with cleanup and the flag, added at z 0, takes its tag. Null, and nothing
// changed, without such a child or any flag image.
engine::Sprite* replaceWithFlag(engine::Node* parent, int tag, const std::string& code, float scale);

// The label scaled down (never up) so its width fits the box's; nothing when either is missing
// or the label is empty.
void fitToBox(engine::Label* label, const engine::Node* box);

// A vertical list in place of the placeholder with the tag, centred where it was: `width` wide
// and as tall as the placeholder, its entries `rowDistance` apart at its horizontal middle,
// the first 0.55 of a row from the top. The placeholder is removed with cleanup; the list is
// added at z 1 under its tag. Null, and nothing changed, without the placeholder.
ScrollLayer* replaceWithList(engine::Node* parent, int tag, float width, float rowDistance);

// What a board does to get data: a refresh when the manager is logged in, else a login.
void askForData();

// Calls `handler` on each custom event of that name, for as long as the node's listeners live
// (its destructor removes them), at the node's scene-graph priority.
void listen(engine::Node* node, const std::string& event, std::function<void()> handler);

// "formTrophyGold.png", "formTrophySilver.png", "formTrophyCopper.png"; null for none.
const char* trophyFrame(TrophyRanks::Trophy trophy);

} // namespace LeaderboardNodes
