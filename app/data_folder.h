#pragma once
// The folder that keeps the settings between runs.

#include <optional>
#include <string>

namespace game {

struct DataFolder {
  std::string folder;   // empty: there is none the game can write to
  std::string warning;  // then: why, and that the settings are kept in memory for this run
};

// The folder asked for on the command line, else `preferences` (the user's preferences folder),
// made when missing and tried with a file of the game's own, which is removed again.
DataFolder PrepareDataFolder(const std::optional<std::string>& asked, const std::string& preferences);

}  // namespace game
