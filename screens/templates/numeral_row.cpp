/*
 * Finds the label that draws widest among a node's child cells and keeps its text; Update polls
 * the cells and calls Refresh when their number or the last label's text has changed.
 */
#include "screens/templates/numeral_row.h"

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/world.h"
#include "screens/templates/numeral_fit.h"

namespace game {

namespace {

// The label of a cell: the first text of a node with a NumeralFit below it.
const platform::Text* NumeralOf(const platform::Node& cell) {
  const NumeralFit* fit = cell.GetComponentInChildren<NumeralFit>(true);
  return fit ? fit->GetComponent<platform::Text>() : nullptr;
}

}  // namespace

void NumeralRow::Update() {
  const auto& cells = GetNode().Children();
  const platform::Text* last = cells.empty() ? nullptr : NumeralOf(*cells.back());
  const std::string lastText = last ? last->GetText() : std::string();
  // The count starts at the largest size_t, so the first check refreshes even an empty line. A new
  // text in an earlier cell alone needs a direct call to Refresh.
  if (cells.size() != _seenCount || lastText != _seenLast) Refresh();
}

void NumeralRow::Refresh() {
  const auto& cells = GetNode().Children();
  _seenCount = cells.size();
  _seenLast.clear();
  _widest.clear();
  // Below zero, so that a label of zero width still counts; on a tie the earlier cell stays.
  float widest = -1.0f;
  for (const auto& cell : cells) {
    if (cell->Destroyed()) continue;
    const platform::Text* text = NumeralOf(*cell);
    if (!text) continue;
    const float width = NumeralFit::InkWidth(GetWorld().Font(), text->GetText(), text->Bold());
    if (width > widest) {
      widest = width;
      _widest = text->GetText();
    }
  }
  if (!cells.empty())
    if (const platform::Text* last = NumeralOf(*cells.back())) _seenLast = last->GetText();
}

}  // namespace game
