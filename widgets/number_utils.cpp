#include "widgets/number_utils.h"

namespace game {

std::vector<std::string> NumberUtils::GetNumberSeries(int multiplier, int count, bool includeZero) {
  std::vector<std::string> result;
  if (count <= 0) return result;
  result.reserve(static_cast<size_t>(count));
  const int first = includeZero ? 0 : 1;
  for (int i = 0; i < count; ++i) result.push_back(std::to_string((first + i) * multiplier));
  return result;
}

std::vector<std::string> NumberUtils::GetRepeatingNumbers(int number, int repeatCount) {
  if (repeatCount <= 0) return {};
  return std::vector<std::string>(static_cast<size_t>(repeatCount), std::to_string(number));
}

}  // namespace game
