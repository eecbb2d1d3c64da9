#include "platform/sdl/svg_sizing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::sdl {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

namespace {

struct Attribute {
  std::string name;
  std::string value;  // without its quotes
  char quote = '"';
};

// Reads the attributes of the tag whose name ends at `pos`; leaves `pos` on its closing '>' or
// '/'. False when the tag is cut short or malformed.
bool ReadAttributes(const std::string& svg, size_t& pos, std::vector<Attribute>& out) {
  out.clear();
  while (pos < svg.size()) {
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos >= svg.size()) return false;
    if (svg[pos] == '>' || svg[pos] == '/') return true;
    size_t nameStart = pos;
    while (pos < svg.size() && svg[pos] != '=' && !IsSpace(svg[pos]) && svg[pos] != '>' && svg[pos] != '/') ++pos;
    Attribute attribute;
    attribute.name = svg.substr(nameStart, pos - nameStart);
    if (attribute.name.empty()) return false;
    while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
    if (pos < svg.size() && svg[pos] == '=') {
      ++pos;
      while (pos < svg.size() && IsSpace(svg[pos])) ++pos;
      if (pos >= svg.size()) return false;
      attribute.quote = svg[pos];
      if (attribute.quote != '"' && attribute.quote != '\'') return false;
      size_t close = svg.find(attribute.quote, pos + 1);
      if (close == std::string::npos) return false;
      attribute.value = svg.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    }
    out.push_back(std::move(attribute));
  }
  return false;
}

std::string WriteAttributes(const std::vector<Attribute>& attributes) {
  std::string out;
  for (const Attribute& a : attributes) out += " " + a.name + "=" + a.quote + a.value + a.quote;
  return out;
}

// Finds the next start tag `<name` (followed by a space, '>' or '/') from `from`.
size_t FindTag(const std::string& svg, const std::string& name, size_t from) {
  const std::string open = "<" + name;
  for (size_t at = svg.find(open, from); at != std::string::npos; at = svg.find(open, at + 1)) {
    size_t end = at + open.size();
    if (end < svg.size() && (IsSpace(svg[end]) || svg[end] == '>' || svg[end] == '/')) return at;
  }
  return std::string::npos;
}

}  // namespace

namespace {

// The SVG with the root's width and height set to the pixel size (the pictures stretch to it),
// and its view box replaced by `viewBox` when that is not empty; "" when there is no root
// element or its tag is malformed.
std::string WithRoot(const std::string& svg, int width, int height, const std::string& viewBox) {
  size_t open = FindTag(svg, "svg", 0);
  if (open == std::string::npos) return {};
  size_t pos = open + 4;
  std::vector<Attribute> attributes;
  if (!ReadAttributes(svg, pos, attributes)) return {};
  std::vector<Attribute> kept;
  for (Attribute& a : attributes)
    if (a.name != "width" && a.name != "height" && !(a.name == "viewBox" && !viewBox.empty())) kept.push_back(std::move(a));
  if (!viewBox.empty()) kept.push_back({"viewBox", viewBox, '"'});
  kept.push_back({"width", std::to_string(width), '"'});
  kept.push_back({"height", std::to_string(height), '"'});
  return svg.substr(0, open + 4) + WriteAttributes(kept) + svg.substr(pos);
}

// The root's view box as four numbers; false when it has none that parses.
bool ReadViewBox(const std::string& svg, double box[4]) {
  size_t open = FindTag(svg, "svg", 0);
  if (open == std::string::npos) return false;
  size_t pos = open + 4;
  std::vector<Attribute> attributes;
  if (!ReadAttributes(svg, pos, attributes)) return false;
  for (const Attribute& a : attributes) {
    if (a.name != "viewBox") continue;
    std::string text = a.value;
    for (char& c : text)
      if (c == ',') c = ' ';
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
      char* end = nullptr;
      box[i] = std::strtod(p, &end);
      if (end == p) return false;
      p = end;
    }
    return box[2] > 0 && box[3] > 0;
  }
  return false;
}

}  // namespace


std::string SizedSvgText(const std::string& svg, int width, int height) { return WithRoot(svg, width, height, {}); }

std::string BandSvgText(const std::string& svg, int width, int height, int top, int bottom) {
  double box[4];
  if (height <= 0 || top < 0 || bottom <= top || bottom > height || !ReadViewBox(svg, box)) return {};
  const double unitsPerRow = box[3] / height;
  char viewBox[160];
  std::snprintf(viewBox, sizeof viewBox, "%.9g %.9g %.9g %.9g", box[0], box[1] + unitsPerRow * top, box[2],
                unitsPerRow * (bottom - top));
  return WithRoot(svg, width, bottom - top, viewBox);
}

}  // namespace platform::sdl
