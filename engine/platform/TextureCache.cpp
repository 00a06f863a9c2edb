/*
 * Keeps one texture per key, usually the picture file's full path, and makes textures on the game
 * thread while two worker threads decode. addImage decodes at once or takes pixels decoded ahead;
 * addImageAsync sends a job through the loader thread, and the scheduler brings the result back to
 * finishRequest, which makes the texture and runs the callback. The prefetcher thread only fills
 * Prefetch records that a later load claims. Neither worker touches the maps of textures, requests
 * and prefetches; the queues, record states and byte counts are shared under _mutex. reset has to
 * join both threads before it clears any of this.
 */
#include "engine/platform/TextureCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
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
    // The director gets two ways to empty the cache: purge drops unused textures and prefetches
    // and leaves requests running, while reset stops both threads and drops everything, pending
    // requests included.
    Director::getInstance()->addCacheHooks(
        "textures", [this] { purge(); }, [this] { reset(); });
}

// insert reports true only for a name not yet in the set. purge and reset empty the set, so a file
// still missing is logged again after either.
void TextureCache::reportMissing(const std::string& file) {
    // One line per file: every frame of a sheet whose picture is not made yet asks for it.
    if (_reportedMissing.insert(file).second) log("TextureCache: can not find \"%s\"", file.c_str());
}

TextureCache::~TextureCache() {
    // Both threads use this object's members, so they must have ended before the members go;
    // destroying a std::thread that is still joinable would also terminate the program.
    stopLoader();
}

// A key already in the map wins over a file lookup, so textures stored under a key of their own
// are found. A key that is neither cached nor a file comes back unchanged.
std::string TextureCache::resolveKey(const std::string& key) const {
    if (_textures.count(key)) return key;
    std::string full = FileUtils::getInstance()->fullPathFor(key);
    return full.empty() ? key : full;
}

Texture* TextureCache::addImage(const std::string& file) {
    return addFile(file, nullptr);
}

Texture* TextureCache::addImageUnderKey(const std::string& file, const std::string& key) {
    if (key.empty()) {
        log("TextureCache: a picture needs a key");
        return nullptr;
    }
    return addFile(file, &key);
}

// Shared by both file loaders. Gives null when the file is not found or its pixels can not be
// decoded; nothing is cached then, so the next call tries again.
Texture* TextureCache::addFile(const std::string& file, const std::string* ownKey) {
    const std::string path = FileUtils::getInstance()->fullPathFor(file);
    if (path.empty()) {
        reportMissing(file);
        return nullptr;
    }
    // With its own key a file may be held twice, once under its path and once under that key. A
    // key already present returns its texture whatever file is named.
    const std::string& key = ownKey ? *ownKey : path;
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    DecodedPixels pixels;
    // Prefetches are filed by path, not by key, so a load under its own key can use one too.
    // Claiming takes it out of the map: its pixels serve one load.
    if (PrefetchPtr prefetch = claimPrefetch(path)) {
        pixels = takePrefetched(prefetch, true);
    } else {
        ++_decodesOnGameThread; // counted, not logged: most are asked for once, at start-up
        pixels = Image::decodeFile(path);
    }
    if (pixels.empty()) return nullptr; // decodeFile logged why
    Texture* texture = Texture::createWithPixels(std::move(pixels), key);
    if (!texture) return nullptr;
    texture->setSourceFile(path);
    _textures[key] = texture;
    return texture;
}

// A cached key returns the old texture and ignores the image, so new content under the same key
// needs removeTextureForKey first. No source file is set here, unlike in addFile.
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

// The callback comes later, on the game thread, even for a cached or missing file. Only the first
// request for a path decodes: if A is asked twice, the first job decodes it and the second goes
// through empty, and finishRequest hands the first one's texture to both.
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
    // Claimed here and not in the loader, because _prefetches has no lock against the game thread.
    // The job then carries the record along.
    PrefetchPtr prefetch = decode ? claimPrefetch(path) : nullptr;

    ensureLoader();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(Job{id, path, decode, std::move(prefetch)});
        ++_unposted;
    }
    _wake.notify_one();
}

size_t TextureCache::getLoadsInProgress() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _unposted;
}

size_t TextureCache::getFirstPrefetchesInProgress() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _firstInProgress;
}

