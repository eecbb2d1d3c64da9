#pragma once
// Audio: clips (mono PCM made by the game's synth), sources on nodes, and the backend's output.

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float Seconds() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / sampleRate; }
};

// What a source asked the output to do, or what the voice was asked to say; the headless output
// records these.
struct AudioEvent {
  // Speak: a phrase begins; StopSpeaking: the phrase being said was cut off (by Stop or by the next
  // phrase).
  enum class Action { Play, PlayOneShot, Stop, Mute, Unmute, Speak, StopSpeaking } action = Action::Play;
  std::string clip;    // clip name ("" for Stop / Mute / Unmute and the voice's lines)
  std::string source;  // the source's node name ("Voice" for the voice's lines)
  bool muted = false;  // the source's mute flag at that moment
  double time = 0.0;   // unscaled world time
  std::string text;      // Speak: the phrase; StopSpeaking: the phrase cut off
  std::string language;  // Speak, StopSpeaking: its language ("tr", "en")
};

class AudioSource;

// Implemented by each backend. Voices are identified by their source.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts the source's main voice (replacing what it played).
  virtual void Play(const AudioSource& source, const AudioClip& clip, bool loop) = 0;
  // Starts an extra voice that does not interrupt the source's other voices.
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  // Mute and volume apply to all the source's voices; a muted voice plays on silently.
  virtual void SetVolume(const AudioSource& source, float volume, bool muted) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  // The source is going away: drop its voices.
  virtual void Forget(const AudioSource& source) = 0;
};

class AudioSource final : public Component {
 public:
  ~AudioSource() override;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool Mute() const { return _mute; }
  void SetMute(bool mute);
  float Volume() const { return _volume; }
  void SetVolume(float v);
  void Play();
  void Stop();
  void PlayOneShot(const std::shared_ptr<const AudioClip>& c);
  bool IsPlaying() const;

 protected:
  void OnDestroy() override;

 private:
  AudioOutput* Output();
  bool _mute = false;
  float _volume = 1.0f;
  bool _toldOutput = false;  // the output may hold voices for this source until it is forgotten
};

}  // namespace platform
