#include "platform/sdl/span_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/pixel_scan.h"

namespace platform::sdl {

namespace {

constexpr int kMaxLength = 0x3FFF;  // the most a span's length holds

inline bool Full(uint32_t argb) { return (argb >> 24) == 0xFFu; }

// The end of the clear pixels (0) from x on; of the opaque ones; of those equal to row[x].
int ClearEnd(const uint32_t* row, int x, int width) { return RunEnd(row, x, width, 0u); }
int OpaqueEnd(const uint32_t* row, int x, int width) { return MaskedRunEnd(row, x, width, 0xFF000000u, 0xFF000000u); }
int SameEnd(const uint32_t* row, int x, int width) { return RunEnd(row, x + 1, width, row[x]); }

// Opaque pixels this many alike or more are kept once, as a solid span.
constexpr int kSolidRun = 8;

enum class Cut { Soft, Opaque, Solid };

// Calls span(start, end, cut) for each span of a row: the pixels that are not 0, cut where they
// turn from opaque to soft or back, around runs of one opaque colour, and at the longest span.
template <typename Span>
void ForEachSpan(const uint32_t* row, int width, Span&& span) {
  auto emit = [&](int start, int end, Cut cut) {
    for (int from = start; from < end; from += kMaxLength) span(from, std::min(end, from + kMaxLength), cut);
  };
  for (int x = ClearEnd(row, 0, width); x < width; x = ClearEnd(row, x, width)) {
    const int start = x;
    if (!Full(row[x])) {
      while (x < width && row[x] != 0 && !Full(row[x])) ++x;
      emit(start, x, Cut::Soft);
      continue;
    }
    const int end = OpaqueEnd(row, x, width);
    int mixed = x;  // the start of opaque pixels not yet in a span
    while (x < end) {
      const int same = SameEnd(row, x, end);
      if (same - x >= kSolidRun) {
        emit(mixed, x, Cut::Opaque);
        emit(x, same, Cut::Solid);
        mixed = same;
      }
      x = same;
    }
    emit(mixed, end, Cut::Opaque);
  }
}

// Room for `more` elements, growing by half again at least: rows may come one at a time.
template <typename T>
void MakeRoom(std::vector<T>& v, size_t more) {
  const size_t needed = v.size() + more;
  if (needed > v.capacity()) v.reserve(std::max(needed, v.capacity() + v.capacity() / 2));
}

}  // namespace

SpanPicture::SpanPicture(int width, int height)
    : _width(width > 0 && width <= 0xFFFF ? width : 0),
      _height(height > 0 ? height : 0),
      _rows(static_cast<size_t>(_height), Row{kNotIn, 0}) {}

bool SpanPicture::AddRows(int top, int count, const uint32_t* pixels, int pitch) {
  if (!pixels || _width == 0 || count <= 0 || top < 0 || count > _height - top || pitch < _width) return false;
  for (int y = top; y < top + count; ++y)
    if (HasRow(y)) return false;
  // Counted first, so that the spans and pixels take no more memory than they need.
  size_t spans = 0, kept = 0;
  for (int y = 0; y < count; ++y)
    ForEachSpan(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), _width, [&](int start, int end, Cut cut) {
      ++spans;
      kept += cut == Cut::Solid ? 1u : static_cast<size_t>(end - start);
    });
  MakeRoom(_spans, spans);
  MakeRoom(_pixels, kept);
  for (int y = 0; y < count; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    const uint32_t first = static_cast<uint32_t>(_spans.size());
    int opaqueInRow = 0;
    ForEachSpan(row, _width, [&](int start, int end, Cut cut) {
      const Kind kind = cut == Cut::Soft ? kSoft : cut == Cut::Opaque ? kOpaque : kSolid;
      if (kind != kSoft) opaqueInRow += end - start;
      _spans.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>((end - start) | kind), static_cast<uint32_t>(_pixels.size())});
      _pixels.insert(_pixels.end(), row + start, kind == kSolid ? row + start + 1 : row + end);
    });
    _opaque = _opaque && opaqueInRow == _width;
    _rows[static_cast<size_t>(top + y)] = Row{first, static_cast<uint32_t>(_spans.size()) - first};
  }
  _rowsIn += count;
  if (Complete()) {
    _spans.shrink_to_fit();
    _pixels.shrink_to_fit();
  }
  return true;
}

void SpanPicture::Decode(int top, int count, uint32_t* pixels, int pitch) const {
  for (int y = 0; y < count; ++y) {
    const int row = top + y;
    uint32_t* out = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    if (!HasRow(row)) continue;
    std::fill(out, out + _width, 0u);
    const Row& r = _rows[static_cast<size_t>(row)];
    for (uint32_t i = r.first; i < r.first + r.count; ++i) {
      const Span& s = _spans[i];
      if (s.What() == kSolid) FillPixels(out + s.x, s.Length(), _pixels[s.first]);
      else std::memcpy(out + s.x, _pixels.data() + s.first, static_cast<size_t>(s.Length()) * sizeof(uint32_t));
    }
  }
}

namespace {

constexpr uint32_t kSpansMagic = 0x4E505331;  // "NPS1"

template <typename T>
bool WriteAll(std::FILE* file, const std::vector<T>& v) {
  return v.empty() || std::fwrite(v.data(), sizeof(T), v.size(), file) == v.size();
}

template <typename T>
bool ReadAll(std::FILE* file, std::vector<T>& v, size_t count) {
  v.resize(count);
  return count == 0 || std::fread(v.data(), sizeof(T), count, file) == count;
}

}  // namespace

