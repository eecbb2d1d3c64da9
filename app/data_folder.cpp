/*
 * Settles where the settings file may live by creating the folder and proving that a file can be
 * made in it; the result holds either a usable folder or a warning.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/format.h"

namespace game {

namespace {

// The empty folder is the signal: Application::OpenSettings then leaves the settings in memory.
DataFolder Unusable(const std::string& folder, const std::string& why) {
  return {{}, "Settings folder '" + platform::OneLine(folder) + "' cannot be used (" + why +
                  "): settings are kept in memory for this run only"};
}

}  // namespace

DataFolder PrepareDataFolder(const std::optional<std::string>& asked, const std::string& preferences) {
  const std::string folder = asked ? *asked : preferences;
  if (folder.empty()) return {{}, "No preferences folder: settings are kept in memory for this run only"};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Whether the folder is there decides, not ec, which only words the reason.
  if (!std::filesystem::is_directory(folder)) return Unusable(folder, ec ? ec.message() : "it is not a folder");
  // Permission bits do not tell (root writes anywhere, a read-only mount refuses everyone): a
  // file is made and removed again.
  std::string probe = (std::filesystem::path(folder) / ".numberpath-probe-XXXXXX").string();
  // mkstemp writes the real name over the X's in place, so unlink removes exactly the file made
  // here.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return Unusable(folder, std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return {folder, {}};
}

}  // namespace game
