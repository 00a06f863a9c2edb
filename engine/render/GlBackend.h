#pragma once
// Draws the executed frame with OpenGL ES 2.0: in a window through SDL's GL context,
// or headless through EGL with no display (Mesa's surfaceless platform; its llvmpipe
// driver rasterises on the CPU when there is no GPU). Entry points come from libepoxy.
//
// Every program runs as written: the engine's built-ins and the game's own, compiled
// from their GLSL ES 1.00 sources on first use, with the uniforms, extra attributes and
// texture units their draws recorded. A program that does not compile or link is
// logged once, naming it and its log, and its draws use the built-in texture x colour
// program. Blend pairs are applied exactly (glBlendFunc). The screen is drawn into a
// texture of its own, so a frame can be read back after a window showed it.
//
// Draws that share their program, texture, blend and scissor go to the GPU together.
// Game thread only; each call makes this backend's context current.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawingBackend.h"
#include "engine/render/TextureAccess.h"

struct SDL_Window;

namespace engine {

class GlBackend : public DrawingBackend {
public:
    GlBackend();
    ~GlBackend() override;

    // One of the two, once. False (one log line saying why) when no context can be made.
    bool createOffscreen(int width, int height);
    bool createWindow(const std::string& title, int width, int height);
    bool isOffscreen() const override { return _ready && !_window; }
    bool isReady() const override { return _ready; }
    int getWidth() const override { return _width; }
    int getHeight() const override { return _height; }
    // The driver's name ("llvmpipe (LLVM ...)"); empty before a context exists.
    const std::string& getRendererName() const { return _rendererName; }

    // Draws, into a small target of the screen's format, each usual draw state of every program
    // the shader cache holds (ShaderProgram::getUsualDrawStates), so that a CPU rasteriser has
    // built their code before a frame first draws them. Outside the frames, once the programs are
    // loaded (the host calls it after the game's launch); it draws nothing a frame shows. The
    // number of states drawn.
    int warmUpDrawStates();

    void renderFrame(const RecordedFrame& frame) override;
    void renderOutsideFrame(const RecordedFrame& frame, size_t first) override;
    void releaseRenderTarget(uint32_t id) override;
    void forgetTexture(const std::string& key) override;
    void textureDestroyed(const void* owner, const std::string& key) override;
    void prepareTexture(const std::string& key) override;
    // Made at once, as a spare (within the spares' budget, and dropped like one when no target
    // of its size comes): the frame that first draws such a target only clears it.
    void prepareTargetStorage(int width, int height) override;
    void flushDeferred() override;

    // On: a texture read from a file gives its pixels up once its copy here is whole
    // (Texture::releasePixels), so that it is not held twice; that copy is then kept as long
    // as the texture lives. Only for a backend that is the only one drawing (the host's):
    // another would find the pixels gone. Off by default.
    void setReleasesCopiedPixels(bool on) { _releasesCopiedPixels = on; }

    Color4B readPixel(int x, int y) override;
    std::vector<uint8_t> readPixels() override;
    bool readFramePixels(FramePixels& pixels) override;

    // Uploads held and made (tests check re-uploads); GPU draw calls of the last drawn frame.
    // An upload made ahead counts once, when it starts.
    size_t getUploadedTextureCount() const { return _textures.size(); }
    // Textures queued by prepareTexture and not uploaded whole yet.
    size_t getPreparedCount() const { return _prepared.size(); }
    // Bytes of texture rows uploaded ahead at most a frame: a texture's rows are spread over
    // frames. Making a texture's storage costs about as much as filling it (the driver clears
    // it) and can not be split. Off-screen it is made on a thread of this backend's own, with a
    // context that shares this one's textures, and its rows follow once it is there. Where
    // there is no such thread (a window) it counts whole: a frame that made nothing else ahead
    // may make one up to kLargestMadeAhead, and a larger one is made by the frame that first
    // draws it. A draw that meets a texture whose storage is being made waits for it.
    static constexpr size_t kUploadAheadBytesPerFrame = 1u << 20;
    static constexpr size_t kLargestMadeAhead = 3u << 20;
    uint64_t getUploadCount() const { return _uploads; }
    // Waits until the storage asked of the thread that makes it is made (tests).
    void waitForStorageMadeAhead();
    // Render targets made from the storage of a released one of their size.
    uint64_t getTargetsReused() const { return _targetsReused; }
    size_t getSpareTargetCount() const { return _spareTargets.size(); }
    // The program with this ShaderProgram id has its GL copy.
    bool isProgramCompiled(uint32_t id) const { return _programs.count(id) > 0; }
    int getLastDrawCalls() const { return _lastDrawCalls; }

protected:
    void prepareFrame() override;
    void beginScreen() override;
    void presentScreen() override;
    bool openTarget(const DrawEntry& begin) override;
    void bindTarget(uint32_t id) override;
    void clearTarget(const Color4F& color) override;
    void drawItem(const DrawEntry& entry) override;
    void finishEntries() override;
    void frameFinished() override;
    void screenLeftUndrawn(const RecordedFrame& frame, size_t first) override;

private:
    struct Context;      // EGL or SDL's GL context
    struct Compiled;     // a program's GL copy
    struct StorageMaker; // the thread that makes textures' storage ahead, off-screen
    struct Uploaded {
        unsigned texture = 0;
        UploadStamp stamp;
        int rows = 0; // rows of the pixels uploaded so far (made ahead a part a frame)
        bool nearest = false, repeat = false;
        bool only = false;   // the texture gave its pixels up: not evicted while it lives
        bool orphan = false; // its texture died: dropped with the next evictions
        uint64_t making = 0; // its storage is being made ahead: the maker's job
        uint64_t lastUsed = 0;
    };
    struct Target {
        unsigned framebuffer = 0, texture = 0;
        int width = 0, height = 0;
        std::string key;
        bool nearest = false, repeat = false;
        uint64_t lastUsed = 0; // spares: the frame it was released
    };
    struct Batch; // vertices waiting for one draw call

