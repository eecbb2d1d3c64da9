#pragma once
// Reading a whole file into memory, telling a missing file from one that cannot be read.

#include <string>

namespace platform {

enum class ReadResult { Missing, Ok, Unreadable };

// The file's bytes into `text` (replaced); Missing when there is no such file.
ReadResult ReadWholeFile(const std::string& path, std::string& text);

}  // namespace platform
