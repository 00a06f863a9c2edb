/*
 * Draws recorded frames: walks their entries, switches between the screen and render targets, and
 * hands visible items to drawItem. When screens are drawn only when read, renderFrame draws just
 * the targets and remembers the frame, and drawUndrawnScreen makes up the screen later from the
 * same record. Spans of targets cleared frame after frame are put off as well. Copies of them,
 * with their textures and programs retained, wait in _kept in case a later draw needs those
 * targets before the spans are replaced.
 */
#include "engine/render/DrawingBackend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The TargetEnd closing the span that starts at `begin`, or the last entry.
size_t spanEndOf(const RecordedFrame& frame, size_t begin) {
    int depth = 0;
    for (size_t i = begin; i < frame.entries.size(); ++i) {
        if (frame.entries[i].kind == DrawKind::TargetBegin) ++depth;
        if (frame.entries[i].kind == DrawKind::TargetEnd && --depth == 0) return i;
    }
    // An unclosed span runs to the end of the record. Callers pass the index of an existing entry,
    // so the record is not empty and the subtraction can not wrap.
    return frame.entries.size() - 1;
}

} // namespace

DrawingBackend::DrawingBackend() : _kept(new RecordedFrame()) {}

DrawingBackend::~DrawingBackend() {
    dropKeptSpans();
}

void DrawingBackend::selectTarget(uint32_t id) {
    _currentTarget = id;
    bindTarget(id);
}

// On TargetBegin the key names the target being drawn into, not a picture being shown, so the
// span's own markers do not count as reads.
bool DrawingBackend::readsTexture(const DrawEntry& e) const {
    return !e.textureKey.empty() && e.kind != DrawKind::TargetBegin && e.kind != DrawKind::TargetEnd;
}

void DrawingBackend::setDrawScreenOnlyWhenRead(bool on) {
    // The screen left over from the last frame is drawn while its record can still be checked and
    // used.
    if (!on) drawUndrawnScreen();
    _drawScreenWhenRead = on;
}

void DrawingBackend::renderFrame(const RecordedFrame& frame) {
    if (!isReady()) return;
    // A screen still undrawn from the previous frame is given up here: the new frame takes its
    // place.
    _undrawn = nullptr;
    _skippedSpans.clear();
    prepareFrame();
    // Comes before anything of this frame is drawn, because its entries may show targets whose
    // last content was put off.
    if (frameNeedsKeptSpans(frame)) drawKeptSpans();
    if (!_drawScreenWhenRead || !isOffscreen() || screenNeedsTargetsInOrder(frame)) {
        renderFrom(frame, frame.frameStart);
        return;
    }
    ++_frames;
    ++_screensSkipped;
    _deferSpans = true;
    drawEntries(frame, frame.frameStart, Pass::TargetsOnly);
    _deferSpans = false;
    keepSkippedSpans(frame);
    // The record is borrowed, not copied, so it has to outlive this pointer. Its number, size and
    // start are noted to tell later whether it has been refilled with something else.
    _undrawn = &frame;
    _undrawnStart = frame.frameStart;
    _undrawnSize = frame.entries.size();
    _undrawnNumber = frame.frameNumber;
    screenLeftUndrawn(frame, frame.frameStart);
    frameFinished();
}

// True when the frame's order of drawing matters: a screen entry shows a render target
// that the frame draws again after it (drawn later, the screen would show the newer
// content), or a render target shows another one drawn in the same frame.
bool DrawingBackend::screenNeedsTargetsInOrder(const RecordedFrame& frame) const {
    std::vector<TargetSeen>& seen = _targetsSeen;
    seen.clear();
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        if (e.kind != DrawKind::TargetBegin || e.textureKey.empty()) continue;
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const TargetSeen& t) { return t.key == e.textureKey; });
        if (it == seen.end())
            seen.push_back(TargetSeen{e.textureKey, i});
        else
            it->index = i;
    }
    if (seen.empty()) return false;
    for (size_t i = frame.frameStart; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        if (!readsTexture(e)) continue;
        for (const TargetSeen& t : seen) {
            if ((e.target != 0 || t.index > i) && t.key == e.textureKey) return true;
        }
    }
    return false;
}

