/*
 * Resolves a font name to its full path first, so different names for one file share one parsed
 * font, and creates the font on the first request.
 */
#include "engine/scene/BitmapFontCache.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

BitmapFontCache& BitmapFontCache::getInstance() {
    static BitmapFontCache* instance = [] {
        auto* cache = new BitmapFontCache(); // lives for the process, like the director
        Director::getInstance()->addCacheHooks(
            "BitmapFontCache", [cache] { cache->purge(); }, [cache] { cache->purge(); });
        return cache;
    }();
    return *instance;
}

BitmapFont* BitmapFontCache::getFont(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = fntFile.empty() ? std::string() : files->fullPathFor(fntFile);
    if (path.empty()) {
        log("BitmapFont: cannot find \"%s\"", fntFile.c_str());
        return nullptr;
    }
    auto it = _fonts.find(path);
    if (it != _fonts.end()) return it->second.get();
    BitmapFont* font = BitmapFont::createWithFile(path);
    // Failures are not stored, so a later call tries again. The cache holds a reference; a caller
    // that keeps the font past a purge needs its own.
    if (font) _fonts.emplace(path, RefPtr<BitmapFont>(font));
    return font;
}

void BitmapFontCache::purge() {
    _fonts.clear();
}

} // namespace engine
