#include "presentation/audio_controller.h"

#include <algorithm>
#include <string>

#include "platform/world.h"
#include "presentation/synth.h"
#include "shell/consistent_data.h"

namespace game {

namespace {
const char* CueName(ZorvikAudio key) {
  switch (key) {
    case ZorvikAudio::AfterProcess: return "AfterProcess";
    case ZorvikAudio::GamePlayStart: return "GamePlayStart";
    case ZorvikAudio::TolvenarixTheme: return "TolvenarixTheme";
    case ZorvikAudio::ButtonPress: return "ButtonPress";
    case ZorvikAudio::PickNumber: return "PickNumber";
    case ZorvikAudio::DropNumber: return "DropNumber";
    case ZorvikAudio::SlideNumberLine: return "SlideNumberLine";
    case ZorvikAudio::TryAgain: return "TryAgain";
    case ZorvikAudio::Fanfare: return "Fanfare";
    case ZorvikAudio::TileAsleep: return "TileAsleep";
  }
  return "?";
}
}  // namespace

void AudioController::Initialize() {
  _audioCache.clear();
  // A later entry for the same cue replaces an earlier one.
  for (const AudioContainer& entry : _audioContent) _audioCache[entry.Key] = entry.Audio;

  if (!_subscribed) {
    _subscribed = true;
    platform::Ref<AudioController> self(this);
    ConsistentData::MusicToggleChanged.Subscribe(platform::ListenerKey::Of(this, 1), [self](bool on) {
      if (AudioController* me = self.Get()) me->OnMusicToggleChanged(on);
    });
    ConsistentData::SoundToggleChanged.Subscribe(platform::ListenerKey::Of(this, 2), [self](bool on) {
      if (AudioController* me = self.Get()) me->OnSoundToggleChanged(on);
    });
  }
  OnMusicToggleChanged(ConsistentData::MusicOn());
  OnSoundToggleChanged(ConsistentData::SoundOn());
}

void AudioController::OnMusicToggleChanged(bool on) {
  if (platform::AudioSource* source = _musicSource.Get()) source->SetMute(!on);
}

void AudioController::OnSoundToggleChanged(bool on) {
  if (platform::AudioSource* source = _soundSource.Get()) source->SetMute(!on);
}

std::shared_ptr<const platform::AudioClip> AudioController::ClipFor(ZorvikAudio key) const {
  auto it = _audioCache.find(key);
  if (it == _audioCache.end()) return nullptr;
  // A clip handed out is complete: one still in the making is finished now, on the spot.
  synth::Finish(it->second.get());
  return it->second;
}

void AudioController::DuckMusic(bool ducked) {
  _ducked = ducked;
  platform::AudioSource* source = _musicSource.Get();
  if (source && _musicLevel < 0.0f) _musicLevel = source->Volume();
}

void AudioController::GlideDuck(float seconds) {
  const float target = _ducked ? kDuckedGain : 1.0f;
  if (_duckGain == target || _musicLevel < 0.0f) return;
  const float step = (1.0f - kDuckedGain) * seconds / kDuckSeconds;
  _duckGain = _duckGain < target ? (_duckGain + step > target ? target : _duckGain + step)
                                 : (_duckGain - step < target ? target : _duckGain - step);
  if (platform::AudioSource* source = _musicSource.Get()) source->SetVolume(_musicLevel * _duckGain);
}

double AudioController::SecondsUntilDue() const {
  const float target = _ducked ? kDuckedGain : 1.0f;
  if (_duckGain != target && _musicLevel >= 0.0f) return 0.0;
  return !_pastFirstFrame || synth::BakeSome(0) ? 0.0 : platform::kNothingDue;
}

void AudioController::Update() {
  GlideDuck(GetWorld().UnscaledDeltaTime());
  // The frame that opens the main menu is drawn before any sound is made; from the next frame on
  // the clips are made a little each frame (as much as the frame's share of time allows), all of
  // them well before the theme is due.
  if (!_pastFirstFrame) {
    _pastFirstFrame = true;
    return;
  }
  float seconds = GetWorld().UnscaledDeltaTime();
  if (seconds > kBakingLongestFrame) seconds = kBakingLongestFrame;
  if (seconds > 0.0f) synth::BakeSome(static_cast<int>(kBakingPerSecond * seconds));
}

std::shared_ptr<const platform::AudioClip> AudioController::Lookup(ZorvikAudio key) {
  std::shared_ptr<const platform::AudioClip> clip = ClipFor(key);
  if (!clip && std::find(_warnedMissing.begin(), _warnedMissing.end(), key) == _warnedMissing.end()) {
    // A cue missing from the table plays nothing; say so once per cue.
    _warnedMissing.push_back(key);
    GetWorld().GetLog().Warning(std::string("No audio clip for cue ") + CueName(key) + ".");
  }
  return clip;
}

void AudioController::PlayAudio(ZorvikAudio key, float delay) {
  if (delay > 0.0f) {
    StartRoutine(PlaySoundDelayed(key, delay));
    return;
  }
  std::shared_ptr<const platform::AudioClip> clip = Lookup(key);
  platform::AudioSource* source = _soundSource.Get();
  if (clip && source) source->PlayOneShot(clip);
}

void AudioController::PlayMusic(float delay) { StartRoutine(PlayMusicDelayed(ZorvikAudio::TolvenarixTheme, delay)); }

platform::Routine AudioController::PlaySoundDelayed(ZorvikAudio key, float delay) {
  co_await platform::WaitForSeconds(delay);
  std::shared_ptr<const platform::AudioClip> clip = Lookup(key);
  platform::AudioSource* source = _soundSource.Get();
  if (clip && source) source->PlayOneShot(clip);
}

platform::Routine AudioController::PlayMusicDelayed(ZorvikAudio key, float delay) {
  co_await platform::WaitForSeconds(delay);
  platform::AudioSource* source = _musicSource.Get();
  if (source == nullptr) co_return;
  if (source->IsPlaying()) source->Stop();
  std::shared_ptr<const platform::AudioClip> clip = Lookup(key);
  if (!clip) co_return;
  source->clip = clip;
  source->Play();
}

void AudioController::Play(ZorvikAudio key, float delay) {
  // While quitting Instance yields none: the request is dropped.
  if (AudioController* audio = Instance()) audio->PlayAudio(key, delay);
}

void AudioController::OnDestroy() {
  // The settings' events are static and outlive this controller.
  if (_subscribed) {
    ConsistentData::MusicToggleChanged.Unsubscribe(platform::ListenerKey::Of(this, 1));
    ConsistentData::SoundToggleChanged.Unsubscribe(platform::ListenerKey::Of(this, 2));
    _subscribed = false;
  }
  Singleton<AudioController>::OnDestroy();
}

}  // namespace game
