#pragma once
// Screen capture: a PNG of a rendered frame.
//
// captureScreen, asked during a frame step (or between steps), writes the frame
// of that step once it is rendered, then calls back on the game thread in the
// same step with (true, full path), or (false, full path) when nothing could be
// written. A relative name lies in the writable folder; a name that climbs out of
// it ("..") is refused. Until it calls back the capture holds the callback and
// the scene that was running when it was asked.
//
// The picture comes from an attached backend that keeps pixels (the SDL
// window or off-screen surface); without one, the recorded frame is drawn once
// with an off-screen software renderer of the window's size. A texture cached
// under the written path is dropped, so the next load reads the new picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scene;
class SdlBackend;

using CaptureCallback = std::function<void(bool ok, const std::string& path)>;

void captureScreen(CaptureCallback callback, const std::string& fileName);

class ScreenCapture {
public:
    static ScreenCapture* getInstance();

    void request(CaptureCallback callback, const std::string& fileName);
    size_t getPendingCount() const { return _pending.size(); }

    // Tests: every capture fails (and writes nothing) while set. Reset clears it.
    void setFailCaptures(bool fail) { _failCaptures = fail; }
    bool getFailCaptures() const { return _failCaptures; }

    // The director's reset: pending captures are dropped without a callback.
    void reset();

private:
    ScreenCapture();
    void writePending(); // after the frame is rendered
    bool write(const std::string& path, std::unique_ptr<SdlBackend>& oneOff, bool& rasterised);

    struct Request {
        CaptureCallback callback;
        std::string path;
        bool valid;
        RefPtr<Scene> scene;
    };
    std::vector<Request> _pending;
    std::vector<Request> _writing;
    bool _failCaptures = false;
};

} // namespace engine
