#pragma once
// The frame's command list.
//
// The director calls beginFrame(), visits the running scene into the renderer,
// then endFrame(): the commands are stable-sorted by global z within each
// render-target span and executed, in that order, on the recording backend (always
// on) and on every attached backend (SDL window or off-screen surface).
//
// A drawable node adds its commands from draw(Renderer&, const Mat4& transform,
// uint32_t flags). Positions handed to addQuad/addPlaceholder are in window points
// (y up, already transformed); custom commands carry their own transform.
//
// Storage is reused frame to frame: in a steady scene a frame allocates nothing.
// Everything here runs on the game thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Texture; // pixel size, RGBA pixels, key, filtering and wrap
class RenderBackend;
class RecordingBackend;

// ---------------------------------------------------------------------------
// What nodes hand in
// ---------------------------------------------------------------------------

// One corner. Texture coordinates run 0..1 with (0, 0) the top-left pixel of the
// texture as stored (its first row); colour is straight alpha.
struct Vertex {
    Vec2 position; // window points, y up
    Vec2 texCoord;
    Color4B color;
};

// Texture coordinates of a picture inside its texture: (u0, v0) is the
// picture's top-left, (u1, v1) its bottom-right. Swap u0/u1 to mirror.
struct TexRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// Four corners named after the node's own rectangle (bottom-left, bottom-right,
// top-left, top-right); they stay named so even when the node is rotated.
struct Quad {
    Vertex bl, br, tl, tr;

    // The node-space rectangle `rect` under `transform`, one colour, picture `uv`.
    static Quad fromRect(const Mat4& transform, const Rect& rect, const Color4B& color,
                         const TexRect& uv = TexRect());
    void setColor(const Color4B& color);
    Rect getBounds() const; // axis-aligned box of the four positions
};

// Who asked for a draw, so tests can find "the sprite with frame X" without
// pixels. The views must stay valid until endFrame (point them at the node's own
// strings); the recorded frame keeps copies.
struct DrawSource {
    std::string_view type; // "Sprite", "Label", "LayerColor", ...
    int tag = -1;
    std::string_view name;   // the node's name
    std::string_view detail; // frame name, label text or file
};

// A textured (or, with a null texture, flat) quad.
struct QuadCommand {
    Texture* texture = nullptr; // not retained: the node holds it
    Quad quad;
    BlendFunc blend = kAlphaNonPremultiplied;
    ShaderProgram* program = nullptr; // recorded; the SDL backend draws texture x colour
    float globalZ = 0.0f;
    DrawSource source;
};

// A sprite frame with no art yet: a labelled rectangle of the frame's size. The
// backends draw a flat colour derived from the label, an outline and the label.
struct PlaceholderCommand {
    Quad quad;              // positions and tint; texture coordinates unused
    std::string_view label; // usually the frame name
    float globalZ = 0.0f;
    DrawSource source;
};

// A node's own drawing code, run when the list executes, with the transform given
// at init. Inside `func` the immediate calls of the Renderer below are valid.
// The command is not copied: it must live until endFrame (keep it as a member).
class CustomCommand {
public:
    void init(float globalZ, const Mat4& transform, uint32_t flags);
    void init(float globalZ) { init(globalZ, Mat4::IDENTITY, 0); }

    float getGlobalZ() const { return _globalZ; }
    const Mat4& getTransform() const { return _transform; }
    uint32_t getFlags() const { return _flags; }

    std::function<void()> func;
    DrawSource source; // optional, copied into the calls' entries

private:
    float _globalZ = 0.0f;
    Mat4 _transform;
    uint32_t _flags = 0;
};

// A render texture's pixels, as the list knows them. `key` is the key of the
// texture that shows the result, so a quad drawn with that texture reads the
// target's content in the backends.
struct RenderTargetInfo {
    uint32_t id = 0;           // 0 is the screen; render textures use 1, 2, ...
    int width = 0, height = 0; // pixels
    std::string_view key;
};

