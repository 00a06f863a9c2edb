#pragma once
// The parsed bitmap fonts, keyed by the full path a font name resolves to. The
// director's purgeCachedData() and reset() empty it; labels keep the fonts they use.
// Game thread only.
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/scene/BitmapFont.h"

namespace engine {

class BitmapFontCache {
public:
    static BitmapFontCache& getInstance(); // registers its hooks with the director on first use

    // The font of that file, parsed once; null (one log line) when missing or unreadable.
    BitmapFont* getFont(const std::string& fntFile);
    void purge();
    size_t size() const { return _fonts.size(); }

private:
    BitmapFontCache() = default;
    std::unordered_map<std::string, RefPtr<BitmapFont>> _fonts;
};

} // namespace engine
