#pragma once
// Multicast events. Each subscription carries a key that identifies its listener, so the same
// listener can be subscribed twice (and is then called twice), one Unsubscribe removes one
// subscription, and unsubscribing a listener that is not there does nothing. Raising walks a copy
// of the list, so listeners may subscribe or unsubscribe (themselves or others) while it runs.

#include <array>
#include <cstring>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/block_pool.h"
#include "platform/callback.h"

namespace platform {

// Identifies one listener: an owner and, for member-function listeners, the member's bytes.
struct ListenerKey {
  const void* owner = nullptr;
  std::array<unsigned char, 16> member{};
  bool operator==(const ListenerKey&) const = default;

  static ListenerKey Of(const void* owner, int tag = 0) {
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.member.data(), &tag, sizeof tag);
    return k;
  }
  template <class C, class M>
  static ListenerKey OfMember(const C* owner, M member) {
    static_assert(sizeof(M) <= 16, "member pointer too large for a listener key");
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.member.data(), &member, sizeof member);
    return k;
  }
};

template <class... Args>
class Event {
 public:
  // Listeners, their list and their shared functions come from the block pool: subscribing a
  // piece made in a frame asks nothing of the heap.
  using Fn = Callback<void(Args...)>;

  // Adds one subscription under `key`.
  void Subscribe(ListenerKey key, Fn fn) {
    if (fn) _listeners.push_back({key, std::allocate_shared<const Fn>(BlockAllocator<const Fn>{}, std::move(fn))});
  }
  // Subscribes a member function of `obj`; its key is (obj, method).
  template <class C>
  void Subscribe(C* obj, void (C::*method)(Args...)) {
    Subscribe(ListenerKey::OfMember(obj, method), [obj, method](Args... a) { (obj->*method)(a...); });
  }
  // Removes the first subscription under `key`, if any.
  void Unsubscribe(ListenerKey key) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
      if (it->key == key) {
        _listeners.erase(it);
        return;
      }
    }
  }
  template <class C>
  void Unsubscribe(C* obj, void (C::*method)(Args...)) {
    Unsubscribe(ListenerKey::OfMember(obj, method));
  }
  // Removes every subscription whose key has this owner.
  void UnsubscribeAll(const void* owner) {
    std::erase_if(_listeners, [owner](const Entry& e) { return e.key.owner == owner; });
  }
  void Clear() { _listeners.clear(); }
  bool HasListeners() const { return !_listeners.empty(); }
  int ListenerCount() const { return static_cast<int>(_listeners.size()); }

  // Calls every listener, over a copy of the list taken now. The copy shares the listeners'
  // functions, so a listener removed meanwhile still runs safely; up to kInlineCopy listeners the
  // copy lives on the stack and raising allocates nothing.
  void Raise(Args... args) const {
    const size_t n = _listeners.size();
    if (n == 0) return;
    if (n <= kInlineCopy) {
      std::array<std::shared_ptr<const Fn>, kInlineCopy> copy;
      for (size_t i = 0; i < n; ++i) copy[i] = _listeners[i].fn;
      for (size_t i = 0; i < n; ++i) (*copy[i])(args...);
      return;
    }
    std::vector<std::shared_ptr<const Fn>> copy;
    copy.reserve(n);
    for (const Entry& e : _listeners) copy.push_back(e.fn);
    for (const auto& fn : copy) (*fn)(args...);
  }

 private:
  static constexpr size_t kInlineCopy = 8;
  struct Entry {
    ListenerKey key;
    std::shared_ptr<const Fn> fn;
  };
  std::vector<Entry, BlockAllocator<Entry>> _listeners;
};

}  // namespace platform
