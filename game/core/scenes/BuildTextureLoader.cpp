/*
 * Requests a list of textures once, then reports on later calls whether callbacks are still
 * outstanding.
 */
#include "core/scenes/BuildTextureLoader.h"

#include "engine/Director.h"
#include "engine/platform/TextureCache.h"

bool BuildTextureLoader::loadWhileWaiting(const std::vector<std::string>& files) {
    // Later calls ignore files and only read the counter.
    if (_state) return _state->pending > 0;
    _state = std::make_shared<State>();
    // Set before the first request, so a callback arriving during the loop counts down from the
    // full number.
    _state->pending = files.size();
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const std::string& file : files) {
        std::weak_ptr<State> state = _state;
        cache->addImageAsync(file, [state](engine::Texture* texture) {
            std::shared_ptr<State> alive = state.lock();
            if (!alive) return; // the scene went away during the switch
            if (texture) alive->held.emplace_back(texture);
            --alive->pending;
        });
    }
    return _state->pending > 0;
}

// Keeps _state, so a later loadWhileWaiting() requests nothing again.
void BuildTextureLoader::release() {
    if (_state) _state->held.clear();
}
