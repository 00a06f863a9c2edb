#pragma once
// What a node that draws one texture offers (sprites, particle systems, the
// lightning bolt): its texture and the blend it is drawn with.
#include "engine/base/Color.h"

namespace engine {

class Texture;

class TextureHolder {
public:
    virtual ~TextureHolder() = default;

    virtual Texture* getTexture() const = 0;
    virtual void setTexture(Texture* texture) = 0; // retained by the holder; null allowed
    virtual BlendFunc getBlendFunc() const = 0;
    virtual void setBlendFunc(const BlendFunc& blend) = 0;
};

} // namespace engine
