#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>
#include <thread>
#include <utility>

namespace engine {
namespace {
std::thread::id gGameThread;
bool gGameThreadKnown = false;
std::atomic<size_t> gLiveCount{0};
} // namespace

void markGameThread() {
    gGameThread = std::this_thread::get_id();
    gGameThreadKnown = true;
}

bool isGameThread() {
    return !gGameThreadKnown || std::this_thread::get_id() == gGameThread;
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
