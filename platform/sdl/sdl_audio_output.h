#pragma once
// The SDL audio output: each source has a main voice (its clip, maybe looping) and any number of
// one-shots, mixed by the game's own mixer on the device's thread. A muted source plays on at
// volume 0, so unmuting brings it back where it would be. Without an audio device the output stays
// silent and answers IsPlaying from the clips' lengths.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/voice_mixer.h"

namespace platform::sdl {

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the device. Returns "" on success, else why not (the output then stays silent). The
  // game may play before this: a main voice asked for earlier starts here, one-shots are dropped.
  std::string Open();
  bool IsOpen() const { return _open; }

  void Play(const AudioSource& source, const AudioClip& clip, bool loop) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip) override;
  void Stop(const AudioSource& source) override;
  void SetVolume(const AudioSource& source, float volume, bool muted) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Forget(const AudioSource& source) override;
  // How many of the source's voices are sounding (main voice and one-shots), 0 when silent.
  int Voices(const AudioSource& source) const;

  // A voice that belongs to no source (the spoken phrases, which have a switch of their own): the
  // samples at `sampleRate`, once, at `gain`. Returns its id, 0 without a device. Game thread only.
  uint64_t StartVoice(const void* owner, VoiceMixer::Samples samples, int sampleRate, float gain);
  void StopVoice(uint64_t id);
  bool VoicePlaying(uint64_t id) const;
  // Whether the device has begun to read the voice (measuring how soon a phrase is heard).
  bool VoiceBegun(uint64_t id) const;

 private:
  // A copy of a clip passed only by reference (one-shots), kept for the next time it plays.
  struct CachedClip {
    std::string name;
    size_t sampleCount = 0;
    int sampleRate = 0;
    VoiceMixer::Samples samples;
  };
  struct SourceState {
    float volume = 1.0f;
    bool muted = false;
    uint64_t mainVoice = 0;
    // For the silent output and for voices asked before the device opened.
    const AudioClip* mainClip = nullptr;
    std::shared_ptr<const AudioClip> pendingClip;
    bool pendingLoop = false;
    bool mainLoop = false;
    double mainStartedAt = 0;
    double mainSeconds = 0;
  };
  // Holds the device's lock for its lifetime, so the mixer is never read while it changes.
  class Locked {
   public:
    explicit Locked(const SdlAudioOutput& output);
    ~Locked();
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    uint32_t _device;
  };

  static void Callback(void* self, uint8_t* stream, int length);
  VoiceMixer::Samples SamplesFor(const AudioSource& source, const AudioClip& clip);
  float Gain(const SourceState& state) const;
  double Now() const;
  void StartMain(const AudioSource& source, SourceState& state, const AudioClip& clip, bool loop);

  bool _open = false;
  bool _subsystemStarted = false;
  uint32_t _device = 0;
  int _frequency = 44100;
  VoiceMixer _mixer;  // read by the device's thread under the lock
  std::map<const AudioClip*, CachedClip> _clips;
  std::map<const AudioSource*, SourceState> _sources;
};

}  // namespace platform::sdl
