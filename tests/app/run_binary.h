#pragma once
// Runs the real numberpath binary in a child process, as a user would start it, and collects what
// it printed; temporary folders for its files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace numberpath_test {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A change to the child's environment: set to `value`, or removed when there is none.
struct EnvChange {
  std::string name;
  std::optional<std::string> value;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Exit code of a child whose preparation (`inChild`) could not be made: the test is skipped.
inline constexpr int kCannotPrepare = 77;

// Runs the binary with the arguments; no display and no sound card are needed. `env` is applied
// last, over the dummy drivers; `inChild` runs in the child before the binary starts (false: it
// could not prepare what the run needs).
inline RunResult RunGame(const std::vector<std::string>& args, const char* audioDriver = "dummy",
                         const char* binary = NUMBERPATH_BINARY, const std::vector<EnvChange>& env = {},
                         const std::function<bool()>& inChild = {}) {
  static int counter = 0;
  fs::path dir = fs::path(testing::TempDir()) / ("numberpath-run-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  fs::path outPath = dir / "out.txt", errPath = dir / "err.txt";
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    // The window runs on SDL's display-less driver here; screenshots pick it by themselves.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The pictures are kept for this run alone, never in the user's cache.
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    for (const EnvChange& change : env) {
      if (change.value) setenv(change.name.c_str(), change.value->c_str(), 1);
      else unsetenv(change.name.c_str());
    }
    if (inChild && !inChild()) _exit(kCannotPrepare);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  RunResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  return r;
}

inline int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// A fresh, empty folder of this name for this test process.
inline fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / ("numberpath-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace numberpath_test
