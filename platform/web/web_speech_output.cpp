/*
 * Passes phrases to the browser's speech functions and turns what cannot be voiced into log
 * warnings; whether speech is available is asked once, at construction, and that answer gates
 * speaking, stopping and polling.
 */
#include "platform/web/web_speech_output.h"

#include "platform/log.h"

extern "C" {
// speech_library.js
int numberpath_speech_start();
void numberpath_speech_say(const char* text, const char* language);
void numberpath_speech_stop();
int numberpath_speech_busy();
int numberpath_speech_take_unvoiced(char* out, int size);
}

namespace platform::web {

namespace {

std::string LanguageName(const std::string& code) {
  if (code == "tr") return "Turkish";
  if (code == "en") return "English";
  return "'" + code + "'";
}

}  // namespace

WebSpeechOutput::WebSpeechOutput() : _available(numberpath_speech_start() != 0) {}

void WebSpeechOutput::Say(const std::string& text, const std::string& language) {
  if (!_available) {
    Warn("", "The browser cannot speak: the game is silent");
    return;
  }
  numberpath_speech_say(text.c_str(), language.c_str());
}

void WebSpeechOutput::Stop() {
  if (_available) numberpath_speech_stop();
}

bool WebSpeechOutput::IsSpeaking() const { return _available && numberpath_speech_busy() != 0; }

void WebSpeechOutput::Update() {
  if (!_available) return;
  char code[16];
  // Drains the waiting codes, one per call, until a call returns 0 or less; each call reuses the
  // buffer, hence the copy into a string.
  while (numberpath_speech_take_unvoiced(code, sizeof code) > 0) {
    const std::string language = code;
    Warn(language, "The browser has no " + LanguageName(language) + " voice: the game is silent in " +
                       LanguageName(language));
  }
}

void WebSpeechOutput::Warn(const std::string& key, const std::string& line) {
  // A second "tr" fails to insert and ends here; a key counts as warned even while no log is set.
  if (!_warned.insert(key).second) return;
  if (_log) _log->Warning(line);
}

}  // namespace platform::web
