# The browser build's SDL2, SDL2_image and SDL2_ttf, from the prefix that scripts/web/build-deps.sh
# makes (CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH name it). SDL2 has a pkg-config file there; the
# other two install CMake package files only. They are given the names the desktop build's
# pkg-config search gives them, so that the folders that link them read the same in both builds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
foreach(pair "SDL2_IMAGE;SDL2_image::SDL2_image-static" "SDL2_TTF;SDL2_ttf::SDL2_ttf-static")
  list(GET pair 0 name)
  list(GET pair 1 target)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::${name} INTERFACE ${target} PkgConfig::SDL2)
endforeach()
