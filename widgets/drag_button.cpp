#include "widgets/drag_button.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/game_controller.h"

namespace game {

using platform::Color;
using platform::Node;
using platform::Ref;
using platform::Vec2;

namespace {

const platform::Sprite* SelectedPicture() {
  GameController* controller = GameController::Instance();
  return controller ? controller->SelectedIcon() : nullptr;
}

void PlayCue(ZorvikAudio cue) {
  if (AudioController* audio = AudioController::Instance()) audio->PlayAudio(cue, 0.0f);
}

int ReadCount(const Ref<Node>& holder, const Ref<platform::Text>& text) {
  if (!holder) return 0;
  int value = 0;
  if (!text || !platform::ParseInt(text->GetText(), value)) return 0;
  return value;
}

void WriteCount(const Ref<Node>& holder, const Ref<platform::Text>& text, int v) {
  if (!holder) return;
  holder->SetActive(v > 0);
  if (text) text->SetText(std::to_string(v));
}

}  // namespace

int DragButton::Number() const {
  int value = 0;
  if (!_text || !platform::ParseInt(_text->GetText(), value)) return 0;
  return value;
}

int DragButton::Count() const { return ReadCount(_count, _countText); }
void DragButton::Count(int v) { WriteCount(_count, _countText, v); }
int DragButton::CountRight() const { return ReadCount(_countRight, _countTextRight); }
void DragButton::CountRight(int v) { WriteCount(_countRight, _countTextRight, v); }

std::string DragButton::Label() const { return _labelText ? _labelText->GetText() : std::string(); }

void DragButton::Label(const std::string& text) {
  if (_labelText) _labelText->SetText(text);
}

void DragButton::Icon(const platform::Sprite* picture) {
  _currentIcon = picture;
  for (const Ref<platform::Image>& icon : _icons)
    if (icon) icon->SetSprite(picture);
}

Vec2 DragButton::AnchoredPosition() const { return GetNode().AnchoredPosition(); }

void DragButton::Initialize(bool pseudo) {
  Count(0);
  CountRight(0);
  Node& node = GetNode();
  _rectangle = node;
  if (!pseudo) {
    _originalPosition = node.AnchoredPosition();
    _originalSize = node.SizeDelta();
    _image = node.GetComponent<platform::Image>();
    _text = node.GetComponentInChildren<platform::Text>(true);
    _textRect = _text ? &_text->GetNode() : nullptr;
    // The new box replaces any earlier one, so a tile is tested with exactly one box.
    if (_dropBox) _dropBox->SetEnabled(false);
    platform::BoxCollider& box = node.AddComponent<platform::BoxCollider>();
    box.size = node.RectSize();
    _dropBox = box;
  }
  Icon(SelectedPicture());
}

void DragButton::SetCount(int count) {
  if (_iconsParent)
    for (const auto& child : _iconsParent->Children())
      if (!child->Destroyed()) child->Destroy();
  if (_countText) _countText->SetText(std::to_string(count));
  _icons.clear();
  if (!_iconsParent || !_iconTemplate) return;
  const platform::Sprite* picture = _currentIcon ? _currentIcon : SelectedPicture();
  for (int i = 0; i < count; ++i) {
    Node& icon = platform::Instantiate(_iconTemplate, *_iconsParent);
    platform::Image* image = icon.GetComponent<platform::Image>();
    if (!image) image = icon.GetComponentInChildren<platform::Image>(true);
    if (image) image->SetSprite(picture);
    _icons.emplace_back(image);
  }
}

void DragButton::SetIconsAreaSize(Vec2 size) {
  const Vec2 areaDelta = _iconsArea ? _iconsArea->SizeDelta() : Vec2{};
  const Vec2 area = size + areaDelta;
  const float side = std::min(area.x, area.y);
  const int n = Number();
  const float gap = n >= 2 ? (area.x - side * static_cast<float>(n)) / static_cast<float>(n - 1) : 0.0f;
  TweenIconRow(gap, {side, side});
}

void DragButton::TweenIconRow(float gap, Vec2 iconSize) {
  if (_iconsAreaLayout) {
    Ref<platform::HorizontalLayoutGroup> layout = _iconsAreaLayout;
    platform::TweenFloat(
        _iconsAreaLayout->GetNode(), [layout] { return layout ? layout->Spacing() : 0.0f; },
        [layout](float s) {
          if (layout) layout->SetSpacing(s);
        },
        gap, 0.5f);
  }
  for (const Ref<platform::Image>& icon : _icons)
    if (icon) platform::TweenSize(icon->GetNode(), iconSize, 0.5f);
}

void DragButton::SetIconsPerCell(Vec2 size, int cells) {
  if (cells <= 0) return;
  const Vec2 areaDelta = _iconsArea ? _iconsArea->SizeDelta() : Vec2{};
  const Vec2 area = size + areaDelta;
  // The icon area is inset alike on both sides. Each icon's box is a cell wide less the two insets
  // and the boxes stand two insets apart, so box k's middle lies in the middle of cell k.
  const float inset = std::max(0.0f, -areaDelta.x * 0.5f);
  const float cell = size.x / static_cast<float>(cells);
  const float box = std::max(1.0f, cell - 2.0f * inset);
  const float gap = cell - box;
  const float side = std::max(1.0f, std::min(area.y, box));
  // The picture keeps its aspect: it is drawn square in the middle of its box.
  TweenIconRow(gap, {box, side});
}

void DragButton::SetTransparency() {
  for (const Ref<platform::Graphic>& graphic : _transparency)
    if (graphic) graphic->SetColor(graphic->GetColor().WithAlpha(0.3f));
}

void DragButton::SetIconTransparency(int index) {
  if (index < 0) {
    GetWorld().GetLog().Warning("DragButton: SetIconTransparency needs an index of 0 or more, got " +
                                std::to_string(index));
    return;
  }
  for (size_t i = static_cast<size_t>(index); i < _icons.size(); ++i)
    if (_icons[i]) _icons[i]->SetColor(_icons[i]->GetColor().WithAlpha(0.15f));
}

void DragButton::MoveNumber(float percentage) {
  Node& rect = _rectangle ? *_rectangle : GetNode();
  const float w = rect.RectSize().x;
  GetWorld().GetLog().Info("[SIZE] " + platform::FormatFloat(w) + " perc: " + platform::FormatFloat(percentage));
  if (!_labelRect) return;
  const Vec2 current = _labelRect->AnchoredPosition();
  platform::TweenAnchoredPosition(*_labelRect, {(percentage - 0.5f) * w, current.y}, 0.5f)
      .SetEase(platform::Ease::OutCubic);
}

void DragButton::ToggleInteractivity(bool on) {
  if (_image) _image->SetRaycastTarget(on);
}

void DragButton::StopReturn() {
  if (_returnMove) _returnMove->Kill(false);
  if (_returnSize) _returnSize->Kill(false);
  _returnMove = nullptr;
  _returnSize = nullptr;
}

void DragButton::ReturnToSlot() {
  // A second refusal while the first flight runs aims at the same slot; one flight is enough.
  StopReturn();
  Node& node = GetNode();
  _returnMove = &platform::TweenAnchoredPosition(node, _originalPosition, 1.0f, true).SetEase(platform::Ease::InOutCirc);
  _returnSize = &platform::TweenSize(node, _originalSize, 0.1f);
}

void DragButton::ToggleFit(bool on) {
  if (!_image) return;
  if (on) {
    _image->SetType(platform::ImageType::Sliced);
  } else {
    _image->SetType(platform::ImageType::Simple);
    _image->SetPreserveAspect(true);
  }
}

void DragButton::ToggleDraggable(bool toggle) { _draggable = toggle; }

void DragButton::ToggleVisibility(bool toggle) {
  _hidden = !toggle;
  const float a = toggle ? 1.0f : 0.3f;
  if (_text) platform::TweenColor(*_text, _text->GetColor().WithAlpha(a), 0.2f);
  if (_image) platform::TweenColor(*_image, _image->GetColor().WithAlpha(a), 0.2f);
  if (!toggle) _draggable = false;
}

void DragButton::OnPointerDown(platform::PointerEventData& e) {
  if (!_draggable) {
    PressedWhileFrozen.Raise(*this);
    return;
  }
  PointerDown.Raise(*this, e);
}

void DragButton::OnBeginDrag(platform::PointerEventData& e) {
  if (!_draggable) {
    // A laid tile must not stop the child from scrolling the line it lies on.
    Node* parent = GetNode().Parent();
    _forwardedDrag = parent ? parent->GetComponentInParent<platform::ScrollView>() : nullptr;
    if (_forwardedDrag) _forwardedDrag->OnBeginDrag(e);
    return;
  }
  // The child caught the tile on its way back: the hand wins over the flight.
  StopReturn();
  _dragging = true;
  DragStarted.Raise(*this, e);
  PlayCue(ZorvikAudio::PickNumber);
  Narrator::SayNumber(Number());
}

void DragButton::OnDrag(platform::PointerEventData& e) {
  if (_forwardedDrag) {
    _forwardedDrag->OnDrag(e);
    return;
  }
  // Only a drag the tile itself began moves it: a drag that began while the tile was frozen must
  // not pick it up half-way when the stack thaws, or the tile would be left wherever it was let go.
  if (!_draggable || _hidden || !_dragging) return;
  GetNode().SetWorldPosition(e.position);
}

void DragButton::OnEndDrag(platform::PointerEventData& e) {
  if (platform::ScrollView* view = _forwardedDrag.Get()) view->OnEndDrag(e);
  _forwardedDrag = nullptr;
  if (!e.releaseLost || !_dragging) return;
  // The finger lifted where nobody saw it, and a new touch has begun: where the child meant to
  // let go is not known, so nothing is dropped and the tile goes home. The screen hears nothing.
  _dragging = false;
  ReturnToSlot();
}

void DragButton::OnDrop(platform::PointerEventData&) {
  if (!_draggable) return;
  RaiseDropped();
}

void DragButton::Update() {
  if (!_dragging || GetWorld().Input().PrimaryPointerHeld()) return;
  if (!_draggable) {
    // The screen froze the tile while the child held it (a tutorial drew another tile): the
    // finger has lifted, so the tile goes home instead of staying where it was left. The screen
    // hears nothing: a frozen tile takes no step.
    _dragging = false;
    ReturnToSlot();
    return;
  }
  // The release did not reach the tile as a drop (it ended over something else).
  GetWorld().GetLog().Info("IPS");
  RaiseDropped();
}

void DragButton::OnDisable() {
  // Switched off while the child held it (a group screen retired the tile): it can no longer hear
  // the release, so the hold ends now and the tile goes home rather than sticking to the finger.
  if (!_dragging) return;
  _dragging = false;
  if (!GetNode().Destroyed() && GetNode().ActiveInHierarchy()) ReturnToSlot();
}

void DragButton::RaiseDropped() {
  _dragging = false;
  Dropped.Raise(*this);
  PlayCue(ZorvikAudio::DropNumber);
}

}  // namespace game
