#pragma once
// Screen capture: a PNG of a rendered frame.
//
// captureScreen, asked during a frame step (or between steps), reads the pixels of
// that step's frame on the game thread once it is rendered; a writer thread encodes
// them and replaces the file whole (a temporary file renamed over it). The callback
// comes on the game thread, in request order, never inside the call: from a later
// step's post-render hook once the file is written (a headless host waits for the
// writer before each step, so that is the next step), or from deliverWrites.
// (true, full path), or (false, full path) when nothing could be written. A relative
// name lies in the writable folder; a name that climbs out of it ("..") is refused.
// Until it calls back the capture holds the callback and the scene that was running
// when it was asked.
//
// The picture comes from an attached backend that keeps pixels (the GL or SDL
// window or off-screen surface); without one, the recorded frame is drawn once
// with an off-screen software renderer of the window's size. When the file is
// written a texture cached under its path is dropped, so the next load reads the
// new picture. With such a backend attached, the writer makes the storage of the
// pixels ahead (at the first frame) and keeps it from one capture to the next, so
// that the game thread's read writes into memory the system has handed out already.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Scene;
class SdlBackend;

using CaptureCallback = std::function<void(bool ok, const std::string& path)>;

void captureScreen(CaptureCallback callback, const std::string& fileName);

class ScreenCapture {
public:
    static ScreenCapture* getInstance();

    void request(CaptureCallback callback, const std::string& fileName);
    // Asked and not read yet.
    size_t getPendingCount() const { return _pending.size(); }
    // Read and not yet written (any thread): a headless host waits for these before a
    // step, so that a seeded run calls back at the same frame.
    size_t getWritesInProgress() const;
    // Waits for every capture read so far to be written, then calls their callbacks (the
    // test fixture, after each step: a capture then reports within the step that read it).
    void deliverWrites();
    // Tests: while held, the writer starts no write (a read capture stays in progress).
    void setWritesHeld(bool held);
    // Bytes of storage ready for the next read (any thread).
    size_t getStorageReadyBytes() const;

    // Tests: every capture fails (and writes nothing) while set. Reset clears it.
    void setFailCaptures(bool fail) { _failCaptures = fail; }
    bool getFailCaptures() const { return _failCaptures; }

    // The director's reset: pending captures are dropped without a callback; a write
    // under way is finished first, and its callback dropped too.
    void reset();

private:
    ScreenCapture();
    void writePending(); // after the frame is rendered
    bool readFrame(FramePixels& pixels, std::unique_ptr<SdlBackend>& oneOff, bool& rasterised);
    void prepareStorage(); // once a backend that keeps pixels is attached
    bool ensureWriter();   // false in a forked child: it writes on the game thread
    void writerMain();
    void deliverFinished(); // the callbacks of the writes finished so far
    void finishWrite(uint64_t id, bool ok);

    struct Request {
        CaptureCallback callback;
        std::string path;
        bool valid;
        RefPtr<Scene> scene;
    };
    std::vector<Request> _pending;
    std::vector<Request> _reading;
    std::map<uint64_t, Request> _writing; // game thread: read, waiting for the writer
    uint64_t _nextId = 1;
    bool _failCaptures = false;

    struct WriteJob { // writer side: plain data only
        uint64_t id = 0;
        uint64_t epoch = 0;
        std::string path;
        FramePixels pixels; // no rgba: nothing to write, the capture failed
    };
    struct Written {
        uint64_t id;
        bool ok;
    };
    static bool write(WriteJob& job); // turned, encoded and written: any thread
    mutable std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<WriteJob> _jobs;
    std::vector<Written> _written; // finished, waiting for the game thread
    size_t _unwritten = 0;         // jobs queued or in the writer's hands
    uint64_t _epoch = 0;           // advances at reset; older results are dropped
    bool _held = false;
    int _writerProcess = 0;      // the process that started the writer (a forked child starts its own)
    std::vector<uint8_t> _spare; // storage for the next read: made ahead, given back by the writer
    size_t _spareToMake = 0;     // bytes the writer is asked to make ahead
    size_t _spareAsked = 0;      // the size last asked for (written on the game thread, under _mutex)
};

} // namespace engine
