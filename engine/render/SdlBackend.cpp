#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Hash.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAccess.h"

namespace engine {

struct SdlBackend::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
    std::vector<SDL_Vertex> clipped;             // triangles cut to the scissor
    std::vector<float> tileBreaksS, tileBreaksT; // cell edges of a repeating quad
};

namespace {

constexpr uint64_t kEvictAfterFrames = 600; // uploads unused this long are dropped

// SDL has no general blend equation in its software renderer, so every pair maps
// to the nearest of its fixed modes; the recorded frame keeps the exact pair.
SDL_BlendMode blendModeFor(const BlendFunc& b) {
    using F = BlendFactor;
    if (b.destination == F::Zero) {
        if (b.source == F::DstColor) return SDL_BLENDMODE_MOD;
        return SDL_BLENDMODE_NONE; // (one, zero) and the like replace
    }
    if (b.destination == F::One) return SDL_BLENDMODE_ADD; // additive, (one, one), (1 - srcA, one)
    if (b.source == F::Zero && b.destination == F::SrcColor) return SDL_BLENDMODE_MOD;
    if (b.source == F::DstColor) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND; // straight and premultiplied alpha
}

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

uint8_t toByte(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 1.0f) return 255;
    return static_cast<uint8_t>(f * 255.0f + 0.5f);
}

Color4B placeholderColor(const std::string& label) {
    // A placeholder's colour depends only on its label.
    uint32_t h = fnv1a32(label);
    // Mid-bright colours, so the outline and the text stay readable.
    return Color4B(static_cast<uint8_t>(64 + (h & 0x7f)), static_cast<uint8_t>(64 + ((h >> 8) & 0x7f)),
                   static_cast<uint8_t>(64 + ((h >> 16) & 0x7f)), 255);
}

// A 3x5 pixel font for placeholder labels: five rows of three bits, top row first.
uint16_t glyphFor(char c) {
    static const struct {
        char c;
        uint16_t bits;
    } kGlyphs[] = {
#define G(ch, a, b, c2, d, e) {ch, static_cast<uint16_t>((a << 12) | (b << 9) | (c2 << 6) | (d << 3) | e)}
        G('A', 2, 5, 7, 5, 5), G('B', 6, 5, 6, 5, 6), G('C', 3, 4, 4, 4, 3), G('D', 6, 5, 5, 5, 6),
        G('E', 7, 4, 6, 4, 7), G('F', 7, 4, 6, 4, 4), G('G', 3, 4, 5, 5, 3), G('H', 5, 5, 7, 5, 5),
        G('I', 7, 2, 2, 2, 7), G('J', 1, 1, 1, 5, 2), G('K', 5, 5, 6, 5, 5), G('L', 4, 4, 4, 4, 7),
        G('M', 5, 7, 7, 5, 5), G('N', 6, 5, 5, 5, 5), G('O', 2, 5, 5, 5, 2), G('P', 6, 5, 6, 4, 4),
        G('Q', 2, 5, 5, 6, 3), G('R', 6, 5, 6, 5, 5), G('S', 3, 4, 2, 1, 6), G('T', 7, 2, 2, 2, 2),
        G('U', 5, 5, 5, 5, 7), G('V', 5, 5, 5, 5, 2), G('W', 5, 5, 7, 7, 5), G('X', 5, 5, 2, 5, 5),
        G('Y', 5, 5, 2, 2, 2), G('Z', 7, 1, 2, 4, 7), G('0', 7, 5, 5, 5, 7), G('1', 2, 6, 2, 2, 7),
        G('2', 6, 1, 2, 4, 7), G('3', 6, 1, 2, 1, 6), G('4', 5, 5, 7, 1, 1), G('5', 7, 4, 6, 1, 6),
        G('6', 3, 4, 7, 5, 7), G('7', 7, 1, 2, 2, 2), G('8', 7, 5, 7, 5, 7), G('9', 7, 5, 7, 1, 6),
        G('.', 0, 0, 0, 0, 2), G('-', 0, 0, 7, 0, 0), G('_', 0, 0, 0, 0, 7), G('/', 1, 1, 2, 4, 4),
#undef G
    };
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& g : kGlyphs) {
        if (g.c == c) return g.bits;
    }
    return 0;
}

