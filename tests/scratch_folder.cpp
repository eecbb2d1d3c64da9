// Every test process writes its temporary files (data folders, screenshots, copies of the game's
// tree) into one folder of its own, made before its first test and removed with everything in it
// after the last, so that a run of the suite leaves nothing behind in /tmp. testing::TempDir()
// names that folder for the tests and, through the environment, for the games they start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ScratchFolder : public testing::Environment {
 public:
  void SetUp() override {
    const char* outer = std::getenv("TMPDIR");
    std::string pattern = std::string(outer && *outer ? outer : "/tmp") + "/numberpath-tests-XXXXXX";
    if (!mkdtemp(pattern.data())) return;  // the tests then use the usual temporary folder
    _folder = pattern;
    setenv("TEST_TMPDIR", _folder.c_str(), 1);
  }
  void TearDown() override {
    if (_folder.empty()) return;
    unsetenv("TEST_TMPDIR");
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }

 private:
  std::string _folder;
};

[[maybe_unused]] testing::Environment* const kScratchFolder = testing::AddGlobalTestEnvironment(new ScratchFolder);

}  // namespace