// Call with _mutex held. Apart from reset, this alone changes _firstInProgress, and `counted`
// remembers whether the record is in it, so repeated calls do not count twice. Callers that change
// `first` or `claimed` pass the current state again to bring the count up to date. A First file
// adds 1 when queued, keeps it while decoding, and gives it back when done, claimed or dropped.
void TextureCache::setState(Prefetch& prefetch, Prefetch::State state) {
    prefetch.state = state;
    const bool inProgress = prefetch.first && !prefetch.claimed &&
                            (state == Prefetch::State::Waiting || state == Prefetch::State::Decoding);
    if (inProgress == prefetch.counted) return;
    prefetch.counted = inProgress;
    if (inProgress)
        ++_firstInProgress;
    else
        --_firstInProgress;
}

// A joined thread is no longer joinable, so a load after stopLoader starts a new one. _stopping
// has to be cleared before that, or the new thread would return at once.
void TextureCache::ensureLoader() {
    if (_loader.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = false;
    }
    _loader = std::thread([this] { loaderMain(); });
}

// Each thread ends when it next looks at _stopping, so a decode already running is finished first.
// _prefetchDone is notified too, because the loader may be waiting there for the prefetcher.
void TextureCache::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
        _unposted = 0; // the job in the loader's hands is dropped too
        _prefetchQueue.clear();
    }
    _wake.notify_all();
    _prefetchWake.notify_all();
    _prefetchDone.notify_all();
    // Joined without _mutex, which both threads need to take before they can leave their loops.
    if (_loader.joinable()) _loader.join();
    if (_prefetcher.joinable()) _prefetcher.join();
}

// --- Decoding ahead ---

TextureCache::PrefetchPtr TextureCache::claimPrefetch(const std::string& path) {
    auto it = _prefetches.find(path);
    if (it == _prefetches.end()) return nullptr;
    PrefetchPtr prefetch = std::move(it->second);
    _prefetches.erase(it);
    std::lock_guard<std::mutex> lock(_mutex);
    // A claimed record no longer counts as a First prefetch in progress, whatever its state: the
    // load that claimed it now answers for it.
    prefetch->claimed = true;
    setState(*prefetch, prefetch->state);
    return prefetch;
}

// Does nothing for a file that is cached, being decoded for a request or not found. A file already
// listed can only move up, from the ordinary order to First.
void TextureCache::prefetchImage(const std::string& file, PrefetchOrder order) {
    if (!_decodeAhead) return;
    const std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathFor(file);
    if (path.empty() || _textures.count(path) || _decodesInFlight.count(path)) return;
    if (auto it = _prefetches.find(path); it != _prefetches.end()) {
        if (order != PrefetchOrder::First) return;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            auto queued = std::find(_prefetchQueue.begin(), _prefetchQueue.end(), it->second);
            // Not in the queue means it is being decoded or is done, so there is nothing to hurry.
            if (queued == _prefetchQueue.end() || (*queued)->first) return;
            // Taken out and put back because the queue keeps the First files together at its
            // front, which hasPrefetchToDecode relies on when it looks at the front alone.
            _prefetchQueue.erase(queued);
            it->second->first = true;
            setState(*it->second, it->second->state);
            queueFirst(it->second);
        }
        _prefetchWake.notify_one(); // First may start even with the budget full
        return;
    }
    auto prefetch = std::make_shared<Prefetch>();
    prefetch->path = path;
    prefetch->first = order == PrefetchOrder::First;
    _prefetches.emplace(path, prefetch);
    ensurePrefetcher();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        setState(*prefetch, prefetch->state);
        if (order == PrefetchOrder::First)
            queueFirst(std::move(prefetch));
        else
            _prefetchQueue.push_back(std::move(prefetch));
    }
    _prefetchWake.notify_one();
}

void TextureCache::queueFirst(PrefetchPtr prefetch) {
    // After the files asked First before it, ahead of all the others.
    auto at = std::find_if(_prefetchQueue.begin(), _prefetchQueue.end(),
                           [](const PrefetchPtr& p) { return !p->first; });
    _prefetchQueue.insert(at, std::move(prefetch));
}

void TextureCache::dropPrefetches() {
    dropPrefetchesExcept({});
}

