#include "widgets/number_utils.h"

#include <cstdint>

namespace game {

namespace {

// The product as the game's 32-bit integers give it: a multiple past the int range wraps instead
// of being undefined.
int WrappingProduct(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace

std::vector<std::string> NumberUtils::GetNumberSeries(int multiplier, int count, bool includeZero) {
  std::vector<std::string> result;
  if (count <= 0) return result;
  result.reserve(static_cast<size_t>(count));
  const int first = includeZero ? 0 : 1;
  for (int i = 0; i < count; ++i) result.push_back(std::to_string(WrappingProduct(first + i, multiplier)));
  return result;
}

std::vector<std::string> NumberUtils::GetRepeatingNumbers(int number, int repeatCount) {
  if (repeatCount <= 0) return {};
  return std::vector<std::string>(static_cast<size_t>(repeatCount), std::to_string(number));
}

}  // namespace game
