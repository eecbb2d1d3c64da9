/*
 * Keeps a cell's number as the text on its label and drives the cell's look through colour tweens
 * and a pulsing scale. Value parses the text anew on each call, so no stored number has to be kept
 * in step with SetLabel. Parts are tested before use, so a cell lacking one still works with the
 * rest.
 */
#include "widgets/number.h"

#include <cmath>

#include "platform/format.h"
#include "platform/world.h"

namespace game {

using platform::Color;

int Number::Value() const {
  int value = 0;
  const std::string label = Label();
  if (!platform::ParseInt(label, value)) {
    // A cell that does not carry a whole number counts as 0 rather than stopping the game.
    GetWorld().GetLog().Warning("Number: the label '" + label + "' is not a whole number; reading 0");
    return 0;
  }
  return value;
}

bool Number::Highlight() const { return _highlight && _highlight->ActiveSelf(); }

void Number::Highlight(bool on) {
  if (_highlight) _highlight->SetActive(on);
}

std::string Number::Label() const { return _text ? _text->GetText() : std::string(); }

void Number::SetLabel(const std::string& label) {
  if (_text) _text->SetText(label);
}

void Number::Hide() {
  if (_bgImage) _bgImage->SetColor(_bgImage->GetColor().WithAlpha(0.0f));
  if (_text) _text->SetColor(_text->GetColor().WithAlpha(0.0f));
}

void Number::Appear(float duration, Color bgColor, Color textColor) {
  if (_bgImage) _bgImage->SetColor(bgColor.WithAlpha(0.0f));
  if (_text) _text->SetColor(textColor.WithAlpha(0.0f));
  // Earlier Appear fades are killed before their replacements start, so two of them never drive
  // one colour.
  if (_bgAnim) _bgAnim->Kill(false);
  if (_textAnim) _textAnim->Kill(false);
  if (_bgImage) _bgAnim = &platform::TweenColor(*_bgImage, bgColor, duration);
  if (_text) _textAnim = &platform::TweenColor(*_text, textColor, duration);
}

void Number::ToggleVisibility(bool toggle) {
  const float a = toggle ? 1.0f : 0.3f;
  if (_text) platform::TweenColor(*_text, _text->GetColor().WithAlpha(a), 0.2f);
  if (_bgImage) platform::TweenColor(*_bgImage, _bgImage->GetColor().WithAlpha(a), 0.2f);
  // A faded cell cannot be pressed.
  if (_button) _button->SetInteractable(toggle);
}

void Number::Update() {
  if (!Highlight()) return;
  const float t = GetWorld().TimeSinceScreenLoaded();
  // With _freq at 0.045 the sine's argument grows by about 8.1 radians a second: one pulse takes
  // roughly 0.78 s and the scale swings between 1.01 and 1.11.
  const float p = _midScale + std::sin(t * 3.1415927f * _freq * 57.29578f) * _variation;
  _highlight->SetLocalScale({p, p});
}

}  // namespace game
