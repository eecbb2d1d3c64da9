#pragma once
// What the desktop and the browser do differently around the one application: the window's voice,
// keeping what the game writes (the settings, the pictures' cache) where the next run finds it,
// and the page around the game. One implementation a platform, chosen by CMake:
// desktop_side.cpp (libespeak-ng's voice; files are kept as they are written) and
// browser_side.cpp (the browser's speech synthesis; the folders copied into its database).

#include <functional>
#include <memory>
#include <string_view>

namespace platform {
class Log;
class SpeechOutput;
namespace sdl {
class SdlAudioOutput;
}
}  // namespace platform

namespace game {

class PlatformSide {
 public:
  PlatformSide();
  ~PlatformSide();
  PlatformSide(const PlatformSide&) = delete;
  PlatformSide& operator=(const PlatformSide&) = delete;

  // Makes the voice of a window, which speaks through `audio` where it needs a mixer; null where
  // there is none. Owned here, so that it outlives the world that speaks with it.
  platform::SpeechOutput* MakeVoice(platform::sdl::SdlAudioOutput& audio);
  // Where the voice's warnings go from now on.
  void SetLog(platform::Log* log);
  // Called after each change the game made to the settings file's folder; empty where a file
  // written is kept already.
  std::function<void()> DataFolderWritten() const;
  // Called after each new file of the pictures' cache; empty where a file written is kept already.
  std::function<void()> PictureFolderWritten() const;
  // After each presented frame, with the name of the screen it shows.
  void FramePresented(std::string_view screen);
  // The game is over and its world gone: the voice goes too, and the page (where there is one)
  // shows that the game has ended.
  void Quit();

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace game
