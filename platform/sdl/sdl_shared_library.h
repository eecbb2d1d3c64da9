#pragma once
// Looking up the functions of a library the game opens by hand, at the moment it first needs it
// (the speech library, which a machine may lack without the game being any less playable).

namespace platform::sdl {

// Looks up one function of an opened library into `out`; false when it lacks it.
bool LoadSymbol(void* handle, const char* name, void*& out);
template <class Function>
bool LoadFunction(void* handle, const char* name, Function& out) {
  void* symbol = nullptr;
  const bool found = LoadSymbol(handle, name, symbol);
  out = reinterpret_cast<Function>(symbol);
  return found;
}

}  // namespace platform::sdl
