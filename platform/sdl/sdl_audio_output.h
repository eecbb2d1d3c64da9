#pragma once
// The SDL2_mixer audio output: each source has a main voice (its clip, maybe looping) and any
// number of one-shots on free mixer channels. A muted source plays on at volume 0, so unmuting
// brings it back where it would be. Without an audio device the output stays silent and answers
// IsPlaying from the clips' lengths.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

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

 private:
  struct Chunk {
    std::shared_ptr<const AudioClip> keep;  // the clip itself, when the source holds it
    std::string name;
    size_t sampleCount = 0;
    int sampleRate = 0;
    std::vector<uint8_t> converted;          // device-format copy, unless played in place
    Mix_Chunk* chunk = nullptr;
    double seconds = 0;
  };
  struct SourceState {
    float volume = 1.0f;
    bool muted = false;
    int mainChannel = -1;
    // For the silent output and for voices asked before the device opened.
    const AudioClip* mainClip = nullptr;
    std::shared_ptr<const AudioClip> pendingClip;
    bool pendingLoop = false;
    bool mainLoop = false;
    double mainStartedAt = 0;
    double mainSeconds = 0;
  };

  Chunk* ChunkFor(const AudioSource& source, const AudioClip& clip);
  int FreeChannel();
  int MixerVolume(const SourceState& state) const;
  double Now() const;
  void StartMain(const AudioSource& source, SourceState& state, const AudioClip& clip, bool loop);

  bool _open = false;
  bool _subsystemStarted = false;
  int _frequency = 44100;
  uint16_t _format = 0;
  int _channels = 1;
  std::map<const AudioClip*, std::unique_ptr<Chunk>> _chunks;
  std::map<const AudioSource*, SourceState> _sources;
  std::vector<const AudioSource*> _channelOwner;  // per mixer channel: whose voice it plays
};

}  // namespace platform::sdl
