#pragma once
// The shape shared by the one-line notice rows (a won medal, a beaten friend's score): a picture
// at the left and a text fitted into the rest of the row. Game thread only.
#include "engine/base/Geometry.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace NoticeRowLayout {

constexpr const char* kUnitFrame = "missionIcon01Accomplished.png"; // the unit of measure

// `size` when both sides are above 0, else five widths of the unit frame by 1.2 of its height.
engine::Size rowSize(const engine::Size& size);

// Sets the row's size and centred anchor; adds the picture (tag 1, z 0) centred at 0.64 of
// `pictureWidth` from the left and the label (tag 2, z 1, anchored left) at 1.3 of it, fitted to
// the rest of the row from a scale of 0.6, with a black shadow. Either may be null.
void layOut(engine::Node* row, const engine::Size& size, engine::Node* picture, float pictureWidth,
            engine::Label* label);

} // namespace NoticeRowLayout
