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
//
// Decoding ahead: prefetchImage hands a file to a second thread, the prefetcher,
// which decodes the files asked First in the order asked, then the others
// smallest first (so that the most sheets are ready soonest and the budget holds
// the most), and keeps their pixels aside, within a budget of memory that only the
// files asked First may go beyond (a screen about to open). Nothing the game can
// see changes: the texture is made and cached only when addImage or
// addImageAsync asks for it, which then takes the pixels ready, waits for the
// file the prefetcher is decoding, or decodes a file still waiting its turn.
// So a run's textures, their order and the cache's contents are the same with
// or without decoding ahead; only where the time is spent differs.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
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
    // The file as addImage reads it (a decode asked ahead is taken), cached under the key as
    // given instead of its path: a picture the game rewrites at a path of its own choosing
    // (a screenshot) keeps one name. A texture already cached under the key is returned.
    Texture* addImageUnderKey(const std::string& file, const std::string& key);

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

    // Files decoded on the game thread (addImage) that nobody had asked to decode ahead,
    // since the process began: the same for a seeded run every time.
    uint64_t getDecodesOnGameThread() const { return _decodesOnGameThread; }
    // Files asked ahead whose first use came before they were decoded: it waited for the
    // prefetcher or decoded them itself. Depends on the machine's speed.
    uint64_t getLateDecodesAhead() const { return _lateDecodesAhead; }

    enum class PrefetchOrder { InTurn, First };
    // Decodes the file ahead on the prefetcher. A file cached, requested or asked
    // for already is left as it is (First moves one still waiting to the front).
    void prefetchImage(const std::string& file, PrefetchOrder order = PrefetchOrder::InTurn);
    // Off: prefetchImage does nothing (a run to compare with). Kept across resets.
    void setDecodeAhead(bool on) { _decodeAhead = on; }
    bool getDecodeAhead() const { return _decodeAhead; }
    // Drops every file decoded ahead and not taken, and those still waiting.
    void dropPrefetches();
    // The next purge (Director::purgeCachedData) leaves this file as it is: its texture even
    // when nothing else holds it, and its pixels decoded ahead. A scene switch names what the
    // next scene loads at once, which the purge would otherwise drop for it to be decoded again
    // a moment later. Holds for that one purge; a name that resolves to no file is ignored.
    void keepThroughNextPurge(const std::string& file);
    // Files asked for ahead and not taken yet (decoded or not).
    size_t getPrefetchCount() const { return _prefetches.size(); }
    // Bytes of pixels decoded ahead and not taken (any thread).
    size_t getPrefetchedBytes() const;
    // Files asked First (what a scene shows soonest) that the prefetcher has not decoded yet.
    size_t getFirstPrefetchesInProgress() const;
    // Decoded pixels held ahead beyond this wait: the prefetcher pauses (the files asked
    // First are decoded all the same).
    static constexpr size_t kPrefetchBudget = 64u << 20;

    // The director's reset: stop and join the loader, forget every request and texture.
    void reset();

private:
    // A file decoded ahead, shared by the game thread and the threads (under _mutex).
    struct Prefetch {
        enum class State { Waiting, Decoding, Done, Taken } state = State::Waiting;
        std::string path;
        DecodedPixels pixels;
        bool first = false;
        bool sized = false;
        bool claimed = false; // out of _prefetches: a request took it
        bool counted = false; // in _firstInProgress
        size_t bytes = 0;     // decoded size read from the file's header (prefetcher)
    };
    using PrefetchPtr = std::shared_ptr<Prefetch>;

    struct Job { // loader-thread side: plain data only
        uint64_t id;
        std::string path;
        bool decode;          // false when an earlier job decodes the same file
        PrefetchPtr prefetch; // set: the pixels come from there (or are decoded here)
    };
    struct Request { // game-thread side
        Callback callback;
        RefPtr<Texture> texture;
        std::string path;
    };

    std::string resolveKey(const std::string& key) const;
    void purge(); // the director's purge: what nothing holds, but what it was asked to keep
    void dropPrefetchesExcept(const std::unordered_set<std::string>& kept); // full paths
    void removeUnusedTexturesExcept(const std::unordered_set<std::string>& kept);
    void reportMissing(const std::string& file);
    Texture* addFile(const std::string& file, const std::string* ownKey); // null: keyed by its path
    void ensureLoader();
    void stopLoader();
    void loaderMain();
    void finishRequest(uint64_t epoch, uint64_t id, DecodedPixels pixels, bool decoded);
    void ensurePrefetcher();
    void prefetcherMain();
    bool hasPrefetchToDecode() const; // under _mutex
    PrefetchPtr pickPrefetch(std::unique_lock<std::mutex>& lock);
    void queueFirst(PrefetchPtr prefetch); // under _mutex
    // The pixels of a file asked for ahead: ready, waited for, or decoded by the caller.
    DecodedPixels takePrefetched(const PrefetchPtr& prefetch, bool onGameThread);
    PrefetchPtr claimPrefetch(const std::string& path); // game thread: out of the map
    // Under _mutex, after the entry's state, order or claim changed: keeps _firstInProgress.
    void setState(Prefetch& prefetch, Prefetch::State state);

    std::unordered_map<std::string, RefPtr<Texture>> _textures;

    // Game thread only.
    std::map<uint64_t, Request> _requests;
    std::unordered_set<std::string> _decodesInFlight; // paths a loader job is decoding
    std::unordered_set<std::string> _reportedMissing;
    std::unordered_set<std::string> _keptThroughPurge; // full paths
    std::unordered_map<std::string, PrefetchPtr> _prefetches;
    uint64_t _nextId = 1;
    uint64_t _decodesOnGameThread = 0;
    uint64_t _lateDecodesAhead = 0;
    bool _decodeAhead = true;

    // Shared with the loader thread.
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    size_t _unposted = 0; // jobs queued or in the loader's hands
    bool _stopping = false;
    uint64_t _epoch = 0; // advances at reset; results of an older epoch are dropped
    std::thread _loader;

    // The prefetcher's side, under _mutex too.
    std::condition_variable _prefetchWake; // work, room in the budget, or stop
    std::condition_variable _prefetchDone; // a file decoded ahead is ready
    std::deque<PrefetchPtr> _prefetchQueue;
    size_t _prefetchedBytes = 0; // pixels of Done entries
    size_t _firstInProgress = 0; // entries of _prefetches asked First, Waiting or Decoding
    std::thread _prefetcher;
};

} // namespace engine
