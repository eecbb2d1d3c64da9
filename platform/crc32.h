#pragma once
// CRC-32 (the polynomial of zip and PNG), for files that must tell whether they came back as
// they were written.

#include <cstdint>
#include <string_view>

namespace platform {

// The CRC-32 of `bytes`, continuing from `crc` (0 to begin).
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace platform
