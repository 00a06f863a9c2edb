#include "core/scenes/BuildTextureLoader.h"

#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/BitmapFontCache.h"

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool BuildTextureLoader::loadWhileWaiting(const std::vector<std::string>& files) {
    if (_state) return _state->pending > 0;
    _state = std::make_shared<State>();
    std::vector<std::string> pictures;
    for (const std::string& file : files) {
        if (!endsWith(file, ".fnt")) {
            pictures.push_back(file);
            continue;
        }
        if (engine::BitmapFont* font = engine::BitmapFontCache::getInstance().getFont(file)) {
            for (int page = 0; page < engine::BitmapFont::kMaxPages; ++page)
                if (!font->getPageFile(page).empty()) pictures.push_back(font->getPageFile(page));
        }
    }
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    _state->pending = pictures.size();
    for (const std::string& picture : pictures) {
        std::weak_ptr<State> state = _state;
        cache->addImageAsync(picture, [state](engine::Texture* texture) {
            std::shared_ptr<State> alive = state.lock();
            if (!alive) return; // the scene went away during the switch
            if (texture) alive->held.emplace_back(texture);
            --alive->pending;
        });
    }
    return _state->pending > 0;
}

void BuildTextureLoader::release() {
    if (_state) _state->held.clear();
}