// ---------------------------------------------------------------------------
// Immediate-call vocabulary (inside a custom command)
// ---------------------------------------------------------------------------

enum class Primitive { Triangles, TriangleStrip, Lines, LineStrip };
enum class VertexType { Float, UnsignedByte };

// Built-in attribute locations, and their bits for enableVertexAttributes.
constexpr int kVertexAttribPosition = 0;
constexpr int kVertexAttribColor = 1;
constexpr int kVertexAttribTexCoord = 2;
constexpr uint32_t kVertexAttribFlagPosition = 1u << kVertexAttribPosition;
constexpr uint32_t kVertexAttribFlagColor = 1u << kVertexAttribColor;
constexpr uint32_t kVertexAttribFlagTexCoord = 1u << kVertexAttribTexCoord;
constexpr uint32_t kVertexAttribFlagPosColorTex =
    kVertexAttribFlagPosition | kVertexAttribFlagColor | kVertexAttribFlagTexCoord;

// ---------------------------------------------------------------------------
// What the frame executed (the recording backend's view; tests read it)
// ---------------------------------------------------------------------------

enum class DrawKind {
    Quad,        // addQuad: 4 vertices bl, br, tl, tr
    Placeholder, // addPlaceholder: 4 vertices, `label`
    Geometry,    // drawArrays inside a custom command: `primitive`, copied vertices
    TargetBegin, // a render target starts: `targetId`, `targetSize`, `clearColor` when `clear`
    TargetEnd,   // back to the enclosing target
};

// The text of a recorded frame's entries and calls (texture keys, node names, labels), kept
// in blocks that never move until the frame is cleared: an entry holds views of it, so
// recording a draw copies its text once into a block instead of into strings of its own.
class FrameText {
public:
    FrameText() = default;
    FrameText(const FrameText&) = delete;
    FrameText& operator=(const FrameText&) = delete;

    // A copy of `text` that stays valid until clear().
    std::string_view keep(std::string_view text);
    void clear(); // the blocks stay for the next frame

private:
    static constexpr size_t kBlockSize = 16 << 10;
    static constexpr size_t kOwnBlockOver = kBlockSize / 4; // a longer text gets a block of its own
    std::vector<std::unique_ptr<char[]>> _blocks;           // of kBlockSize, reused frame to frame
    size_t _current = 0;                                    // the block being filled
    size_t _used = 0;                                       // bytes of it
    std::vector<std::unique_ptr<char[]>> _own;              // the long texts, freed at clear()
};

// A texture a custom draw bound to a unit other than 0 (the water's refraction map).
struct BoundTexture {
    int unit = 0;
    const Texture* texture = nullptr; // valid only while the texture lives
    std::string_view key;             // in its frame's text
};

// A vertex attribute of a custom draw at a location other than the built-in three, as
// floats (bytes as the program reads them: 0..1 when normalised).
struct ExtraAttribute {
    int location = 0;
    int components = 0;
    std::vector<float> values; // `components` per vertex
};

// A uniform of the entry's program as it was when the entry executed: a program's
// uniforms change between draws of one frame (a colour per bolt), so the backends read
// these, not the program.
struct RecordedUniform {
    int location = -1;
    ShaderProgram::UniformValue value;
};

// The text an entry holds (its key, label and source) is a view of its frame's FrameText:
// valid until that frame is cleared, as the entry itself is.
struct DrawEntry {
    DrawKind kind = DrawKind::Quad;
    Primitive primitive = Primitive::Triangles;
    std::vector<Vertex> vertices;     // window points (custom draws: after their transform)
    const Texture* texture = nullptr; // valid only while the texture lives; prefer textureKey
    std::string_view textureKey;
    BlendFunc blend = kAlphaNonPremultiplied;
    const ShaderProgram* program = nullptr;
    std::vector<RecordedUniform> uniforms;  // the program's uniforms that were set
    std::vector<BoundTexture> textures;     // custom draws: units 1 and up
    std::vector<ExtraAttribute> attributes; // custom draws: locations 3 and up, enabled
    float globalZ = 0.0f;
    float lineWidth = 1.0f;
    uint32_t target = 0; // where it draws: 0 the screen, else a render target id
    bool scissorEnabled = false;
    Rect scissor;           // points, origin bottom-left
    std::string_view label; // placeholders
    // Source node.
    std::string_view sourceType;
    int sourceTag = -1;
    std::string_view sourceName;
    std::string_view sourceDetail;
    // TargetBegin only.
    uint32_t targetId = 0;
    Size targetSize;
    bool clear = false;
    Color4F clearColor;

