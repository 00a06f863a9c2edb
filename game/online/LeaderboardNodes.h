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

// Calls `handler` on each custom event of that name, for as long as the node's listeners live
// (its destructor removes them), at the node's scene-graph priority.
void listen(engine::Node* node, const std::string& event, std::function<void()> handler);

// "formTrophyGold.png", "formTrophySilver.png", "formTrophyCopper.png"; null for none.
const char* trophyFrame(TrophyRanks::Trophy trophy);

} // namespace LeaderboardNodes
