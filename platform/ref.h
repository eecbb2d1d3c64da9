#pragma once
// Object and Ref<T>: every engine object that can be destroyed while something still refers to it
// (nodes, components, tweens) derives from Object; a Ref<T> to it reads as empty from the moment
// the object is destroyed, so a stale reference means "target gone, finish quietly".

#include <memory>

#include "platform/block_pool.h"

namespace platform {

class Object {
 public:
  // The anchor comes from the block pool: making an object (a tween in a frame) asks nothing of
  // the heap for it.
  Object() : _anchor(std::allocate_shared<Object*>(BlockAllocator<Object*>{}, this)) {}
  virtual ~Object() { *_anchor = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False once the object has been destroyed (even if its memory is still held until frame end).
  bool IsAlive() const { return *_anchor != nullptr; }

 protected:
  // Makes every Ref to this object read as empty; called by Destroy.
  void MarkDead() { *_anchor = nullptr; }

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<Object*> _anchor;
};

// A weak handle to an Object-derived T; empty when never set or when the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: Ref r = nullptr reads naturally
  Ref(T* target) { Reset(target); }  // NOLINT: implicit from a live pointer
  Ref(T& target) { Reset(&target); }  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : _anchor(other._anchor) {  // NOLINT: upcast like a pointer
    static_assert(std::is_convertible_v<U*, T*>);
    if (U* u = other.Get()) _target = u;
  }

  void Reset(T* target = nullptr) {
    _target = target;
    _anchor = target ? static_cast<const Object*>(target)->_anchor : nullptr;
  }
  // The target, or nullptr once it is destroyed.
  T* Get() const { return (_anchor && *_anchor) ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Reads like a pointer where one is wanted (`for (Number* n : line.Numbers())`); nullptr once gone.
  operator T*() const { return Get(); }  // NOLINT: implicit by design
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  template <class U>
  friend class Ref;
  T* _target = nullptr;
  std::shared_ptr<Object*> _anchor;
};

}  // namespace platform
