/*
 * Speaks phrases without holding up the game thread. Say and Prepare pass jobs through Queue to
 * one worker, which synthesises with the lock released, then leaves the samples in _kept and a
 * note in _finished. Update, on the game thread, reads the notes and starts the phrase that
 * _wanted names; Say itself starts one that is already kept. The mutex guards what both threads
 * touch. Update has to be called regularly, or a phrase that was not ready when asked for stays
 * unsaid.
 */
#include "platform/sdl/sdl_speech_output.h"

#include <algorithm>
#include <chrono>

#include "platform/log.h"
#include "platform/sdl/espeak_synthesizer.h"
#include "platform/sdl/sdl_audio_output.h"

namespace platform::sdl {

SdlSpeechOutput::SdlSpeechOutput(SdlAudioOutput& audio, std::string dataFolder)
    : _audio(audio), _dataFolder(std::move(dataFolder)) {}

// The flag is set under the lock so that the worker cannot miss it between testing its condition
// and going to sleep. The join waits for a phrase being synthesised; jobs still queued are
// dropped.
SdlSpeechOutput::~SdlSpeechOutput() {
  {
    std::lock_guard<std::mutex> guard(_lock);
    _stopping = true;
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
  _audio.StopVoice(_voice);
}

std::string SdlSpeechOutput::KeyOf(const std::string& text, const std::string& language) { return language + "\n" + text; }

double SdlSpeechOutput::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A key stays in _queued until the worker is done with it, so the same phrase is not made twice at
// once. Phrases already kept, or whose language or engine has failed, are refused.
void SdlSpeechOutput::Queue(const std::string& text, const std::string& language, bool first) {
  const std::string key = KeyOf(text, language);
  {
    std::lock_guard<std::mutex> guard(_lock);
    if (_engineFailed || _failedLanguages.count(language) || _kept.count(key)) return;
    if (_queued.count(key)) {
      if (!first) return;
      // Asked for now: ahead of what was only prepared.
      auto it = std::find_if(_jobs.begin(), _jobs.end(), [&](const Job& j) { return j.key == key; });
      // Not found means the worker has already taken the job, and Update will start the phrase
      // when it is done.
      if (it != _jobs.end()) {
        Job job = std::move(*it);
        _jobs.erase(it);
        _jobs.push_front(std::move(job));
      }
      return;
    }
    Job job{key, text, language};
    if (first)
      _jobs.push_front(std::move(job));
    else
      _jobs.push_back(std::move(job));
    _queued.insert(key);
    // The thread, and with it the library, comes only with the first phrase.
    if (!_worker.joinable()) _worker = std::thread(&SdlSpeechOutput::Work, this);
  }
  _wake.notify_one();
}

void SdlSpeechOutput::Work() {
  EspeakSynthesizer synthesizer(_dataFolder);
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_lock);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      // Set in the same locked step as the pop, or WaitUntilIdle could see an empty queue while a
      // job is still in hand.
      _busy = true;
    }
    std::vector<float> samples;
    const EspeakSynthesizer::Outcome outcome = synthesizer.Synthesize(job.text, job.language, samples);
    {
      std::lock_guard<std::mutex> guard(_lock);
      _busy = false;
      // After a Phrase fault only this phrase is lost, and with its key gone from here it may be
      // asked for again.
      _queued.erase(job.key);
      if (outcome.fault == EspeakSynthesizer::Fault::None) {
        _sampleRate = synthesizer.SampleRate();
        Keep(job.key, std::make_shared<const std::vector<float>>(std::move(samples)));
      } else if (outcome.fault != EspeakSynthesizer::Fault::Phrase) {
        // Nothing more of this language (or at all) can be said: what waits for it is dropped.
        const bool all = outcome.fault == EspeakSynthesizer::Fault::Engine;
        if (all)
          _engineFailed = true;
        else
          _failedLanguages.insert(job.language);
        for (auto it = _jobs.begin(); it != _jobs.end();) {
          if (all || it->language == job.language) {
            _queued.erase(it->key);
            it = _jobs.erase(it);
          } else {
            ++it;
          }
        }
      }
      _finished.push_back({job.key, outcome.why});
    }
    _idle.notify_all();
  }
}

// Call with the lock held. The key is new, since Queue refuses those kept or queued; a repeated
// one would be counted twice. With 8,000,000 bytes kept, a phrase of 600,000 makes 8,600,000, over
// the budget of 8,388,608, so phrases go from the back of _recent until the rest fits.
void SdlSpeechOutput::Keep(const std::string& key, VoiceMixer::Samples samples) {
  _keptBytes += samples->size() * sizeof(float);
  _kept[key] = std::move(samples);
  _recent.push_front(key);
  // The least recently used go first; the phrase just made always stays.
  while (_keptBytes > kKeptBudget && _recent.size() > 1) {
    auto it = _kept.find(_recent.back());
    if (it != _kept.end()) {
      _keptBytes -= it->second->size() * sizeof(float);
      _kept.erase(it);
    }
    _recent.pop_back();
  }
}

