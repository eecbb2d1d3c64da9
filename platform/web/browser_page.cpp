#include "platform/web/browser_page.h"

#include <emscripten/emscripten.h>

// Each call reaches a hook that the page or stored_folders.js put on the runtime's Module; a page
// without that hook (a bare test page) ignores it.
EM_JS(void, numberpath_persist_data_folder, (), {
  if (Module['persistDataFolder']) Module['persistDataFolder']();
});

EM_JS(void, numberpath_persist_picture_folder, (), {
  if (Module['persistPictureFolder']) Module['persistPictureFolder']();
});

EM_JS(void, numberpath_screen_presented, (const char* screen, int length), {
  if (Module['onScreen']) Module['onScreen'](UTF8ToString(screen, length));
});

EM_JS(void, numberpath_quit, (), {
  if (Module['onQuit']) Module['onQuit']();
});

namespace platform::web {

void PersistDataFolder() { numberpath_persist_data_folder(); }

void PersistPictureFolder() { numberpath_persist_picture_folder(); }

void BrowserPage::FramePresented(std::string_view screen) {
  if (!_screen.empty() && screen == _screen) return;
  _screen = screen;
  numberpath_screen_presented(_screen.c_str(), static_cast<int>(_screen.size()));
}

void BrowserPage::Quit() { numberpath_quit(); }

}  // namespace platform::web
