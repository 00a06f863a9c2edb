#include "engine/platform/TextureCache.h"

#include <memory>
#include <utility>

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache* Director::getTextureCache() const {
    static TextureCache cache;
    return &cache;
}

TextureCache::TextureCache() {
    // The loader reads through FileUtils: made first, it is destroyed after this
    // cache has joined the loader at exit.
    FileUtils::getInstance();
    Director::getInstance()->addCacheHooks(
        "textures",
        [this] {
            removeUnusedTextures();
            _reportedMissing.clear();
        },
        [this] { reset(); });
}

void TextureCache::reportMissing(const std::string& file) {
    // One line per file: every frame of a sheet whose picture is not made yet asks for it.
    if (_reportedMissing.insert(file).second) log("TextureCache: can not find \"%s\"", file.c_str());
}

TextureCache::~TextureCache() {
    stopLoader();
}

std::string TextureCache::resolveKey(const std::string& key) const {
    if (_textures.count(key)) return key;
    std::string full = FileUtils::getInstance()->fullPathFor(key);
    return full.empty() ? key : full;
}

Texture* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathFor(file);
    if (path.empty()) {
        reportMissing(file);
        return nullptr;
    }
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second.get();
    DecodedPixels pixels = Image::decodeFile(path);
    if (pixels.empty()) return nullptr; // decodeFile logged why
    Texture* texture = Texture::createWithPixels(std::move(pixels), path);
    if (texture) _textures[path] = texture;
    return texture;
}

Texture* TextureCache::addImage(const Image* image, const std::string& key) {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    if (key.empty()) {
        log("TextureCache: a picture needs a key");
        return nullptr;
    }
    Texture* texture = Texture::createWithImage(image, key);
    if (texture) _textures[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, Callback callback) {
    const std::string path = FileUtils::getInstance()->fullPathFor(file);
    const uint64_t id = _nextId++;
    Request& request = _requests[id];
    request.callback = std::move(callback);
    request.path = path;

    // Every request passes through the loader's queue, even those already
    // answered, so that callbacks keep request order.
    bool decode = false;
    if (path.empty()) {
        reportMissing(file);
    } else if (auto it = _textures.find(path); it != _textures.end()) {
        request.texture = it->second;
    } else if (_decodesInFlight.count(path) == 0) {
        decode = true;
        _decodesInFlight.insert(path);
    }

    ensureLoader();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(Job{id, path, decode});
        ++_unposted;
    }
    _wake.notify_one();
}

size_t TextureCache::getLoadsInProgress() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _unposted;
}

void TextureCache::ensureLoader() {
    if (_loader.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = false;
    }
    _loader = std::thread([this] { loaderMain(); });
}

void TextureCache::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
        _unposted = 0; // the job in the loader's hands is dropped too
    }
    _wake.notify_all();
    if (_loader.joinable()) _loader.join();
}

void TextureCache::loaderMain() {
    // The scheduler lives as long as the never-destroyed director.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (;;) {
        Job job;
        uint64_t epoch = 0;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            epoch = _epoch;
        }
        auto pixels = std::make_shared<DecodedPixels>();
        if (job.decode) *pixels = Image::decodeFile(job.path);
        {
            // Checked under the lock so that nothing is posted once reset has begun.
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) return;
        }
        const uint64_t id = job.id;
        const bool decoded = job.decode;
        scheduler->runOnGameThread(
            [this, epoch, id, pixels, decoded] { finishRequest(epoch, id, std::move(*pixels), decoded); });
        std::lock_guard<std::mutex> lock(_mutex);
        --_unposted;
    }
}

void TextureCache::finishRequest(uint64_t epoch, uint64_t id, DecodedPixels pixels, bool decoded) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (epoch != _epoch) return;
    }
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    Request request = std::move(it->second);
    _requests.erase(it);

    if (decoded) {
        _decodesInFlight.erase(request.path);
        auto cached = _textures.find(request.path);
        if (cached != _textures.end()) {
            request.texture = cached->second; // added meanwhile by a synchronous addImage
        } else if (!pixels.empty()) {
            RefPtr<Texture> texture = Texture::createWithPixels(std::move(pixels), request.path);
            if (texture) _textures[request.path] = texture;
            request.texture = texture;
        }
        // Later requests for the same file get this texture even if it leaves
        // the cache before their turn comes.
        for (auto& entry : _requests) {
            if (entry.second.path == request.path && !entry.second.texture)
                entry.second.texture = request.texture;
        }
    }
    if (request.callback) request.callback(request.texture.get());
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    std::string full = FileUtils::getInstance()->fullPathFor(key);
    if (full.empty()) return nullptr;
    it = _textures.find(full);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(resolveKey(key));
    if (it == _textures.end()) return;
    RefPtr<Texture> keep = std::move(it->second); // freed after the map is consistent
    _textures.erase(it);
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.get() == texture) {
            RefPtr<Texture> keep = std::move(it->second);
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    std::vector<RefPtr<Texture>> dropped;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            dropped.push_back(std::move(it->second));
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    auto old = std::move(_textures);
    _textures.clear();
}

void TextureCache::reset() {
    stopLoader();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_epoch;
        _stopping = false;
    }
    auto requests = std::move(_requests);
    _requests.clear();
    _decodesInFlight.clear();
    _reportedMissing.clear();
    removeAllTextures();
}

} // namespace engine
