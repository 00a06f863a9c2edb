/*
 * Draws recorded frame entries with SDL's 2D renderer, into a window or an off-screen surface, and
 * reads the pixels back. One of createWindow and createOffscreen has to succeed first; both fill
 * the same renderer handle, so an object holds one or the other until destroy. For an entry,
 * drawItem sets the scissor, a draw method turns the vertices into SDL triangles or points in the
 * shared scratch buffers, and submitTriangles cuts triangles to the scissor and sends them.
 * Pictures come from a cache of uploads filled on first use, or from render targets matched by
 * key. Frame coordinates have y pointing up, so toPixelY flips them for the screen but not for a
 * render target.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAccess.h"

namespace engine {

// Buffers kept between draws so that their capacity is reused. A draw clears the ones it fills,
// and nothing in them may be relied on once another draw method has run: drawText, for one,
// overwrites the outline points of drawPlaceholder.
struct SdlBackend::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
    std::vector<SDL_Vertex> clipped;             // triangles cut to the scissor
    std::vector<float> tileBreaksS, tileBreaksT; // cell edges of a repeating quad
};

namespace {

// The age is compared with a strict "greater than": an upload last drawn at frame 100 still stands
// at frame 700 and may go from frame 701.
constexpr uint64_t kEvictAfterFrames = 600; // uploads unused this long are dropped
constexpr int kEvictionsPerFrame = 2;       // at most this many a frame

// SDL has no general blend equation in its software renderer, so every pair maps
// to the nearest of its fixed modes; the recorded frame keeps the exact pair.
SDL_BlendMode blendModeFor(const BlendFunc& b) {
    using F = BlendFactor;
    // The destination factor is tested before the source, so the order of these cases matters:
    // (DstColor, Zero) multiplies and becomes MOD, while (DstColor, One) falls to the additive
    // case below and not to MUL.
    if (b.destination == F::Zero) {
        if (b.source == F::DstColor) return SDL_BLENDMODE_MOD;
        return SDL_BLENDMODE_NONE; // (one, zero) and the like replace
    }
    if (b.destination == F::One) return SDL_BLENDMODE_ADD; // additive, (one, one), (1 - srcA, one)
    if (b.source == F::Zero && b.destination == F::SrcColor) return SDL_BLENDMODE_MOD;
    // Reached only with a destination other than Zero and One, for example (DstColor, 1 - srcA),
    // which is SDL's MUL: source times destination plus destination times (1 - srcA).
    if (b.source == F::DstColor) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND; // straight and premultiplied alpha
}

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

uint8_t toByte(float f) {
    // Written as a negated comparison so that NaN also gives 0; converting NaN to an integer would
    // be undefined. Inside the range the 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    if (!(f > 0.0f)) return 0;
    if (f >= 1.0f) return 255;
    return static_cast<uint8_t>(f * 255.0f + 0.5f);
}

} // namespace

SdlBackend::SdlBackend() : _scratch(new Scratch()) {}

SdlBackend::~SdlBackend() {
    destroy();
}

// SDL reads this hint when its video subsystem starts, so the call has to come before
// createWindow. A driver named in the environment wins over it.
void SdlBackend::preferHeadlessVideo() {
    // "dummy" windows draw with the software renderer: no display, no GL, same pixels everywhere.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
}

// Releases in order of dependence: textures before the renderer that made them, the renderer
// before the surface or window it draws to, the video subsystem last. Handles are nulled on the
// way, so it copes with a half-finished creation, may run twice, and leaves the object ready to be
// created again.
void SdlBackend::destroy() {
    for (auto& [key, t] : _textures)
        SDL_DestroyTexture(t.texture);
    _textures.clear();
    for (auto& [id, t] : _targets)
        SDL_DestroyTexture(t.texture);
    _targets.clear();
    if (_screen) SDL_DestroyTexture(_screen);
    _screen = nullptr;
    if (_white) SDL_DestroyTexture(_white);
    _white = nullptr;
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_surface) SDL_FreeSurface(_surface);
    _surface = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    // SDL counts starts of a subsystem, so only a start made by createWindow is given back here;
    // an off-screen backend never took one.
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _ownsVideo = false;
}

bool SdlBackend::createWindow(const std::string& title, int width, int height) {
    if (_renderer) {
        log("SdlBackend: already created, createWindow refused");
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("SdlBackend: window size %dx%d refused", width, height);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlBackend: no video: %s", SDL_GetError());
        return false;
    }
    // Set before anything else can fail, so that destroy in the failure path below also gives the
    // video subsystem back.
    _ownsVideo = true;
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    // Target textures are asked for because both the screen copy and the render targets are
    // textures that get drawn into.
    if (_window) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (_renderer) {
        _screen =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    // Each step above runs only if the one before it succeeded, so a missing _screen also stands
    // for a failed window or renderer.
    if (!_screen || !makeWhite()) {
        log("SdlBackend: window \"%s\" %dx%d failed: %s", title.c_str(), width, height, SDL_GetError());
        destroy();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

bool SdlBackend::makeWhite() {
    // The software renderer fills untextured triangles with plain alpha blending
    // whatever the mode; drawing them textured keeps every blend mode.
    _white = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!_white) return false;
    const uint8_t white[4] = {255, 255, 255, 255};
    // The last argument is the row length in bytes: one pixel of four bytes.
    SDL_UpdateTexture(_white, nullptr, white, 4);
    return true;
}

// Needs no video subsystem and no window. ScreenCapture makes such a backend for a single frame
// when no attached backend keeps pixels.
bool SdlBackend::createOffscreen(int width, int height) {
    if (_renderer) {
        log("SdlBackend: already created, createOffscreen refused");
        return false;
    }
    // With both sides at most 16384 the 32-bit surface takes at most 16384 * 16384 * 4 bytes,
    // which is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("SdlBackend: off-screen size %dx%d refused", width, height);
        return false;
    }
    // The software renderer draws straight into this surface, so the surface has to outlive it.
    // _screen stays null in this mode, and selecting a null target means the surface itself.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer || !makeWhite()) {
        log("SdlBackend: off-screen %dx%d failed: %s", width, height, SDL_GetError());
        destroy();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

// --- Targets and state ----------------------------------------------------------

bool SdlBackend::selectScreen() {
    // The window draws into its own texture first so a frame can be read back
    // after it was presented.
    return SDL_SetRenderTarget(_renderer, _screen) == 0;
}

// Finds or makes the texture of a render target. A change of size replaces the texture and with it
// the picture drawn so far; the same size keeps both. Returns null when SDL can't create it.
SdlBackend::Target* SdlBackend::targetFor(uint32_t id, int width, int height) {
    // The lookup adds an empty entry for a new id. That is why the failure path below erases it
    // again: bindTarget would otherwise find an entry with no texture. t is dangling after that
    // erase.
    Target& t = _targets[id];
    if (t.texture && (t.width != width || t.height != height)) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        t.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!t.texture) {
            log("SdlBackend: render target %u (%dx%d) failed: %s", id, width, height, SDL_GetError());
            _targets.erase(id);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.width = width;
        t.height = height;
    }
    return &t;
}

// Switches the SDL target together with the two values toPixelY depends on. They have to change as
// one, or the next vertices and scissors would be placed for the wrong surface. Id 0 is the
// screen.
void SdlBackend::bindTarget(uint32_t id) {
    if (id == 0) {
        selectScreen();
        _currentHeight = _height;
        _flipY = true;
        return;
    }
    auto it = _targets.find(id);
    if (it == _targets.end()) return;
    SDL_SetRenderTarget(_renderer, it->second.texture);
    _currentHeight = it->second.height;
    _flipY = false;
}

float SdlBackend::toPixelY(float y) const {
    // With a screen 480 high, y 100 becomes row 380; in a render target it stays 100, so y 0 is
    // the first row of the target's texture.
    return _flipY ? static_cast<float>(_currentHeight) - y : y;
}

// Only stores the rectangle in pixels. Triangles are cut to it in submitTriangles, and lines and
// points take it through setSdlClip. It uses toPixelY, so the target has to be bound beforehand.
void SdlBackend::applyScissor(const DrawEntry& e) {
    bool on = e.scissorEnabled;
    int rect[4] = {0, 0, 0, 0};
    if (on) {
        // The edges are rounded, not the size, so two scissors that share an edge in the frame
        // still share it in pixels, with no gap or overlap.
        long x0 = std::lround(e.scissor.getMinX()), x1 = std::lround(e.scissor.getMaxX());
        // On a screen 480 high a scissor from y 100 to 150 gives rows 330 to 380. In a render
        // target nothing is flipped, the same calls give 150 and 100, and the swap below puts them
        // in order.
        long y0 = std::lround(toPixelY(e.scissor.getMaxY())), y1 = std::lround(toPixelY(e.scissor.getMinY()));
        if (y0 > y1) std::swap(y0, y1);
        rect[0] = static_cast<int>(x0);
        rect[1] = static_cast<int>(y0);
        rect[2] = static_cast<int>(std::max(0L, x1 - x0));
        rect[3] = static_cast<int>(std::max(0L, y1 - y0));
    }
    _clipOn = on;
    std::memcpy(_clip, rect, sizeof rect);
}

void SdlBackend::setSdlClip(bool on) {
    // Only lines and points use SDL's clip rectangle: its software renderer drops
    // some clipped textured triangles, so triangles are cut here (submitTriangles).
    if (on && _clipOn) {
        SDL_Rect r{_clip[0], _clip[1], _clip[2], _clip[3]};
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        // Also taken when clipping is asked for but the entry has no scissor, so that an earlier
        // rectangle can't linger.
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

namespace {

// Blends position, texture coordinate and colour by the same t, so a cut edge keeps its picture
// and gradient in place. A byte going from 200 to 100 at t 0.25 becomes 175.
SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [&](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(std::clamp(mix(x, y), 0.0f, 255.0f)));
    };
    SDL_Vertex v;
    v.position = SDL_FPoint{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.tex_coord = SDL_FPoint{mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    v.color = SDL_Color{mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
                        mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)};
    return v;
}

// Sutherland-Hodgman against one edge: keeps the side where inside(v) >= 0.
template <typename Inside> int clipPolygon(const SDL_Vertex* in, int n, SDL_Vertex* out, Inside inside) {
    // Writes the kept corners to out and returns their count. An empty input returns 0 without
    // reaching the modulo. Point order is kept, so the result of one edge can be the input of the
    // next.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        float da = inside(a), db = inside(b);
        // A corner exactly on the edge counts as inside.
        if (da >= 0) out[m++] = a;
        // The signs differ here, so da - db can't be zero. With da = 3 and db = -1 the crossing
        // lies at t = 3 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out[m++] = lerpVertex(a, b, da / (da - db));
    }
    return m;
}

} // namespace

// Sends the indexed triangles in the scratch buffers, cut to the current scissor. The caller fills
// vertices and indices and sets the texture's blend mode first.
void SdlBackend::submitTriangles(SDL_Texture* texture) {
    Scratch& s = *_scratch;
    if (s.indices.empty()) return;
    if (!_clipOn) {
        SDL_RenderGeometry(_renderer, texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                           s.indices.data(), static_cast<int>(s.indices.size()));
        return;
    }
    float x0 = static_cast<float>(_clip[0]), y0 = static_cast<float>(_clip[1]);
    float x1 = x0 + static_cast<float>(_clip[2]), y1 = y0 + static_cast<float>(_clip[3]);
    s.clipped.clear();
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        // A triangle is convex, and cutting a convex shape along one line adds at most one corner:
        // 3 corners and four cuts give at most 7, which fits.
        SDL_Vertex a[9], b[9];
        for (int k = 0; k < 3; ++k)
            a[k] = s.vertices[static_cast<size_t>(s.indices[i + static_cast<size_t>(k)])];
        // The four cuts go back and forth between the two arrays, so the finished polygon ends up
        // in a, which the fan below reads.
        int n = clipPolygon(a, 3, b, [x0](const SDL_Vertex& v) { return v.position.x - x0; });
        n = clipPolygon(b, n, a, [x1](const SDL_Vertex& v) { return x1 - v.position.x; });
        n = clipPolygon(a, n, b, [y0](const SDL_Vertex& v) { return v.position.y - y0; });
        n = clipPolygon(b, n, a, [y1](const SDL_Vertex& v) { return y1 - v.position.y; });
        // Splits the polygon into a fan from its first corner: five corners give 0-1-2, 0-2-3 and
        // 0-3-4. Fewer than three corners give no triangle.
        for (int k = 1; k + 1 < n; ++k) {
            s.clipped.push_back(a[0]);
            s.clipped.push_back(a[k]);
            s.clipped.push_back(a[k + 1]);
        }
    }
    // Everything lay outside the scissor, or the scissor is empty.
    if (s.clipped.empty()) return;
    SDL_RenderGeometry(_renderer, texture, s.clipped.data(), static_cast<int>(s.clipped.size()), nullptr, 0);
}

// --- Textures -------------------------------------------------------------------

SDL_Texture* SdlBackend::textureFor(const DrawEntry& e, bool* repeat) {
    *repeat = false;
    // Null has two meanings that callers tell apart by looking at the entry: with no texture and
    // no key it is a plain colour, otherwise there is nothing to show and the draw is skipped.
    if (!e.texture && e.textureKey.empty()) return nullptr;
    // A render texture's picture lives in its target.
    if (!e.textureKey.empty()) {
        // Targets are searched before the uploads, so the picture drawn into a render texture wins
        // over any pixels the entry carries. A target being drawn into can't be read at the same
        // time, hence the null for the current one.
        for (auto& [id, t] : _targets) {
            if (t.key == e.textureKey) return id == getCurrentTarget() ? nullptr : t.texture;
        }
    }
    if (!e.texture) return nullptr;
    TextureFacts facts = textureFacts(e.texture);
    if (!facts.pixels || facts.width <= 0 || facts.height <= 0) return nullptr;
    // The texture's own key comes first; the key recorded with the entry serves only when that is
    // empty.
    std::string_view key = facts.key.empty() ? std::string_view(e.textureKey) : facts.key;
    auto found = _textures.find(key); // no string made per draw
    if (found == _textures.end()) found = _textures.emplace(std::string(key), Uploaded()).first;
    Uploaded& u = found->second;
    // The stamp was taken from the texture and its facts at the last upload. If it no longer
    // matches, the copy in SDL is out of date and is made anew below.
    const bool stale = u.texture && !u.stamp.isOf(e.texture, facts);
    if (stale) {
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
    }
    if (!u.texture) {
        u.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      facts.width, facts.height);
        if (!u.texture) {
            log("SdlBackend: upload of %.*s (%dx%d) failed: %s", static_cast<int>(key.size()), key.data(),
                facts.width, facts.height, SDL_GetError());
            // Drops the entry made for this upload, so the cache never keeps one without a
            // texture. The key is not needed after this.
            _textures.erase(found);
            return nullptr;
        }
        SDL_UpdateTexture(u.texture, nullptr, facts.pixels, facts.width * 4);
        u.stamp.set(e.texture, facts);
        // Set to the opposite of what is wanted, so that the comparison below sees a difference
        // and the new texture gets its scale mode.
        u.nearest = !facts.nearest; // forces the scale mode below
        ++_uploads;
    }
    if (u.nearest != facts.nearest) {
        u.nearest = facts.nearest;
        SDL_SetTextureScaleMode(u.texture, facts.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    u.repeat = facts.repeat;
    // Keeps the upload from eviction: evictUnused measures its age from this frame.
    u.lastUsed = getFrameCount();
    *repeat = facts.repeat;
    return u.texture;
}

// The next draw that needs this key uploads the pixels afresh. A key that was never uploaded is
// ignored.
void SdlBackend::forgetTexture(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
}

void SdlBackend::releaseRenderTarget(uint32_t id) {
    auto it = _targets.find(id);
    if (it == _targets.end()) return;
    // The target is left before its texture is destroyed, so that drawing doesn't go on with a
    // texture that is gone.
    if (getCurrentTarget() == id) selectTarget(0);
    SDL_DestroyTexture(it->second.texture);
    _targets.erase(it);
}

void SdlBackend::evictUnused() {
    // A scene's sheets all go stale in the same frame: a few a frame, so that no frame frees them all.
    int evicted = 0;
    for (auto it = _textures.begin(); it != _textures.end() && evicted < kEvictionsPerFrame;) {
        // Erasing yields the next entry, so the loop steps forward by itself only when it keeps
        // one. With two a call, thirty stale sheets take fifteen calls to clear.
        if (getFrameCount() - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
            ++evicted;
        } else {
            ++it;
        }
    }
}

// --- Drawing ----------------------------------------------------------------------

bool SdlBackend::readsTexture(const DrawEntry& e) const {
    // The key of a target entry names the texture being drawn into (see openTarget), not one being
    // read.
    if (e.textureKey.empty() || e.kind == DrawKind::TargetBegin || e.kind == DrawKind::TargetEnd)
        return false;
    // Drawn as its colours over the picture beneath (see drawGeometry).
    return !(e.kind == DrawKind::Geometry && !isBuiltinProgram(e.program) &&
             e.blend.destination == BlendFactor::Zero);
}

bool SdlBackend::isBuiltinProgram(const ShaderProgram* program) const {
    // An entry without a program counts as drawn by a built-in one.
    return !program || program->isBuiltin();
}

void SdlBackend::beginScreen() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Opaque black, so places nothing draws over read back as (0, 0, 0, 255), the colour readPixel
    // also gives for points outside the screen.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

void SdlBackend::presentScreen() {
    // An off-screen backend has nothing to present: its picture is already in the surface.
    if (!_window) return;
    // The copy needs the window as the target. _screen keeps the frame afterwards, which lets
    // readPixels fetch it later.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderCopy(_renderer, _screen, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

void SdlBackend::renderOutsideFrame(const RecordedFrame& frame, size_t first) {
    DrawingBackend::renderOutsideFrame(frame, first);
    // The drawing goes into textures; the window is made the target again, as presentScreen and
    // the readers leave it.
    if (_window) SDL_SetRenderTarget(_renderer, nullptr);
}

bool SdlBackend::openTarget(const DrawEntry& e) {
    Target* t =
        targetFor(e.targetId, static_cast<int>(e.targetSize.width), static_cast<int>(e.targetSize.height));
    if (!t) return false;
    // This key is what textureFor compares to find the target's picture when a later entry draws
    // it.
    t->key = e.textureKey;
    return true;
}

void SdlBackend::clearTarget(const Color4F& c) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
    SDL_RenderClear(_renderer);
}

void SdlBackend::drawItem(const DrawEntry& e) {
    // Done for each item, so an entry without a scissor also switches off the one before it.
    applyScissor(e);
    if (e.kind == DrawKind::Quad)
        drawQuad(e);
    else if (e.kind == DrawKind::Placeholder)
        drawPlaceholder(e);
    else
        drawGeometry(e);
}

void SdlBackend::finishEntries() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Without this, triangles drawn later would still be cut to the last entry's scissor.
    _clipOn = false;
}

void SdlBackend::drawQuad(const DrawEntry& e) {
    if (e.vertices.size() < 4) return;
    bool repeat = false;
    SDL_Texture* tex = textureFor(e, &repeat);
    if (!tex && (e.texture || !e.textureKey.empty())) return; // a texture with nothing to show
    if (!tex) tex = _white;
    SDL_BlendMode mode = blendModeFor(e.blend);
    // SDL keeps the blend mode with the texture, and one texture may be drawn with different
    // modes, so it is set again for each draw.
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    SDL_SetRenderDrawBlendMode(_renderer, mode);

    Scratch& s = *_scratch;
    s.vertices.clear();
    s.indices.clear();
    auto push = [&](Vec2 p, Vec2 uv, const Color4B& c) {
        s.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, toPixelY(p.y)}, toSdl(c), SDL_FPoint{uv.x, uv.y}});
    };
    const Vertex& bl = e.vertices[0];
    const Vertex& br = e.vertices[1];
    const Vertex& tl = e.vertices[2];
    const Vertex& tr = e.vertices[3];

    // Repeat wrapping: SDL clamps coordinates, so a picture that repeats along the
    // quad's edges is drawn as one cell per repeat.
    float du = br.texCoord.x - bl.texCoord.x, dv = tl.texCoord.y - bl.texCoord.y;
    // Compares texture coordinates, not positions: a turned sprite still passes, while a sheet
    // frame stored with a quarter turn does not, since its u changes along the left edge.
    bool axisAligned = tl.texCoord.x == bl.texCoord.x && br.texCoord.y == bl.texCoord.y;
    // The tolerance keeps a coordinate such as 1.00005, off by rounding only, from cutting the
    // quad into cells.
    auto outside = [](float a, float b) { return std::min(a, b) < -1e-4f || std::max(a, b) > 1.0f + 1e-4f; };
    bool tile = tex && repeat && axisAligned &&
                (outside(bl.texCoord.x, br.texCoord.x) || outside(bl.texCoord.y, tl.texCoord.y));
    if (tile) {
        // Finds where the coordinate crosses whole numbers, as fractions 0..1 along the edge. From
        // 0.5 with a span of 2 it crosses 1 and 2, which gives 0, 0.25, 0.75 and 1: three cells.
        auto breaks = [](float a, float d, std::vector<float>& out) {
            out.clear();
            out.push_back(0.0f);
            if (d != 0.0f) {
                float lo = std::min(a, a + d), hi = std::max(a, a + d);
                // Starting above floor(lo) and stopping below hi leaves out whole numbers at the
                // ends, which would make cells of no width. The size limit keeps an axis to 64
                // cells.
                for (float k = std::floor(lo) + 1.0f; k < hi && out.size() < 64; k += 1.0f) {
                    out.push_back((k - a) / d);
                }
            }
            out.push_back(1.0f);
            // A mirrored picture has a negative span and finds its breaks in falling order: from
            // 2.5 with a span of -2 they come as 0.75, then 0.25.
            std::sort(out.begin(), out.end());
        };
        std::vector<float>& sb = s.tileBreaksS;
        std::vector<float>& tb = s.tileBreaksT;
        breaks(bl.texCoord.x, du, sb);
        breaks(bl.texCoord.y, dv, tb);
        Vec2 ex = br.position - bl.position, ey = tl.position - bl.position;
        for (size_t j = 0; j + 1 < tb.size(); ++j) {
            for (size_t i = 0; i + 1 < sb.size(); ++i) {
                float s0 = sb[i], s1 = sb[i + 1], t0 = tb[j], t1 = tb[j + 1];
                // The cell's middle decides which repeat it shows, since its edges lie on whole
                // numbers where rounding could go either way. For the cell 0.25 to 0.75 of the
                // example the middle is 1.5, so 1 is taken off and u runs from 0 to 1.
                float uc = std::floor(bl.texCoord.x + du * (s0 + s1) * 0.5f);
                float vc = std::floor(bl.texCoord.y + dv * (t0 + t1) * 0.5f);
                auto corner = [&](float sx, float ty) {
                    Vec2 p = bl.position + ex * sx + ey * ty;
                    Vec2 uv(bl.texCoord.x + du * sx - uc, bl.texCoord.y + dv * ty - vc);
                    push(p, uv, bl.color);
                };
                int base = static_cast<int>(s.vertices.size());
                corner(s0, t0);
                corner(s1, t0);
                corner(s0, t1);
                corner(s1, t1);
                int quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
                s.indices.insert(s.indices.end(), quad, quad + 6);
            }
        }
    } else if (tex && !repeat) {
        // SDL leaves coordinates outside 0..1 undrawn; clamping them keeps the
        // picture's edges in place as a clamped texture would.
        auto clamp01 = [](Vec2 uv) {
            return Vec2(std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f));
        };
        push(bl.position, clamp01(bl.texCoord), bl.color);
        push(br.position, clamp01(br.texCoord), br.color);
        push(tl.position, clamp01(tl.texCoord), tl.color);
        push(tr.position, clamp01(tr.texCoord), tr.color);
        if (axisAligned) {
            // Corners are numbered bottom-left, bottom-right, top-left, top-right; both triangles
            // share the diagonal between 1 and 2.
            int quad[6] = {0, 1, 2, 2, 1, 3};
            s.indices.assign(quad, quad + 6);
        } else {
            // SDL's software renderer turns two triangles that make a rectangle
            // into a plain blit, which loses a quarter-turned picture (rotated
            // sheet frames). Four triangles round the centre keep the mapping.
            push((bl.position + tr.position) * 0.5f, clamp01((bl.texCoord + tr.texCoord) * 0.5f), bl.color);
            // Goes round the corners 0, 1, 3, 2 and joins each side to the centre, which is vertex
            // 4.
            int fan[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
            s.indices.assign(fan, fan + 12);
        }
    } else {
        // A repeating texture that needs no cells, or whose coordinates are turned, keeps its
        // coordinates as recorded.
        push(bl.position, bl.texCoord, bl.color);
        push(br.position, br.texCoord, br.color);
        push(tl.position, tl.texCoord, tl.color);
        push(tr.position, tr.texCoord, tr.color);
        int quad[6] = {0, 1, 2, 2, 1, 3};
        s.indices.assign(quad, quad + 6);
    }
    submitTriangles(tex);
}

void SdlBackend::drawPlaceholder(const DrawEntry& e) {
    if (e.vertices.size() < 4) return;
    Color4B base = placeholderColor(e.label);
    const Color4B& tint = e.vertices[0].color;
    // Multiplies in integers and cuts the fraction: 200 tinted by 128 gives 25600 / 255 = 100.
    // Opacity comes from the tint alone.
    Color4B fill(static_cast<uint8_t>(base.r * tint.r / 255), static_cast<uint8_t>(base.g * tint.g / 255),
                 static_cast<uint8_t>(base.b * tint.b / 255), tint.a);
    Scratch& s = *_scratch;
    s.vertices.clear();
    const int order[4] = {0, 1, 2, 3};
    for (int i : order) {
        const Vertex& v = e.vertices[static_cast<size_t>(i)];
        s.vertices.push_back(
            SDL_Vertex{SDL_FPoint{v.position.x, toPixelY(v.position.y)}, toSdl(fill), {0, 0}});
    }
    int quad[6] = {0, 1, 2, 2, 1, 3};
    s.indices.assign(quad, quad + 6);
    SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
    submitTriangles(_white);

    // Outline bl -> br -> tr -> tl -> bl, and the label from the top-left corner.
    s.points.clear();
    // The vertices are stored with top-left before top-right, so the walk round the border visits
    // 3 before 2 and closes at 0.
    for (int i : {0, 1, 3, 2, 0})
        s.points.push_back(s.vertices[static_cast<size_t>(i)].position);
    SDL_SetRenderDrawColor(_renderer, static_cast<uint8_t>(fill.r / 3), static_cast<uint8_t>(fill.g / 3),
                           static_cast<uint8_t>(fill.b / 3), tint.a);
    setSdlClip(true);
    SDL_RenderDrawLinesF(_renderer, s.points.data(), static_cast<int>(s.points.size()));
    setSdlClip(false);
    Rect b = e.getBounds();
    // The smallest box with room for a label: 8 - 4 leaves the four pixels of one glyph cell, and
    // 9 holds five rows with two pixels above and below.
    if (b.size.width >= 8 && b.size.height >= 9) {
        drawText(e.label, b.getMinX() + 2, b.getMaxY() - 2, b.size.width - 4, Color4B(255, 255, 255, tint.a));
    }
}

void SdlBackend::drawText(std::string_view text, float x, float yTop, float maxWidth, const Color4B& color) {
    // Glyphs of 3x5 pixels with one pixel between; as much of the text as fits.
    Scratch& s = *_scratch;
    s.points.clear();
    // A glyph takes four pixels with its gap, so a width of 30 fits 7 of them.
    int fit = static_cast<int>(maxWidth) / 4;
    for (int i = 0; i < static_cast<int>(text.size()) && i < fit; ++i) {
        uint16_t bits = glyphFor(text[static_cast<size_t>(i)]);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The top-left pixel is bit 14 and the bottom-right one bit 0, read row by row.
                if (!(bits & (1u << ((4 - row) * 3 + (2 - col))))) continue;
                float px = std::floor(x) + static_cast<float>(i * 4 + col);
                // Rows go down from the top in frame coordinates, where y points up, hence the
                // minus before the flip.
                float py = toPixelY(std::floor(yTop) - static_cast<float>(row));
                s.points.push_back(SDL_FPoint{px, py});
            }
        }
    }
    if (s.points.empty()) return;
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    setSdlClip(true);
    SDL_RenderDrawPointsF(_renderer, s.points.data(), static_cast<int>(s.points.size()));
    setSdlClip(false);
}

void SdlBackend::drawGeometry(const DrawEntry& e) {
    if (e.primitive == Primitive::Lines || e.primitive == Primitive::LineStrip) {
        drawLines(e);
        return;
    }
    bool repeat = false;
    SDL_Texture* tex = nullptr;
    SDL_BlendMode mode = blendModeFor(e.blend);
    // readsTexture holds the same condition. Change both together, or it will no longer agree with
    // what is looked up here. tex stays null on this path, so the vertices' colours are drawn
    // flat.
    if (!isBuiltinProgram(e.program) && e.blend.destination == BlendFactor::Zero) {
        // The program composes the picture under it itself; its tint goes over that picture.
        mode = SDL_BLENDMODE_BLEND;
    } else {
        tex = textureFor(e, &repeat);
        if (!tex && (e.texture || !e.textureKey.empty())) return;
    }
    // Flat colour: SDL leaves coordinates outside 0..1 undrawn, so the white pixel is read at its middle.
    const bool flat = !tex;
    if (!tex) tex = _white;
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    SDL_SetRenderDrawBlendMode(_renderer, mode);
    Scratch& s = *_scratch;
    s.vertices.clear();
    s.indices.clear();
    for (const Vertex& v : e.vertices) {
        const SDL_FPoint uv = flat ? SDL_FPoint{0.5f, 0.5f} : SDL_FPoint{v.texCoord.x, v.texCoord.y};
        s.vertices.push_back(
            SDL_Vertex{SDL_FPoint{v.position.x, toPixelY(v.position.y)}, toSdl(v.color), uv});
    }
    int n = static_cast<int>(s.vertices.size());
    if (e.primitive == Primitive::Triangles) {
        // Leftover vertices that make no whole triangle are dropped: 7 vertices draw as 2
        // triangles.
        n -= n % 3;
        for (int i = 0; i < n; ++i)
            s.indices.push_back(i);
    } else {
        // Read as a strip: each vertex after the second forms a triangle with the two before it,
        // so 5 vertices give 3. The alternating winding does no harm, as SDL doesn't cull by it.
        for (int i = 0; i + 2 < n; ++i) {
            s.indices.push_back(i);
            s.indices.push_back(i + 1);
            s.indices.push_back(i + 2);
        }
    }
    submitTriangles(tex);
}

void SdlBackend::drawLines(const DrawEntry& e) {
    size_t n = e.vertices.size();
    if (n < 2) return;
    SDL_BlendMode mode = blendModeFor(e.blend);
    SDL_SetRenderDrawBlendMode(_renderer, mode);
    Scratch& s = *_scratch;
    bool strip = e.primitive == Primitive::LineStrip;
    // Five vertices make 4 segments as a strip but 2 as separate pairs, where the odd last one is
    // left out.
    size_t segments = strip ? n - 1 : n / 2;
    auto segment = [&](size_t k, size_t* a, size_t* b) {
        *a = strip ? k : 2 * k;
        *b = *a + 1;
    };
    if (e.lineWidth > 1.5f) {
        // SDL draws one-pixel lines only; wider ones become a quad per segment.
        s.vertices.clear();
        s.indices.clear();
        float half = e.lineWidth * 0.5f;
        for (size_t k = 0; k < segments; ++k) {
            size_t a, b;
            segment(k, &a, &b);
            Vec2 p0 = e.vertices[a].position, p1 = e.vertices[b].position;
            // Half the width to each side of the line, at right angles to it: a width of 4 moves
            // the corners 2 out from each end.
            Vec2 d = (p1 - p0).getNormalized().perp() * half;
            int base = static_cast<int>(s.vertices.size());
            for (Vec2 p : {p0 - d, p0 + d, p1 - d, p1 + d}) {
                // The corners of an end take that end's colour, so a wide segment fades from one
                // to the other, unlike the thin lines below.
                const Color4B& c = (p == p0 - d || p == p0 + d) ? e.vertices[a].color : e.vertices[b].color;
                s.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, toPixelY(p.y)}, toSdl(c), {0, 0}});
            }
            int quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
            s.indices.insert(s.indices.end(), quad, quad + 6);
        }
        SDL_SetTextureBlendMode(_white, mode);
        submitTriangles(_white);
        return;
    }
    // One colour per call: the first vertex's.
    const Color4B& c = e.vertices[0].color;
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    s.points.clear();
    setSdlClip(true);
    if (strip) {
        for (const Vertex& v : e.vertices)
            s.points.push_back(SDL_FPoint{v.position.x, toPixelY(v.position.y)});
        SDL_RenderDrawLinesF(_renderer, s.points.data(), static_cast<int>(s.points.size()));
    } else {
        for (size_t k = 0; k < segments; ++k) {
            size_t a, b;
            segment(k, &a, &b);
            SDL_FPoint pts[2] = {{e.vertices[a].position.x, toPixelY(e.vertices[a].position.y)},
                                 {e.vertices[b].position.x, toPixelY(e.vertices[b].position.y)}};
            // One call per pair: passing all points at once would also join the end of one segment
            // to the start of the next.
            SDL_RenderDrawLinesF(_renderer, pts, 2);
        }
    }
    setSdlClip(false);
}

// --- Reading back -----------------------------------------------------------------

std::vector<uint8_t> SdlBackend::readPixels() {
    std::vector<uint8_t> out;
    // An empty result means no pixels, whether the backend was never created or the read failed.
    if (!_renderer) return out;
    drawUndrawnScreen();
    // Rows are packed with no padding, four bytes a pixel in the order red, green, blue, alpha,
    // and the top row comes first.
    out.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    bool ok;
    if (_surface) {
        ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), _width * 4) == 0;
    } else {
        // A window's picture is read from its own texture, since a window's contents can't be
        // relied on after presenting. The window is then made the target again.
        ok = selectScreen() &&
             SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), _width * 4) == 0;
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    if (!ok) {
        log("SdlBackend: reading pixels failed: %s", SDL_GetError());
        out.clear();
    }
    return out;
}

Color4B SdlBackend::readPixel(int x, int y) {
    if (!_renderer || x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 255);
    drawUndrawnScreen();
    uint8_t p[4] = {0, 0, 0, 255};
    // y counts from the bottom here, while SDL's rows start at the top: with a height of 480, y 0
    // reads row 479.
    SDL_Rect r{x, _height - 1 - y, 1, 1};
    if (!_surface) selectScreen();
    SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    if (!_surface) SDL_SetRenderTarget(_renderer, nullptr);
    return Color4B(p[0], p[1], p[2], p[3]);
}

} // namespace engine