// The TargetEnd closing the span that starts at `begin`, or the last entry.
size_t spanEndOf(const RecordedFrame& frame, size_t begin) {
    int depth = 0;
    for (size_t i = begin; i < frame.entries.size(); ++i) {
        if (frame.entries[i].kind == DrawKind::TargetBegin) ++depth;
        if (frame.entries[i].kind == DrawKind::TargetEnd && --depth == 0) return i;
    }
    return frame.entries.size() - 1;
}

} // namespace

SdlBackend::SdlBackend() : _kept(new RecordedFrame()), _scratch(new Scratch()) {}

SdlBackend::~SdlBackend() {
    dropKeptSpans();
    destroy();
}

void SdlBackend::preferHeadlessVideo() {
    // "dummy" windows draw with the software renderer: no display, no GL, same pixels everywhere.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
}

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
    _ownsVideo = true;
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (_window) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (_renderer) {
        _screen =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    }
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
    SDL_UpdateTexture(_white, nullptr, white, 4);
    return true;
}

bool SdlBackend::createOffscreen(int width, int height) {
    if (_renderer) {
        log("SdlBackend: already created, createOffscreen refused");
        return false;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("SdlBackend: off-screen size %dx%d refused", width, height);
        return false;
    }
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

SdlBackend::Target* SdlBackend::targetFor(uint32_t id, int width, int height) {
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

void SdlBackend::bindTarget(uint32_t id) {
    _currentTarget = id;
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
    return _flipY ? static_cast<float>(_currentHeight) - y : y;
}

void SdlBackend::applyScissor(const DrawEntry& e) {
    bool on = e.scissorEnabled;
    int rect[4] = {0, 0, 0, 0};
    if (on) {
        long x0 = std::lround(e.scissor.getMinX()), x1 = std::lround(e.scissor.getMaxX());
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
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

namespace {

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
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        float da = inside(a), db = inside(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = lerpVertex(a, b, da / (da - db));
    }
    return m;
}

} // namespace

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
        SDL_Vertex a[9], b[9];
        for (int k = 0; k < 3; ++k)
            a[k] = s.vertices[static_cast<size_t>(s.indices[i + static_cast<size_t>(k)])];
        int n = clipPolygon(a, 3, b, [x0](const SDL_Vertex& v) { return v.position.x - x0; });
        n = clipPolygon(b, n, a, [x1](const SDL_Vertex& v) { return x1 - v.position.x; });
        n = clipPolygon(a, n, b, [y0](const SDL_Vertex& v) { return v.position.y - y0; });
        n = clipPolygon(b, n, a, [y1](const SDL_Vertex& v) { return y1 - v.position.y; });
        for (int k = 1; k + 1 < n; ++k) {
            s.clipped.push_back(a[0]);
            s.clipped.push_back(a[k]);
            s.clipped.push_back(a[k + 1]);
        }
    }
    if (s.clipped.empty()) return;
    SDL_RenderGeometry(_renderer, texture, s.clipped.data(), static_cast<int>(s.clipped.size()), nullptr, 0);
}

// --- Textures -------------------------------------------------------------------

SDL_Texture* SdlBackend::textureFor(const DrawEntry& e, bool* repeat) {
    *repeat = false;
    if (!e.texture && e.textureKey.empty()) return nullptr;
    // A render texture's picture lives in its target.
    if (!e.textureKey.empty()) {
        for (auto& [id, t] : _targets) {
            if (t.key == e.textureKey) return id == _currentTarget ? nullptr : t.texture;
        }
    }
    if (!e.texture) return nullptr;
    TextureFacts facts = textureFacts(e.texture);
    if (!facts.pixels || facts.width <= 0 || facts.height <= 0) return nullptr;
    std::string_view key = facts.key.empty() ? std::string_view(e.textureKey) : facts.key;
    auto found = _textures.find(key); // no string made per draw
    if (found == _textures.end()) found = _textures.emplace(std::string(key), Uploaded()).first;
    Uploaded& u = found->second;
    bool stale =
        u.texture && (u.owner != e.texture || u.generation != facts.generation || u.pixels != facts.pixels ||
                      u.width != facts.width || u.height != facts.height);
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
            _textures.erase(found);
            return nullptr;
        }
        SDL_UpdateTexture(u.texture, nullptr, facts.pixels, facts.width * 4);
        u.owner = e.texture;
        u.pixels = facts.pixels;
        u.generation = facts.generation;
        u.width = facts.width;
        u.height = facts.height;
        u.nearest = !facts.nearest; // forces the scale mode below
        ++_uploads;
    }
    if (u.nearest != facts.nearest) {
        u.nearest = facts.nearest;
        SDL_SetTextureScaleMode(u.texture, facts.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    u.repeat = facts.repeat;
    u.lastUsed = _frames;
    *repeat = facts.repeat;
    return u.texture;
}

void SdlBackend::forgetTexture(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
}

void SdlBackend::releaseRenderTarget(uint32_t id) {
    auto it = _targets.find(id);
    if (it == _targets.end()) return;
    if (_currentTarget == id) bindTarget(0);
    SDL_DestroyTexture(it->second.texture);
    _targets.erase(it);
}

void SdlBackend::evictUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frames - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// --- Drawing ----------------------------------------------------------------------

void SdlBackend::setDrawScreenOnlyWhenRead(bool on) {
    if (!on) drawUndrawnScreen();
    _drawScreenWhenRead = on;
}

void SdlBackend::renderFrame(const RecordedFrame& frame) {
    if (!_renderer) return;
    _undrawn = nullptr;
    _skippedSpans.clear();
    noteBuiltinPrograms();
    if (frameNeedsKeptSpans(frame)) drawKeptSpans();
    if (!_drawScreenWhenRead || _window || screenNeedsTargetsInOrder(frame)) {
        renderFrom(frame, frame.frameStart);
        return;
    }
    ++_frames;
    ++_screensSkipped;
    noteBuiltinPrograms();
    _deferSpans = true;
    drawEntries(frame, frame.frameStart, Pass::TargetsOnly);
    _deferSpans = false;
    keepSkippedSpans(frame);
    _undrawn = &frame;
    _undrawnStart = frame.frameStart;
    _undrawnSize = frame.entries.size();
    _undrawnNumber = frame.frameNumber;
    evictUnused();
}

bool SdlBackend::readsTexture(const DrawEntry& e) const {
    if (e.textureKey.empty() || e.kind == DrawKind::TargetBegin || e.kind == DrawKind::TargetEnd)
        return false;
    // Drawn as its colours over the picture beneath (see drawGeometry).
    return !(e.kind == DrawKind::Geometry && !isBuiltinProgram(e.program) &&
             e.blend.destination == BlendFactor::Zero);
}

// True when the frame's order of drawing matters: a screen entry shows a render target
// that the frame draws again after it (drawn later, the screen would show the newer
// content), or a render target shows another one drawn in the same frame.
bool SdlBackend::screenNeedsTargetsInOrder(const RecordedFrame& frame) const {
    std::vector<TargetSeen>& seen = _targetsSeen;
    seen.clear();
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        if (e.kind != DrawKind::TargetBegin || e.textureKey.empty()) continue;
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const TargetSeen& t) { return *t.key == e.textureKey; });
        if (it == seen.end())
            seen.push_back(TargetSeen{&e.textureKey, i});
        else
            it->index = i;
    }
    if (seen.empty()) return false;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        if (!readsTexture(e)) continue;
        for (const TargetSeen& t : seen) {
            if ((e.target != 0 || t.index > i) && *t.key == e.textureKey) return true;
        }
    }
    return false;
}

