# Installation of the desktop program and its Debian package.
# Included from src/shell/CMakeLists.txt, so that it exists only when the window is built.
# brenvale-convert installs itself from src/cli; the package takes every install rule.

set(_paquet ${PROJECT_SOURCE_DIR}/src/shell/paquet)

install(TARGETS brenvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_paquet}/org.brenvale.Brenvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# ".feat" files become application/x-brenvale-feature, which the desktop entry opens.
install(FILES ${_paquet}/brenvale-feature.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_paquet}/brenvale.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME brenvale)
set(CPACK_PACKAGE_VENDOR "Brenvale")
set(CPACK_PACKAGE_CONTACT "${BRENVALE_MAINTENEURS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convertisseur de fichiers FEATURE en IGES 5.1")
# Debian shows these lines as they are: each within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Brenvale reads FEATURE files (holes, oblong slots and rounded rectangular\n\
pockets, each placed in space by its own frame) and writes IGES 5.1 files of\n\
curves, surfaces, trimmed faces and notes, ready for any CAD or CAM system.\n\
It comes as a Qt window (brenvale) and a command-line converter\n\
(brenvale-convert).")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
# The package and CPack's work folder go into the build folder, wherever cpack is run from.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt's libraries and the C++ runtime, as dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window cannot open without a platform plugin, which shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
# The desktop's menus and file associations pick up the new files through the dpkg triggers of
# shared-mime-info and desktop-file-utils; the package needs no scripts of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
