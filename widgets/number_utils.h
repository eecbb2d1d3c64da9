#pragma once
// NumberUtils: the label lists that number lines are built from.

#include <string>
#include <vector>

namespace game {

struct NumberUtils {
  // `count` multiples of `multiplier`: 0, m, …, (count − 1)·m with includeZero, else m, …, count·m.
  static std::vector<std::string> GetNumberSeries(int multiplier, int count, bool includeZero);
  // `repeatCount` copies of the decimal text of `number`.
  static std::vector<std::string> GetRepeatingNumbers(int number, int repeatCount);
};

}  // namespace game
