#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>
#include <thread>
#include <utility>

namespace engine {
namespace {
// Read from any thread (a post to the game thread asks where it comes from); no id: not known yet.
std::atomic<std::thread::id> gGameThread{std::thread::id()};
std::atomic<size_t> gLiveCount{0};
} // namespace

void markGameThread() {
    gGameThread.store(std::this_thread::get_id(), std::memory_order_release);
}

bool isGameThread() {
    const std::thread::id game = gGameThread.load(std::memory_order_acquire);
    return game == std::thread::id() || std::this_thread::get_id() == game;
}

Ref::Ref() {
    gLiveCount.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    gLiveCount.fetch_sub(1, std::memory_order_relaxed);
}

size_t Ref::getLiveCount() {
    return gLiveCount.load(std::memory_order_relaxed);
}

Ref* Ref::autorelease() {
    // The pool is the game thread's: an object made by create() on another thread would
    // race the frame's drain.
    assert(isGameThread() && "objects are autoreleased only on the game thread");
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    if (_draining) return;
    _draining = true;
    std::vector<Ref*> batch;
    batch.swap(_objects);
    for (Ref* object : batch) {
        object->release();
    }
    _draining = false;
}

} // namespace engine
