# The Windows packages, both from the same install rules:
# - brenvale-<version>-win64.zip: one folder with the programs (each one .exe, its runtime linked
#   in), the examples, a short README in French with Windows line ends, the licence and its notice;
# - brenvale-<version>-win64-setup.exe (NSIS, when makensis is installed): the same files under
#   Program Files\Brenvale, a Start-menu entry for the window, .feat files opened by it, and an
#   uninstaller that takes all of it away. /S installs and uninstalls silently.
# Included from the top-level CMakeLists.txt when building for Windows.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION exemples FILES_MATCHING PATTERN "*.feat")
# LISEZMOI.txt is kept with LF in the tree; the packages get CR LF, as Notepad and every Windows
# tool expect.
file(READ ${PROJECT_SOURCE_DIR}/cmake/LISEZMOI.txt _lisezmoi)
string(REPLACE "\n" "\r\n" _lisezmoi "${_lisezmoi}")
string(REPLACE "@VERSION@" "${PROJECT_VERSION}" _lisezmoi "${_lisezmoi}")
file(WRITE ${PROJECT_BINARY_DIR}/LISEZMOI.txt "${_lisezmoi}")
install(FILES ${PROJECT_BINARY_DIR}/LISEZMOI.txt DESTINATION .)
# The licence and its notice, under names that Windows opens with a text editor.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/NOTICE DESTINATION . RENAME NOTICE.txt)

set(CPACK_PACKAGE_NAME brenvale)
set(CPACK_PACKAGE_VENDOR "Brenvale")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convertisseur de fichiers FEATURE en IGES 5.1")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME brenvale-${PROJECT_VERSION}-win64)
# The zip: everything under one folder of the same name, so that unpacking never spills files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

find_program(BRENVALE_MAKENSIS makensis)
if(BRENVALE_MAKENSIS AND TARGET brenvale)
  list(APPEND CPACK_GENERATOR NSIS)
  # What differs between the two packages is settled when cpack runs each generator.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackWindows.cmake.in
    ${PROJECT_BINARY_DIR}/CPackWindows.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackWindows.cmake)

  # A 64-bit installer (NSIS's amd64 stubs): it sees the 64-bit registry and Program Files as
  # the programs do, and runs where 32-bit programs cannot.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY "Brenvale")
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Brenvale")
  # The installer's title and the Start-menu folder: "Brenvale".
  set(CPACK_NSIS_PACKAGE_NAME "Brenvale")
  set(CPACK_NSIS_DISPLAY_NAME "Brenvale ${PROJECT_VERSION}")
  set(CPACK_NSIS_UNINSTALL_NAME "Desinstaller")
  set(CPACK_NSIS_MUI_ICON "${BRENVALE_ICONE}")
  set(CPACK_NSIS_MUI_UNIICON "${BRENVALE_ICONE}")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "brenvale.exe")
  set(CPACK_NSIS_URL_INFO_ABOUT "${BRENVALE_URL}")
  set(CPACK_NSIS_CONTACT "${BRENVALE_MAINTENEURS}")
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  set(CPACK_NSIS_MODIFY_PATH OFF)
  # The Start-menu folder holds the window and the French README; the programs sit at the top of
  # the installation folder.
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
  set(CPACK_PACKAGE_EXECUTABLES "brenvale;Brenvale")
  set(CPACK_NSIS_MENU_LINKS "LISEZMOI.txt;Lisez-moi")
  # .feat files: opened by the window, shown with its icon. The class is the program's own and
  # goes with it; ".feat" goes too unless another program has taken it over since. CPack writes
  # these texts as they are into its configuration file: backslashes and quotes are escaped twice.
  string(CONCAT CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "SetRegView 64\n"
    "  WriteRegStr SHCTX 'Software\\\\Classes\\\\.feat' '' 'Brenvale.Feature'\n"
    "  WriteRegStr SHCTX 'Software\\\\Classes\\\\Brenvale.Feature' '' 'Fichier FEATURE'\n"
    "  WriteRegStr SHCTX 'Software\\\\Classes\\\\Brenvale.Feature\\\\DefaultIcon' '' '$INSTDIR\\\\brenvale.exe,0'\n"
    "  WriteRegStr SHCTX 'Software\\\\Classes\\\\Brenvale.Feature\\\\shell\\\\open\\\\command' '' '\\\"$INSTDIR\\\\brenvale.exe\\\" \\\"%1\\\"'\n"
    "  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
  string(CONCAT CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "SetRegView 64\n"
    "  ReadRegStr $0 SHCTX 'Software\\\\Classes\\\\.feat' ''\n"
    "  StrCmp $0 'Brenvale.Feature' 0 +2\n"
    "    DeleteRegKey SHCTX 'Software\\\\Classes\\\\.feat'\n"
    "  DeleteRegKey SHCTX 'Software\\\\Classes\\\\Brenvale.Feature'\n"
    "  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
  # The installer keeps its folder under Software\Brenvale\Brenvale (HKLM) and removes that key
  # last; the vendor's key above it goes too once empty. CPack's last hook of the uninstaller is
  # the one meant for extra Start-menu entries.
  set(CPACK_NSIS_DELETE_ICONS_EXTRA "DeleteRegKey /ifempty SHCTX 'Software\\\\Brenvale'")
endif()
include(CPack)