SdlBackend::TargetUse& SdlBackend::useOf(uint32_t id, const std::string& key) {
    for (TargetUse& u : _targetUses) {
        if (u.id == id) {
            if (u.key != key) u.key = key;
            return u;
        }
    }
    _targetUses.emplace_back();
    _targetUses.back().id = id;
    _targetUses.back().key = key;
    return _targetUses.back();
}

void SdlBackend::keepSkippedSpans(const RecordedFrame& frame) {
    dropKeptSpans();
    for (const SkippedSpan& span : _skippedSpans) {
        const size_t end = spanEndOf(frame, span.begin);
        for (size_t i = span.begin; i <= end; ++i) {
            DrawEntry& copy = _kept->entries.next();
            copy = frame.entries[i];
            if (copy.texture) {
                Texture* texture = const_cast<Texture*>(copy.texture);
                texture->retain();
                _keptTextures.push_back(texture);
            }
        }
        _keptIds.push_back(span.id);
        if (_keptKeys.size() < _keptIds.size()) _keptKeys.emplace_back();
        _keptKeys[_keptIds.size() - 1] = frame.entries[span.begin].textureKey;
    }
}

void SdlBackend::dropKeptSpans() {
    for (Texture* texture : _keptTextures)
        texture->release();
    _keptTextures.clear();
    _keptIds.clear();
    _kept->clear();
}

