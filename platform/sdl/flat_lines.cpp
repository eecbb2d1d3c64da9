#include "platform/sdl/flat_lines.h"

namespace platform::sdl {

FlatLines FindFlatLines(const uint32_t* pixels, int width, int height, int pitch, int middleX, int middleY) {
  FlatLines lines;
  if (!pixels || width <= 0 || height <= 0 || pitch < width || middleX < 0 || middleX >= width || middleY < 0 ||
      middleY >= height)
    return lines;
  lines.rows.resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    const uint32_t colour = row[middleX];
    int first = middleX, end = middleX + 1;
    while (first > 0 && row[first - 1] == colour) --first;
    while (end < width && row[end] == colour) ++end;
    lines.rows[static_cast<size_t>(y)] = {first, end, colour};
  }
  lines.columns.resize(static_cast<size_t>(width));
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)]; };
  for (int x = 0; x < width; ++x) {
    const uint32_t colour = at(x, middleY);
    int first = middleY, end = middleY + 1;
    while (first > 0 && at(x, first - 1) == colour) --first;
    while (end < height && at(x, end) == colour) ++end;
    lines.columns[static_cast<size_t>(x)] = {first, end, colour};
  }
  return lines;
}

namespace {

bool Covers(const TexelRun& run, int first, int count) { return run.first <= first && run.end >= first + count; }

// Whether two texels differ by one at most in every channel.
bool WithinAStep(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
    if (d > 1 || d < -1) return false;
  }
  return true;
}

void Append(std::vector<FlatFill>& out, size_t mark, const FlatFill& fill, bool alongRows) {
  if (out.size() > mark) {
    FlatFill& last = out.back();
    // The next row (or column) of the same colour widens the last fill.
    if (last.argb == fill.argb) {
      if (alongRows && last.rect.x == fill.rect.x && last.rect.w == fill.rect.w && last.rect.y + last.rect.h == fill.rect.y) {
        last.rect.h += fill.rect.h;
        return;
      }
      if (!alongRows && last.rect.y == fill.rect.y && last.rect.h == fill.rect.h && last.rect.x + last.rect.w == fill.rect.x) {
        last.rect.w += fill.rect.w;
        return;
      }
    }
  }
  out.push_back(fill);
}

}  // namespace

bool FlatFills(const FlatLines& lines, const PixelRect& src, const PixelRect& dst, std::vector<FlatFill>& out) {
  const int width = static_cast<int>(lines.columns.size()), height = static_cast<int>(lines.rows.size());
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > width || src.y + src.h > height) return false;
  const bool stretchX = src.w != dst.w, stretchY = src.h != dst.h;
  if (!stretchX && !stretchY) return false;
  const size_t mark = out.size();
  if (stretchX && stretchY) {
    // Stretched both ways: a piece of one colour is one fill. One whose rows are each of one
    // colour across, and change by a step at most from row to row (a gradient down a card), is
    // a fill for each row it lands on, of the row of texels nearest: a filtered stretch would
    // mix two neighbouring rows, within that step of either.
    const uint32_t colour = lines.rows[static_cast<size_t>(src.y)].argb;
    bool oneColour = true;
    for (int y = src.y; y < src.y + src.h; ++y) {
      const TexelRun& run = lines.rows[static_cast<size_t>(y)];
      if (!Covers(run, src.x, src.w)) return false;
      oneColour = oneColour && run.argb == colour;
      if (y > src.y && !WithinAStep(run.argb, lines.rows[static_cast<size_t>(y - 1)].argb)) return false;
    }
    if (oneColour) {
      out.push_back({dst, colour});
      return true;
    }
    for (int row = 0; row < dst.h; ++row) {
      const long long y = src.y + (2LL * row + 1) * src.h / (2LL * dst.h);
      Append(out, mark, {{dst.x, dst.y + row, dst.w, 1}, lines.rows[static_cast<size_t>(y)].argb}, true);
    }
    return true;
  }
  if (stretchX) {
    // Row for row: each row of the piece one colour across it.
    for (int y = src.y; y < src.y + src.h; ++y)
      if (!Covers(lines.rows[static_cast<size_t>(y)], src.x, src.w)) return false;
    for (int y = src.y; y < src.y + src.h; ++y)
      Append(out, mark, {{dst.x, dst.y + (y - src.y), dst.w, 1}, lines.rows[static_cast<size_t>(y)].argb}, true);
    return true;
  }
  for (int x = src.x; x < src.x + src.w; ++x)
    if (!Covers(lines.columns[static_cast<size_t>(x)], src.y, src.h)) return false;
  for (int x = src.x; x < src.x + src.w; ++x)
    Append(out, mark, {{dst.x + (x - src.x), dst.y, 1, dst.h}, lines.columns[static_cast<size_t>(x)].argb}, false);
  return true;
}

}  // namespace platform::sdl
