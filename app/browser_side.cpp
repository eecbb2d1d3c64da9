/*
 * Supplies the game's voice, page notices and folder-writing callbacks in the browser; the voice
 * exists only between MakeVoice and Quit, so SetLog and Quit test for it first.
 */
#include "app/platform_side.h"

#include "platform/web/browser_page.h"
#include "platform/web/web_speech_output.h"

namespace game {

struct PlatformSide::State {
  std::unique_ptr<platform::web::WebSpeechOutput> voice;
  platform::web::BrowserPage page;
};

PlatformSide::PlatformSide() : _state(std::make_unique<State>()) {}

PlatformSide::~PlatformSide() = default;

platform::SpeechOutput* PlatformSide::MakeVoice(platform::sdl::SdlAudioOutput&) {
  // The browser speaks with its own voices, not through the game's mixer.
  _state->voice = std::make_unique<platform::web::WebSpeechOutput>();
  // State keeps ownership. The pointer ends with Quit or another MakeVoice, which is why
  // Application drops its world before it calls Quit here.
  return _state->voice.get();
}

void PlatformSide::SetLog(platform::Log* log) {
  if (_state->voice) _state->voice->SetLog(log);
}

std::function<void()> PlatformSide::DataFolderWritten() const { return platform::web::PersistDataFolder; }

std::function<void()> PlatformSide::PictureFolderWritten() const { return platform::web::PersistPictureFolder; }

void PlatformSide::FramePresented(std::string_view screen) { _state->page.FramePresented(screen); }

void PlatformSide::Quit() {
  if (_state->voice) _state->voice->Stop();
  _state->voice.reset();
  _state->page.Quit();
}

}  // namespace game
