#pragma once
// A place the executed frame goes: the recording backend keeps it for tests, the
// SDL backend draws it into a window or an off-screen surface.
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
};

} // namespace engine
