/*
 * Owns the one speech voice from MakeVoice until Quit and lends out a bare pointer to it; the
 * storage and page hooks do nothing here.
 */
#include "app/platform_side.h"

#include "platform/sdl/sdl_speech_output.h"

namespace game {

struct PlatformSide::State {
  std::unique_ptr<platform::sdl::SdlSpeechOutput> voice;
};

PlatformSide::PlatformSide() : _state(std::make_unique<State>()) {}

// State is complete here, which unique_ptr needs to delete it.
PlatformSide::~PlatformSide() = default;

platform::SpeechOutput* PlatformSide::MakeVoice(platform::sdl::SdlAudioOutput& audio) {
  // It opens its library only when it first speaks.
  _state->voice = std::make_unique<platform::sdl::SdlSpeechOutput>(audio);
  return _state->voice.get();
}

// Without a voice the log is dropped, so MakeVoice comes first.
void PlatformSide::SetLog(platform::Log* log) {
  if (_state->voice) _state->voice->SetLog(log);
}

std::function<void()> PlatformSide::DataFolderWritten() const { return {}; }

std::function<void()> PlatformSide::PictureFolderWritten() const { return {}; }

void PlatformSide::FramePresented(std::string_view) {}

// The pointer MakeVoice returned dangles after this.
void PlatformSide::Quit() { _state->voice.reset(); }

}  // namespace game
