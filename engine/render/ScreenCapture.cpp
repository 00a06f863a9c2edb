#include "engine/render/ScreenCapture.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// True when a relative name stays inside the folder it is joined to.
bool staysInside(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

void captureScreen(CaptureCallback callback, const std::string& fileName) {
    ScreenCapture::getInstance()->request(std::move(callback), fileName);
}

ScreenCapture* ScreenCapture::getInstance() {
    static ScreenCapture* instance = new ScreenCapture(); // lives for the whole process, like the director
    return instance;
}

ScreenCapture::ScreenCapture() {
    Director* director = Director::getInstance();
    director->addPostRenderHook("ScreenCapture", [this] { writePending(); });
    director->addCacheHooks("ScreenCapture", nullptr, [this] { reset(); });
}

void ScreenCapture::request(CaptureCallback callback, const std::string& fileName) {
    Request r;
    r.callback = std::move(callback);
    r.valid = !fileName.empty();
    if (fileName.empty()) {
        r.path = FileUtils::getInstance()->getWritablePath();
        log("ScreenCapture: no file name given");
    } else if (FileUtils::isAbsolutePath(fileName)) {
        r.path = fileName;
    } else {
        r.path = FileUtils::getInstance()->getWritablePath() + fileName;
        if (!staysInside(fileName)) {
            r.valid = false;
            log("ScreenCapture: %s leaves the writable folder, refused", fileName.c_str());
        }
    }
    r.scene = Director::getInstance()->getRunningScene();
    _pending.push_back(std::move(r));
}

bool ScreenCapture::readFrame(FramePixels& pixels, std::unique_ptr<SdlBackend>& oneOff, bool& rasterised) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (RenderBackend* backend : renderer->getBackends()) {
        if (backend->hasPixels()) return backend->readFramePixels(pixels);
    }
    // No backend keeps pixels: draw the recorded frame once, off-screen, for all
    // the captures of this frame.
    if (!rasterised) {
        rasterised = true;
        Size size = Director::getInstance()->getWindowSize();
        oneOff.reset(new SdlBackend());
        if (!oneOff->createOffscreen(static_cast<int>(size.width), static_cast<int>(size.height))) {
            oneOff.reset();
        } else {
            oneOff->renderFrom(renderer->getLastFrame(), 0);
        }
    }
    if (!oneOff) {
        pixels.rgba.clear();
        pixels.width = pixels.height = 0;
        return false;
    }
    return oneOff->readFramePixels(pixels);
}

void ScreenCapture::prepareStorage() {
    const Size size = Director::getInstance()->getWindowSize();
    if (size.width < 1.0f || size.height < 1.0f) return;
    const size_t bytes = static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4;
    if (bytes == _spareAsked) return;
    const auto& backends = Director::getInstance()->getRenderer()->getBackends();
    if (std::none_of(backends.begin(), backends.end(), [](RenderBackend* b) { return b->hasPixels(); }))
        return;
    const bool writer = ensureWriter();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _spareAsked = bytes;
        if (writer) _spareToMake = bytes;
    }
    _wake.notify_one();
}

void ScreenCapture::writePending() {
    prepareStorage();
    if (!_pending.empty()) {
        // Asked during a callback below: waits for the next frame.
        _reading.swap(_pending);
        std::unique_ptr<SdlBackend> oneOff;
        bool rasterised = false;
        std::vector<WriteJob> jobs;
        jobs.reserve(_reading.size());
        for (Request& r : _reading) {
            WriteJob job;
            job.id = _nextId++;
            job.path = r.path;
            if (_failCaptures) {
                log("ScreenCapture: %s not written (captures set to fail)", r.path.c_str());
            } else if (r.valid) {
                // The game thread's part: the frame's pixels, read now. Turning, encoding and
                // writing them are the writer's.
                {
                    std::lock_guard<std::mutex> lock(_mutex);
                    job.pixels.rgba.swap(_spare);
                }
                if (!readFrame(job.pixels, oneOff, rasterised) || job.pixels.rgba.empty()) {
                    job.pixels.rgba.clear();
                    log("ScreenCapture: no pixels to write to %s", r.path.c_str());
                }
            }
            _writing.emplace(job.id, std::move(r));
            jobs.push_back(std::move(job));
        }
        _reading.clear();
        if (!ensureWriter()) {
            // A forked child of a process that had a writer starts no thread: it writes here.
            for (WriteJob& job : jobs) {
                const bool ok = write(job);
                std::lock_guard<std::mutex> lock(_mutex);
                _written.push_back(Written{job.id, ok});
            }
            jobs.clear();
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            for (WriteJob& job : jobs) {
                job.epoch = _epoch;
                _jobs.push_back(std::move(job));
                ++_unwritten;
            }
        }
        _wake.notify_one();
    }
    deliverFinished();
}