    bool makeCurrent();
    void warmUp();
    bool setUp(int width, int height);
    void destroy();
    Target* makeTarget(Target& t, int width, int height, bool fromSpares = true);
    void keepSpare(Target&& spare); // among the spares, the oldest dropped beyond their budget
    void dropTarget(Target& t);
    unsigned textureFor(const Texture* texture, std::string_view key, bool* drawable);
    bool isTargetKey(std::string_view key) const;
    // Makes the copy of `texture` ahead of its draw, within this frame's budget (one row at
    // least), and marks it used now: Whole once it is whole or when it is not made ahead, Making
    // while its storage is being made, Later when this frame's budget is spent.
    enum class Ahead { Whole, Making, Later };
    Ahead uploadAhead(const Texture* texture);
    void uploadRows(Uploaded& u, const TextureFacts& facts, int rows);
    void releaseCopied(Uploaded& u, const Texture* texture, const TextureFacts& facts);
    void uploadPrepared();          // the textures prepareTexture queued, within this frame's budget
    StorageMaker* storageMaker();   // started at first need; null where there is none
    void finishMaking(Uploaded& u); // waits for its storage when it is being made
    void setSampling(unsigned texture, bool nearest, bool repeat, bool* nowNearest, bool* nowRepeat);
    Compiled* compiled(const ShaderProgram* program);
    Compiled* fallbackProgram(); // the built-in texture x colour program
    static const ShaderProgram* builtin(const char* name);
    bool compile(Compiled& c, const ShaderProgram& program);
    void setScissor(const DrawEntry& entry);
    void applyBlend(const BlendFunc& blend);
    // What every draw call sets: scissor, blend, the program with its matrix (for a view of
    // this size, 0: the bound target's) and its sampler on unit 0.
    void applyDrawState(const Compiled& program, const BlendFunc& blend, bool scissorOn, const int* scissor,
                        int viewWidth = 0, int viewHeight = 0);
    // Vertices (GlVertex from the start of `data`, what follows is the caller's) into the
    // streamed buffer, the three built-in attributes pointed at them.
    void uploadVertices(const void* data, size_t bytes);
    void flush();
    void drawQuad(const DrawEntry& entry);
    void drawPlaceholder(const DrawEntry& entry);
    void drawGeometry(const DrawEntry& entry);
    void drawWithOwnProgram(const DrawEntry& entry);
    void evictUnused();

    std::unique_ptr<Context> _context;
    SDL_Window* _window = nullptr;
    bool _ready = false;
    int _width = 0, _height = 0;
    std::string _rendererName;

    Target _screen; // id 0
    std::map<uint32_t, Target> _targets;
    std::vector<Target> _spareTargets; // released, oldest first, for the next of their size
    uint64_t _targetsReused = 0;
    int _viewWidth = 0, _viewHeight = 0; // the bound target's size
    std::map<std::string, Uploaded, std::less<>> _textures;
    std::unordered_map<uint32_t, std::unique_ptr<Compiled>> _programs; // by ShaderProgram id
    const ShaderProgram* _fallbackSource = nullptr;
    unsigned _white = 0;
    unsigned _buffer = 0; // streamed vertices
    int _maxAttributes = 8;
    std::unique_ptr<Batch> _batch;
    uint64_t _uploads = 0;
    std::deque<std::string> _prepared; // keys of textures to upload ahead, in turn
    std::unique_ptr<StorageMaker> _maker;
    bool _makerTried = false;
    size_t _aheadLeft = 0; // bytes this frame may still upload ahead
    int _drawCalls = 0, _lastDrawCalls = 0;
    bool _releasesCopiedPixels = false;
};

} // namespace engine
