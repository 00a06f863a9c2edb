#pragma once
// Reference counting with one autorelease pool, drained once a frame by the director.
#include <cassert>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Debug check that reference counts change only on the game thread.
void markGameThread();
bool isGameThread();

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: the frame step holds every node it calls into, several times a frame.
    void retain() {
        assert(isGameThread() && "reference counts change only on the game thread");
        assert(_referenceCount > 0);
        ++_referenceCount;
    }
    // Deletes the object when the count reaches zero.
    void release() {
        assert(isGameThread() && "reference counts change only on the game thread");
        assert(_referenceCount > 0 && "release below zero");
        if (--_referenceCount == 0) delete this;
    }
    Ref* autorelease(); // one release at the next drain of the pool
    unsigned getReferenceCount() const { return _referenceCount; }

    // Objects made and not yet deleted, on every thread (leak checks in tests).
    static size_t getLiveCount();

protected:
    Ref();

private:
    unsigned _referenceCount = 1;
};

// The pool: objects autoreleased during a drain wait for the next one.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    void drain();
    bool isDraining() const { return _draining; }
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _draining = false;
};

// Two-phase construction: allocate, run the initialiser, hand the object out
// autoreleased; on failure the object is deleted and null returned.
template <typename T, typename Init> T* createRef(T* object, Init&& init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

template <typename T> T* createRef(T* object) {
    return createRef(object, [](T* o) { return o->init(); });
}

// Holds one reference for the scope; a null pointer is allowed.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    } // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : _p(o._p) {
        if (_p) _p->retain();
    }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

private:
    T* _p = nullptr;
};

} // namespace engine
