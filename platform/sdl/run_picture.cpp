/*
 * Stores an opaque picture as runs of equal pixels per row, and turns the runs back into pixels,
 * into rectangles to fill, or into a file. Rows come in through AddRows in any order, or all at
 * once through ReadFrom into an empty picture, and a row is taken only once. Rects and Groups
 * share one result, made on first use and marked stale when rows come in. Decode and WriteTo work
 * from the runs alone.
 */
#include "platform/sdl/run_picture.h"

#include <algorithm>

#include "platform/sdl/pixel_scan.h"

namespace platform::sdl {

// A run keeps its x and length in 16 bits, so a width over 65,535 becomes 0, and AddRows and
// ReadFrom then refuse everything.
RunPicture::RunPicture(int width, int height, size_t maxRuns)
    : _width(width > 0 && width <= 65535 ? width : 0),
      _height(height > 0 ? height : 0),
      _maxRuns(maxRuns),
      _rows(static_cast<size_t>(_height)),
      _rowIn(static_cast<size_t>(_height), false) {}


bool RunPicture::AddRows(int top, int count, const uint32_t* pixels, int pitch) {
  // Compared as top > _height - count because top + count could overflow: with height 100 and
  // count 10, top 90 passes and 91 does not.
  if (!pixels || _width == 0 || count <= 0 || top < 0 || top > _height - count || pitch < _width) return false;
  // Checked before anything is written, so that giveBack can empty the batch's rows without losing
  // runs from an earlier call.
  for (int y = top; y < top + count; ++y)
    if (_rowIn[static_cast<size_t>(y)]) return false;
  size_t runs = 0;
  // Swapping with a new vector frees the memory, which clear() would keep. _runCount needs no
  // undoing, as this batch is counted in `runs` until it succeeds.
  auto giveBack = [&](int upTo) {
    for (int y = top; y < upTo; ++y) std::vector<Run>().swap(_rows[static_cast<size_t>(y)]);
    return false;
  };
  for (int y = 0; y < count; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    std::vector<Run>& out = _rows[static_cast<size_t>(top + y)];
    for (int x = 0; x < _width;) {
      const uint32_t colour = row[x];
      // Every pixel is in a run of its colour: one look at each run's alpha checks them all.
      if ((colour >> 24) != 0xFFu || _runCount + runs >= _maxRuns) return giveBack(top + y + 1);
      const int end = RunEnd(row, x + 1, _width, colour);
      // With width 6, the pixels A A A B B A become the runs (0,3), (3,2) and (5,1).
      out.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), colour});
      ++runs;
      x = end;
    }
  }
  // Nothing can be refused from here on, so the flags and counters change together, for the whole
  // batch.
  for (int y = top; y < top + count; ++y) _rowIn[static_cast<size_t>(y)] = true;
  _runCount += runs;
  _rowsIn += count;
  _fillsMade = false;
  return true;
}

void RunPicture::MakeRects() {
  if (_fillsMade) return;
  std::vector<FlatFill> fills;
  fills.reserve(_runCount);
  // The fill each run of the row above went into, to stack an equal run under it.
  std::vector<size_t> above, here;
  for (int y = 0; y < _height; ++y) {
    const std::vector<Run>& row = _rows[static_cast<size_t>(y)];
    const std::vector<Run>* previous = y > 0 ? &_rows[static_cast<size_t>(y - 1)] : nullptr;
    here.clear();
    // Runs lie left to right in both rows, so p only moves forward and a pair of rows takes one
    // pass.
    size_t p = 0;
    for (const Run& run : row) {
      if (previous) {
        while (p < previous->size() && (*previous)[p].x < run.x) ++p;
      }
      if (previous && p < previous->size() && (*previous)[p].x == run.x && (*previous)[p].length == run.length &&
          (*previous)[p].argb == run.argb) {
        // The run 20 long at x 10 in both rows 4 and 5 turns the fill {10,4,20,1} into
        // {10,4,20,2}. Its index goes into `here` too, so that row 6 can extend the same fill.
        const size_t fill = above[p];
        ++fills[fill].rect.h;
        here.push_back(fill);
      } else {
        here.push_back(fills.size());
        fills.push_back({{run.x, y, run.length, 1}, run.argb});
      }
    }
    above.swap(here);
  }
  // By colour, so that a renderer sets each colour once and fills all its rectangles together;
  // they do not overlap, so their order does not matter.
  std::sort(fills.begin(), fills.end(), [](const FlatFill& a, const FlatFill& b) { return a.argb < b.argb; });
  _rects.clear();
  _rects.reserve(fills.size());
  _groups.clear();
  for (size_t i = 0; i < fills.size(); ++i) {
    _rects.push_back(SDL_Rect{fills[i].rect.x, fills[i].rect.y, fills[i].rect.w, fills[i].rect.h});
    // Needs the sort above, or a colour would get several groups. Colours A A B give {A,0,2} and
    // {B,2,1}.
    if (_groups.empty() || _groups.back().argb != fills[i].argb) _groups.push_back({fills[i].argb, i, 0});
    ++_groups.back().count;
  }
  _groups.shrink_to_fit();
  _fillsMade = true;
}

