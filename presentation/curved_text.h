#pragma once
// CurvedText: bends a label along a curve — each glyph vertex is raised by the curve's value at its
// distance from the label's left edge. The curve's last key follows the label's width.

#include <vector>

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace game {

class CurvedText : public platform::Component, public platform::TextGeometryModifier {
 public:
  CurvedText();

  // May be set on the screen: the curve (offset by distance from the left edge) and its scale.
  platform::AnimationCurve curveForText;
  float curveMultiplier = 1.0f;
  // The label's rectangle; taken from the component's own node.
  platform::Ref<platform::Node> rectTrans;

  // Called by the label when it rebuilds its glyphs.
  void ModifyTextGeometry(std::vector<platform::TextVertex>& triangles) override;
  // Bends the triangle list of the label's geometry.
  void ModifyMesh(std::vector<platform::TextVertex>& triangles);
  // Bends vertices in place (nothing while the component is inactive or disabled).
  void ModifyVertices(std::vector<platform::TextVertex>& vertices);
  // Moves the curve's last key to the rectangle's width (done on creation, enabling and resizing).
  void FitCurveToWidth();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  platform::Vec2 _lastSize{-1.0f, -1.0f};
};

}  // namespace game