bool ScreenCapture::ensureWriter() {
    const int process = static_cast<int>(::getpid());
    if (_writerProcess == process) return true;
    if (_writerProcess != 0) return false; // forked: threads are not to be started there
    _writerProcess = process;
    // Lives as long as the process, like this object; it sleeps while there is nothing to write.
    std::thread([this] { writerMain(); }).detach();
    return true;
}

bool ScreenCapture::write(WriteJob& job) {
    if (job.pixels.rgba.empty()) return false;
    job.pixels.normalize();
    // A failed write logs its one line.
    return Image::writePixels(job.pixels.rgba.data(), job.pixels.width, job.pixels.height, job.path);
}

void ScreenCapture::writerMain() {
    for (;;) {
        WriteJob job;
        size_t spareToMake = 0;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _spareToMake > 0 || (!_held && !_jobs.empty()); });
            std::swap(spareToMake, _spareToMake);
            if (spareToMake == 0) {
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
        }
        if (spareToMake > 0) {
            std::vector<uint8_t> made(spareToMake); // every page touched here, not by the read
            {
                std::lock_guard<std::mutex> lock(_mutex);
                if (_spare.size() != spareToMake) _spare.swap(made);
            }
            releasePixelsInBackground(std::move(made));
            continue;
        }
        const bool ok = write(job);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Kept for the next read; a second one, of captures read together, goes.
            if (_spare.size() != _spareAsked) _spare.swap(job.pixels.rgba);
            if (job.epoch == _epoch) _written.push_back(Written{job.id, ok});
            --_unwritten;
        }
        releasePixelsInBackground(std::move(job.pixels.rgba));
        _idle.notify_all();
    }
}

void ScreenCapture::deliverFinished() {
    std::vector<Written> written;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        written.swap(_written);
    }
    for (const Written& w : written)
        finishWrite(w.id, w.ok);
}

void ScreenCapture::finishWrite(uint64_t id, bool ok) {
    auto it = _writing.find(id);
    if (it == _writing.end()) return;
    Request r = std::move(it->second);
    _writing.erase(it);
    if (ok) {
        // The next load of this path must read the new picture.
        if (TextureCache* cache = Director::getInstance()->getTextureCache())
            cache->removeTextureForKey(r.path);
        Director::getInstance()->getRenderer()->forgetTexture(r.path);
    }
    CaptureCallback callback = std::move(r.callback);
    if (callback) callback(ok, r.path);
    // r (and the scene it holds) goes here.
}

size_t ScreenCapture::getStorageReadyBytes() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _spare.size();
}

size_t ScreenCapture::getWritesInProgress() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _unwritten;
}

void ScreenCapture::deliverWrites() {
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _idle.wait(lock, [this] { return _unwritten == 0 || _held; });
    }
    deliverFinished();
}

void ScreenCapture::setWritesHeld(bool held) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _held = held;
    }
    _wake.notify_all();
    _idle.notify_all();
}

void ScreenCapture::reset() {
    _pending.clear();
    _failCaptures = false;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _held = false;
        _unwritten -= _jobs.size();
        _jobs.clear();
        ++_epoch;
        // A file half written by a test that has ended would land in a folder being removed.
        _idle.wait(lock, [this] { return _unwritten == 0; });
        _written.clear();
    }
    auto writing = std::move(_writing);
    _writing.clear(); // releases the held scenes
}

} // namespace engine
