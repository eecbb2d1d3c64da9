#include "platform/audio.h"

#include "platform/world.h"

namespace platform {

AudioOutput* AudioSource::Output() {
  AudioOutput* out = GetWorld().Audio();
  if (out) _toldOutput = true;
  return out;
}

AudioSource::~AudioSource() {
  // A source whose node never woke gets no OnDestroy; the output must still let go of it, or a
  // later source at the same address would inherit its voices.
  if (_toldOutput)
    if (AudioOutput* out = GetWorld().Audio()) out->Forget(*this);
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  if (AudioOutput* out = Output()) out->SetVolume(*this, _volume, _mute);
}

void AudioSource::SetVolume(float v) {
  _volume = v;
  if (AudioOutput* out = Output()) out->SetVolume(*this, _volume, _mute);
}

void AudioSource::Play() {
  if (!clip) return;
  if (AudioOutput* out = Output()) out->Play(*this, *clip, loop);
}

void AudioSource::Stop() {
  if (AudioOutput* out = Output()) out->Stop(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c) {
  if (!c) return;
  if (AudioOutput* out = Output()) out->PlayOneShot(*this, *c);
}

bool AudioSource::IsPlaying() const {
  const AudioOutput* out = GetWorld().Audio();
  return out && out->IsPlaying(*this);
}

void AudioSource::OnDestroy() {
  if (AudioOutput* out = GetWorld().Audio()) out->Forget(*this);
  _toldOutput = false;
}

}  // namespace platform
