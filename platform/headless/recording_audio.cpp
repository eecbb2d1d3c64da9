/*
 * Stands in for a sound device by turning requests into log lines and per-source end times. Play,
 * PlayOneShot and Stop set those times from the world's clock, and IsPlaying compares them with
 * the clock later, so nothing needs ticking. Sources are keyed by address, so without Forget a new
 * source at a reused address would inherit old state.
 */
#include "platform/headless/recording_audio.h"

#include "platform/world.h"

namespace platform {

double RecordingAudio::Now() const { return _world ? _world->UnscaledTime() : 0.0; }

void RecordingAudio::Play(const AudioSource& source, const AudioClip& clip, bool loop) {
  _events.push_back({AudioEvent::Action::Play, clip.name, source.GetNode().Name(), source.Mute(), Now(), {}, {}});
  Voice& v = _main[&source];
  v.loop = loop;
  v.endsAt = Now() + clip.Seconds();
}

void RecordingAudio::PlayOneShot(const AudioSource& source, const AudioClip& clip) {
  _events.push_back({AudioEvent::Action::PlayOneShot, clip.name, source.GetNode().Name(), source.Mute(), Now(), {}, {}});
  Voice& v = _main[&source];
  const double end = Now() + clip.Seconds();
  // Overlapping one-shots keep the latest end: a 2 s clip at time 10 and a 0.5 s clip at 11 leave
  // 12, not 11.5.
  if (end > v.oneShotsEndAt) v.oneShotsEndAt = end;
}

void RecordingAudio::Stop(const AudioSource& source) {
  _events.push_back({AudioEvent::Action::Stop, "", source.GetNode().Name(), source.Mute(), Now(), {}, {}});
  Voice& v = _main[&source];
  v.loop = false;
  v.endsAt = 0;
  v.oneShotsEndAt = 0;
}

void RecordingAudio::SetVolume(const AudioSource& source, float, bool muted) {
  // Only a change of the mute flag is worth a line; volume changes alone are not recorded.
  Voice& v = _main[&source];
  const int flag = muted ? 1 : 0;
  // The stored flag starts at -1, so the first call for a source writes a line either way.
  if (v.muted == flag) return;
  v.muted = flag;
  _events.push_back({muted ? AudioEvent::Action::Mute : AudioEvent::Action::Unmute, "", source.GetNode().Name(),
                     muted, Now(), {}, {}});
}

bool RecordingAudio::IsPlaying(const AudioSource& source) const {
  auto it = _main.find(&source);
  if (it == _main.end()) return false;
  const Voice& v = it->second;
  const double now = Now();
  return v.loop || now < v.endsAt || now < v.oneShotsEndAt;
}

void RecordingAudio::Forget(const AudioSource& source) { _main.erase(&source); }

}  // namespace platform
