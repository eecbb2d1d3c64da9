#pragma once
// What the browser build tells its page (platform/web/page/) and asks of the browser. Built only
// for the browser (__EMSCRIPTEN__); the page's side of each call is in page/ and stored_folders.js.

#include <string>
#include <string_view>

namespace platform::web {

// Starts copying the data folder (the settings file and its backup) from memory into the browser's
// database, where the next visit finds it; returns at once. Calls made while a copy runs are joined
// into one more copy after it. A copy that fails warns once on the console; the game keeps every
// value in memory and copies again at the next change.
void PersistDataFolder();
// Asks for the pictures' cache folder to be copied into the browser's database once the game has
// stopped adding to it for a moment and the page is idle; returns at once. A copy that fails warns
// once; the pictures are then made again at the next visit.
void PersistPictureFolder();

// The game's side of the page: call after each presented frame.
class BrowserPage {
 public:
  // The first frame takes the loading screen away; from then on the page hears of each change of
  // screen (the browser's back arrow is caught on every screen but the main menu).
  void FramePresented(std::string_view screen);
  // The game has quit: the page shows its closing card (a page cannot close its own tab).
  void Quit();

 private:
  std::string _screen;
};

}  // namespace platform::web
