#pragma once
// Draws the executed frame with SDL2: into a window, or into an off-screen
// surface with SDL's software renderer (no display needed: headless runs, tests,
// screenshots, machines without OpenGL). Off-screen pixels depend only on the
// frame's entries. The order of drawing is DrawingBackend's.
//
// Points are pixels, y up; SDL's pixels are y down, so the screen is flipped.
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
#include "engine/render/DrawingBackend.h"
#include "engine/render/TextureAccess.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

struct DrawEntry;
struct RecordedFrame;
class ShaderProgram;
class Texture;

class SdlBackend : public DrawingBackend {
public:
    SdlBackend();
    ~SdlBackend() override;

    // One of the two, once. False (one log line) when SDL refuses.
    bool createWindow(const std::string& title, int width, int height);
    bool createOffscreen(int width, int height);
    bool isOffscreen() const override { return _surface != nullptr; }
    bool isReady() const override { return _renderer != nullptr; }
    int getWidth() const override { return _width; }
    int getHeight() const override { return _height; }

    void renderOutsideFrame(const RecordedFrame& frame, size_t first) override;
    void releaseRenderTarget(uint32_t id) override;
    void forgetTexture(const std::string& key) override;

    Color4B readPixel(int x, int y) override;
    std::vector<uint8_t> readPixels() override;

    // Uploads held (tests check re-uploads).
    size_t getUploadedTextureCount() const { return _textures.size(); }
    uint64_t getUploadCount() const { return _uploads; }

    // For processes without a display: makes SDL's video use its display-less
    // driver (windows then draw in software) unless the environment chose one.
    // Off-screen mode needs no video at all.
    static void preferHeadlessVideo();

protected:
    void beginScreen() override;
    void presentScreen() override;
    bool openTarget(const DrawEntry& begin) override;
    void bindTarget(uint32_t id) override;
    void clearTarget(const Color4F& color) override;
    void drawItem(const DrawEntry& entry) override;
    void finishEntries() override;
    void frameFinished() override { evictUnused(); }
    bool readsTexture(const DrawEntry& entry) const override; // false when drawn without its texture

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        UploadStamp stamp;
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
    void applyScissor(const DrawEntry& entry);
    void setSdlClip(bool on);
    void submitTriangles(SDL_Texture* texture); // the scratch triangles, cut to the scissor
    void drawQuad(const DrawEntry& entry);
    void drawPlaceholder(const DrawEntry& entry);
    void drawGeometry(const DrawEntry& entry);
    bool isBuiltinProgram(const ShaderProgram* program) const; // null counts as built-in
    void drawLines(const DrawEntry& entry);
    void drawText(std::string_view text, float x, float y, float maxWidth, const Color4B& color);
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
    int _currentHeight = 0;
    bool _flipY = true;
    bool _clipOn = false;
    int _clip[4] = {0, 0, 0, 0};
    uint64_t _uploads = 0;
    struct Scratch; // vertex and index buffers, reused
    std::unique_ptr<Scratch> _scratch;
};

} // namespace engine