void SdlBackend::drawKeptSpans() {
    if (_keptIds.empty()) return;
    drawEntries(*_kept, 0, Pass::TargetsOnly);
    dropKeptSpans();
}

// True when the kept spans must be drawn before this frame: it shows one of their
// targets before clearing it, or leaves one of them as it is for later frames.
bool SdlBackend::frameNeedsKeptSpans(const RecordedFrame& frame) const {
    if (_keptIds.empty()) return false;
    uint64_t cleared = 0; // bit k: kept target k cleared so far in this frame
    const size_t kept = std::min<size_t>(_keptIds.size(), 64);
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        if (e.kind == DrawKind::TargetBegin) {
            for (size_t k = 0; k < kept; ++k)
                if (e.clear && _keptIds[k] == e.targetId) cleared |= uint64_t(1) << k;
            continue;
        }
        if (!readsTexture(e)) continue;
        for (size_t k = 0; k < kept; ++k) {
            if (!(cleared & (uint64_t(1) << k)) && _keptKeys[k] == e.textureKey) return true;
        }
    }
    return kept < _keptIds.size() || cleared != (kept == 64 ? ~uint64_t(0) : (uint64_t(1) << kept) - 1);
}

void SdlBackend::drawUndrawnScreen() {
    if (!_undrawn) return;
    const RecordedFrame& frame = *_undrawn;
    _undrawn = nullptr;
    if (frame.frameNumber != _undrawnNumber || frame.entries.size() != _undrawnSize ||
        frame.frameStart != _undrawnStart) {
        if (!_warnedLostScreen) log("SdlBackend: the last frame's record is gone; its screen stays undrawn");
        _warnedLostScreen = true;
        drawKeptSpans();
        return;
    }
    --_screensSkipped;
    drawScreen(frame, _undrawnStart, Pass::ScreenOnly); // the skipped spans too
    _skippedSpans.clear();
    dropKeptSpans();
}

void SdlBackend::noteBuiltinPrograms() {
    // Names made once: the look-up allocates nothing per frame.
    static const std::string kNames[] = {
        ShaderProgramCache::kPositionTextureColor, ShaderProgramCache::kPositionTexture,
        ShaderProgramCache::kPositionColor, ShaderProgramCache::kPositionUniformColor,
        ShaderProgramCache::kPositionTextureUniformColor};
    static_assert(std::size(kNames) == sizeof(_builtinPrograms) / sizeof(_builtinPrograms[0]),
                  "one slot per built-in");
    ShaderProgramCache* cache = ShaderProgramCache::getInstance();
    for (size_t i = 0; i < std::size(kNames); ++i)
        _builtinPrograms[i] = cache->getProgram(kNames[i]);
}

bool SdlBackend::isBuiltinProgram(const ShaderProgram* program) const {
    if (!program) return true;
    return std::find(std::begin(_builtinPrograms), std::end(_builtinPrograms), program) !=
           std::end(_builtinPrograms);
}

void SdlBackend::renderFrom(const RecordedFrame& frame, size_t first) {
    if (!_renderer) return;
    ++_frames;
    drawScreen(frame, first, Pass::Everything);
    evictUnused();
}

