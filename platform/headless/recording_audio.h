#pragma once
// The headless audio output: records every request (cue, source, muted, time) and keeps enough
// state to answer IsPlaying from the clips' lengths and the world's clock.

#include <map>
#include <vector>

#include "platform/audio.h"

namespace platform {

class World;

class RecordingAudio final : public AudioOutput {
 public:
  explicit RecordingAudio(World* world = nullptr) : _world(world) {}
  void SetWorld(World* world) { _world = world; }
  void Play(const AudioSource& source, const AudioClip& clip, bool loop) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip) override;
  void Stop(const AudioSource& source) override;
  void SetVolume(const AudioSource& source, float volume, bool muted) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Forget(const AudioSource& source) override;
  const std::vector<AudioEvent>& Events() const { return _events; }
  void Clear() { _events.clear(); }
  // Adds a line to the log (the recording voice writes its phrases here).
  void Record(AudioEvent event) { _events.push_back(std::move(event)); }
  // The world's unscaled time, 0 without a world.
  double Now() const;

 private:
  struct Voice {
    double endsAt = 0;
    bool loop = false;
    double oneShotsEndAt = 0;
    int muted = -1;  // last mute flag reported (-1: none yet)
  };
  World* _world;
  std::vector<AudioEvent> _events;
  std::map<const AudioSource*, Voice> _main;
};

}  // namespace platform
