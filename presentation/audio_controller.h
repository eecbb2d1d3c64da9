#pragma once
// AudioController: plays every cue on the sound source and the theme on the music source, looking
// each cue up in its clip table; follows the music and sound settings by muting its sources.

#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/routine.h"
#include "presentation/zorvik_audio.h"
#include "shell/singleton.h"

namespace game {

// One entry of the clip table.
struct AudioContainer {
  ZorvikAudio Key = ZorvikAudio::AfterProcess;
  std::shared_ptr<const platform::AudioClip> Audio;
};

class AudioController : public Singleton<AudioController> {
 public:
  static constexpr const char* kTypeName = "AudioController";

  // Configured on the start-up screen.
  std::vector<AudioContainer> _audioContent;
  platform::Ref<platform::AudioSource> _musicSource;
  platform::Ref<platform::AudioSource> _soundSource;

  // Builds the cache from the table, follows the settings' events and applies the current values.
  void Initialize();
  // Plays the cue once on the sound source, now (delay <= 0) or after `delay` seconds.
  void PlayAudio(ZorvikAudio key, float delay = 0.0f);
  // Starts (or restarts) the theme after `delay` seconds.
  void PlayMusic(float delay);
  // Waits `delay` seconds, then plays the cue once on the sound source.
  platform::Routine PlaySoundDelayed(ZorvikAudio key, float delay);
  // Waits `delay` seconds, then (re)starts the music source with the cue's clip.
  platform::Routine PlayMusicDelayed(ZorvikAudio key, float delay);

  // Listeners of the music and sound settings: a source is muted while its setting is off.
  void OnMusicToggleChanged(bool on);
  void OnSoundToggleChanged(bool on);

  // Lowers the music by about 10 dB while the voice speaks (true) and brings it back after (false),
  // gliding over kDuckSeconds so that neither change clicks. The cues are never lowered.
  void DuckMusic(bool ducked);
  static constexpr float kDuckedGain = 0.316f;  // -10 dB
  static constexpr float kDuckSeconds = 0.15f;

  // The clip played for a cue (complete: one still in the making is finished first), or nullptr
  // when the table has none.
  std::shared_ptr<const platform::AudioClip> ClipFor(ZorvikAudio key) const;

  // Plays the cue through the instance, if one is live; a request while quitting is dropped.
  static void Play(ZorvikAudio key, float delay = 0.0f);

 protected:
  void Update() override;
  // Every frame while the clips are being made or the music glides to or from its ducked level.
  double SecondsUntilDue() const override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const platform::AudioClip> Lookup(ZorvikAudio key);
  // Moves the music's gain toward its ducked or full level by `seconds` of the glide.
  void GlideDuck(float seconds);
  // Units of synth work a second of play (about a sample made each): at 60 frames a second about
  // a third of a millisecond a frame here (half a millisecond at most), and every clip is made
  // within two seconds of the menu's first frame, a second before the theme is due, whatever the
  // frame rate (a long frame takes at most a tenth of a second's share).
  static constexpr float kBakingPerSecond = 2400000.0f;
  static constexpr float kBakingLongestFrame = 0.1f;
  std::map<ZorvikAudio, std::shared_ptr<const platform::AudioClip>> _audioCache;
  std::vector<ZorvikAudio> _warnedMissing;
  bool _subscribed = false;
  bool _pastFirstFrame = false;
  float _musicLevel = -1.0f;  // the music source's own volume, read when ducking first begins
  float _duckGain = 1.0f;
  bool _ducked = false;
};

}  // namespace game
