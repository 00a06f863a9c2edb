#include "engine/render/ScreenCapture.h"

#include <memory>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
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

bool ScreenCapture::write(const std::string& path, std::unique_ptr<SdlBackend>& oneOff, bool& rasterised) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (RenderBackend* backend : renderer->getBackends()) {
        if (backend->hasPixels()) return backend->savePng(path);
    }
    // No backend keeps pixels: draw the recorded frame once, off-screen, for all
    // the captures of this frame.
    if (!rasterised) {
        rasterised = true;
        Size size = Director::getInstance()->getWindowSize();
        oneOff.reset(new SdlBackend());
        if (!oneOff->createOffscreen(static_cast<int>(size.width), static_cast<int>(size.height))) {
            oneOff.reset();
            return false;
        }
        oneOff->renderFrom(renderer->getLastFrame(), 0);
    }
    return oneOff && oneOff->savePng(path);
}

void ScreenCapture::writePending() {
    if (_pending.empty()) return;
    // Asked during a callback: waits for the next frame.
    _writing.swap(_pending);
    std::unique_ptr<SdlBackend> oneOff;
    bool rasterised = false;
    for (Request& r : _writing) {
        bool ok = false;
        if (_failCaptures) {
            log("ScreenCapture: %s not written (captures set to fail)", r.path.c_str());
        } else if (r.valid) {
            ok = write(r.path, oneOff, rasterised); // a failed write logs its one line
        }
        if (ok) {
            // The next load of this path must read the new picture.
            if (TextureCache* cache = Director::getInstance()->getTextureCache())
                cache->removeTextureForKey(r.path);
            Director::getInstance()->getRenderer()->forgetTexture(r.path);
        }
        CaptureCallback callback = std::move(r.callback);
        if (callback) callback(ok, r.path);
    }
    _writing.clear(); // releases the held scenes
}

void ScreenCapture::reset() {
    _pending.clear();
    _failCaptures = false;
}

} // namespace engine