    Rect getBounds() const;
    // True when the scissor is on and nothing of the entry can show through it
    // (a zero-area rectangle, or one that misses the entry's bounds).
    bool isClippedAway() const;
};

enum class CallType {
    BindTexture,
    SetBlendFunc,
    SetLineWidth,
    EnableVertexAttributes,
    SetVertexAttribute,
    DrawArrays,
    AddDrawCalls,
    SetScissorEnabled
};

// One immediate call of a custom command, in call order. The arguments:
//   BindTexture             ints[0] unit; texture, textureKey
//   SetBlendFunc            blend
//   SetLineWidth            value
//   EnableVertexAttributes  ints[0] location mask
//   SetVertexAttribute      ints[0] location, [1] components, [2] stride, [3] normalised; vertexType
//   DrawArrays              ints[0] Primitive, [1] first, [2] count; entry
//   AddDrawCalls            ints[0] calls, [1] vertices
//   SetScissorEnabled       ints[0] 1 or 0
struct RecordedCall {
    CallType type = CallType::BindTexture;
    int command = -1; // index of the custom command in this frame's execution order
    int entry = -1;   // DrawArrays: index of the Geometry entry it produced, else -1
    int ints[4] = {0, 0, 0, 0};
    float value = 0.0f;
    VertexType vertexType = VertexType::Float;
    BlendFunc blend;
    const Texture* texture = nullptr;
    std::string_view textureKey; // in its frame's text
};

// Entries are kept between frames and overwritten in place, so steady frames
// allocate nothing.
template <typename T> class ReusedList {
public:
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const T& operator[](size_t i) const { return _items[i]; }
    T& operator[](size_t i) { return _items[i]; }
    const T* begin() const { return _items.data(); }
    const T* end() const { return _items.data() + _count; }
    void clear() { _count = 0; }
    T& next() { // the caller overwrites every field it uses
        if (_count == _items.size()) _items.emplace_back();
        return _items[_count++];
    }
    void popBack() {
        if (_count > 0) --_count;
    }

private:
    std::vector<T> _items;
    size_t _count = 0;
};

struct RecordedFrame {
    // Entries before frameStart were drawn into render targets outside the frame
    // (between the previous frame and this one); the frame itself starts there.
    ReusedList<DrawEntry> entries;
    size_t frameStart = 0;
    ReusedList<RecordedCall> calls;
    FrameText text;         // what the entries' and calls' views point into
    int customCommands = 0; // custom commands executed
    int drawCalls = 0;      // one per quad, placeholder and drawArrays, plus addDrawCalls
    int drawnVertices = 0;
    uint64_t frameNumber = 0; // counts endFrame calls

    void clear();
    // The first entry whose source has this type and, when given, this detail
    // (frame name, label text); null when none.
    const DrawEntry* find(std::string_view sourceType, std::string_view detail = {}) const;
    size_t count(std::string_view sourceType, std::string_view detail = {}) const;
    // A hash of what the frame drew (every entry's kind, target, vertices, texture and source):
    // two runs that drew the same frames give the same hashes.
    uint64_t hash() const;
    // Appends a copy of `entry` whose views point into this frame's text. `copiedBefore`: the
    // entry of `entry`'s frame whose copy is the last one here; the text they share (a run of
    // entries from one node) is kept once.
    DrawEntry& addCopyOf(const DrawEntry& entry, const DrawEntry* copiedBefore = nullptr);
};

