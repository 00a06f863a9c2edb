/*
 * Copies a texture's state into a plain struct so that its readers need not call the class.
 */
#include "engine/render/TextureAccess.h"

#include "engine/render/Texture.h"

namespace engine {

TextureFacts textureFacts(const Texture* texture) {
    TextureFacts facts;
    if (!texture) return facts;
    // The key is a view into the texture's own string, valid only while the texture lives.
    facts.key = texture->getKey();
    facts.width = texture->getPixelsWide();
    facts.height = texture->getPixelsHigh();
    facts.pixels = texture->getPixels();
    facts.released = texture->arePixelsReleased();
    facts.nearest = texture->getFiltering() == Texture::Filter::Nearest;
    facts.repeat = texture->getWrap() == Texture::Wrap::Repeat;
    facts.generation = texture->getGeneration();
    return facts;
}

} // namespace engine
