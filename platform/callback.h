#pragma once
// Callback<R(A...)>: a copyable callable like std::function, that keeps what it calls (a lambda
// and its captures) in place up to 48 bytes, and in a pool block beyond that: making one, copying
// it or dropping it never asks the heap. Tweens and routines take their callbacks as these, so
// that starting them in a frame allocates nothing.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/block_pool.h"

namespace platform {

template <class Signature>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
 public:
  static constexpr std::size_t kInPlace = 48;

  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}  // NOLINT: reads as "no callback"
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, A...>>>
  Callback(F&& f) {  // NOLINT: made from any callable, as std::function is
    using T = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const T&>) {
      if (!static_cast<bool>(f)) return;  // an empty std::function or a null function pointer
    }
    _target = Fits<T>() ? static_cast<void*>(_inPlace) : AllocateBlock(sizeof(T));
    new (_target) T(std::forward<F>(f));
    _ops = &kOps<T>;
  }
  Callback(const Callback& o) { CopyFrom(o); }
  Callback(Callback&& o) noexcept { MoveFrom(o); }
  Callback& operator=(const Callback& o) {
    if (this != &o) {
      Callback copy(o);
      Reset();
      MoveFrom(copy);
    }
    return *this;
  }
  Callback& operator=(Callback&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  ~Callback() { Reset(); }

  explicit operator bool() const noexcept { return _ops != nullptr; }
  R operator()(A... args) const { return _ops->call(_target, std::forward<A>(args)...); }

 private:
  struct Ops {
    R (*call)(void*, A&&...);
    void (*copy)(const void* from, void* to);
    void (*move)(void* from, void* to) noexcept;  // into place; `from` is destroyed
    void (*destroy)(void*) noexcept;
    std::size_t size;
    bool inPlace;
  };
  template <class T>
  static constexpr bool Fits() {
    return sizeof(T) <= kInPlace && alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;
  }
  template <class T>
  static constexpr Ops kOps = {
      [](void* t, A&&... args) -> R { return (*static_cast<T*>(t))(std::forward<A>(args)...); },
      [](const void* from, void* to) { new (to) T(*static_cast<const T*>(from)); },
      [](void* from, void* to) noexcept {
        new (to) T(std::move(*static_cast<T*>(from)));
        static_cast<T*>(from)->~T();
      },
      [](void* t) noexcept { static_cast<T*>(t)->~T(); },
      sizeof(T),
      Fits<T>(),
  };

  void Reset() noexcept {
    if (!_ops) return;
    _ops->destroy(_target);
    if (!_ops->inPlace) FreeBlock(_target, _ops->size);
    _ops = nullptr;
    _target = nullptr;
  }
  void CopyFrom(const Callback& o) {
    if (!o._ops) return;
    void* to = o._ops->inPlace ? static_cast<void*>(_inPlace) : AllocateBlock(o._ops->size);
    o._ops->copy(o._target, to);
    _target = to;
    _ops = o._ops;
  }
  void MoveFrom(Callback& o) noexcept {
    if (!o._ops) return;
    if (o._ops->inPlace) {
      o._ops->move(o._target, _inPlace);
      _target = _inPlace;
    } else {
      _target = o._target;  // the block changes hands
    }
    _ops = o._ops;
    o._ops = nullptr;
    o._target = nullptr;
  }

  alignas(std::max_align_t) unsigned char _inPlace[kInPlace];
  void* _target = nullptr;
  const Ops* _ops = nullptr;
};

}  // namespace platform