VoiceMixer::Samples SdlSpeechOutput::Kept(const std::string& key) {
  auto it = _kept.find(key);
  if (it == _kept.end()) return nullptr;
  auto used = std::find(_recent.begin(), _recent.end(), key);
  if (used != _recent.end()) _recent.splice(_recent.begin(), _recent, used);
  return it->second;
}

void SdlSpeechOutput::Prepare(const std::string& text, const std::string& language) {
  if (!text.empty()) Queue(text, language, false);
}

void SdlSpeechOutput::Say(const std::string& text, const std::string& language) {
  Stop();
  if (text.empty()) return;
  // The key is made in a kept string: saying a phrase already made asks nothing of the heap.
  _sayKey.assign(language).append(1, '\n').append(text);
  const std::string& key = _sayKey;
  VoiceMixer::Samples samples;
  int rate = 0;
  bool sayable = true;
  {
    std::lock_guard<std::mutex> guard(_lock);
    samples = Kept(key);
    rate = _sampleRate;
    sayable = !_engineFailed && !_failedLanguages.count(language);
  }
  if (samples) {
    Start(std::move(samples), rate);
    return;
  }
  if (!sayable) return;
  // The worker may finish this phrase once the lock above is released. Queue then returns at once,
  // and Update still finds the note in _finished.
  _wanted = key;
  _wantedSince = Now();
  Queue(text, language, true);
}

// Null samples are expected: a phrase can be evicted before Update fetches it. Without a device,
// 44100 samples at a rate of 22050 end two seconds from now.
void SdlSpeechOutput::Start(VoiceMixer::Samples samples, int rate) {
  if (!samples || rate <= 0) return;
  _voice = _audio.StartVoice(this, samples, rate, 1.0f);
  // Without a device the phrase is heard by the clock, so that what waits for its end still does.
  _heardUntil = _voice == 0 ? Now() + static_cast<double>(samples->size()) / rate : -1.0;
}

void SdlSpeechOutput::Stop() {
  _audio.StopVoice(_voice);
  _voice = 0;
  _heardUntil = -1.0;
  _wanted.clear();
}

bool SdlSpeechOutput::IsSpeaking() const {
  if (!_wanted.empty()) return true;
  if (_voice != 0) return _audio.VoicePlaying(_voice);
  return Now() < _heardUntil;
}

void SdlSpeechOutput::Update() {
  std::vector<Finished> finished;
  {
    std::lock_guard<std::mutex> guard(_lock);
    if (_finished.empty() && _wanted.empty()) return;
    finished.swap(_finished);
  }
  for (const Finished& f : finished) {
    if (!f.error.empty()) {
      Warn(f.error);
      if (f.key == _wanted) _wanted.clear();
      continue;
    }
    // Only prepared, or no longer wanted. Keys hold a newline, so an empty _wanted matches none.
    if (f.key != _wanted) continue;
    _wanted.clear();
    VoiceMixer::Samples samples;
    int rate = 0;
    {
      std::lock_guard<std::mutex> guard(_lock);
      samples = Kept(f.key);
      rate = _sampleRate;
    }
    Start(std::move(samples), rate);
  }
  // Jobs dropped with their language leave no note in _finished, so this limit also releases a
  // phrase that waits for one.
  if (!_wanted.empty() && Now() - _wantedSince > kLongestWait) {
    _wanted.clear();
    Warn("a phrase took too long to be made and was left unsaid");
  }
}

void SdlSpeechOutput::Warn(const std::string& why) {
  if (_warned.insert(why).second && _log) _log->Warning("The voice is quiet: " + why);
}

bool SdlSpeechOutput::IsReady(const std::string& text, const std::string& language) const {
  std::lock_guard<std::mutex> guard(_lock);
  return _kept.count(KeyOf(text, language)) > 0;
}

bool SdlSpeechOutput::WaitUntilIdle(double seconds) const {
  std::unique_lock<std::mutex> lock(_lock);
  return _idle.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _jobs.empty() && !_busy; });
}

std::vector<float> SdlSpeechOutput::SamplesOf(const std::string& text, const std::string& language) const {
  std::lock_guard<std::mutex> guard(_lock);
  auto it = _kept.find(KeyOf(text, language));
  // A copy, so the caller can read it after the lock is released.
  return it == _kept.end() ? std::vector<float>() : *it->second;
}

int SdlSpeechOutput::SampleRate() const {
  std::lock_guard<std::mutex> guard(_lock);
  return _sampleRate;
}

bool SdlSpeechOutput::Heard() const { return _audio.VoiceBegun(_voice); }

size_t SdlSpeechOutput::KeptBytes() const {
  std::lock_guard<std::mutex> guard(_lock);
  return _keptBytes;
}

}  // namespace platform::sdl
