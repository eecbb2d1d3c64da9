#include "platform/sdl/run_picture.h"

namespace platform::sdl {

RunPicture::RunPicture(int width, int height, size_t maxRuns)
    : _width(width > 0 && width <= 65535 ? width : 0),
      _height(height > 0 ? height : 0),
      _maxRuns(maxRuns),
      _rows(static_cast<size_t>(_height)),
      _rowIn(static_cast<size_t>(_height), false) {}

bool RunPicture::AddRows(int top, int count, const uint32_t* pixels, int pitch) {
  if (!pixels || _width == 0 || count <= 0 || top < 0 || top > _height - count || pitch < _width) return false;
  for (int y = top; y < top + count; ++y)
    if (_rowIn[static_cast<size_t>(y)]) return false;
  // Counted first, so that rows over the limit or not opaque leave the picture as it was.
  size_t runs = 0;
  for (int y = 0; y < count; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < _width; ++x) {
      if ((row[x] >> 24) != 0xFFu) return false;
      runs += x == 0 || row[x] != row[x - 1];
    }
    if (_runCount + runs > _maxRuns) return false;
  }
  for (int y = 0; y < count; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    std::vector<Run>& out = _rows[static_cast<size_t>(top + y)];
    for (int x = 0; x < _width;) {
      int end = x + 1;
      while (end < _width && row[end] == row[x]) ++end;
      out.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), row[x]});
      x = end;
    }
    _rowIn[static_cast<size_t>(top + y)] = true;
  }
  _runCount += runs;
  _rowsIn += count;
  _fillsMade = false;
  return true;
}

const std::vector<FlatFill>& RunPicture::Fills() {
  if (_fillsMade) return _fills;
  _fills.clear();
  // The fill each run of the row above went into, to stack an equal run under it.
  std::vector<size_t> above, here;
  for (int y = 0; y < _height; ++y) {
    const std::vector<Run>& row = _rows[static_cast<size_t>(y)];
    const std::vector<Run>* previous = y > 0 ? &_rows[static_cast<size_t>(y - 1)] : nullptr;
    here.clear();
    size_t p = 0;
    for (const Run& run : row) {
      if (previous) {
        while (p < previous->size() && (*previous)[p].x < run.x) ++p;
      }
      if (previous && p < previous->size() && (*previous)[p].x == run.x && (*previous)[p].length == run.length &&
          (*previous)[p].argb == run.argb) {
        const size_t fill = above[p];
        ++_fills[fill].rect.h;
        here.push_back(fill);
      } else {
        here.push_back(_fills.size());
        _fills.push_back({{run.x, y, run.length, 1}, run.argb});
      }
    }
    above.swap(here);
  }
  _fillsMade = true;
  return _fills;
}

void RunPicture::Decode(int top, int count, uint32_t* pixels, int pitch) const {
  for (int y = top < 0 ? 0 : top; y < top + count && y < _height; ++y) {
    if (!_rowIn[static_cast<size_t>(y)]) continue;
    uint32_t* row = pixels + static_cast<size_t>(y - top) * static_cast<size_t>(pitch);
    for (const Run& run : _rows[static_cast<size_t>(y)])
      for (int x = run.x; x < run.x + run.length; ++x) row[x] = run.argb;
  }
}

size_t RunPicture::Bytes() const {
  return _runCount * sizeof(Run) + _fills.capacity() * sizeof(FlatFill) +
         static_cast<size_t>(_height) * sizeof(std::vector<Run>);
}

}  // namespace platform::sdl
