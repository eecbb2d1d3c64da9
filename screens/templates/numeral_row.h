#pragma once
// NumeralRow: on a line's content, the widest label among its cells, so that every numeral of the
// line is drawn at one size — "7" as large as "17", not larger — by NumeralFit.

#include <string>

#include "platform/component.h"

namespace game {

class NumeralRow final : public platform::Component {
 public:
  // The widest label of the cells (by the glyphs it draws), or "" without cells.
  const std::string& Widest() const { return _widest; }
  // Looks at the cells again now.
  void Refresh();

 protected:
  void Update() override;

 private:
  std::string _widest;
  size_t _seenCount = static_cast<size_t>(-1);
  std::string _seenLast;
};

}  // namespace game
