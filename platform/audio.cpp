#include "platform/audio.h"

#include "platform/world.h"

namespace platform {

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (AudioOutput* out = GetWorld().Audio()) out->SetVolume(*this, _volume, _mute);
}

void AudioSource::SetVolume(float v) {
  _volume = v;
  if (AudioOutput* out = GetWorld().Audio()) out->SetVolume(*this, _volume, _mute);
}

void AudioSource::Play() {
  if (!clip) return;
  if (AudioOutput* out = GetWorld().Audio()) out->Play(*this, *clip, loop);
}

void AudioSource::Stop() {
  if (AudioOutput* out = GetWorld().Audio()) out->Stop(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c) {
  if (!c) return;
  if (AudioOutput* out = GetWorld().Audio()) out->PlayOneShot(*this, *c);
}

bool AudioSource::IsPlaying() const {
  const AudioOutput* out = GetWorld().Audio();
  return out && out->IsPlaying(*this);
}

void AudioSource::OnDestroy() {
  if (AudioOutput* out = GetWorld().Audio()) out->Forget(*this);
}

}  // namespace platform
