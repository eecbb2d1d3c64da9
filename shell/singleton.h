#pragma once
// Singleton<T>: the base of the game's long-lived controllers. Instance() finds the one live T
// anywhere in the loaded tree (persistent nodes included) or makes a bare one on a persistent node;
// once a T has been destroyed or the application has begun to quit it hands out nothing more.
//
// Each T declares `static constexpr const char* kTypeName = "...";` for the log lines and the name
// of the node that Instance() creates.

#include <mutex>
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/world.h"

namespace game {

template <class T>
class Singleton : public platform::Component {
 public:
  // The one live T, found or created on first use; nullptr (with a warning) once T has shut down.
  static T* Instance() {
    if (m_ShuttingDown) {
      if (platform::World::HasCurrent())
        platform::World::Current().GetLog().Warning(std::string("[Singleton] Instance '") + T::kTypeName +
                                                    "' already destroyed. Returning null.");
      return nullptr;
    }
    HookQuitting();
    std::lock_guard<std::mutex> guard(Lock());
    if (!m_Instance && platform::World::HasCurrent())
      m_Instance.Reset(platform::World::Current().FindFirst<T>(true));
    if (!m_Instance && platform::World::HasCurrent()) {
      platform::Node& node = platform::World::Current().CreateRoot(std::string(T::kTypeName) + " (Singleton)");
      node.MarkPersistent();
      m_Instance.Reset(&node.AddComponent<T>());
    }
    return m_Instance.Get();
  }

  // True once a T has been destroyed or quitting has begun; never cleared in the process.
  static bool ShuttingDown() { return m_ShuttingDown; }

 protected:
  void Awake() override { HookQuitting(); }
  // A derived OnDestroy must call this one.
  void OnDestroy() override { m_ShuttingDown = true; }

 private:
  static std::mutex& Lock() {
    static std::mutex m_Lock;
    return m_Lock;
  }
  // Quitting ends the hand-out of instances: listen once per world (the world outlives the game).
  static void HookQuitting() {
    if (!platform::World::HasCurrent()) return;
    platform::World& world = platform::World::Current();
    if (s_hookedWorld == &world) return;
    s_hookedWorld = &world;
    world.Quitting.Subscribe(platform::ListenerKey::Of(&m_ShuttingDown), [] { m_ShuttingDown = true; });
  }
  static inline bool m_ShuttingDown = false;
  static inline platform::Ref<T> m_Instance;
  static inline platform::World* s_hookedWorld = nullptr;
};

}  // namespace game
