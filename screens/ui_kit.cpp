/*
 * Builds screen nodes in layers: MakeRect creates a child and applies its Place, MakeImage and
 * MakeLabel add a graphic to such a rectangle, and MakeButton adds a Button to an image.
 */
#include "screens/ui_kit.h"

#include "platform/sprite.h"

namespace game::ui {

using namespace platform;

Node& MakeCanvasRoot(World& world, std::string name) {
  Node& root = world.CreateRoot(std::move(name));
  root.AddComponent<Canvas>();
  return root;
}

Node& MakeRect(Node& parent, std::string name, const Place& place) {
  Node& n = parent.CreateChild(std::move(name));
  n.SetAnchors(place.anchorMin, place.anchorMax);
  n.SetPivot(place.pivot);
  // Between stretched anchors the size is added to the parent's: Place::Fill(-6, -6, -6, -6) gives
  // {12, 12}, a rectangle reaching 6 units past each edge.
  n.SetSizeDelta(place.size);
  n.SetAnchoredPosition(place.position);
  return n;
}

Image& MakeImage(Node& parent, std::string name, const Place& place, std::string_view sprite, Color color) {
  Node& n = MakeRect(parent, std::move(name), place);
  Image& img = n.AddComponent<Image>();
  if (!sprite.empty()) img.SetSprite(FindSprite(sprite));
  img.SetColor(color);
  return img;
}

Text& MakeLabel(Node& parent, std::string name, const Place& place, std::string text, float fontSize, Color color,
                TextAlign align) {
  Node& n = MakeRect(parent, std::move(name), place);
  Text& t = n.AddComponent<Text>();
  t.SetText(std::move(text));
  t.SetFontSize(fontSize);
  t.SetColor(color);
  t.SetAlignment(align);
  return t;
}

Button& MakeButton(Node& parent, std::string name, const Place& place, std::string_view sprite, std::string label,
                   float fontSize, Color labelColor) {
  Image& img = MakeImage(parent, std::move(name), place, sprite);
  Button& b = img.GetNode().AddComponent<Button>();
  b.targetGraphic = &img;
  // The label is a child of the picture, so its insets count from the button's edges: a 200 × 80
  // button leaves the text 176 × 64. An empty label makes no node.
  if (!label.empty())
    MakeLabel(img.GetNode(), "Label", Place::Fill(12, 8, 12, 8), std::move(label), fontSize, labelColor).SetShrinkToFit(true);
  return b;
}

}  // namespace game::ui
