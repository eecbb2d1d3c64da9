#pragma once
// The game's own mixer: voices of mono float samples, each with a gain, added into the device's
// buffer. It knows nothing of SDL; the audio output calls Mix from the device's thread and
// everything else from the game's thread, holding the device's lock around each call.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sdl {

class VoiceMixer {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;
  static constexpr int kMaxVoices = 64;

  // Starts a voice of `samples` read `step` samples per output sample (the clip's rate over the
  // device's); returns its id, or 0 when every voice is busy (the sound is skipped, nothing cut).
  uint64_t Start(const void* owner, Samples samples, double step, bool loop, float gain);
  void Stop(uint64_t id);
  void StopOwner(const void* owner);
  void SetGain(const void* owner, float gain);
  bool IsPlaying(uint64_t id) const;
  // Whether the device has read any of the voice's samples yet (or it has ended).
  bool HasBegun(uint64_t id) const;
  int Voices(const void* owner) const;
  // Writes `frames` mono samples: the sum of the voices, kept within -1..1. Voices that end are
  // only marked; their samples are let go on the game's thread, never on the device's.
  void Mix(float* out, int frames);
  // Lets go of the voices that have ended.
  void Collect();

 private:
  struct Voice {
    uint64_t id = 0;
    const void* owner = nullptr;
    Samples samples;
    double position = 0;
    double step = 1;
    bool loop = false;
    bool done = false;
    float gain = 1;
  };
  std::vector<Voice> _voices;
  uint64_t _nextId = 1;
};

}  // namespace platform::sdl
