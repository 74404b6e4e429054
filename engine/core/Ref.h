#pragma once
// Intrusive reference counting. An object starts with one reference owned by whoever
// created it; autorelease() hands that reference to the frame's pool, which drops it when
// the frame ends. Anything that keeps an object (a parent, a stack, a cache) retains it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when the count reaches zero.
    void release();
    // Moves the creator's reference to the current autorelease pool.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }

  protected:
    Ref() = default;

  private:
    uint32_t _referenceCount = 1;
};

// Holds autoreleased objects until drain(), which the Director calls at the end of every frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

  private:
    std::vector<Ref*> _objects;
};

// Creates, initialises and autoreleases: the usual factory for engine objects.
// T needs a default constructor and a bool init().
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

// Declares `static T* create()` that runs init() and autoreleases, deleting on failure.
#define ENGINE_CREATE_FUNC(T)                     \
    static T* create() {                          \
        return ::engine::createAutoreleased<T>(); \
    }