bool SpanPicture::WriteTo(std::FILE* file) const {
  if (!Complete() || _width == 0) return false;
  const uint32_t header[5] = {kSpansMagic, static_cast<uint32_t>(_width), static_cast<uint32_t>(_height),
                              static_cast<uint32_t>(_spans.size()), static_cast<uint32_t>(_pixels.size())};
  return std::fwrite(header, sizeof header, 1, file) == 1 && WriteAll(file, _rows) && WriteAll(file, _spans) &&
         WriteAll(file, _pixels);
}

bool SpanPicture::ReadFrom(std::FILE* file) {
  if (_rowsIn != 0 || _width == 0) return false;
  uint32_t header[5] = {};
  // Spans do not overlap and hold a pixel at least: no more of them, nor of pixels, than the
  // picture has pixels. And the file must hold what its header says, before anything is made
  // that big.
  const size_t area = static_cast<size_t>(_width) * static_cast<size_t>(_height);
  if (std::fread(header, sizeof header, 1, file) != 1 || header[0] != kSpansMagic ||
      header[1] != static_cast<uint32_t>(_width) || header[2] != static_cast<uint32_t>(_height) || header[3] > area ||
      header[4] > area)
    return false;
  const long at = std::ftell(file);
  if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file);
  const size_t body = static_cast<size_t>(_height) * sizeof(Row) + header[3] * sizeof(Span) + header[4] * sizeof(uint32_t);
  if (end < at || static_cast<size_t>(end - at) != body || std::fseek(file, at, SEEK_SET) != 0) return false;
  std::vector<Row> rows;
  std::vector<Span> spans;
  std::vector<uint32_t> pixels;
  if (!ReadAll(file, rows, static_cast<size_t>(_height)) || !ReadAll(file, spans, header[3]) || !ReadAll(file, pixels, header[4]))
    return false;
  // Every span inside its row and the pixels, left to right without overlap. The pixels are the
  // game's own, as written; only where they lie is checked.
  size_t opaque = 0;
  for (const Row& row : rows) {
    if (row.first > spans.size() || row.count > spans.size() - row.first) return false;
    int x = 0;
    for (uint32_t i = row.first; i < row.first + row.count; ++i) {
      const Span& s = spans[i];
      const int length = s.Length();
      if (length == 0 || s.What() == static_cast<Kind>(kOpaque | kSolid) || s.x < x || s.x + length > _width || s.first > pixels.size() ||
          s.Kept() > pixels.size() - s.first)
        return false;
      x = s.x + length;
      if (s.What() != kSoft) opaque += static_cast<size_t>(length);
    }
  }
  _rows = std::move(rows);
  _spans = std::move(spans);
  _pixels = std::move(pixels);
  _rowsIn = _height;
  _opaque = opaque == static_cast<size_t>(_width) * static_cast<size_t>(_height);
  return true;
}

size_t SpanPicture::Bytes() const {
  return _pixels.capacity() * sizeof(uint32_t) + _spans.capacity() * sizeof(Span) + _rows.capacity() * sizeof(Row);
}

void SpanPicture::Draw(const DirectTarget& target, const PixelRect& clip, int x, int y, const PixelRect& from, Tint tint) const {
  if (!target.pixels || tint.a == 0) return;
  const Landing land = Land(target, clip, x, y, from, _width, _height);
  if (land.Empty()) return;
  const int x0 = land.x0, x1 = land.x1, y0 = land.y0, y1 = land.y1, dx = land.dx, dy = land.dy;
  const bool colour = tint.r != 255 || tint.g != 255 || tint.b != 255, alpha = tint.a != 255;
  const PixelBlend blend = PickPixelBlend(tint, target.alpha);
  const bool plain = !colour && !alpha;
  // A solid span's colour as it lands: times the tint, at the tint's alpha (the span is opaque).
  auto tinted = [&](uint32_t c) {
    return Tint{static_cast<uint8_t>(Div255(((c >> 16) & 0xFFu) * tint.r)), static_cast<uint8_t>(Div255(((c >> 8) & 0xFFu) * tint.g)),
                static_cast<uint8_t>(Div255((c & 0xFFu) * tint.b)), tint.a};
  };
  const int px0 = x0 - dx, px1 = x1 - dx;  // the picture's columns that land
  for (int ty = y0; ty < y1; ++ty) {
    const Row& row = _rows[static_cast<size_t>(ty - dy)];
    if (row.first == kNotIn) continue;
    uint32_t* out = target.pixels + static_cast<size_t>(ty) * static_cast<size_t>(target.pitch);
    for (uint32_t i = row.first, end = row.first + row.count; i < end; ++i) {
      const Span& s = _spans[i];
      const int a = std::max<int>(s.x, px0), b = std::min<int>(s.x + s.Length(), px1);
      if (a >= b) {
        if (s.x >= px1) break;
        continue;
      }
      uint32_t* to = out + (a + dx);
      switch (s.What()) {
        case kSolid:
          if (plain) FillPixels(to, b - a, _pixels[s.first]);
          else BlendColour(to, b - a, tinted(_pixels[s.first]), target.alpha);
          break;
        case kOpaque:
          if (plain) {
            std::memcpy(to, _pixels.data() + s.first + (a - s.x), static_cast<size_t>(b - a) * sizeof(uint32_t));
            break;
          }
          [[fallthrough]];
        default:
          blend(_pixels.data() + s.first + (a - s.x), to, b - a, tint);
      }
    }
  }
}

}  // namespace platform::sdl
