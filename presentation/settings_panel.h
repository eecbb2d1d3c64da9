#pragma once
// SettingsPanel: the switches for sound effects, music and the voice. Each press animates its
// switch, flips the panel's copy, writes the setting (which mutes or unmutes the audio, or silences
// the voice, at once) and only then asks for the button cue, so switching sound off is silent and
// switching it on clicks.

#include "platform/easing.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "presentation/panel.h"

namespace game {

class SettingsPanel : public Panel {
 public:
  // Configured on the screen.
  platform::Ref<platform::Slider> _soundSlider;
  platform::Ref<platform::Slider> _musicSlider;
  platform::Ref<platform::Button> _soundButton;
  platform::Ref<platform::Button> _musicButton;
  platform::Ref<platform::Slider> _voiceSlider;
  platform::Ref<platform::Button> _voiceButton;
  platform::Ease _toggleEaseMethod = platform::Ease::OutQuad;
  float _toggleSpeed = 0.25f;

  // Copies the stored settings into the panel and sets the switches at once, without animation.
  void Initialize();
  // Handlers of the switch buttons.
  void OnSoundToggled();
  void OnMusicToggled();
  void OnVoiceToggled();

  // The panel's copies of the settings.
  bool SoundToggle() const { return _soundToggle; }
  bool MusicToggle() const { return _musicToggle; }
  bool VoiceToggle() const { return _voiceToggle; }

 private:
  // Starts the switch's slide to the other side and flips the panel's copy; returns the new value.
  bool FlipSwitch(const platform::Ref<platform::Slider>& slider, bool& toggle);
  bool _soundToggle = false;
  bool _musicToggle = false;
  bool _voiceToggle = false;
};

}  // namespace game
