#pragma once
// Matching the names a frame draws (sprite frames, node names and types) against the ones the
// autoplay looks for. It asks of every entry of every frame, so a name that cannot match is
// passed over on its length or its first letter.
#include <string_view>

namespace host {

inline bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && (prefix.empty() || s[0] == prefix[0]) &&
           s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace host
