#include "presentation/curved_text.h"

namespace game {

CurvedText::CurvedText() : curveForText(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f)) {}

void CurvedText::Awake() {
  rectTrans = platform::Ref<platform::Node>(&GetNode());
  FitCurveToWidth();
}

void CurvedText::OnEnable() {
  rectTrans = platform::Ref<platform::Node>(&GetNode());
  FitCurveToWidth();
}

void CurvedText::Update() {
  platform::Node* rect = rectTrans.Get();
  if (rect == nullptr) return;
  if (rect->RectSize() == _lastSize) return;
  FitCurveToWidth();
  // The label bends again with the curve spanning its new width.
  if (platform::Text* text = GetNode().GetComponent<platform::Text>()) text->MarkGeometryDirty();
}

void CurvedText::FitCurveToWidth() {
  platform::Node* rect = rectTrans.Get();
  if (rect == nullptr) return;
  _lastSize = rect->RectSize();
  const float width = _lastSize.x;
  const int count = curveForText.Length();
  // A one-key curve has no span to stretch, and a width at or before the previous key would put
  // the keys out of order: the last key then stays where it is.
  if (count < 2) return;
  const platform::Keyframe& previous = curveForText.Keys()[static_cast<size_t>(count - 2)];
  if (!(width > previous.time)) return;
  platform::Keyframe last = curveForText.Keys()[static_cast<size_t>(count - 1)];
  last.time = width;
  curveForText.MoveKey(count - 1, last);
}

void CurvedText::ModifyTextGeometry(std::vector<platform::TextVertex>& triangles) { ModifyMesh(triangles); }

void CurvedText::ModifyMesh(std::vector<platform::TextVertex>& triangles) {
  if (!IsActiveAndEnabled()) return;
  ModifyVertices(triangles);
}

void CurvedText::ModifyVertices(std::vector<platform::TextVertex>& vertices) {
  if (!IsActiveAndEnabled()) return;
  platform::Node* rect = rectTrans.Get();
  if (rect == nullptr) return;
  // A resize since the last fit (made after this frame's update) moves the last key first.
  if (rect->RectSize() != _lastSize) FitCurveToWidth();
  const float width = rect->RectSize().x;
  const float pivotX = rect->Pivot().x;
  for (platform::TextVertex& v : vertices) {
    const float u = v.position.x + width * pivotX;
    v.position.y = v.position.y + curveForText.Evaluate(u) * curveMultiplier;
  }
}

}  // namespace game
