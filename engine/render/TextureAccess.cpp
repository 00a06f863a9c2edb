#include "engine/render/TextureAccess.h"

namespace engine {

// The texture type comes with the sprites module; until it is in this build the
// renderer sees every texture as an empty, keyless one.
TextureFacts textureFacts(const Texture* texture) {
    (void)texture;
    return {};
}

} // namespace engine
