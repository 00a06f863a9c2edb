#pragma once
// A place the executed frame goes: the recording backend keeps it for tests, the
// SDL backend draws it into a window or an off-screen surface.
#include <cstdint>
#include <string>

namespace engine {

struct RecordedFrame;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Called once per frame, after the list executed, with everything it drew.
    virtual void renderFrame(const RecordedFrame& frame) = 0;

    // Writes the last rendered frame as a PNG; false when this backend keeps no
    // pixels or the write failed.
    virtual bool savePng(const std::string& path) {
        (void)path;
        return false;
    }
    virtual bool hasPixels() const { return false; }

    // A render target that will not be drawn again (its render texture died).
    virtual void releaseRenderTarget(uint32_t id) { (void)id; }
    // The texture under this key changed or went away: drop any upload of it.
    virtual void forgetTexture(const std::string& key) { (void)key; }
};

} // namespace engine
