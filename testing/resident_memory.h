#pragma once
// The resident memory of this process, for the tests and measurements that watch it (Linux).

#include <unistd.h>

#include <fstream>

namespace testing_support {

// Resident memory of this process in kilobytes (0 where /proc cannot tell).
inline long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace testing_support
