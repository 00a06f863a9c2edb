#pragma once
// A place the executed frame goes: the recording backend keeps it for tests, the
// SDL backend draws it into a window or an off-screen surface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RecordedFrame;

// A frame's pixels as a backend reads them for a capture, in the order it reads them: the
// reader (the capture's writer thread) turns them into RGBA rows top-down with normalize().
struct FramePixels {
    std::vector<uint8_t> rgba; // its storage is reused from one read to the next
    int width = 0, height = 0;
    bool bottomUp = false; // rows bottom-up, as OpenGL reads them
    bool opaque = false;   // the alpha bytes are not part of the picture: 255
    void normalize();
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Called once per frame, after the list executed: draw the entries from
    // frame.frameStart on (earlier ones went through renderOutsideFrame).
    virtual void renderFrame(const RecordedFrame& frame) = 0;
    // Render targets drawn between frames: entries from `first` on, into their
    // targets only; the screen is left alone.
    virtual void renderOutsideFrame(const RecordedFrame& frame, size_t first) {
        (void)frame;
        (void)first;
    }

    // Writes the last rendered frame as a PNG; false when this backend keeps no
    // pixels or the write failed.
    virtual bool savePng(const std::string& path) {
        (void)path;
        return false;
    }
    virtual bool hasPixels() const { return false; }
    // The last rendered frame's pixels into `pixels` (its storage reused) and their size;
    // false, with no pixels, when this backend keeps none. The screen capture reads them on
    // the game thread and turns and encodes them elsewhere.
    virtual bool readFramePixels(FramePixels& pixels) {
        pixels.rgba.clear();
        pixels.width = pixels.height = 0;
        return false;
    }

    // A render target that will not be drawn again (its render texture died).
    virtual void releaseRenderTarget(uint32_t id) { (void)id; }
    // The texture under this key changed or went away: drop any upload of it.
    virtual void forgetTexture(const std::string& key) { (void)key; }
    // This texture object is being destroyed (only its identity may be used): a copy made of
    // it may go. Another texture under the same key keeps its own.
    virtual void textureDestroyed(const void* owner, const std::string& key) {
        (void)owner;
        (void)key;
    }
    // A texture the game is likely to draw soon (a scene's sheet loaded while its doors are
    // closed): a backend that keeps copies of textures may make its copy ahead, a part a frame,
    // so that the first frame drawing it does not pay for it. Only the key is kept: the
    // texture is looked up again when its turn comes and skipped when it has gone.
    virtual void prepareTexture(const std::string& key) { (void)key; }
    // A render target of this size the game will make soon (a scene's capture and passes): a
    // backend that keeps storage for its targets may make it now, outside the frames, for the
    // next target of that size to take.
    virtual void prepareTargetStorage(int width, int height) {
        (void)width;
        (void)height;
    }
    // Caches are about to drop what nothing else holds: draw now whatever was left for a
    // later frame and let go of the objects it held, so that what the game sees as used
    // does not depend on how this backend draws.
    virtual void flushDeferred() {}
};

} // namespace engine
