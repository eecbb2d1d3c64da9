#include "presentation/settings_panel.h"

#include "platform/tween.h"
#include "presentation/audio_controller.h"
#include "shell/consistent_data.h"

namespace game {

void SettingsPanel::Initialize() {
  _soundToggle = ConsistentData::SoundOn();
  _musicToggle = ConsistentData::MusicOn();
  _voiceToggle = ConsistentData::VoiceOn();
  if (platform::Slider* s = _soundSlider.Get()) s->SetValue(_soundToggle ? 1.0f : 0.0f);
  if (platform::Slider* s = _musicSlider.Get()) s->SetValue(_musicToggle ? 1.0f : 0.0f);
  if (platform::Slider* s = _voiceSlider.Get()) s->SetValue(_voiceToggle ? 1.0f : 0.0f);
}

bool SettingsPanel::FlipSwitch(const platform::Ref<platform::Slider>& slider, bool& toggle) {
  // An earlier switch animation keeps running; the newer tween is applied last and wins.
  if (platform::Slider* s = slider.Get())
    platform::TweenSliderValue(*s, toggle ? 0.0f : 1.0f, _toggleSpeed).SetEase(_toggleEaseMethod);
  toggle = !toggle;
  return toggle;
}

void SettingsPanel::OnSoundToggled() {
  // The setting first: switching sound off mutes the source before the click is asked for.
  ConsistentData::SetSoundOn(FlipSwitch(_soundSlider, _soundToggle));
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
}

void SettingsPanel::OnMusicToggled() {
  ConsistentData::SetMusicOn(FlipSwitch(_musicSlider, _musicToggle));
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
}

void SettingsPanel::OnVoiceToggled() {
  // Switching the voice off silences it at once; nothing more is prepared or said.
  ConsistentData::SetVoiceOn(FlipSwitch(_voiceSlider, _voiceToggle));
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
}

}  // namespace game