// `kept` holds full paths. Finished pixels are collected under the lock and released after it, so
// the workers are not held up. A record being decoded is only marked Taken, and the prefetcher
// then throws its pixels away.
void TextureCache::dropPrefetchesExcept(const std::unordered_set<std::string>& kept) {
    std::vector<DecodedPixels> dropped;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (auto it = _prefetches.begin(); it != _prefetches.end();) {
            if (kept.count(it->first)) {
                ++it;
                continue;
            }
            Prefetch& prefetch = *it->second;
            if (prefetch.state == Prefetch::State::Done) {
                _prefetchedBytes -= prefetch.pixels.rgba.size();
                dropped.push_back(std::move(prefetch.pixels));
            }
            setState(prefetch, Prefetch::State::Taken); // the prefetcher skips or discards it
            it = _prefetches.erase(it);
        }
        _prefetchQueue.erase(
            std::remove_if(_prefetchQueue.begin(), _prefetchQueue.end(),
                           [](const PrefetchPtr& p) { return p->state == Prefetch::State::Taken; }),
            _prefetchQueue.end());
    }
    // Many megabytes: given back to the system off the game thread, like a texture's pixels.
    for (DecodedPixels& pixels : dropped)
        releasePixelsInBackground(std::move(pixels.rgba));
    // The dropped pixels may have made room in the budget the prefetcher was waiting for.
    _prefetchWake.notify_one();
}

size_t TextureCache::getPrefetchedBytes() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _prefetchedBytes;
}

void TextureCache::ensurePrefetcher() {
    if (_prefetcher.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = false;
    }
    _prefetcher = std::thread([this] { prefetcherMain(); });
}

void TextureCache::prefetcherMain() {
    for (;;) {
        PrefetchPtr prefetch;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _prefetchWake.wait(lock, [this] { return _stopping || hasPrefetchToDecode(); });
            if (_stopping) return;
            prefetch = pickPrefetch(lock);
            if (!prefetch) continue; // taken, dropped or stopped meanwhile
            // Set under the same lock that took the record from the queue, so no other thread sees
            // it waiting but no longer queued.
            setState(*prefetch, Prefetch::State::Decoding);
        }
        // Decoded without the lock, so the record may be claimed or dropped meanwhile; its state
        // is read again below.
        DecodedPixels pixels = Image::decodeFile(prefetch->path);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (prefetch->state == Prefetch::State::Decoding) {
                // A failed decode adds 0 bytes and still becomes Done, so the load that takes it
                // gets empty pixels without a second try.
                _prefetchedBytes += pixels.rgba.size();
                prefetch->pixels = std::move(pixels);
                setState(*prefetch, Prefetch::State::Done);
            } // else dropped while decoding: the pixels are freed here
        }
        // All are woken because the game thread and the loader may each be waiting, for different
        // files.
        _prefetchDone.notify_all();
    }
}

namespace {

// Width x height x 4 from a PNG's header; 0 when unknown (another format, unreadable).
size_t decodedSizeOf(const std::string& path) {
    unsigned char header[24];
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof header || std::memcmp(header, kSignature, sizeof kSignature) != 0) return 0;
    // Big-endian: the bytes 00 00 04 00 give 1024. Each byte is widened before the shift, since
    // 0x80 << 24 would not fit an int. A picture of 1024 x 512 gives 2,097,152 bytes.
    auto be32 = [&](int at) {
        return (size_t(header[at]) << 24) | (size_t(header[at + 1]) << 16) | (size_t(header[at + 2]) << 8) |
               size_t(header[at + 3]);
    };
    return be32(16) * be32(20) * 4;
}

} // namespace

// The files asked First are what the scene shows soonest (its objects' sheets, the fonts):
// they are decoded even beyond the budget, which bounds the sheets merely listed.
bool TextureCache::hasPrefetchToDecode() const {
    // The budget is checked before a decode, not against its result, so the total can pass it by
    // the last picture decoded.
    return !_prefetchQueue.empty() && (_prefetchedBytes < kPrefetchBudget || _prefetchQueue.front()->first);
}

