#pragma once
// The log line that says a frame the game asked for is in no sheet: the sprite's unknown frame,
// a menu item's, an animation's missing frames, a layout's or the scenery's. Whole runs fail on
// it, so a frame missing from the sheets is caught where it is first drawn.
#include <regex>
#include <string>

namespace hosttest {

// The first such line of the text, or empty.
inline std::string missingFrameIn(const std::string& text) {
    static const std::regex missing(
        "[^\\n]*(unknown (sprite )?frame|frames? [^\\n]*missing|frame [^\\n]* is not registered)[^\\n]*");
    std::smatch match;
    return std::regex_search(text, match, missing) ? match.str() : std::string();
}

} // namespace hosttest
