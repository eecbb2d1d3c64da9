#pragma once
// Number: one cell of a number line. It shows its number on a white background, fades between a
// full and a faded state, fades in when the line appears, and pulses its highlight ornament.

#include <string>

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {

class Number final : public platform::Component {
 public:
  // --- set on the cell template ---
  platform::Ref<platform::Button> _button;  // makes the cell pressable
  platform::Ref<platform::Image> _bgImage;  // the cell's background
  platform::Ref<platform::Text> _text;      // the cell's number as decimal text
  platform::Ref<platform::Node> _highlight; // ornament that pulses while Highlight is on

  // The label parsed as a decimal integer; 0 (with a warning) when it is not one.
  int Value() const;
  // Whether the highlight ornament is shown.
  bool Highlight() const;
  void Highlight(bool on);
  // Makes background and text transparent at once (their colour channels stay).
  void Hide();
  // Fades the cell in from transparent to the given colours over `duration`.
  void Appear(float duration, platform::Color bgColor, platform::Color textColor);
  // Fades to alpha 1 (toggle) or 0.3 over 0.2 s and enables or disables the button.
  void ToggleVisibility(bool toggle);

  // The label text (what the child reads on the cell).
  std::string Label() const;
  // Writes the label text (used by the line when it builds its cells).
  void SetLabel(const std::string& label);

  static constexpr float kMidScale = 1.06f;
  static constexpr float kFreq = 0.045f;
  static constexpr float kVariation = 0.05f;

 protected:
  void Update() override;
  // A highlighted cell pulses every frame.
  double SecondsUntilDue() const override { return Highlight() ? 0.0 : platform::kNothingDue; }

 private:
  float _midScale = kMidScale;
  float _freq = kFreq;
  float _variation = kVariation;
  platform::Ref<platform::Tween> _bgAnim;
  platform::Ref<platform::Tween> _textAnim;
};

}  // namespace game