const std::vector<SDL_Rect>& RunPicture::Rects() {
  MakeRects();
  return _rects;
}

const std::vector<RunPicture::ColourGroup>& RunPicture::Groups() {
  MakeRects();
  return _groups;
}

void RunPicture::Decode(int top, int count, uint32_t* pixels, int pitch) const {
  // Rows outside the picture are skipped but keep their place in the buffer: with top -2, picture
  // row 0 lands in the buffer's third row.
  for (int y = top < 0 ? 0 : top; y < top + count && y < _height; ++y) {
    if (!_rowIn[static_cast<size_t>(y)]) continue;
    uint32_t* row = pixels + static_cast<size_t>(y - top) * static_cast<size_t>(pitch);
    for (const Run& run : _rows[static_cast<size_t>(y)])
      for (int x = run.x; x < run.x + run.length; ++x) row[x] = run.argb;
  }
}

// An estimate: spare capacity in the rows' vectors is not counted.
size_t RunPicture::Bytes() const {
  return _runCount * sizeof(Run) + _rects.capacity() * sizeof(SDL_Rect) + _groups.capacity() * sizeof(ColourGroup) +
         static_cast<size_t>(_height) * sizeof(std::vector<Run>);
}

namespace {

constexpr uint32_t kRunsMagic = 0x4E505231;  // "NPR1"

}  // namespace

bool RunPicture::WriteTo(std::FILE* file) const {
  if (!Complete()) return false;
  // Numbers are written in the machine's own byte order, and ReadFrom takes them the same way.
  const uint32_t header[4] = {kRunsMagic, static_cast<uint32_t>(_width), static_cast<uint32_t>(_height),
                              static_cast<uint32_t>(_runCount)};
  if (std::fwrite(header, sizeof header, 1, file) != 1) return false;
  for (const std::vector<Run>& row : _rows) {
    const uint32_t count = static_cast<uint32_t>(row.size());
    if (std::fwrite(&count, sizeof count, 1, file) != 1) return false;
    if (!row.empty() && std::fwrite(row.data(), sizeof(Run), row.size(), file) != row.size()) return false;
  }
  return true;
}

bool RunPicture::ReadFrom(std::FILE* file) {
  if (_rowsIn != 0 || _width == 0) return false;
  uint32_t header[4] = {};
  if (std::fread(header, sizeof header, 1, file) != 1 || header[0] != kRunsMagic ||
      header[1] != static_cast<uint32_t>(_width) || header[2] != static_cast<uint32_t>(_height) || header[3] > _maxRuns)
    return false;
  size_t total = 0;
  bool valid = true;
  for (int y = 0; valid && y < _height; ++y) {
    uint32_t count = 0;
    std::vector<Run>& row = _rows[static_cast<size_t>(y)];
    // Each row must cover the picture's width exactly, left to right, with opaque runs.
    valid = std::fread(&count, sizeof count, 1, file) == 1 && count >= 1 && count <= static_cast<uint32_t>(_width) &&
            total + count <= header[3];
    if (!valid) break;
    // count is at most the width by now, so a damaged file cannot ask for a huge row.
    row.resize(count);
    valid = std::fread(row.data(), sizeof(Run), count, file) == count;
    // x is where the next run must start. At width 10, (0,4) (4,6) passes, while (0,4) (5,5) fails
    // on its gap.
    int x = 0;
    for (size_t i = 0; valid && i < row.size(); ++i) {
      valid = row[i].x == x && row[i].length >= 1 && x + row[i].length <= _width && (row[i].argb >> 24) == 0xFFu;
      x += row[i].length;
    }
    valid = valid && x == _width;
    total += count;
  }
  if (!valid || total != header[3]) {
    // Rows read before the failure hold runs and are freed. The flags and counters have not been
    // touched yet, so the picture is empty again.
    for (std::vector<Run>& row : _rows) std::vector<Run>().swap(row);
    return false;
  }
  std::fill(_rowIn.begin(), _rowIn.end(), true);
  _rowsIn = _height;
  _runCount = total;
  _fillsMade = false;
  return true;
}

}  // namespace platform::sdl
