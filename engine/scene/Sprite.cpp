/*
 * Turns a sprite frame into one quad for the renderer. The create functions find or make a frame
 * and hand it to initWithSpriteFrame, which stores it with a name and sizes the node. On each draw
 * the frame is asked for its texture, which may load it; computeLocalQuad then works out the
 * corners in node space and draw moves them through the transform. If the texture's file could not
 * be read, a labelled box is queued in place of the quad.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return createRef(new (std::nothrow) Sprite());
}

Sprite* Sprite::create(const std::string& file) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return nullptr; // the cache logged the file
    return createRef(new (std::nothrow) Sprite(), [&](Sprite* s) {
        // init comes first because it sets up the node that initWithSpriteFrame then sizes. A
        // frame that could not be made arrives as null and makes this step fail.
        return s->init() && s->initWithSpriteFrame(SpriteFrame::createWithTexture(texture), file);
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logWarning("Sprite: unknown sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createRef(new (std::nothrow) Sprite(),
                     [&](Sprite* s) { return s->init() && s->initWithSpriteFrame(frame, name); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame");
        return nullptr;
    }
    return createRef(new (std::nothrow) Sprite(),
                     [&](Sprite* s) { return s->init() && s->initWithSpriteFrame(frame, frame->getName()); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) {
        log("Sprite: no texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getPixelSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPixels) {
    if (!texture) {
        log("Sprite: no texture");
        return nullptr;
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rectInPixels);
    return createRef(new (std::nothrow) Sprite(), [&](Sprite* s) {
        return s->init() && s->initWithSpriteFrame(frame, texture->getKey());
    });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _program = ShaderProgramCache::getInstance()->getProgram(ShaderProgramCache::kPositionTextureColor);
    return true;
}

// Also used to swap frames on a living sprite: the content size is replaced, while blend, program
// and flips stay.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) return false;
    _spriteFrame = frame;
    _frameName = frameName;
    setContentSize(frame->getOriginalSize());
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame given; keeping \"%s\"", _frameName.c_str());
        return;
    }
    initWithSpriteFrame(frame, frame->getName());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logWarning("Sprite: unknown sprite frame \"%s\"; keeping \"%s\"", name.c_str(), _frameName.c_str());
        return;
    }
    initWithSpriteFrame(frame, name);
}

Texture* Sprite::resolveTexture() const {
    return _spriteFrame ? _spriteFrame->getTexture() : nullptr;
}

Texture* Sprite::getTexture() const {
    return resolveTexture();
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        // Only the frame goes: the name and content size keep their last values, and draw()
        // returns early until a new frame or texture is set.
        _spriteFrame.reset();
        return;
    }
    if (!_spriteFrame) {
        initWithSpriteFrame(SpriteFrame::createWithTexture(texture), texture->getKey());
        return;
    }
    // isTextureLoaded() is asked first because getTexture() would load the old file just to
    // compare it.
    if (_spriteFrame->isTextureLoaded() && _spriteFrame->getTexture() == texture) return;
    // Same picture rectangle over the other texture; the frame in the cache stays as it was.
    SpriteFrame* old = _spriteFrame.get();
    // The rectangle is kept in pixels and not fitted to the new texture. A 64 pixel wide rectangle
    // at x = 0 over a texture 32 wide gives u from 0 to 2. Name and content size need no update,
    // since the untrimmed size is the same.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, old->getRectInPixels(), old->isRotated(),
                                       old->getOffsetInPixels(), old->getOriginalSizeInPixels());
    if (!frame) return;
    frame->setName(old->getName());
    _spriteFrame = frame;
}

void Sprite::setProgram(ShaderProgram* program) {
    _program = program;
}

bool Sprite::isShowingPlaceholder() const {
    return _spriteFrame && _spriteFrame->isTextureMissing();
}

bool Sprite::computeLocalQuad(LocalQuad& out) const {
    SpriteFrame* frame = _spriteFrame.get();
    if (!frame) return false;
    // Two units are in play: px stays in pixels for the texture coordinates, while box, trimmed
    // and offset are points for the positions.
    const Rect& px = frame->getRectInPixels();
    const Size box = frame->getOriginalSize();
    const Rect trimmed = frame->getRect();
    const Vec2 offset = frame->getOffset();
    if (trimmed.size.width <= 0.0f || trimmed.size.height <= 0.0f) return false;

    // Example: box 100 wide, trimmed width 60, offset 5 gives x0 = (100 - 60) / 2 + 5 = 25 and x1
    // = 85. Flipped, they become 100 - 85 = 15 and 100 - 25 = 75, so x0 stays the lower edge.
    float x0 = (box.width - trimmed.size.width) * 0.5f + offset.x;
    float y0 = (box.height - trimmed.size.height) * 0.5f + offset.y;
    float x1 = x0 + trimmed.size.width;
    float y1 = y0 + trimmed.size.height;
    if (_flippedX) {
        float a = box.width - x1, b = box.width - x0;
        x0 = a;
        x1 = b;
    }
    if (_flippedY) {
        float a = box.height - y1, b = box.height - y0;
        y0 = a;
        y1 = b;
    }
    enum { BL, BR, TL, TR };
    out.position[BL] = Vec2(x0, y0);
    out.position[BR] = Vec2(x1, y0);
    out.position[TL] = Vec2(x0, y1);
    out.position[TR] = Vec2(x1, y1);
    out.bounds = Rect(x0, y0, x1 - x0, y1 - y0);

    Texture* texture = resolveTexture();
    // Without a texture the positions and bounds are still worked out; dividing by 1 leaves the
    // texture coordinates in pixels. The checks below keep a zero-sized texture from causing a
    // division by zero.
    const Size texSize = texture ? texture->getPixelSize() : Size(1.0f, 1.0f);
    const float w = texSize.width > 0.0f ? texSize.width : 1.0f;
    const float h = texSize.height > 0.0f ? texSize.height : 1.0f;
    const float u0 = px.origin.x / w, v0 = px.origin.y / h;
    // Width and height trade places when rotated. An upright 30 x 50 picture at (10, 20) in a 100
    // x 100 texture takes up 50 x 30 there: u runs 0.1 to 0.6 and v 0.2 to 0.5, so BL is (0.1,
    // 0.2) and BR (0.1, 0.5).
    if (frame->isRotated()) {
        // Stored a quarter turn clockwise: the upright bottom edge runs down the
        // stored picture's left edge.
        const float u1 = (px.origin.x + px.size.height) / w, v1 = (px.origin.y + px.size.width) / h;
        out.texCoord[BL] = Vec2(u0, v0);
        out.texCoord[BR] = Vec2(u0, v1);
        out.texCoord[TL] = Vec2(u1, v0);
        out.texCoord[TR] = Vec2(u1, v1);
    } else {
        const float u1 = (px.origin.x + px.size.width) / w, v1 = (px.origin.y + px.size.height) / h;
        // v grows downwards from the texture's top while y grows upwards, so the bottom corners
        // take the larger v1.
        out.texCoord[BL] = Vec2(u0, v1);
        out.texCoord[BR] = Vec2(u1, v1);
        out.texCoord[TL] = Vec2(u0, v0);
        out.texCoord[TR] = Vec2(u1, v0);
    }
    // Moving the rectangle above only mirrors where the trimmed picture sits; swapping the
    // coordinates mirrors the picture itself. An untrimmed, centred frame does not move at all, so
    // there the flip comes from this swap alone.
    if (_flippedX) {
        std::swap(out.texCoord[BL], out.texCoord[BR]);
        std::swap(out.texCoord[TL], out.texCoord[TR]);
    }
    if (_flippedY) {
        std::swap(out.texCoord[BL], out.texCoord[TL]);
        std::swap(out.texCoord[BR], out.texCoord[TR]);
    }
    return true;
}

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
    if (!_spriteFrame) return;
    const Color4B color = getDrawColor();
    const DrawSource source{"Sprite", getTag(), getName(), _frameName};
    // Must come before isShowingPlaceholder(): the frame is marked missing only once a load has
    // been tried.
    Texture* texture = resolveTexture();
    if (!texture) {
        if (!isShowingPlaceholder()) return;
        PlaceholderCommand command;
        command.quad = Quad::fromRect(transform, Rect(Vec2::ZERO, _spriteFrame->getOriginalSize()), color);
        // A frame made straight from a file has no frame name: its file names the box.
        if (!_frameName.empty()) {
            command.label = _frameName;
        } else {
            const std::string_view file = _spriteFrame->getTextureFilename();
            // "art/hero.png" is labelled "hero.png"; a name without a slash is used whole.
            const size_t slash = file.find_last_of('/');
            command.label = slash == std::string_view::npos ? file : file.substr(slash + 1);
        }
        command.globalZ = getGlobalZOrder();
        command.source = source;
        renderer.addPlaceholder(command);
        return;
    }
    LocalQuad local;
    if (!computeLocalQuad(local)) return;
    QuadCommand command;
    command.texture = texture;
    // Same order as the LocalQuad arrays (bl, br, tl, tr); the loop pairs them by index, so a
    // change in one must be made in the other.
    Vertex* corners[4] = {&command.quad.bl, &command.quad.br, &command.quad.tl, &command.quad.tr};
    for (int i = 0; i < 4; ++i) {
        corners[i]->position = transform.transformPoint(local.position[i]);
        corners[i]->texCoord = local.texCoord[i];
        corners[i]->color = color;
    }
    command.blend = _blend;
    command.program = _program.get();
    command.globalZ = getGlobalZOrder();
    command.source = source;
    renderer.addQuad(command);
}

} // namespace engine
