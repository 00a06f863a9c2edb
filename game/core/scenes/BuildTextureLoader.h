#pragma once
// The textures a scene's build draws at once, loaded in the background while the switch
// waits (from the scene's loadWhileWaiting), so that the frame that builds the scene
// decodes none of them. The texture cache makes each texture on the game thread when its
// pixels are in, and a headless host waits for those loads frame by frame, so a seeded
// run builds at the same frame every time. Game thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

class BuildTextureLoader {
public:
    // The first call asks the texture cache for every picture; true until all of them have
    // arrived, found or not.
    bool loadWhileWaiting(const std::vector<std::string>& files);
    // After the build: the textures held until then go back to the cache's keeping.
    void release();

private:
    struct State {
        size_t pending = 0;
        std::vector<engine::RefPtr<engine::Texture>> held;
    };
    std::shared_ptr<State> _state;
};
