#pragma once
// How a sprite frame with no art yet looks, the same whichever backend draws it: a fill
// colour that depends only on its label, and a 3x5 pixel font for the label.
#include <cstdint>
#include <string_view>

#include "engine/base/Color.h"

namespace engine {

// Mid-bright, so the outline and the text stay readable.
Color4B placeholderColor(std::string_view label);
// Five rows of three bits, top row first (bit 14 is the top-left pixel); 0 for a character
// the font does not have. Lower case reads as upper case.
uint16_t glyphFor(char c);

} // namespace engine
