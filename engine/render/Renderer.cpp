/*
 * Queues draw commands, sorts them and executes them into a RecordedFrame, which the attached
 * backends then draw. The queueing methods store each payload in an array for its kind and push a
 * small Command with its index; endFrame sorts, executes and hands the record on. While a custom
 * command's func runs, drawArrays reads the state that func has set and adds entries to the same
 * record. Outside a frame, closing the outermost render target executes the queue at once. Storage
 * is reused from frame to frame, so pointers and views into the record last only until it is
 * cleared.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Hash.h"
#include "engine/base/Log.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureAccess.h"

namespace engine {

namespace {

// The same characters in memory, not merely equal ones.
bool sameView(std::string_view a, std::string_view b) {
    // Tells whether kept text can be shared without reading its characters; a miss on equal text
    // costs no more than a second copy.
    return a.data() == b.data() && a.size() == b.size();
}

// Starts from the first vertex rather than from zero, which would stretch the box to the origin;
// that is why the empty case has to leave first.
Rect boundsOf(const Vertex* v, size_t n) {
    if (n == 0) return Rect::ZERO;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (size_t i = 1; i < n; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Rects that do not meet give a size of zero, not a negative one: x 0..10 against 20..30 gives
// minX 20 and width max(0, 10 - 20) = 0. isClippedAway reads that as hiding everything.
Rect intersect(const Rect& a, const Rect& b) {
    float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
    float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

// Assigning into the existing string reuses its capacity, so slots refilled each frame stop
// allocating once they are large enough.
void assignView(std::string& to, std::string_view from) {
    to.assign(from.data(), from.size());
}

Vertex cornerOf(const Mat4& t, float x, float y, float u, float v, const Color4B& c) {
    Vertex out;
    out.position = t.transformPoint(Vec2(x, y));
    out.texCoord = Vec2(u, v);
    out.color = c;
    return out;
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Both ends return before the cast,
// because converting a float outside the byte's range is undefined.
uint8_t toByte(float f) {
    if (!(f > 0.0f)) return 0; // also NaN
    if (f >= 1.0f) return 255;
    return static_cast<uint8_t>(f * 255.0f + 0.5f);
}

} // namespace

// --- Quad -------------------------------------------------------------------

Quad Quad::fromRect(const Mat4& transform, const Rect& rect, const Color4B& color, const TexRect& uv) {
    // The bottom corners take v1 and the top ones v0, as y grows upwards here while v grows
    // downwards. Each corner is transformed on its own, so a rotated or skewed rect keeps its
    // shape.
    Quad q;
    float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    q.bl = cornerOf(transform, x0, y0, uv.u0, uv.v1, color);
    q.br = cornerOf(transform, x1, y0, uv.u1, uv.v1, color);
    q.tl = cornerOf(transform, x0, y1, uv.u0, uv.v0, color);
    q.tr = cornerOf(transform, x1, y1, uv.u1, uv.v0, color);
    return q;
}

void Quad::setColor(const Color4B& color) {
    bl.color = br.color = tl.color = tr.color = color;
}

// For a rotated quad this is the upright box around its four corners, larger than the quad itself.
Rect Quad::getBounds() const {
    Vertex v[4] = {bl, br, tl, tr};
    return boundsOf(v, 4);
}

// --- CustomCommand ------------------------------------------------------------

void CustomCommand::init(float globalZ, const Mat4& transform, uint32_t flags) {
    _globalZ = globalZ;
    _transform = transform;
    _flags = flags;
}

// --- Recorded frame -----------------------------------------------------------

std::string_view FrameText::keep(std::string_view text) {
    // Copies the text into storage of this frame and returns a view of the copy, good until
    // clear(). The block lists hold pointers, so growing them leaves the characters, and the views
    // handed out, where they are.
    if (text.empty()) return {};
    char* at = nullptr;
    // Long text gets an allocation of its own. kOwnBlockOver must not exceed kBlockSize, since the
    // other branch counts on its text fitting into a fresh block.
    if (text.size() > kOwnBlockOver) {
        _own.emplace_back(new char[text.size()]);
        at = _own.back().get();
    } else {
        // A text is not split over two blocks. If blocks held 100 bytes and 90 were used, a text
        // of 20 would start the next block and leave the last 10 bytes idle.
        if (_blocks.empty() || _used + text.size() > kBlockSize) {
            // Moves on to a block left from an earlier frame when there is one, and allocates only
            // past the last. The first block of all is already number 0, hence the test.
            if (!_blocks.empty()) ++_current;
            if (_current == _blocks.size()) _blocks.emplace_back(new char[kBlockSize]);
            _used = 0;
        }
        at = _blocks[_current].get() + _used;
        _used += text.size();
    }
    std::memcpy(at, text.data(), text.size());
    return std::string_view(at, text.size());
}

// The shared blocks stay allocated and are written again from the first one; the long texts are
// freed. Views handed out before must not be read after this.
void FrameText::clear() {
    _current = 0;
    _used = 0;
    _own.clear();
}

Rect DrawEntry::getBounds() const {
    return boundsOf(vertices.data(), vertices.size());
}

bool DrawEntry::isClippedAway() const {
    if (!scissorEnabled) return false;
    // Markers carry no vertices, so their bounds say nothing; a backend that skipped one as hidden
    // would go on drawing into the wrong target.
    if (kind == DrawKind::TargetBegin || kind == DrawKind::TargetEnd) return false;
    // Needed besides the edge tests below: a scissor of zero width at x = 5 lies inside a quad
    // from 0 to 10, and neither x test would reject it.
    if (scissor.size.width <= 0.0f || scissor.size.height <= 0.0f) return true;
    // Vertices and scissor have to be in the same space for this comparison.
    Rect b = getBounds();
    // Touching edges share no pixel.
    return b.getMaxX() <= scissor.getMinX() || b.getMinX() >= scissor.getMaxX() ||
           b.getMaxY() <= scissor.getMinY() || b.getMinY() >= scissor.getMaxY();
}

// Entries and calls hold views into the text, so the three are emptied together. The frame number
// is left alone and keeps counting.
void RecordedFrame::clear() {
    frameStart = 0;
    entries.clear();
    calls.clear();
    text.clear();
    customCommands = 0;
    drawCalls = 0;
    drawnVertices = 0;
}

const DrawEntry* RecordedFrame::find(std::string_view sourceType, std::string_view detail) const {
    // The first match in execution order wins, and an empty detail matches any. The pointer is
    // good until the record is cleared or refilled.
    for (const DrawEntry& e : entries) {
        if (e.sourceType == sourceType && (detail.empty() || e.sourceDetail == detail)) return &e;
    }
    return nullptr;
}

size_t RecordedFrame::count(std::string_view sourceType, std::string_view detail) const {
    size_t n = 0;
    for (const DrawEntry& e : entries) {
        if (e.sourceType == sourceType && (detail.empty() || e.sourceDetail == detail)) ++n;
    }
    return n;
}

uint64_t RecordedFrame::hash() const {
    // Fields are added one at a time so that padding inside a vertex can not change the result.
    // Blend, program, uniforms and scissor are left out: two frames that differ only in those hash
    // alike.
    Fnv1a64 h;
    for (const DrawEntry& e : entries) {
        h.add(&e.kind, sizeof e.kind);
        h.add(&e.target, sizeof e.target);
        for (const Vertex& v : e.vertices) {
            h.add(&v.position, sizeof v.position);
            h.add(&v.texCoord, sizeof v.texCoord);
            h.add(&v.color, sizeof v.color);
        }
        h.add(e.textureKey);
        h.add(e.sourceType);
        h.add(e.sourceDetail);
    }
    return h.value();
}

// Copies an entry of another frame into this one so that it outlives that frame's text.
// `copiedBefore`, when given, must be the source of the entry that now precedes the copy here;
// otherwise the copy would take over the wrong text.
DrawEntry& RecordedFrame::addCopyOf(const DrawEntry& entry, const DrawEntry* copiedBefore) {
    DrawEntry& copy = entries.next();
    copy = entry;
    // The copy is already the last entry, so its predecessor is at size - 2, and there is none
    // when it is the first.
    const DrawEntry* before = entries.size() > 1 ? &entries[entries.size() - 2] : nullptr;
    // Where two neighbours shared a view in the source, their copies share one here: 100 quads
    // with the same source type view keep that text once.
    auto keep = [&](std::string_view DrawEntry::*field) {
        const std::string_view from = entry.*field;
        if (before && copiedBefore && sameView(from, copiedBefore->*field))
            copy.*field = before->*field;
        else
            copy.*field = text.keep(from);
    };
    // Runs of entries share one texture: its key is kept once for the run.
    if (before && !copiedBefore && before->texture == entry.texture && before->textureKey == entry.textureKey)
        copy.textureKey = before->textureKey;
    else
        keep(&DrawEntry::textureKey);
    keep(&DrawEntry::label);
    keep(&DrawEntry::sourceType);
    keep(&DrawEntry::sourceName);
    keep(&DrawEntry::sourceDetail);
    // The assignment above copied views into the source's text, so the key of each extra unit has
    // to be moved over too.
    for (BoundTexture& unit : copy.textures)
        unit.key = text.keep(unit.key);
    return copy;
}

// --- Renderer: queueing -------------------------------------------------------

Renderer::Renderer() : _recording(new RecordingBackend()) {}

// Defined here, where RecordingBackend is a complete type, which destroying it needs.
Renderer::~Renderer() = default;

void Renderer::beginFrame() {
    if (!_commands.empty()) {
        // Only whole render-target spans may be drawn outside a frame (they run at
        // their end); anything else queued then would point at nodes that may be gone.
        log("Renderer: %zu command(s) queued outside a frame dropped", _commands.size());
        clearQueue();
    }
    // From here on a closed render target stays queued until endFrame instead of being drawn at
    // once.
    _inFrame = true;
}

void Renderer::reset() {
    // Clearing now would empty the command list while execute() is walking it.
    if (_executing) {
        log("Renderer: reset inside a custom command, ignored");
        return;
    }
    clearQueue();
    _recording->_frame.clear();
    // The state after a finished frame: the next execution starts a new record and its entries
    // count from 0.
    _frameEnded = true;
    _inFrame = false;
    _warnedImmediate = false;
}

// Commands are indices into the other arrays, so all go together. Batch quads, placeholders and
// targets only have their counts set to zero: their slots, and the strings in them, are filled
// again next time. Custom commands are borrowed pointers and are not deleted.
void Renderer::clearQueue() {
    _commands.clear();
    _quads.clear();
    _batches.clear();
    _batchQuadCount = 0;
    _customs.clear();
    _scissorRects.clear();
    _placeholderCount = 0;
    _targetCount = 0;
    _openTargets = 0;
}

// `seq` is the arrival number, starting at 0, which settles the order between equal z. `index`
// points into the array that belongs to the kind.
void Renderer::pushCommand(CommandKind kind, float globalZ, uint32_t index) {
    _commands.push_back(Command{kind, globalZ, static_cast<uint32_t>(_commands.size()), index});
}

void Renderer::addQuad(const QuadCommand& command) {
    // A command added now would land in the list that execute() is walking, after the sort, and
    // run out of its z order.
    if (_executing) {
        log("Renderer: addQuad while the frame executes, ignored");
        return;
    }
    _quads.push_back(command);
    pushCommand(CommandKind::Quad, command.globalZ, static_cast<uint32_t>(_quads.size() - 1));
}

// Returns room for `count` quads that the caller must write in full, since the slots may hold
// quads of an earlier frame. The pointer is good until the next addQuads, which may move the
// storage; null means nothing was queued.
Quad* Renderer::addQuads(const QuadCommand& command, size_t count) {
    if (_executing) {
        log("Renderer: addQuads while the frame executes, ignored");
        return nullptr;
    }
    if (count == 0) return nullptr;
    // Storage kept from frame to frame: the caller writes every quad, so none is filled here.
    const size_t first = _batchQuadCount;
    // The array only grows, and _batchQuadCount says how much of it is in use. After a batch of 3,
    // one of 5 starts at 3 and needs a size of 8.
    if (first + count > _batchQuads.size()) _batchQuads.resize(first + count);
    _batchQuadCount += count;
    // Keeps an offset rather than a pointer, because a later batch may move the quads.
    _batches.push_back(StoredBatch{command, first, count});
    pushCommand(CommandKind::QuadBatch, command.globalZ, static_cast<uint32_t>(_batches.size() - 1));
    return _batchQuads.data() + first;
}

void Renderer::addPlaceholder(const PlaceholderCommand& command) {
    if (_executing) {
        log("Renderer: addPlaceholder while the frame executes, ignored");
        return;
    }
    // Slots are reused along with their strings. The label and source are copied into them, so the
    // caller's text need not outlive this call.
    if (_placeholderCount == _placeholders.size()) _placeholders.emplace_back();
    StoredPlaceholder& p = _placeholders[_placeholderCount];
    p.quad = command.quad;
    assignView(p.label, command.label);
    assignView(p.type, command.source.type);
    assignView(p.name, command.source.name);
    assignView(p.detail, command.source.detail);
    p.tag = command.source.tag;
    pushCommand(CommandKind::Placeholder, command.globalZ, static_cast<uint32_t>(_placeholderCount));
    ++_placeholderCount;
}

void Renderer::addCommand(CustomCommand* command) {
    if (!command) return;
    if (_executing) {
        log("Renderer: addCommand while the frame executes, ignored");
        return;
    }
    // Only the pointer is kept, so the command must live until the list executes. Its z is read
    // now for sorting and again by drawArrays for the entries; a change in between affects only
    // the entries.
    _customs.push_back(command);
    pushCommand(CommandKind::Custom, command->getGlobalZ(), static_cast<uint32_t>(_customs.size() - 1));
}

// Pushes and pops are sorted like draws. A quad queued between them at the same z stays between
// them; with push and pop at 0 and the quad at 1, the quad runs after the pop and is not clipped
// by it.
void Renderer::pushScissor(const Rect& rect, float globalZ) {
    if (_executing) return;
    _scissorRects.push_back(rect);
    pushCommand(CommandKind::ScissorPush, globalZ, static_cast<uint32_t>(_scissorRects.size() - 1));
}

void Renderer::popScissor(float globalZ) {
    if (_executing) return;
    pushCommand(CommandKind::ScissorPop, globalZ, 0);
}

void Renderer::beginRenderTarget(const RenderTargetInfo& target, bool clear, const Color4F& clearColor,
                                 float globalZ) {
    if (_executing) return;
    // Counts nesting, so that outside a frame an inner target's end does not set off the drawing.
    ++_openTargets;
    if (_targetCount == _targets.size()) _targets.emplace_back();
    StoredTarget& t = _targets[_targetCount];
    t.info = target;
    assignView(t.key, target.key);
    t.info.key = std::string_view(); // the stored copy is the key
    t.clear = clear;
    t.clearColor = clearColor;
    pushCommand(CommandKind::TargetBegin, globalZ, static_cast<uint32_t>(_targetCount));
    ++_targetCount;
}

void Renderer::endRenderTarget(float globalZ) {
    if (_executing) return;
    // The marker goes in before the flush below, so the span that is executed is already closed.
    pushCommand(CommandKind::TargetEnd, globalZ, 0);
    // An end without a begin leaves the count at 0; execute() logs it and goes on.
    if (_openTargets > 0) --_openTargets;
    if (!_inFrame && _openTargets == 0) flushOutsideFrame();
}

void Renderer::flushOutsideFrame() {
    // A render texture drawn between frames (a backdrop rendered once, on a tap)
    // is drawn now, while everything it points at is alive.
    sortCommands();
    RecordedFrame& frame = _recording->_frame;
    // Spans drawn earlier between the same two frames are already in the record and must not be
    // drawn again: with 6 entries there, this one starts at 6.
    size_t first = frame.entries.size();
    // The first span after a frame starts at 0 whatever the old record holds, as execute() clears
    // it. This has to be read before execute(), which resets the flag.
    if (_frameEnded) first = 0;
    execute();
    for (RenderBackend* backend : _backends)
        backend->renderOutsideFrame(frame, first);
    // Only after the backends have drawn, and before anything the commands point at can go.
    clearQueue();
}

// --- Renderer: executing ------------------------------------------------------

void Renderer::sortCommands() {
    // Each run between target markers is sorted on its own; (z, arrival) makes
    // std::sort stable without the scratch buffer std::stable_sort allocates.
    auto less = [](const Command& a, const Command& b) {
        // No two commands compare equal, so arrival decides between the same z: z values 0, 1, 0
        // run as the first, the third, then the second.
        return a.globalZ < b.globalZ || (a.globalZ == b.globalZ && a.seq < b.seq);
    };
    auto isMarker = [](const Command& c) {
        return c.kind == CommandKind::TargetBegin || c.kind == CommandKind::TargetEnd;
    };
    auto it = _commands.begin();
    while (it != _commands.end()) {
        auto runEnd = std::find_if(it, _commands.end(), isMarker);
        if (!std::is_sorted(it, runEnd, less)) std::sort(it, runEnd, less);
        // Steps over the marker, which keeps its place, so no draw can move into or out of a
        // target. With z 5, 1, begin, 3, 2, end, 0 the result is 1, 5, begin, 2, 3, end, 0.
        it = runEnd == _commands.end() ? runEnd : runEnd + 1;
    }
}

inline DrawEntry& Renderer::nextEntry(DrawKind kind, size_t vertices) {
    // The slot may still hold an earlier entry, so each field is set again below; a field added to
    // DrawEntry needs its line here. Clearing the lists instead of replacing them keeps their
    // capacity.
    DrawEntry& e = _recording->_frame.entries.next();
    e.kind = kind;
    e.primitive = Primitive::Triangles;
    // What is left from an earlier frame is overwritten by the caller.
    e.vertices.resize(vertices);
    e.texture = nullptr;
    e.textureKey = {};
    e.blend = kAlphaNonPremultiplied;
    e.program = nullptr;
    e.uniforms.clear();
    e.textures.clear();
    e.attributes.clear();
    e.globalZ = 0.0f;
    e.lineWidth = 1.0f;
    // The target and scissor in force are written into the entry, so it can be read on its own
    // without replaying the commands before it.
    e.target = _currentTarget;
    e.scissorEnabled = _scissorEnabled;
    e.scissor = _scissorEnabled ? _scissorRect : Rect::ZERO;
    e.label = {};
    e.sourceType = {};
    e.sourceTag = -1;
    e.sourceName = {};
    e.sourceDetail = {};
    e.targetId = 0;
    e.targetSize = Size::ZERO;
    e.clear = false;
    e.clearColor = Color4F();
    return e;
}

std::string_view Renderer::keyOf(const Texture* texture) {
    // A texture's key never changes, and no texture goes while the list executes: the key
    // of the last one is kept once for the run of entries that draw it.
    if (texture != _lastKeyTexture) {
        _lastKeyTexture = texture;
        _lastKey = _recording->_frame.text.keep(textureFacts(texture).key);
    }
    return _lastKey;
}

std::string_view Renderer::keepSourceText(std::string_view text, KeptText& last) {
    // The same view read again while the list executes holds the same text: nothing but a
    // custom command runs in between, and the cache is forgotten after each of those.
    if (!sameView(text, last.from)) {
        last.from = text;
        last.kept = _recording->_frame.text.keep(text);
    }
    return last.kept;
}

// Each field has a cache of its own, so a type, a name and a detail do not push each other out.
void Renderer::copySource(DrawEntry& entry, const DrawSource& source) {
    entry.sourceType = keepSourceText(source.type, _keptType);
    entry.sourceTag = source.tag;
    entry.sourceName = keepSourceText(source.name, _keptName);
    entry.sourceDetail = keepSourceText(source.detail, _keptDetail);
}

// Shared by single quads and batches; for a batch, `quad` is the one to draw and the quad inside
// `q` is not read.
void Renderer::executeQuad(const QuadCommand& q, const Quad& quad) {
    DrawEntry& e = nextEntry(DrawKind::Quad, 4);
    Vertex* v = e.vertices.data();
    v[0] = quad.bl;
    v[1] = quad.br;
    v[2] = quad.tl;
    v[3] = quad.tr;
    e.texture = q.texture;
    if (q.texture) e.textureKey = keyOf(q.texture);
    e.blend = q.blend;
    e.program = q.program;
    // The values are those the program holds now, at execution, not those it had when the quad was
    // queued.
    recordUniforms(e, q.program);
    e.globalZ = q.globalZ;
    copySource(e, q.source);
    RecordedFrame& frame = _recording->_frame;
    // Counted per quad, however a backend joins them later: a batch of 50 adds 50 draw calls and
    // 200 vertices.
    frame.drawCalls += 1;
    frame.drawnVertices += 4;
}

void Renderer::endFrame() {
    if (_executing) {
        log("Renderer: endFrame inside a custom command, ignored");
        return;
    }
    sortCommands();
    RecordedFrame& frame = _recording->_frame;
    // Entries of targets drawn since the last frame come first in the record and were drawn
    // already; with none, the frame starts at 0. Read before execute() resets the flag.
    size_t first = _frameEnded ? 0 : frame.entries.size();
    execute();
    // Set after execute(), because clearing the record inside it puts frameStart back to 0.
    frame.frameStart = first;
    ++frame.frameNumber;
    _frameEnded = true;
    _inFrame = false;
    for (RenderBackend* backend : _backends)
        backend->renderFrame(frame);
    clearQueue();
}

void Renderer::execute() {
    RecordedFrame& frame = _recording->_frame;
    if (_frameEnded) {
        // The first execution after a frame ended starts the next record; render
        // targets drawn outside the frame come first in it.
        frame.clear();
        _frameEnded = false;
    }
    // From here the queueing methods refuse new commands, which keeps the arrays read below from
    // growing or moving.
    _executing = true;
    // The kept views may point into text that was just cleared, and a new texture may sit at the
    // address of one that is gone, so no cache may carry over from the last execution.
    _lastKeyTexture = nullptr;
    _lastKey = {};
    _keptType = _keptName = _keptDetail = KeptText();
    _scissorEnabled = false;
    _scissorStack.clear();
    _targetStack.clear();
    _currentTarget = 0;

    for (size_t i = 0; i < _commands.size(); ++i) {
        const Command cmd = _commands[i];
        switch (cmd.kind) {
        case CommandKind::Quad: {
            const QuadCommand& q = _quads[cmd.index];
            executeQuad(q, q.quad);
            break;
        }
        case CommandKind::QuadBatch: {
            const StoredBatch& batch = _batches[cmd.index];
            const Quad* quads = _batchQuads.data() + batch.first;
            for (size_t k = 0; k < batch.count; ++k)
                executeQuad(batch.command, quads[k]);
            break;
        }
        case CommandKind::Placeholder: {
            const StoredPlaceholder& p = _placeholders[cmd.index];
            DrawEntry& e = nextEntry(DrawKind::Placeholder, 4);
            Vertex* v = e.vertices.data();
            v[0] = p.quad.bl;
            v[1] = p.quad.br;
            v[2] = p.quad.tl;
            v[3] = p.quad.tr;
            e.globalZ = cmd.globalZ;
            // Each placeholder owns its strings, so the cache that compares views by address would
            // gain nothing here.
            e.label = frame.text.keep(p.label);
            e.sourceType = frame.text.keep(p.type);
            e.sourceTag = p.tag;
            e.sourceName = frame.text.keep(p.name);
            e.sourceDetail = frame.text.keep(p.detail);
            frame.drawCalls += 1;
            frame.drawnVertices += 4;
            break;
        }
        case CommandKind::Custom: {
            CustomCommand* c = _customs[cmd.index];
            // Opens the immediate calls to func. Each custom command starts from the same default
            // state, so nothing one of them binds reaches the next.
            _inCustom = true;
            _currentCustom = c;
            _customTransform = c->getTransform();
            _boundTexture = nullptr;
            std::fill(std::begin(_boundUnits), std::end(_boundUnits), nullptr);
            _blend = kAlphaNonPremultiplied;
            _lineWidth = 1.0f;
            _enabledAttribs = 0;
            for (AttribPointer& a : _attribs)
                a = AttribPointer();
            ShaderProgram::clearCurrent();
            _keptType = _keptName = _keptDetail = KeptText();
            // Raised before func runs, since recordCall numbers the command as this count less
            // one: calls of the first command get 0.
            ++frame.customCommands;
            if (c->func) c->func();
            _inCustom = false;
            _currentCustom = nullptr;
            _boundTexture = nullptr;
            std::fill(std::begin(_boundUnits), std::end(_boundUnits), nullptr);
            // The pointers may lead to arrays that ended with func, so none may stay behind.
            for (AttribPointer& a : _attribs)
                a = AttribPointer();
            ShaderProgram::clearCurrent();
            // Its func may have changed any text the entries after it point at.
            _keptType = _keptName = _keptDetail = KeptText();
            break;
        }
        case CommandKind::ScissorPush: {
            const Rect& r = _scissorRects[cmd.index];
            // Saves the enabled flag along with the rect, so the pop brings back either an outer
            // scissor or none at all.
            _scissorStack.push_back(ScissorState{_scissorEnabled, _scissorRect});
            // A nested scissor can only narrow the outer one: x 0..100 with 50..200 inside leaves
            // 50..100.
            _scissorRect = _scissorEnabled ? intersect(_scissorRect, r) : r;
            _scissorEnabled = true;
            break;
        }
        case CommandKind::ScissorPop:
            if (_scissorStack.empty()) {
                log("Renderer: scissor pop without a push, ignored");
                break;
            }
            _scissorEnabled = _scissorStack.back().enabled;
            _scissorRect = _scissorStack.back().rect;
            _scissorStack.pop_back();
            break;
        case CommandKind::TargetBegin: {
            const StoredTarget& t = _targets[cmd.index];
            DrawEntry& e = nextEntry(DrawKind::TargetBegin, 0);
            e.targetId = t.info.id;
            e.targetSize = Size(static_cast<float>(t.info.width), static_cast<float>(t.info.height));
            e.textureKey = frame.text.keep(t.key);
            e.clear = t.clear;
            e.clearColor = t.clearColor;
            e.globalZ = cmd.globalZ;
            // Switched after the marker's entry was made, so that entry still names the outer
            // target, to which the matching end returns.
            _targetStack.push_back(_currentTarget);
            _currentTarget = t.info.id;
            break;
        }
        case CommandKind::TargetEnd: {
            if (_targetStack.empty()) {
                log("Renderer: render target end without a begin, ignored");
                break;
            }
            // Goes back to the outer target before making the entry; `ended` keeps the id of the
            // one being closed.
            uint32_t ended = _currentTarget;
            _currentTarget = _targetStack.back();
            _targetStack.pop_back();
            DrawEntry& e = nextEntry(DrawKind::TargetEnd, 0);
            e.targetId = ended;
            e.globalZ = cmd.globalZ;
            break;
        }
        }
    }
    if (!_targetStack.empty()) {
        log("Renderer: %zu render target(s) left open at the end of the frame, closed", _targetStack.size());
        // Closes from the innermost outwards, so each begin in the record has its end and a
        // backend is not left inside a target.
        while (!_targetStack.empty()) {
            uint32_t ended = _currentTarget;
            _currentTarget = _targetStack.back();
            _targetStack.pop_back();
            nextEntry(DrawKind::TargetEnd, 0).targetId = ended;
        }
    }
    _scissorEnabled = false;
    _scissorStack.clear();
    _executing = false;
}

// --- Renderer: immediate calls ------------------------------------------------

bool Renderer::checkImmediate(const char* what) {
    if (_inCustom) return true;
    if (!_warnedImmediate) {
        _warnedImmediate = true;
        log("Renderer: %s outside a custom command, ignored", what);
    }
    return false;
}

// The slot is reused like an entry's, so each field gets its default here. An entry of -1 means
// that the call drew nothing; drawArrays replaces it once its checks pass.
RecordedCall* Renderer::recordCall(CallType type) {
    RecordedFrame& frame = _recording->_frame;
    RecordedCall& c = frame.calls.next();
    c.type = type;
    c.command = frame.customCommands - 1;
    c.entry = -1;
    std::fill(std::begin(c.ints), std::end(c.ints), 0);
    c.value = 0.0f;
    c.vertexType = VertexType::Float;
    c.blend = BlendFunc();
    c.texture = nullptr;
    c.textureKey = {};
    return &c;
}

void Renderer::bindTexture(int unit, Texture* texture) {
    if (!checkImmediate("bindTexture")) return;
    // Unit 0 has a field of its own and slot 0 of _boundUnits stays unused. A unit out of range is
    // still recorded as a call but binds nothing.
    if (unit == 0) _boundTexture = texture;
    if (unit > 0 && unit < static_cast<int>(std::size(_boundUnits))) _boundUnits[unit] = texture;
    RecordedCall* c = recordCall(CallType::BindTexture);
    c->ints[0] = unit;
    c->texture = texture;
    if (texture) c->textureKey = keyOf(texture);
}

void Renderer::setBlendFunc(const BlendFunc& blend) {
    if (!checkImmediate("setBlendFunc")) return;
    _blend = blend;
    recordCall(CallType::SetBlendFunc)->blend = blend;
}

void Renderer::setLineWidth(float width) {
    if (!checkImmediate("setLineWidth")) return;
    _lineWidth = width;
    recordCall(CallType::SetLineWidth)->value = width;
}

void Renderer::enableVertexAttributes(uint32_t locationMask) {
    if (!checkImmediate("enableVertexAttributes")) return;
    // Replaces the whole mask rather than adding to it: 1 and then 2 leaves only location 1
    // enabled.
    _enabledAttribs = locationMask;
    recordCall(CallType::EnableVertexAttributes)->ints[0] = static_cast<int>(locationMask);
}

void Renderer::setVertexAttribute(int location, int components, VertexType type, bool normalized, int stride,
                                  const void* data) {
    if (!checkImmediate("setVertexAttribute")) return;
    // Recorded before the arguments are checked, so a refused call shows up in the record as well.
    RecordedCall* c = recordCall(CallType::SetVertexAttribute);
    c->ints[0] = location;
    c->ints[1] = components;
    c->ints[2] = stride;
    c->ints[3] = normalized ? 1 : 0;
    c->vertexType = type;
    // readVertex passes arrays of four floats, so a fifth component would be written past their
    // end.
    if (location < 0 || location >= static_cast<int>(std::size(_attribs)) || components < 1 ||
        components > 4 || stride < 0) {
        log("Renderer: setVertexAttribute(%d, %d, stride %d) refused", location, components, stride);
        return;
    }
    // Only the pointer is kept: the data must stay alive and in place until the drawArrays calls
    // that use it have returned.
    _attribs[location] = AttribPointer{components, type, normalized, stride, data};
}

int Renderer::readAttribute(int location, int index, float* v) const {
    // Bytes stay 0..255 unless normalised.
    const AttribPointer& a = _attribs[location];
    // 0 tells the caller that the attribute is absent, and leaves `v` with the defaults it came
    // with.
    if (!(_enabledAttribs & (1u << location)) || !a.data) return 0;
    size_t elem = a.type == VertexType::Float ? sizeof(float) : 1;
    // A stride of 0 means tightly packed, as in OpenGL: two floats take 8 bytes, so index 3 starts
    // at byte 24.
    size_t stride = a.stride > 0 ? static_cast<size_t>(a.stride) : elem * a.components;
    const uint8_t* p = static_cast<const uint8_t*>(a.data) + stride * static_cast<size_t>(index);
    for (int k = 0; k < a.components; ++k) {
        if (a.type == VertexType::Float) {
            // Copied bytewise because an interleaved layout need not align its floats.
            std::memcpy(&v[k], p + k * sizeof(float), sizeof(float));
        } else {
            v[k] = a.normalized ? p[k] / 255.0f : static_cast<float>(p[k]);
        }
    }
    return a.components;
}

void Renderer::recordUniforms(DrawEntry& entry, const ShaderProgram* program) {
    if (!program) return;
    const int count = program->getUniformCount();
    for (int location = 0; location < count; ++location) {
        ShaderProgram::UniformValue value = program->getUniformValue(location);
        // Uniforms without a value are left out, so the location is stored with each one instead
        // of being implied by its place in the list.
        if (value.type != ShaderProgram::UniformValue::Type::None)
            entry.uniforms.push_back(RecordedUniform{location, value});
    }
}

void Renderer::readVertex(int index, const Mat4& transform, const Color4B& flatColor, Vertex& out) const {
    auto read = [this, index](int location, float* v) { return readAttribute(location, index, v); };
    float v[4] = {0, 0, 0, 1};
    int n = read(kVertexAttribPosition, v);
    // Positions are flat: one component leaves y at 0, and a third or fourth is ignored. The
    // transform is applied here, so entries hold the final positions.
    out.position = n > 0 ? transform.transformPoint(Vec2(v[0], n > 1 ? v[1] : 0.0f)) : Vec2::ZERO;

    float c[4] = {1, 1, 1, 1};
    n = read(kVertexAttribColor, c);
    if (n > 0) {
        const AttribPointer& a = _attribs[kVertexAttribColor];
        // Raw bytes are already 0..255; sent through toByte, a 200 would count as 1 or more and
        // turn into 255.
        bool bytes = a.type == VertexType::UnsignedByte && !a.normalized;
        auto channel = [&](float f) { return bytes ? static_cast<uint8_t>(f) : toByte(f); };
        // Components not supplied read as 0 and a missing alpha as opaque, so a single red
        // component of 1.0 gives (255, 0, 0, 255).
        out.color = Color4B(channel(c[0]), channel(n > 1 ? c[1] : 0.0f), channel(n > 2 ? c[2] : 0.0f),
                            n > 3 ? channel(c[3]) : 255);
    } else {
        out.color = flatColor;
    }

    float t[4] = {0, 0, 0, 1};
    n = read(kVertexAttribTexCoord, t);
    out.texCoord = n > 0 ? Vec2(t[0], n > 1 ? t[1] : 0.0f) : Vec2::ZERO;
}

void Renderer::drawArrays(Primitive mode, int first, int count) {
    if (!checkImmediate("drawArrays")) return;
    RecordedCall* c = recordCall(CallType::DrawArrays);
    c->ints[0] = static_cast<int>(mode);
    c->ints[1] = first;
    c->ints[2] = count;
    constexpr int kMaxVertices = 1 << 20;
    // The cap of 1048576 vertices bounds what one call can make the entry allocate. An empty draw
    // is dropped without a log line. The enabled arrays must reach index first + count - 1, which
    // can not be checked from here.
    if (first < 0 || count <= 0 || count > kMaxVertices) {
        if (count != 0) log("Renderer: drawArrays(first %d, count %d) refused", first, count);
        return;
    }
    if (!(_enabledAttribs & kVertexAttribFlagPosition) || !_attribs[kVertexAttribPosition].data) {
        log("Renderer: drawArrays without positions, nothing drawn");
        return;
    }
    RecordedFrame& frame = _recording->_frame;
    // The size before the entry is added is the index it will get.
    c->entry = static_cast<int>(frame.entries.size());
    // `c` stays valid: entries and calls are separate lists. Every vertex is read below.
    DrawEntry& e = nextEntry(DrawKind::Geometry, static_cast<size_t>(count));
    e.primitive = mode;
    // Without a colour attribute the program's "u_color" colours every vertex, as the
    // uniform-colour programs draw; the backends then see the colour the GPU would.
    Color4B flat = Color4B::WHITE;
    if (!(_enabledAttribs & kVertexAttribFlagColor)) {
        if (const ShaderProgram* program = ShaderProgram::getCurrent()) {
            ShaderProgram::UniformValue u =
                program->getUniformValue(program->findUniformLocation(ShaderProgram::kUniformColor));
            if (u.type == ShaderProgram::UniformValue::Type::Vec4)
                flat = Color4B(toByte(u.f[0]), toByte(u.f[1]), toByte(u.f[2]), toByte(u.f[3]));
        }
    }
    for (int i = 0; i < count; ++i)
        readVertex(first + i, _customTransform, flat, e.vertices[static_cast<size_t>(i)]);
    // What only a program of the game's reads: more attributes and texture units.
    for (int location = kVertexAttribTexCoord + 1; location < static_cast<int>(std::size(_attribs));
         ++location) {
        if (!(_enabledAttribs & (1u << location)) || !_attribs[location].data) continue;
        ExtraAttribute& extra = e.attributes.emplace_back();
        extra.location = location;
        extra.components = _attribs[location].components;
        // Packed without gaps and counted from the draw's first vertex, not from the array's: with
        // `first` 10 and 2 components, array vertex 12 is i = 2 and fills values 4 and 5.
        extra.values.resize(static_cast<size_t>(count) * static_cast<size_t>(extra.components));
        for (int i = 0; i < count; ++i)
            readAttribute(location, first + i, &extra.values[static_cast<size_t>(i * extra.components)]);
    }
    for (int unit = 1; unit < static_cast<int>(std::size(_boundUnits)); ++unit) {
        Texture* texture = _boundUnits[unit];
        if (!texture) continue;
        BoundTexture& bound = e.textures.emplace_back();
        bound.unit = unit;
        bound.texture = texture;
        bound.key = keyOf(texture);
    }
    e.texture = _boundTexture;
    if (_boundTexture) e.textureKey = keyOf(_boundTexture);
    e.blend = _blend;
    // Program and uniforms are captured per draw, so func may change a uniform and draw again
    // without altering the entry before.
    e.program = ShaderProgram::getCurrent();
    recordUniforms(e, e.program);
    e.globalZ = _currentCustom ? _currentCustom->getGlobalZ() : 0.0f;
    e.lineWidth = _lineWidth;
    if (_currentCustom) copySource(e, _currentCustom->source);
    frame.drawCalls += 1;
    frame.drawnVertices += count;
}

// Adds to the frame's counters without making an entry, so backends get nothing to draw from it.
// Negative numbers are recorded as passed but count as 0.
void Renderer::addDrawCalls(int calls, int vertices) {
    if (!checkImmediate("addDrawCalls")) return;
    RecordedCall* c = recordCall(CallType::AddDrawCalls);
    c->ints[0] = calls;
    c->ints[1] = vertices;
    RecordedFrame& frame = _recording->_frame;
    frame.drawCalls += std::max(0, calls);
    frame.drawnVertices += std::max(0, vertices);
}

void Renderer::setScissorEnabled(bool enabled) {
    // Not undone when func returns: it holds for the entries after it until a scissor push or pop,
    // or the next call, changes it. Outside a custom command it leaves no recorded call.
    _scissorEnabled = enabled;
    if (_inCustom) recordCall(CallType::SetScissorEnabled)->ints[0] = enabled ? 1 : 0;
}

// --- Renderer: backends and hooks ---------------------------------------------

void Renderer::attachBackend(RenderBackend* backend) {
    // The recording backend is filled by execute() itself and so is not listed. Adding a backend
    // twice would draw each frame twice. The pointers are not owned: a backend has to be detached
    // before it is destroyed.
    if (!backend || backend == _recording.get()) return;
    if (std::find(_backends.begin(), _backends.end(), backend) == _backends.end())
        _backends.push_back(backend);
}

void Renderer::detachBackend(RenderBackend* backend) {
    _backends.erase(std::remove(_backends.begin(), _backends.end(), backend), _backends.end());
}

void Renderer::releaseRenderTarget(uint32_t id) {
    // This and the calls below go to the backends attached at this moment; nothing is stored for
    // one attached later.
    for (RenderBackend* backend : _backends)
        backend->releaseRenderTarget(id);
}

void Renderer::forgetTexture(const std::string& key) {
    for (RenderBackend* backend : _backends)
        backend->forgetTexture(key);
}

void Renderer::textureDestroyed(const void* owner, const std::string& key) {
    for (RenderBackend* backend : _backends)
        backend->textureDestroyed(owner, key);
}

void Renderer::prepareTexture(const std::string& key) {
    for (RenderBackend* backend : _backends)
        backend->prepareTexture(key);
}

void Renderer::prepareTargetStorage(int width, int height) {
    for (RenderBackend* backend : _backends)
        backend->prepareTargetStorage(width, height);
}

void Renderer::flushDeferred() {
    for (RenderBackend* backend : _backends)
        backend->flushDeferred();
}

const RecordedFrame& Renderer::getLastFrame() const {
    // This is the live record, cleared and refilled in place by later executions;
    // RecordedFrame::addCopyOf is the way to keep an entry beyond that.
    return _recording->_frame;
}

} // namespace engine
