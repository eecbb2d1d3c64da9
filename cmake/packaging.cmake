# Installing the game (`cmake --install build --prefix P`): the binary in bin/, its pictures in
# share/numberpath/, the menu entry, the AppStream metainfo, the icons in the hicolor theme and the
# license, laid out by GNUInstallDirs. The binary finds its pictures relative to itself, so the
# tree runs wherever P is moved to. cmake/debian_package.cmake turns the same tree into a .deb.
include(GNUInstallDirs)

# Who the game is to the desktop and to package tools. The project has no public home yet: the id
# and the addresses use the reserved .example domain until it has one.
set(NUMBERPATH_DESKTOP_ID example.numberpath.NumberPath)
set(NUMBERPATH_HOMEPAGE https://numberpath.example)
set(NUMBERPATH_SCREENSHOT_URL ${NUMBERPATH_HOMEPAGE}/screenshots)
# The day the version in project() was released; the metainfo lists it.
set(NUMBERPATH_RELEASE_DATE 2026-12-25)

# The font comes from the system's font package (fonts-sil-andika on Debian), where the game looks
# for it; a tree for a system without that package can carry a copy.
option(NUMBERPATH_INSTALL_FONT "Install a copy of the Andika font beside the pictures" OFF)

set(NUMBERPATH_ASSET_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/numberpath)
file(RELATIVE_PATH numberpath_installed_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/numberpath)
target_compile_definitions(np_app PUBLIC NUMBERPATH_VERSION="${PROJECT_VERSION}"
                           NUMBERPATH_DESKTOP_ID="${NUMBERPATH_DESKTOP_ID}"
                           NUMBERPATH_INSTALLED_ASSETS="${numberpath_installed_assets}")

# The browser build is served as a site, not installed.
if(EMSCRIPTEN)
  return()
endif()

install(TARGETS numberpath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${NUMBERPATH_SVGS} DESTINATION ${NUMBERPATH_ASSET_INSTALL_DIR})
if(NUMBERPATH_INSTALL_FONT)
  # The font's license travels with the copy (SIL Open Font License 1.1).
  find_file(NUMBERPATH_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-sil-andika NO_DEFAULT_PATH)
  if(NOT NUMBERPATH_FONT_REGULAR OR NOT NUMBERPATH_FONT_BOLD OR NOT NUMBERPATH_FONT_LICENSE)
    message(FATAL_ERROR "NUMBERPATH_INSTALL_FONT: the Andika font files or their license were not found")
  endif()
  install(FILES ${NUMBERPATH_FONT_REGULAR} ${NUMBERPATH_FONT_BOLD} DESTINATION ${NUMBERPATH_ASSET_INSTALL_DIR})
  install(FILES ${NUMBERPATH_FONT_LICENSE} DESTINATION ${NUMBERPATH_ASSET_INSTALL_DIR} RENAME Andika-license.txt)
endif()

# The menu entry and the metainfo, with the id, version and addresses filled in.
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/numberpath.desktop.in
               ${packaging_out}/${NUMBERPATH_DESKTOP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/numberpath.metainfo.xml.in
               ${packaging_out}/${NUMBERPATH_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${NUMBERPATH_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${NUMBERPATH_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the scalable SVG, and PNGs at the usual sizes rasterised from it at build time.
set(icon_svg ${CMAKE_SOURCE_DIR}/packaging/numberpath.svg)
set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${icon_svg} DESTINATION ${icon_theme}/scalable/apps RENAME ${NUMBERPATH_DESKTOP_ID}.svg)
find_program(NUMBERPATH_RSVG_CONVERT rsvg-convert)
if(NUMBERPATH_RSVG_CONVERT)
  set(icon_pngs)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${packaging_out}/icons/${size}x${size}/${NUMBERPATH_DESKTOP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
      COMMAND ${NUMBERPATH_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
      DEPENDS ${icon_svg} VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${icon_theme}/${size}x${size}/apps)
  endforeach()
  add_custom_target(numberpath_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert (Debian librsvg2-bin) was not found: only the scalable icon is installed")
endif()

configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${packaging_out}/copyright @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${packaging_out}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/numberpath)

if(NUMBERPATH_TESTS)
  # An install into a fresh prefix with spaces in its path: the validators pass on what it holds,
  # and the installed binary draws a screen from there, and again once the tree has been moved.
  add_test(NAME Package.InstalledTreeIsValidAndRunsFromAnyPrefix
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/installed_tree_test.sh
                   ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${NUMBERPATH_DESKTOP_ID})
  set_tests_properties(Package.InstalledTreeIsValidAndRunsFromAnyPrefix PROPERTIES TIMEOUT 300)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
