#pragma once
// Speech: the service that says a phrase aloud in a language. The game writes every word itself
// (numbers included) and hands the backend whole phrases; a backend only turns text into sound.
//
// Backends: the headless recorder (tests and benchmarks), the desktop one on libespeak-ng
// (platform/sdl/), and one for the browser's speech synthesis can stand beside them: nothing of
// the game changes with the backend. Every call comes from the game's thread and returns at once;
// a backend that cannot speak (no voice for a language, no audio device) stays silent.

#include <string>

namespace platform {

class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Makes the phrase ready to be said without delay; a backend may do the work in the background.
  // Saying a phrase that was never prepared is allowed: it starts as soon as it is ready.
  virtual void Prepare(const std::string& text, const std::string& language) = 0;
  // Says the phrase at once, cutting off what was being said. `language` is a two-letter code
  // ("tr", "en").
  virtual void Say(const std::string& text, const std::string& language) = 0;
  // Stops what is being said (and a phrase waiting to start).
  virtual void Stop() = 0;
  // True from Say until the phrase has been heard to its end (or stopped), also while it waits
  // for its synthesis.
  virtual bool IsSpeaking() const = 0;
  // Called once a frame on the game's thread: a backend that synthesises in the background starts
  // here what has become ready. Cheap when there is nothing to do.
  virtual void Update() {}
};

}  // namespace platform