// ---------------------------------------------------------------------------
// The renderer
// ---------------------------------------------------------------------------

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void beginFrame();
    void endFrame(); // sort, execute, record, hand to the backends
    // The director's reset: drops what is queued and the recorded frame, whose entries
    // point at textures the reset frees. Attached backends stay attached.
    void reset();

    // Outside beginFrame/endFrame only render-target spans may be queued: each is
    // drawn when its outermost endRenderTarget is queued (a picture rendered once,
    // from an input handler). Other commands queued then are dropped at the next
    // beginFrame with a log line.
    bool isInFrame() const { return _inFrame; }

    // Queueing (between beginFrame and endFrame).
    void addQuad(const QuadCommand& command); // copied
    // `count` quads that share everything but their corners (a particle system's), queued as
    // one command: they draw in order, one entry each, as `count` addQuad calls with those
    // corners would (`command`'s own quad is not used). The caller writes every one of the
    // returned quads, which hold garbage until then and stay valid until the next call that
    // queues anything. Null for a count of 0 (and while the frame executes).
    Quad* addQuads(const QuadCommand& command, size_t count);
    void addPlaceholder(const PlaceholderCommand& command); // copied (the label too)
    void addCommand(CustomCommand* command);                // not copied, not owned
    // Scissor around a node's children: push before them, pop after. A push while
    // a scissor is on clips to both rectangles. Points, origin bottom-left.
    void pushScissor(const Rect& rect, float globalZ = 0.0f);
    void popScissor(float globalZ = 0.0f);
    // Commands between these draw into the target, after a clear when `clear`.
    void beginRenderTarget(const RenderTargetInfo& target, bool clear, const Color4F& clearColor,
                           float globalZ = 0.0f);
    void endRenderTarget(float globalZ = 0.0f);

    // Immediate calls: valid only inside a custom command's func while the list
    // executes; elsewhere they are ignored with a log line.
    void bindTexture(int unit, Texture* texture);
    void setBlendFunc(const BlendFunc& blend);
    void setBlendFunc(BlendFactor source, BlendFactor destination) {
        setBlendFunc(BlendFunc{source, destination});
    }
    void setLineWidth(float width);
    void enableVertexAttributes(uint32_t locationMask); // bit i enables location i
    // `data` is read when drawArrays runs (as the GPU would); it is copied then.
    void setVertexAttribute(int location, int components, VertexType type, bool normalized, int stride,
                            const void* data);
    void drawArrays(Primitive mode, int first, int count);
    int getError() const { return 0; }
    void addDrawCalls(int calls, int vertices);

    // Scissor state, also settable from custom commands. The rectangle is set
    // through GLView::setScissorInPoints. Each frame's execution starts disabled.
    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const { return _scissorEnabled; }
    void setScissorRect(const Rect& rect) { _scissorRect = rect; }
    const Rect& getScissorRect() const { return _scissorRect; }

    // Backends. The recording backend is always on; others are attached by the
    // host or a test and are not owned (detach before destroying one).
    void attachBackend(RenderBackend* backend);
    void detachBackend(RenderBackend* backend);
    const std::vector<RenderBackend*>& getBackends() const { return _backends; }
    RecordingBackend& getRecordingBackend() { return *_recording; }
    // Passed on to every attached backend.
    void releaseRenderTarget(uint32_t id);
    void forgetTexture(const std::string& key);
    void textureDestroyed(const void* owner, const std::string& key); // from ~Texture
    void prepareTexture(const std::string& key);
    void prepareTargetStorage(int width, int height);
    void flushDeferred();

    // What the last endFrame executed.
    const RecordedFrame& getLastFrame() const;
    // The frame being built has this many commands queued (tests, statistics).
    size_t getQueuedCommandCount() const { return _commands.size(); }
    bool isExecuting() const { return _executing; }

