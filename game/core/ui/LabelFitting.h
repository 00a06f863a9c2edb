#pragma once
// Shrinks a text label until it fits a box.
#include "engine/base/Geometry.h"

namespace engine {
class Label;
}

// From the start scale down in steps of 0.05, never below 0.1: the label wraps at box width /
// scale (the width it has once scaled) and stops at the first scale at which its content fits
// box / scale. Sets the label's scale and maximum line width; a label that never fits ends at 0.1
// with the line width of the last step tried. A start scale below 0.1 (or not a number) starts at
// 0.1. Callers pass 0.6 for rows, a computed scale for shop cards.
void scaleLabelWithContentSize(engine::Label* label, const engine::Size& box, float startScale);