// Finds the record by id, or appends one, so that lastCleared carries over from frame to frame. A
// known id takes the new key when its key has changed.
DrawingBackend::TargetUse& DrawingBackend::useOf(uint32_t id, std::string_view key) {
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

void DrawingBackend::keepSkippedSpans(const RecordedFrame& frame) {
    dropKeptSpans();
    for (const SkippedSpan& span : _skippedSpans) {
        const size_t end = spanEndOf(frame, span.begin);
        for (size_t i = span.begin; i <= end; ++i) {
            // Copied because the frame's record may be refilled before the span is needed. The
            // copy holds plain pointers, so what they point to is retained below until
            // dropKeptSpans.
            const DrawEntry& copy = _kept->addCopyOf(frame.entries[i]);
            if (copy.texture) {
                Texture* texture = const_cast<Texture*>(copy.texture);
                texture->retain();
                _keptTextures.push_back(texture);
            }
            for (const BoundTexture& unit : copy.textures) {
                if (!unit.texture) continue;
                Texture* texture = const_cast<Texture*>(unit.texture);
                texture->retain();
                _keptTextures.push_back(texture);
            }
            if (copy.program) {
                ShaderProgram* program = const_cast<ShaderProgram*>(copy.program);
                program->retain();
                _keptPrograms.push_back(program);
            }
        }
        _keptIds.push_back(span.id);
        // _keptKeys only grows, and its strings are reused; entries from _keptIds.size() on are
        // stale and must not be read.
        if (_keptKeys.size() < _keptIds.size()) _keptKeys.emplace_back();
        _keptKeys[_keptIds.size() - 1] = frame.entries[span.begin].textureKey;
    }
}

// Releases once for each retain: a texture used by two entries is in the list twice. The keys
// stay, as _keptIds alone says how many are valid.
void DrawingBackend::dropKeptSpans() {
    for (Texture* texture : _keptTextures)
        texture->release();
    _keptTextures.clear();
    for (ShaderProgram* program : _keptPrograms)
        program->release();
    _keptPrograms.clear();
    _keptIds.clear();
    _kept->clear();
}

void DrawingBackend::drawKeptSpans() {
    if (_keptIds.empty()) return;
    // When the backend is not ready the spans are dropped undrawn. They start at entry 0 because
    // _kept holds nothing but spans.
    if (isReady()) drawEntries(*_kept, 0, Pass::TargetsOnly);
    dropKeptSpans();
}

// True when the kept spans must be drawn before this frame: it shows one of their
// targets before clearing it, or leaves one of them as it is for later frames.
bool DrawingBackend::frameNeedsKeptSpans(const RecordedFrame& frame) const {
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
            // A read counts only while the target's bit is unset: once this frame has cleared the
            // target, the kept content can no longer show.
            if (!(cleared & (uint64_t(1) << k)) && _keptKeys[k] == e.textureKey) return true;
        }
    }
    // With 3 kept targets the full mask is 7; cleared == 5 means target 1 was left as it was, so
    // its span must be drawn. A shift by 64 is undefined, hence the separate case, and targets
    // beyond 64 have no bit, so their presence alone answers true.
    return kept < _keptIds.size() || cleared != (kept == 64 ? ~uint64_t(0) : (uint64_t(1) << kept) - 1);
}

void DrawingBackend::drawUndrawnScreen() {
    if (!_undrawn) return;
    const RecordedFrame& frame = *_undrawn;
    _undrawn = nullptr;
    if (frame.frameNumber != _undrawnNumber || frame.entries.size() != _undrawnSize ||
        frame.frameStart != _undrawnStart) {
        if (!_warnedLostScreen) log("Backend: the last frame's record is gone; its screen stays undrawn");
        _warnedLostScreen = true;
        // The record is lost, but the kept spans are copies, so their targets can still be brought
        // up to date.
        drawKeptSpans();
        return;
    }
    // Takes back the count made in renderFrame. The frame itself was counted there too, which is
    // why drawScreen is called and not renderFrom.
    --_screensSkipped;
    drawScreen(frame, _undrawnStart, Pass::ScreenOnly); // the skipped spans too
    _skippedSpans.clear();
    dropKeptSpans();
}

void DrawingBackend::renderFrom(const RecordedFrame& frame, size_t first) {
    if (!isReady()) return;
    ++_frames;
    drawScreen(frame, first, Pass::Everything);
    frameFinished();
}

void DrawingBackend::drawScreen(const RecordedFrame& frame, size_t first, Pass pass) {
    ++_screensDrawn;
    prepareFrame();
    selectTarget(0);
    beginScreen();
    drawEntries(frame, first, pass);
    presentScreen();
}

// Draws render targets only and does not advance _frames or note clears, so the frame-by-frame
// test for putting spans off is undisturbed.
void DrawingBackend::renderOutsideFrame(const RecordedFrame& frame, size_t first) {
    if (!isReady()) return;
    // Its record replaced the last frame's: that screen can no longer be drawn.
    if (_undrawn) _undrawnSize = SIZE_MAX;
    _undrawn = nullptr;
    _skippedSpans.clear();
    prepareFrame();
    drawKeptSpans(); // what this draw may show of the last frame
    drawEntries(frame, first, Pass::TargetsOnly);
}