// Called and left with _mutex held, but lets go of it while headers are read. The queue, the
// budget and _stopping may all change in that time, so they are looked at again afterwards; null
// sends the caller back to waiting.
TextureCache::PrefetchPtr TextureCache::pickPrefetch(std::unique_lock<std::mutex>& lock) {
    // The files asked First keep their order; the others are sized from their headers
    // (read without the lock) and the smallest goes next.
    std::vector<PrefetchPtr> unsized;
    // These copies keep the records alive while the lock is open, even if the game thread drops
    // them.
    for (const PrefetchPtr& p : _prefetchQueue)
        if (!p->first && !p->sized) unsized.push_back(p);
    if (!unsized.empty()) {
        lock.unlock();
        std::vector<size_t> sizes;
        sizes.reserve(unsized.size());
        for (const PrefetchPtr& p : unsized) {
            const size_t bytes = decodedSizeOf(p->path);
            sizes.push_back(bytes > 0 ? bytes : SIZE_MAX); // unknown sizes go last
        }
        lock.lock();
        for (size_t i = 0; i < unsized.size(); ++i) {
            unsized[i]->bytes = sizes[i];
            unsized[i]->sized = true;
        }
        if (_stopping) return nullptr;
    }
    // Records taken by a load stay in the queue until this sweep; without it they would be decoded
    // for nothing.
    _prefetchQueue.erase(
        std::remove_if(_prefetchQueue.begin(), _prefetchQueue.end(),
                       [](const PrefetchPtr& p) { return p->state != Prefetch::State::Waiting; }),
        _prefetchQueue.end());
    if (!hasPrefetchToDecode()) return nullptr;
    auto next = _prefetchQueue.begin();
    if (!(*next)->first) {
        // With waiting files of 4 MB, 1 MB and unknown size, the 1 MB one goes first, then the 4
        // MB one, then the unknown.
        next = std::min_element(_prefetchQueue.begin(), _prefetchQueue.end(),
                                [](const PrefetchPtr& a, const PrefetchPtr& b) {
                                    if (a->first != b->first) return a->first;
                                    return a->bytes < b->bytes;
                                });
    }
    PrefetchPtr picked = std::move(*next);
    _prefetchQueue.erase(next);
    return picked;
}

// For a record already claimed. Finished pixels are moved out, a decode under way is waited for,
// and one not begun is decoded by the caller, which is faster than waiting for its turn. Only
// waits and decodes on the game thread are counted and logged as late.
DecodedPixels TextureCache::takePrefetched(const PrefetchPtr& prefetch, bool onGameThread) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (prefetch->state == Prefetch::State::Decoding) {
        if (onGameThread) {
            ++_lateDecodesAhead;
            logTiming("TextureCache: waiting for the background decode of %s", prefetch->path.c_str());
        }
        // A claimed record has left _prefetches, so no drop can reach it: the wait ends with the
        // pixels done or the threads stopping.
        _prefetchDone.wait(lock, [&] { return _stopping || prefetch->state != Prefetch::State::Decoding; });
    }
    if (prefetch->state == Prefetch::State::Done) {
        _prefetchedBytes -= prefetch->pixels.rgba.size();
        setState(*prefetch, Prefetch::State::Taken);
        DecodedPixels pixels = std::move(prefetch->pixels);
        lock.unlock();
        _prefetchWake.notify_one(); // room in the budget
        return pixels;
    }
    // Still waiting its turn (or the prefetcher stopped): decoded here and now.
    setState(*prefetch, Prefetch::State::Taken);
    lock.unlock();
    if (onGameThread) {
        ++_lateDecodesAhead;
        logTiming("TextureCache: decoding %s on the game thread (not decoded ahead yet)",
                  prefetch->path.c_str());
    }
    // The record is marked Taken by now, so the prefetcher skips it, or discards its own pixels if
    // it was stopped in the middle of decoding.
    return Image::decodeFile(prefetch->path);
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
            // Read together with the job, so that a result posted before a reset carries the old
            // number and finishRequest ignores it.
            epoch = _epoch;
        }
        // Held by a shared pointer, so copying the posted function does not copy the pixels. A job
        // that decodes nothing posts them empty.
        auto pixels = std::make_shared<DecodedPixels>();
        if (job.decode)
            *pixels = job.prefetch ? takePrefetched(job.prefetch, false) : Image::decodeFile(job.path);
        job.prefetch.reset();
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

