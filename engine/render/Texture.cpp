/*
 * Keeps a texture's pixels in memory and moves them between three states: held, given up to a
 * backend's copy, and decoded again from the source file. New pixels pass the same size check
 * whether they come from creation, replacement or restoring. Buffers that are dropped go through
 * releasePixelsInBackground(), which sends large ones to a detached worker thread and frees small
 * ones at once. The key, source file and generation tie the object to what the backends hold.
 */
#include "engine/render/Texture.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Giving a few megabytes back to the system takes a millisecond or so; a purge of
// a scene's sheets would stall its frame for many. Large buffers are handed to
// this thread instead. It lives as long as the process.
class PixelReclaimer {
public:
    // In bytes: a 256 x 256 RGBA picture takes 256 * 256 * 4 = 262144 and just reaches it.
    static constexpr size_t kThreshold = 256 * 1024;

    static PixelReclaimer& instance() {
        static PixelReclaimer* reclaimer = new PixelReclaimer(); // never destroyed: textures die late
        return *reclaimer;
    }

    void reclaim(std::vector<uint8_t>&& pixels) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _pending.push_back(std::move(pixels));
        }
        _wake.notify_one();
    }

private:
    PixelReclaimer() : _thread([this] { run(); }) { _thread.detach(); }

    // Swapping the whole queue out keeps the lock short; the buffers are freed after it is
    // released, so reclaim() does not wait for the frees. The cleared batch goes back as the next
    // empty queue.
    void run() {
        std::vector<std::vector<uint8_t>> batch;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _wake.wait(lock, [this] { return !_pending.empty(); });
                batch.swap(_pending);
            }
            batch.clear(); // the frees happen here
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::vector<uint8_t>> _pending;
    // Must stay the last member: members are built in declaration order, and the thread uses the
    // mutex, condition and queue as soon as it starts.
    std::thread _thread;
};

// The sides are bounded first and multiplied as size_t, so the product is not computed in int. A 2
// x 3 picture needs exactly 24 bytes.
bool pixelsMatch(const DecodedPixels& p) {
    if (p.width <= 0 || p.height <= 0 || p.width > Image::kMaxSide || p.height > Image::kMaxSide)
        return false;
    return p.rgba.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
}

} // namespace

void releasePixelsInBackground(std::vector<uint8_t>&& pixels) {
    // Capacity counts rather than size, because that is the memory actually given back.
    if (pixels.capacity() >= PixelReclaimer::kThreshold)
        PixelReclaimer::instance().reclaim(std::move(pixels));
    else
        std::vector<uint8_t>().swap(pixels);
}

Texture::~Texture() {
    releasePixelsInBackground(std::move(_pixels));
    // A backend's copy of a dead texture is of no further use (the director is never destroyed).
    if (!_key.empty()) Director::getInstance()->getRenderer()->textureDestroyed(this, _key);
}

Texture* Texture::createWithImage(const Image* image, const std::string& key) {
    if (!image || !image->getData()) {
        log("Texture: no picture for \"%s\"", key.c_str());
        return nullptr;
    }
    return createWithPixels(image->getPixels(), key);
}

Texture* Texture::createWithPixels(DecodedPixels pixels, const std::string& key) {
    return createRef(new (std::nothrow) Texture(),
                     [&](Texture* t) { return t->initWithPixels(std::move(pixels), key); });
}

Texture* Texture::createEmpty(int width, int height, const std::string& key) {
    return createRef(new (std::nothrow) Texture(),
                     [&](Texture* t) { return t->initEmpty(width, height, key); });
}

bool Texture::initWithPixels(DecodedPixels pixels, const std::string& key) {
    if (!pixelsMatch(pixels)) {
        log("Texture: refused pixels of size %dx%d for \"%s\"", pixels.width, pixels.height, key.c_str());
        return false;
    }
    // The key is set only after the check, so a refused texture keeps an empty one and its
    // destructor does not call the renderer.
    _key = key;
    _width = pixels.width;
    _height = pixels.height;
    _pixels = std::move(pixels.rgba);
    return true;
}

bool Texture::initEmpty(int width, int height, const std::string& key) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("Texture: refused size %dx%d for \"%s\"", width, height, key.c_str());
        return false;
    }
    _key = key;
    _width = width;
    _height = height;
    return true;
}

Size Texture::getContentSize() const {
    const float f = Director::getInstance()->getContentScaleFactor();
    return getPixelSize() / f;
}

bool Texture::replacePixels(DecodedPixels pixels) {
    if (!pixelsMatch(pixels)) {
        log("Texture: refused new pixels of size %dx%d for \"%s\"", pixels.width, pixels.height,
            _key.c_str());
        return false;
    }
    _width = pixels.width;
    _height = pixels.height;
    releasePixelsInBackground(std::move(_pixels));
    _pixels = std::move(pixels.rgba);
    _released = false;
    // With no source file, releasePixels() refuses from now on, since restorePixels() would bring
    // back the old picture.
    _sourceFile.clear(); // the file no longer holds these pixels
    ++_generation;
    return true;
}

bool Texture::releasePixels() const {
    // A second call reports true without touching anything; a texture that has no file and still
    // holds its pixels reports false.
    if (_sourceFile.empty() || _released) return _released;
    releasePixelsInBackground(std::move(_pixels));
    _pixels = std::vector<uint8_t>();
    _released = true;
    return true;
}

bool Texture::restorePixels() const {
    if (!_released) return true;
    logDebug("Texture: decoding %s again (its pixels were given up)", _sourceFile.c_str());
    DecodedPixels pixels = Image::decodeFile(_sourceFile);
    // A file changed to another size is refused, as backends hold a copy of the old one. _released
    // then stays true, so a later call tries again.
    if (pixels.width != _width || pixels.height != _height || !pixelsMatch(pixels)) {
        log("Texture: %s can not be read back as it was", _sourceFile.c_str());
        return false;
    }
    _pixels = std::move(pixels.rgba);
    _released = false;
    return true;
}

} // namespace engine
