#pragma once
// Screens: named builders. Opening a screen takes effect at the end of the frame: every root that
// is not persistent is destroyed, the builder runs inside a construction scope, and the time since
// the screen was loaded restarts at 0.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
using ScreenBuilder = std::function<void(World&)>;

class ScreenRegistry {
 public:
  void Register(std::string name, ScreenBuilder builder) { _builders[std::move(name)] = std::move(builder); }
  const ScreenBuilder* Find(std::string_view name) const {
    auto it = _builders.find(std::string(name));
    return it == _builders.end() ? nullptr : &it->second;
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Every registered name, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : _builders) names.push_back(entry.first);
    return names;
  }

 private:
  std::map<std::string, ScreenBuilder> _builders;
};

}  // namespace platform
