#pragma once
// The textures of the running game, keyed by the full path a file name
// resolves to (or, for pictures made in memory, by the key given). Reached as
// Director::getInstance()->getTextureCache().
//
// Background loading: one loader thread decodes the requested files in request
// order; each texture is made on the game thread, and every callback comes
// through the game-thread queue, in request order and never inside the call
// that asked. The loader thread is stopped and joined at Director::reset() and
// at exit. All calls are for the game thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Image.h"

namespace engine {

class Texture;

class TextureCache {
public:
    using Callback = std::function<void(Texture* texture)>; // null texture: missing or undecodable

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of the file, or the file decoded now and cached; null
    // when it is missing or undecodable, with one log line (a missing file is
    // reported once until the next purge).
    Texture* addImage(const std::string& file);
    // A file already cached or already requested gives the same texture.
    void addImageAsync(const std::string& file, Callback callback);
    // A picture made in memory, under the key as given (a player id). A texture
    // already cached under the key is returned as it is.
    Texture* addImage(const Image* image, const std::string& key);

    // Keys of files are full paths; a plain file name is resolved first, so
    // removeTextureForKey("uniform.png") finds that file's texture.
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }
    // Requests whose callback has not run yet.
    size_t getPendingAsyncCount() const { return _requests.size(); }
    // Loader jobs whose result is not posted to the game thread yet (any thread).
    size_t getLoadsInProgress() const;

    // The director's reset: stop and join the loader, forget every request and texture.
    void reset();

private:
    struct Job { // loader-thread side: plain data only
        uint64_t id;
        std::string path;
        bool decode; // false when an earlier job decodes the same file
    };
    struct Request { // game-thread side
        Callback callback;
        RefPtr<Texture> texture;
        std::string path;
    };

    std::string resolveKey(const std::string& key) const;
    void reportMissing(const std::string& file);
    void ensureLoader();
    void stopLoader();
    void loaderMain();
    void finishRequest(uint64_t epoch, uint64_t id, DecodedPixels pixels, bool decoded);

    std::unordered_map<std::string, RefPtr<Texture>> _textures;

    // Game thread only.
    std::map<uint64_t, Request> _requests;
    std::unordered_set<std::string> _decodesInFlight; // paths a loader job is decoding
    std::unordered_set<std::string> _reportedMissing;
    uint64_t _nextId = 1;

    // Shared with the loader thread.
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    size_t _unposted = 0; // jobs queued or in the loader's hands
    bool _stopping = false;
    uint64_t _epoch = 0; // advances at reset; results of an older epoch are dropped
    std::thread _loader;
};

} // namespace engine
