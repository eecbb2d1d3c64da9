#pragma once
// The speech library (libespeak-ng), opened the first time a phrase must be synthesised, on the
// voice's own thread. A run with the voice off, or one that never speaks, never maps it and the
// sound server libraries it brings: about ten milliseconds and a few megabytes less at every start.

#include <espeak-ng/speak_lib.h>

#include <string>

namespace platform::sdl {

struct EspeakLibrary {
  decltype(&::espeak_Initialize) Initialize;
  decltype(&::espeak_SetSynthCallback) SetSynthCallback;
  decltype(&::espeak_SetVoiceByName) SetVoiceByName;
  decltype(&::espeak_SetParameter) SetParameter;
  decltype(&::espeak_Synth) Synth;
  decltype(&::espeak_Terminate) Terminate;
};

// The library's functions, opened on the first call and kept for the run; null, with `why` saying
// what is missing, when it cannot be opened. Called from one thread at a time.
const EspeakLibrary* Espeak(std::string& why);

}  // namespace platform::sdl