void SdlBackend::drawScreen(const RecordedFrame& frame, size_t first, Pass pass) {
    ++_screensDrawn;
    noteBuiltinPrograms();
    bindTarget(0);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    drawEntries(frame, first, pass);
    if (_window) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderCopy(_renderer, _screen, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
    }
}

void SdlBackend::renderOutsideFrame(const RecordedFrame& frame, size_t first) {
    if (!_renderer) return;
    // Its record replaced the last frame's: that screen can no longer be drawn.
    if (_undrawn) _undrawnSize = SIZE_MAX;
    _undrawn = nullptr;
    _skippedSpans.clear();
    noteBuiltinPrograms();
    drawKeptSpans(); // what this draw may show of the last frame
    drawEntries(frame, first, Pass::TargetsOnly);
    if (_window) SDL_SetRenderTarget(_renderer, nullptr);
}

void SdlBackend::drawEntries(const RecordedFrame& frame, size_t first, Pass pass) {
    const bool screen = pass != Pass::TargetsOnly;
    std::vector<uint32_t>& stack = _targetStack;
    stack.clear();
    bindTarget(0);
    _clipOn = false;
    for (size_t i = first; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        switch (e.kind) {
        case DrawKind::TargetBegin: {
            if (pass == Pass::ScreenOnly) {
                // Only the spans the frame left undrawn; the others were drawn with it.
                if (std::none_of(_skippedSpans.begin(), _skippedSpans.end(),
                                 [i](const SkippedSpan& span) { return span.begin == i; })) {
                    i = spanEndOf(frame, i);
                    break;
                }
            } else if (_deferSpans && e.targetId != 0) {
                TargetUse& use = useOf(e.targetId, e.textureKey);
                const bool everyFrame = e.clear && use.lastCleared + 1 == _frames;
                if (e.clear) use.lastCleared = _frames;
                if (everyFrame) {
                    _skippedSpans.push_back(SkippedSpan{i, e.targetId});
                    i = spanEndOf(frame, i);
                    break;
                }
            } else if (pass == Pass::Everything && e.clear && e.targetId != 0) {
                useOf(e.targetId, e.textureKey).lastCleared = _frames;
            }
            int w = static_cast<int>(e.targetSize.width), h = static_cast<int>(e.targetSize.height);
            if (w <= 0 || h <= 0 || e.targetId == 0) break;
            Target* t = targetFor(e.targetId, w, h);
            if (!t) break;
            t->key = e.textureKey;
            stack.push_back(_currentTarget);
            bindTarget(e.targetId);
            if (e.clear) {
                // A clear fills the whole target whatever the scissor, like a fresh render texture.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, toByte(e.clearColor.r), toByte(e.clearColor.g),
                                       toByte(e.clearColor.b), toByte(e.clearColor.a));
                SDL_RenderClear(_renderer);
            }
            break;
        }
        case DrawKind::TargetEnd:
            if (stack.empty() || e.targetId != _currentTarget) break;
            bindTarget(stack.back());
            stack.pop_back();
            break;
        case DrawKind::Quad:
        case DrawKind::Placeholder:
        case DrawKind::Geometry:
            if (e.isClippedAway()) break;
            if (!screen && _currentTarget == 0) break; // outside a frame only targets are drawn
            if (e.target != _currentTarget) break;     // its target failed to be made
            applyScissor(e);
            if (e.kind == DrawKind::Quad)
                drawQuad(e);
            else if (e.kind == DrawKind::Placeholder)
                drawPlaceholder(e);
            else
                drawGeometry(e);
            break;
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipOn = false;
    bindTarget(0);
}

void SdlBackend::drawQuad(const DrawEntry& e) {
    if (e.vertices.size() < 4) return;
    bool repeat = false;
    SDL_Texture* tex = textureFor(e, &repeat);
    if (!tex && (e.texture || !e.textureKey.empty())) return; // a texture with nothing to show
    if (!tex) tex = _white;
    SDL_BlendMode mode = blendModeFor(e.blend);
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
    bool axisAligned = tl.texCoord.x == bl.texCoord.x && br.texCoord.y == bl.texCoord.y;
    auto outside = [](float a, float b) { return std::min(a, b) < -1e-4f || std::max(a, b) > 1.0f + 1e-4f; };
    bool tile = tex && repeat && axisAligned &&
                (outside(bl.texCoord.x, br.texCoord.x) || outside(bl.texCoord.y, tl.texCoord.y));
    if (tile) {
        auto breaks = [](float a, float d, std::vector<float>& out) {
            out.clear();
            out.push_back(0.0f);
            if (d != 0.0f) {
                float lo = std::min(a, a + d), hi = std::max(a, a + d);
                for (float k = std::floor(lo) + 1.0f; k < hi && out.size() < 64; k += 1.0f) {
                    out.push_back((k - a) / d);
                }
            }
            out.push_back(1.0f);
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
            int quad[6] = {0, 1, 2, 2, 1, 3};
            s.indices.assign(quad, quad + 6);
        } else {
            // SDL's software renderer turns two triangles that make a rectangle
            // into a plain blit, which loses a quarter-turned picture (rotated
            // sheet frames). Four triangles round the centre keep the mapping.
            push((bl.position + tr.position) * 0.5f, clamp01((bl.texCoord + tr.texCoord) * 0.5f), bl.color);
            int fan[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
            s.indices.assign(fan, fan + 12);
        }
    } else {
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
    for (int i : {0, 1, 3, 2, 0})
        s.points.push_back(s.vertices[static_cast<size_t>(i)].position);
    SDL_SetRenderDrawColor(_renderer, static_cast<uint8_t>(fill.r / 3), static_cast<uint8_t>(fill.g / 3),
                           static_cast<uint8_t>(fill.b / 3), tint.a);
    setSdlClip(true);
    SDL_RenderDrawLinesF(_renderer, s.points.data(), static_cast<int>(s.points.size()));
    setSdlClip(false);
    Rect b = e.getBounds();
    if (b.size.width >= 8 && b.size.height >= 9) {
        drawText(e.label, b.getMinX() + 2, b.getMaxY() - 2, b.size.width - 4, Color4B(255, 255, 255, tint.a));
    }
}

void SdlBackend::drawText(const std::string& text, float x, float yTop, float maxWidth,
                          const Color4B& color) {
    // Glyphs of 3x5 pixels with one pixel between; as much of the text as fits.
    Scratch& s = *_scratch;
    s.points.clear();
    int fit = static_cast<int>(maxWidth) / 4;
    for (int i = 0; i < static_cast<int>(text.size()) && i < fit; ++i) {
        uint16_t bits = glyphFor(text[static_cast<size_t>(i)]);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (!(bits & (1u << ((4 - row) * 3 + (2 - col))))) continue;
                float px = std::floor(x) + static_cast<float>(i * 4 + col);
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
        n -= n % 3;
        for (int i = 0; i < n; ++i)
            s.indices.push_back(i);
    } else {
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
            Vec2 d = (p1 - p0).getNormalized().perp() * half;
            int base = static_cast<int>(s.vertices.size());
            for (Vec2 p : {p0 - d, p0 + d, p1 - d, p1 + d}) {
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
            SDL_RenderDrawLinesF(_renderer, pts, 2);
        }
    }
    setSdlClip(false);
}

// --- Reading back -----------------------------------------------------------------

std::vector<uint8_t> SdlBackend::readPixels() {
    std::vector<uint8_t> out;
    if (!_renderer) return out;
    drawUndrawnScreen();
    out.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    bool ok;
    if (_surface) {
        ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), _width * 4) == 0;
    } else {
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
    SDL_Rect r{x, _height - 1 - y, 1, 1};
    if (!_surface) selectScreen();
    SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    if (!_surface) SDL_SetRenderTarget(_renderer, nullptr);
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool SdlBackend::savePng(const std::string& path) {
    if (!_renderer) {
        log("SdlBackend: nothing rendered to save as %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> pixels = readPixels(); // logs its own failure
    if (pixels.empty()) return false;
    // Encoded in memory and renamed over whole: a reader never sees half a picture, and a
    // short write leaves the old one.
    return Image::writePixels(pixels.data(), _width, _height, path);
}

} // namespace engine
