#pragma once
// The bytes a writer puts in a file, and a reader given a file of chosen bytes: for the tests of
// the files the game keeps beside its pictures.

#include <cstdio>
#include <vector>

namespace testing_files {

// What write(FILE*) wrote, or nothing if it failed.
template <typename Write>
std::vector<unsigned char> WrittenBytes(Write&& write) {
  std::vector<unsigned char> bytes;
  std::FILE* file = std::tmpfile();
  if (!file) return bytes;
  if (write(file)) {
    bytes.resize(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  }
  std::fclose(file);
  return bytes;
}

// What read(FILE*) says of a file holding `bytes`.
template <typename Read>
bool ReadFromBytes(const std::vector<unsigned char>& bytes, Read&& read) {
  std::FILE* file = std::tmpfile();
  if (!file) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  const bool ok = read(file);
  std::fclose(file);
  return ok;
}

}  // namespace testing_files