private:
    enum class CommandKind : uint8_t {
        Quad,
        QuadBatch,
        Placeholder,
        Custom,
        ScissorPush,
        ScissorPop,
        TargetBegin,
        TargetEnd
    };
    struct Command {
        CommandKind kind;
        float globalZ;
        uint32_t seq;   // arrival, for the stable sort
        uint32_t index; // into the pool of its kind
    };
    // The QuadCommand of a batch (its own quad unused) and its range of _batchQuads.
    struct StoredBatch {
        QuadCommand command;
        size_t first;
        size_t count;
    };
    struct StoredPlaceholder {
        Quad quad;
        std::string label;
        std::string type, name, detail;
        int tag;
    };
    struct StoredTarget {
        RenderTargetInfo info;
        std::string key;
        bool clear;
        Color4F clearColor;
    };
    struct AttribPointer {
        int components = 0;
        VertexType type = VertexType::Float;
        bool normalized = false;
        int stride = 0;
        const void* data = nullptr;
    };
    struct ScissorState {
        bool enabled;
        Rect rect;
    };

    void pushCommand(CommandKind kind, float globalZ, uint32_t index);
    void clearQueue();
    void flushOutsideFrame();
    void sortCommands();
    void execute();
    // The next entry of the record with every field reset but its `vertices` vertices, which
    // the caller writes.
    DrawEntry& nextEntry(DrawKind kind, size_t vertices);
    void executeQuad(const QuadCommand& command, const Quad& quad);
    void copySource(DrawEntry& entry, const DrawSource& source);
    std::string_view keyOf(const Texture* texture); // the texture's key in the frame's text
    RecordedCall* recordCall(CallType type);
    bool checkImmediate(const char* what);
    // `flatColor` stands for a colour attribute that is not enabled.
    void readVertex(int index, const Mat4& transform, const Color4B& flatColor, Vertex& out) const;
    // Up to four components of one enabled attribute of vertex `index` as floats; the count read.
    int readAttribute(int location, int index, float* v) const;
    void recordUniforms(DrawEntry& entry, const ShaderProgram* program);

    std::unique_ptr<RecordingBackend> _recording;
    std::vector<RenderBackend*> _backends;

    std::vector<Command> _commands;
    std::vector<QuadCommand> _quads;
    std::vector<StoredBatch> _batches;
    std::vector<Quad> _batchQuads; // the first _batchQuadCount are queued
    size_t _batchQuadCount = 0;
    std::vector<StoredPlaceholder> _placeholders;
    size_t _placeholderCount = 0;
    std::vector<CustomCommand*> _customs;
    std::vector<Rect> _scissorRects;
    std::vector<StoredTarget> _targets;
    size_t _targetCount = 0;

    int _openTargets = 0; // begins queued without their end

    // Execution state.
    bool _inFrame = false;
    bool _frameEnded = true; // the record holds a finished frame
    bool _executing = false;
    bool _inCustom = false;
    const CustomCommand* _currentCustom = nullptr;
    Mat4 _customTransform;
    Texture* _boundTexture = nullptr;
    Texture* _boundUnits[8] = {}; // units 1..7 (0 is _boundTexture)
    BlendFunc _blend = kAlphaNonPremultiplied;
    float _lineWidth = 1.0f;
    uint32_t _enabledAttribs = 0;
    AttribPointer _attribs[16]; // the locations a GPU guarantees
    bool _scissorEnabled = false;
    Rect _scissorRect;
    std::vector<ScissorState> _scissorStack;
    std::vector<uint32_t> _targetStack;
    uint32_t _currentTarget = 0;
    bool _warnedImmediate = false;
    const Texture* _lastKeyTexture = nullptr; // while executing: whose key _lastKey is
    std::string_view _lastKey;
    // While executing: the last source text kept for each field of DrawSource, so a run of
    // entries from one node (a particle system's quads) keeps its text once.
    struct KeptText {
        std::string_view from; // the view handed in
        std::string_view kept; // its copy in the frame's text
    };
    KeptText _keptType, _keptName, _keptDetail;
    std::string_view keepSourceText(std::string_view text, KeptText& last);
};

} // namespace engine
