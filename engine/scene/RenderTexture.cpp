/*
 * Pairs an empty texture with an upside-down sprite over it, and brackets the caller's drawing
 * between two renderer calls. init makes both under a fresh target id, which also goes into the
 * texture's key. start and end then name that target to the renderer, with _drawing letting only
 * one span be open at a time. The destructor gives the id back.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
uint32_t g_nextTargetId = 1; // 0 is the screen; ids are never reused in the process
} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createRef(new (std::nothrow) RenderTexture(),
                     [&](RenderTexture* r) { return r->init(width, height); });
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("RenderTexture: size %dx%d refused", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _targetId = g_nextTargetId++;
    _key = "engine.renderTexture#" + std::to_string(_targetId);
    _texture = Texture::createEmpty(width, height, _key);
    // Leaving here or below keeps _targetId set, so the destructor still releases an id that was
    // never begun.
    if (!_texture) return false;
    _sprite = Sprite::createWithTexture(_texture.get());
    if (!_sprite) return false;
    _sprite->setFlippedY(true);
    _sprite->setAnchorPoint(Vec2::ZERO);
    _sprite->setPosition(Vec2::ZERO);
    // The texture's size in points is pixels / f; the picture covers width x height points.
    float f = Director::getInstance()->getContentScaleFactor();
    // With f = 2, a 200 pixel wide texture gives a sprite 100 points wide; scale 2 brings it back
    // to the node's 200.
    if (f != 1.0f) _sprite->setScale(f);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

RenderTexture::~RenderTexture() {
    if (_targetId != 0) Director::getInstance()->getRenderer()->releaseRenderTarget(_targetId);
}

void RenderTexture::start(bool clear, const Color4F& color) {
    // A nested begin loses its clear and colour, and the first end() closes the outer span.
    if (_drawing) {
        log("RenderTexture: begin while drawing into %s, ignored", _key.c_str());
        return;
    }
    _drawing = true;
    Director::getInstance()->getRenderer()->beginRenderTarget(
        RenderTargetInfo{_targetId, _width, _height, _key}, clear, color, getGlobalZOrder());
}

void RenderTexture::begin() {
    start(false, Color4F());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    start(true, Color4F(r, g, b, a));
}

void RenderTexture::end() {
    if (!_drawing) {
        log("RenderTexture: end without begin on %s, ignored", _key.c_str());
        return;
    }
    _drawing = false;
    // The z-order is read again here, so keep it unchanged since start().
    Director::getInstance()->getRenderer()->endRenderTarget(getGlobalZOrder());
}

void RenderTexture::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    if (_sprite) _sprite->visit(renderer, transform, flags);
}

} // namespace engine
