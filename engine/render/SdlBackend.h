#pragma once
// Draws the executed frame with SDL2: into a window, or into an off-screen
// surface with SDL's software renderer (no display needed: headless runs, tests,
// screenshots). Off-screen pixels depend only on the frame's entries.
//
// Points are pixels, y up; SDL's pixels are y down, so the screen is flipped.
// Render targets are stored bottom-up (row 0 is y = 0), as a GPU stores them: a
// sprite over a render texture needs flipping to show upright.
//
// Everything is drawn as texture x vertex colour; shader programs are ignored.
// Geometry that a program other than the engine's built-ins draws with blending
// off (one, zero) composes the picture under it itself (water seen through): it
// is drawn as its vertex colours blended over what lies beneath, textures unused.
// Blend pairs SDL has no mode for get the nearest one (see blendModeFor).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

struct DrawEntry;
struct RecordedFrame;
class ShaderProgram;
class Texture;

class SdlBackend : public RenderBackend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // One of the two, once. False (one log line) when SDL refuses.
    bool createWindow(const std::string& title, int width, int height);
    bool createOffscreen(int width, int height);
    bool isOffscreen() const { return _surface != nullptr; }
    bool isReady() const { return _renderer != nullptr; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // Off-screen only: a frame leaves the screen undrawn until its pixels are read
    // (savePng, readPixels, a capture), which then draws the last frame's screen from
    // its record. Render targets a frame draws are drawn with it (later frames may show
    // them: a backdrop rendered once), except a target cleared and redrawn every frame,
    // which is drawn only with the screen that shows it; its entries are kept (their
    // textures retained) until a later frame clears it again, and drawn then if anything
    // shows it before (a pause's blur of the last frame). The pixels read are those of
    // drawing every frame. A frame whose order of drawing matters (a target shown before
    // the frame draws it again, a target drawn from another) is drawn whole at once.
    void setDrawScreenOnlyWhenRead(bool on);
    bool getDrawScreenOnlyWhenRead() const { return _drawScreenWhenRead; }
    // Frames whose screen was drawn, and those left undrawn (tests, statistics).
    uint64_t getScreensDrawn() const { return _screensDrawn; }
    uint64_t getScreensSkipped() const { return _screensSkipped; }

    void renderFrame(const RecordedFrame& frame) override;
    void renderOutsideFrame(const RecordedFrame& frame, size_t first) override;
    // Clears the screen and draws the entries from `first` on (0: also the render
    // targets drawn before the frame, for a one-off capture of a recorded frame).
    void renderFrom(const RecordedFrame& frame, size_t first);
    bool savePng(const std::string& path) override; // the last rendered frame
    bool hasPixels() const override { return _renderer != nullptr; }
    void releaseRenderTarget(uint32_t id) override;
    void forgetTexture(const std::string& key) override;
    void flushDeferred() override { drawKeptSpans(); }

    // The last frame's pixel at (x, y) in points (y up); black outside.
    Color4B readPixel(int x, int y);
    // The whole last frame, RGBA rows top-down; empty when not ready.
    std::vector<uint8_t> readPixels();

    // Uploads held (tests check re-uploads).
    size_t getUploadedTextureCount() const { return _textures.size(); }
    uint64_t getUploadCount() const { return _uploads; }

    // For processes without a display: makes SDL's video use its display-less
    // driver (windows then draw in software) unless the environment chose one.
    // Off-screen mode needs no video at all.
    static void preferHeadlessVideo();

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        const void* owner = nullptr; // identity of what was uploaded
        const uint8_t* pixels = nullptr;
        uint32_t generation = 0;
        int width = 0, height = 0;
        bool nearest = false;
        bool repeat = false;
        uint64_t lastUsed = 0;
    };
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::string key;
    };

    SDL_Texture* textureFor(const DrawEntry& entry, bool* repeat);
    Target* targetFor(uint32_t id, int width, int height);
    void bindTarget(uint32_t id);
    void applyScissor(const DrawEntry& entry);
    enum class Pass { Everything, TargetsOnly, ScreenOnly };
    void drawEntries(const RecordedFrame& frame, size_t first, Pass pass);
    void drawScreen(const RecordedFrame& frame, size_t first, Pass pass);
    bool screenNeedsTargetsInOrder(const RecordedFrame& frame) const;
    void drawUndrawnScreen(); // before the screen's pixels are read
    struct TargetUse;
    TargetUse& useOf(uint32_t id, const std::string& key);
    void keepSkippedSpans(const RecordedFrame& frame);
    bool frameNeedsKeptSpans(const RecordedFrame& frame) const;
    void drawKeptSpans();
    void dropKeptSpans();
    bool readsTexture(const DrawEntry& entry) const; // false when drawn without its texture
    void setSdlClip(bool on);
    void submitTriangles(SDL_Texture* texture); // the scratch triangles, cut to the scissor
    void drawQuad(const DrawEntry& entry);
    void drawPlaceholder(const DrawEntry& entry);
    void drawGeometry(const DrawEntry& entry);
    void noteBuiltinPrograms();                                // once per drawn frame
    bool isBuiltinProgram(const ShaderProgram* program) const; // null counts as built-in
    void drawLines(const DrawEntry& entry);
    void drawText(const std::string& text, float x, float y, float maxWidth, const Color4B& color);
    float toPixelY(float y) const;
    void evictUnused();
    bool selectScreen();
    bool makeWhite();
    void destroy();

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _screen = nullptr; // window mode draws here first, so it can be read back
    SDL_Texture* _white = nullptr;  // flat colour is drawn as white x colour
    bool _ownsVideo = false;
    int _width = 0, _height = 0;

    std::map<std::string, Uploaded, std::less<>> _textures;
    std::map<uint32_t, Target> _targets;
    uint32_t _currentTarget = 0;
    std::vector<uint32_t> _targetStack; // scratch, reused
    int _currentHeight = 0;
    bool _flipY = true;
    bool _clipOn = false;
    int _clip[4] = {0, 0, 0, 0};
    const ShaderProgram* _builtinPrograms[5] = {};
    uint64_t _frames = 0;
    bool _drawScreenWhenRead = false;
    // The frame whose screen is not drawn yet: its record, checked to be unchanged.
    const RecordedFrame* _undrawn = nullptr;
    size_t _undrawnStart = 0, _undrawnSize = 0;
    uint64_t _undrawnNumber = 0;
    bool _warnedLostScreen = false;
    uint64_t _screensDrawn = 0, _screensSkipped = 0;
    struct TargetUse {
        uint32_t id = 0;
        std::string key;
        uint64_t lastCleared = 0; // the frame of its last cleared draw in a frame
    };
    std::vector<TargetUse> _targetUses;
    struct SkippedSpan {
        size_t begin; // its TargetBegin entry
        uint32_t id;
    };
    std::vector<SkippedSpan> _skippedSpans; // the spans the undrawn frame left undrawn
    bool _deferSpans = false;               // inside renderFrame's targets pass
    // Copies of the spans the last undrawn frame skipped, and the textures they show.
    std::unique_ptr<RecordedFrame> _kept;
    std::vector<uint32_t> _keptIds;
    std::vector<std::string> _keptKeys; // their textures' keys
    std::vector<Texture*> _keptTextures;
    struct TargetSeen {
        const std::string* key;
        size_t index; // last TargetBegin
    };
    mutable std::vector<TargetSeen> _targetsSeen; // scratch, reused
    uint64_t _uploads = 0;
    struct Scratch; // vertex and index buffers, reused
    std::unique_ptr<Scratch> _scratch;
};

} // namespace engine