// Runs on the game thread, in request order because one loader works through one queue. A request
// that did not decode already has its texture from the cache or from an earlier request for the
// same path; null means the file was missing or failed.
void TextureCache::finishRequest(uint64_t epoch, uint64_t id, DecodedPixels pixels, bool decoded) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (epoch != _epoch) return;
    }
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    // Taken out of the map before the callback, which may itself ask for more pictures and so
    // change _requests.
    Request request = std::move(it->second);
    _requests.erase(it);

    if (decoded) {
        _decodesInFlight.erase(request.path);
        auto cached = _textures.find(request.path);
        if (cached != _textures.end()) {
            request.texture = cached->second; // added meanwhile by a synchronous addImage
        } else if (!pixels.empty()) {
            RefPtr<Texture> texture = Texture::createWithPixels(std::move(pixels), request.path);
            if (texture) {
                texture->setSourceFile(request.path);
                _textures[request.path] = texture;
                // Asked for ahead of its use (a scene's preloads): its GPU copy is made ahead too.
                if (Renderer* renderer = Director::getInstance()->getRenderer())
                    renderer->prepareTexture(request.path);
            }
            request.texture = texture;
        }
        // Later requests for the same file get this texture even if it leaves
        // the cache before their turn comes.
        for (auto& entry : _requests) {
            if (entry.second.path == request.path && !entry.second.texture)
                entry.second.texture = request.texture;
        }
    }
    // The local request still holds a reference, so the texture outlives the call even if the
    // callback removes it from the cache.
    if (request.callback) request.callback(request.texture.get());
}

// Tried first as given, for textures with their own key, then as a file's full path. Loads
// nothing. The caller gets no reference: a texture held by the cache alone is freed by the next
// purge that does not keep it.
Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    std::string full = FileUtils::getInstance()->fullPathFor(key);
    if (full.empty()) return nullptr;
    it = _textures.find(full);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // A file rewritten (a capture) must not come back from pixels decoded before.
    if (PrefetchPtr prefetch = claimPrefetch(resolveKey(key))) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (prefetch->state == Prefetch::State::Done) _prefetchedBytes -= prefetch->pixels.rgba.size();
        // If the prefetcher is decoding the old file right now, this makes it discard the result.
        setState(*prefetch, Prefetch::State::Taken);
        prefetch->pixels = DecodedPixels();
    }
    auto it = _textures.find(resolveKey(key));
    if (it == _textures.end()) return;
    RefPtr<Texture> keep = std::move(it->second); // freed after the map is consistent
    _textures.erase(it);
}

// Searches by pointer, for callers without the key. Only the cache's reference goes; other holders
// keep the texture alive, but a later addImage makes a new one.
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

// Covers both the texture under this path and a prefetch of it, for one purge only: purge uses up
// the set.
void TextureCache::keepThroughNextPurge(const std::string& file) {
    const std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathFor(file);
    if (!path.empty()) _keptThroughPurge.insert(path);
}

void TextureCache::purge() {
    const std::unordered_set<std::string> kept = std::move(_keptThroughPurge);
    // A moved-from set may hold anything, so it is emptied explicitly before new names are added.
    _keptThroughPurge.clear();
    dropPrefetchesExcept(kept);
    removeUnusedTexturesExcept(kept);
    _reportedMissing.clear();
}

void TextureCache::removeUnusedTextures() {
    removeUnusedTexturesExcept({});
}

void TextureCache::removeUnusedTexturesExcept(const std::unordered_set<std::string>& kept) {
    std::vector<RefPtr<Texture>> dropped; // freed after the map is consistent
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. Textures that pending requests hold count
        // higher and stay.
        if (it->second->getReferenceCount() == 1 && !kept.count(it->first)) {
            dropped.push_back(std::move(it->second));
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the textures are freed, so anything that looks into the cache
    // during their destruction finds it empty.
    auto old = std::move(_textures);
    _textures.clear();
}

// Callbacks of pending requests are dropped without being called. The threads are joined first,
// since they use the records and counters cleared below; the next load or prefetch starts them
// again.
void TextureCache::reset() {
    stopLoader();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Results already posted to the scheduler can not be called back; the new number makes
        // finishRequest ignore them.
        ++_epoch;
        _stopping = false;
    }
    auto requests = std::move(_requests);
    _requests.clear();
    _prefetches.clear();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set directly, since the records that made up these counts were discarded without going
        // through setState.
        _prefetchedBytes = 0;
        _firstInProgress = 0;
    }
    _decodesInFlight.clear();
    _reportedMissing.clear();
    _keptThroughPurge.clear();
    removeAllTextures();
}

} // namespace engine
