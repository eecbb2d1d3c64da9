# The Debian package: `cpack -G DEB` in the build folder makes numberpath_<version>_<arch>.deb
# from the install rules of cmake/packaging.cmake, under /usr. Its dependencies are the shared
# libraries the binary links (dpkg-shlibdeps), the voice's library, and the font package the game
# reads its text from.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numberpath)
set(CPACK_PACKAGE_VENDOR "The Number Path developers")
set(CPACK_PACKAGE_CONTACT "The Number Path developers <packages@numberpath.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${NUMBERPATH_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic game for young children, in Turkish and English")
# Lines as short as a package description's should be.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Number Path (Sayı Yolu) is a game for children of about 4 to 8. The child"
  "drags numbered tiles onto a number line to add two or three numbers,"
  "subtract, multiply, divide with remainder, compare and skip-count."
  "Every exercise has a guided tutorial with a pointing hand; music and sounds"
  "can be switched off, and the child picks the picture the tiles show for"
  "counting. For children who cannot read yet, the game says the numbers,"
  "the sums and what to do next aloud.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The voice's libespeak-ng is opened by the game when it first speaks, so dpkg-shlibdeps cannot see
# it in the binary; its voices come in a package of their own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, libespeak-ng1, espeak-ng-data")
include(CPack)
