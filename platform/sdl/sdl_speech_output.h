#pragma once
// The desktop voice: phrases synthesised by libespeak-ng on a thread of their own and played by
// the game's mixer on a voice of their own. Nothing here ever makes a frame wait: Prepare and Say
// only queue work, and a phrase asked for before it is ready starts on the first frame after.
// What was made is kept (the most recently used, within a budget) so that a tile's number picked up
// again starts at once. Without the library, without voice data for a language, or without an
// audio device, the game plays on silently, and the log gets one warning for each such fault.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech.h"
#include "platform/sdl/voice_mixer.h"

namespace platform {
class Log;
}

namespace platform::sdl {

class SdlAudioOutput;

class SdlSpeechOutput final : public SpeechOutput {
 public:
  // `dataFolder`: the folder holding an espeak-ng-data folder; empty for the library's own.
  explicit SdlSpeechOutput(SdlAudioOutput& audio, std::string dataFolder = {});
  ~SdlSpeechOutput() override;
  SdlSpeechOutput(const SdlSpeechOutput&) = delete;
  SdlSpeechOutput& operator=(const SdlSpeechOutput&) = delete;

  // Where the one warning for each fault goes (game thread only).
  void SetLog(Log* log) { _log = log; }

  void Prepare(const std::string& text, const std::string& language) override;
  void Say(const std::string& text, const std::string& language) override;
  void Stop() override;
  bool IsSpeaking() const override;
  void Update() override;

  // --- for tests and measurements ---
  // Whether the phrase has been synthesised and is kept.
  bool IsReady(const std::string& text, const std::string& language) const;
  // Waits (off the frame loop) until the worker has nothing left to do, at most `seconds`.
  bool WaitUntilIdle(double seconds) const;
  // The samples kept for the phrase (empty when not ready) and their rate.
  std::vector<float> SamplesOf(const std::string& text, const std::string& language) const;
  int SampleRate() const;
  // Whether the device has begun to read the phrase being said.
  bool Heard() const;
  // Bytes of samples kept.
  size_t KeptBytes() const;
  // Budget of kept samples: about ninety seconds of speech, many screens' worth (one screen keeps
  // about 1.2 MB).
  static constexpr size_t kKeptBudget = 8u << 20;
  // A phrase whose synthesis has not come back in this long is given up (the voice stays quiet).
  static constexpr double kLongestWait = 2.0;

 private:
  struct Job {
    std::string key;  // language, newline, text
    std::string text;
    std::string language;
  };
  struct Finished {
    std::string key;
    std::string error;  // "" when made
  };
  static std::string KeyOf(const std::string& text, const std::string& language);
  void Queue(const std::string& text, const std::string& language, bool first);
  void Work();
  void Keep(const std::string& key, VoiceMixer::Samples samples);
  VoiceMixer::Samples Kept(const std::string& key);  // marks it used; lock held
  void Start(VoiceMixer::Samples samples, int rate);
  void Warn(const std::string& why);
  double Now() const;

  SdlAudioOutput& _audio;
  std::string _dataFolder;
  Log* _log = nullptr;

  // Shared with the worker, under _lock.
  mutable std::mutex _lock;
  mutable std::condition_variable _wake;
  mutable std::condition_variable _idle;
  std::deque<Job> _jobs;
  std::set<std::string> _queued;
  std::vector<Finished> _finished;
  std::map<std::string, VoiceMixer::Samples> _kept;
  std::list<std::string> _recent;  // most recently used first
  size_t _keptBytes = 0;
  int _sampleRate = 0;
  bool _busy = false;
  bool _stopping = false;
  std::set<std::string> _failedLanguages;  // no voice data: not asked again
  bool _engineFailed = false;              // no library or no data at all: nothing is asked again
  std::thread _worker;

  // Game thread only.
  std::string _wanted;       // the phrase said but not yet made
  std::string _sayKey;       // the key of the phrase Say was given last
  double _wantedSince = 0;
  uint64_t _voice = 0;       // the mixer's voice of the phrase being heard
  double _heardUntil = -1;   // without a device, when the phrase being "heard" ends
  std::set<std::string> _warned;
};

}  // namespace platform::sdl
