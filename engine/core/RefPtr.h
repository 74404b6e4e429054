/*
 * Each non-null holder accounts for one reference: construction from a raw pointer or a copy adds
 * one, while a move hands it over with the count unchanged.
 */
#pragma once
// A smart pointer that retains what it holds and releases it when it lets go.

#include <utility>

#include "engine/core/Ref.h"

namespace engine {

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    // Adds to the creator's own reference, so wrapping a new object gives a count of 2 until the
    // creator's share is released.
    RefPtr(T* p) : _ptr(p) {
        if (_ptr) _ptr->retain();
    }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o._ptr) {}
    RefPtr(RefPtr&& o) noexcept : _ptr(std::exchange(o._ptr, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        if (o._ptr) o._ptr->retain();
        reset();
        _ptr = o._ptr;
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            reset();
            _ptr = std::exchange(o._ptr, nullptr);
        }
        return *this;
    }
    // The temporary retains p before the old pointer is released, so assigning the object already
    // held goes 1, 2, 1 and never reaches zero.
    RefPtr& operator=(T* p) { return *this = RefPtr(p); }

    void reset() {
        // Emptied before the release, so a destructor that reaches back to this pointer finds
        // null.
        if (_ptr) std::exchange(_ptr, nullptr)->release();
    }
    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    bool operator==(const T* p) const { return _ptr == p; }

  private:
    T* _ptr = nullptr;
};

}  // namespace engine
