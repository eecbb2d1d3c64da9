# The libraries of the window backend, each as a target np::<name>: its CMake package when one is
# installed (the browser build brings SDL2_image and SDL2_ttf as static CMake packages), else its
# pkg-config module (as SDL2, FreeType and pixman come there, and everything on Debian may). The
# browser draws with textures only, so pixman (the compositor's) is found on the desktop alone.
find_package(PkgConfig)

# `targets`: the package's targets to take, in order of preference.
function(numberpath_window_library name package targets module)
  if(package)
    find_package(${package} CONFIG QUIET)
    foreach(target ${targets})
      if(TARGET ${target})
        add_library(np::${name} INTERFACE IMPORTED GLOBAL)
        target_link_libraries(np::${name} INTERFACE ${target})
        message(STATUS "${name}: CMake package ${package} (${target})")
        return()
      endif()
    endforeach()
  endif()
  if(NOT PKG_CONFIG_FOUND)
    message(FATAL_ERROR "${name}: neither the CMake package ${package} nor pkg-config was found")
  endif()
  pkg_check_modules(NP_${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(np::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(np::${name} INTERFACE PkgConfig::NP_${name})
  message(STATUS "${name}: pkg-config module ${module}")
endfunction()

numberpath_window_library(sdl2 SDL2 "SDL2::SDL2;SDL2::SDL2-static" sdl2)
numberpath_window_library(sdl2_image SDL2_image "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static" SDL2_image)
numberpath_window_library(sdl2_ttf SDL2_ttf "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static" SDL2_ttf)
if(NOT EMSCRIPTEN)
  numberpath_window_library(pixman "" "" pixman-1)
endif()