// Everything draws all spans and the screen; TargetsOnly leaves out items aimed at the screen;
// ScreenOnly draws the screen and just those spans that were put off. The stack holds the outer
// targets, so a nested span returns to the one around it.
void DrawingBackend::drawEntries(const RecordedFrame& frame, size_t first, Pass pass) {
    const bool screen = pass != Pass::TargetsOnly;
    std::vector<uint32_t>& stack = _targetStack;
    stack.clear();
    selectTarget(0);
    for (size_t i = first; i < frame.entries.size(); ++i) {
        const DrawEntry& e = frame.entries[i];
        switch (e.kind) {
        case DrawKind::TargetBegin: {
            if (pass == Pass::ScreenOnly) {
                // Only the spans the frame left undrawn; the others were drawn with it.
                if (std::none_of(_skippedSpans.begin(), _skippedSpans.end(),
                                 [i](const SkippedSpan& span) { return span.begin == i; })) {
                    // Jumps to the closing entry and the loop steps past it: a span from 4 to 7
                    // goes on at 8, and the items inside are never looked at.
                    i = spanEndOf(frame, i);
                    break;
                }
            } else if (_deferSpans && e.targetId != 0) {
                TargetUse& use = useOf(e.targetId, e.textureKey);
                // Cleared in the previous frame and again now: with lastCleared 9 and _frames 10
                // the span is put off. A target that is not cleared builds on its earlier content,
                // so its span is drawn at once.
                const bool everyFrame = e.clear && use.lastCleared + 1 == _frames;
                if (e.clear) use.lastCleared = _frames;
                if (everyFrame) {
                    _skippedSpans.push_back(SkippedSpan{i, e.targetId});
                    i = spanEndOf(frame, i);
                    break;
                }
            } else if (pass == Pass::Everything && e.clear && e.targetId != 0) {
                // Noted in full frames too, so that the first frame after them can already put
                // spans off.
                useOf(e.targetId, e.textureKey).lastCleared = _frames;
            }
            int w = static_cast<int>(e.targetSize.width), h = static_cast<int>(e.targetSize.height);
            if (w <= 0 || h <= 0 || e.targetId == 0) break;
            if (!openTarget(e)) break;
            stack.push_back(_currentTarget);
            selectTarget(e.targetId);
            // A clear fills the whole target whatever the scissor, like a fresh render texture.
            if (e.clear) clearTarget(e.clearColor);
            break;
        }
        case DrawKind::TargetEnd:
            // A target that was not opened was never pushed, so its end does not match the current
            // target and is passed over; popping here would leave the outer target too early.
            if (stack.empty() || e.targetId != _currentTarget) break;
            selectTarget(stack.back());
            stack.pop_back();
            break;
        case DrawKind::Quad:
        case DrawKind::Placeholder:
        case DrawKind::Geometry:
            if (e.isClippedAway()) break;
            if (!screen && _currentTarget == 0) break; // outside a frame only targets are drawn
            if (e.target != _currentTarget) break;     // its target failed to be made
            drawItem(e);
            break;
        }
    }
    finishEntries();
    selectTarget(0);
}

// On failure the pixels are empty and the size is 0 by 0; the size is filled in only once there
// are pixels to go with it.
bool DrawingBackend::readFramePixels(FramePixels& pixels) {
    pixels.width = pixels.height = 0;
    pixels.bottomUp = pixels.opaque = false;
    pixels.rgba = isReady() ? readPixels() : std::vector<uint8_t>(); // logs its own failure
    if (pixels.rgba.empty()) return false;
    pixels.width = getWidth();
    pixels.height = getHeight();
    return true;
}

// Turns the rows top down and makes alpha 255 where the flags ask for it, then clears the flags,
// so a second call changes nothing. A buffer too short for its size is left as it is, flags
// included.
void FramePixels::normalize() {
    const size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() < row * static_cast<size_t>(height)) return;
    if (bottomUp) {
        std::vector<uint8_t> scratch(row);
        // Swaps rows from both ends towards the middle: with height 3, rows 0 and 2 change places
        // and row 1 stays.
        for (int y = 0, other = height - 1; y < other; ++y, --other) {
            uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
            uint8_t* b = rgba.data() + row * static_cast<size_t>(other);
            std::memcpy(scratch.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, scratch.data(), row);
        }
        bottomUp = false;
    }
    if (opaque) {
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        opaque = false;
    }
}

// Returns false before the file is touched when the backend is not ready or no pixels could be
// read.
bool DrawingBackend::savePng(const std::string& path) {
    if (!isReady()) {
        log("Backend: nothing rendered to save as %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> pixels = readPixels(); // logs its own failure
    if (pixels.empty()) return false;
    // Encoded in memory and renamed over whole: a reader never sees half a picture, and a
    // short write leaves the old one.
    return Image::writePixels(pixels.data(), getWidth(), getHeight(), path);
}

} // namespace engine
