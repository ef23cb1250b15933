# The Windows zip: brenvale-<version>-win64.zip holding the converter (one .exe, its runtime linked
# in), the examples, a short README in French with Windows line ends, the licence and its notice.
# Included from the top-level CMakeLists.txt when building for Windows.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION exemples FILES_MATCHING PATTERN "*.feat")
# LISEZMOI.txt is kept with LF in the tree; the zip gets CR LF, as Notepad and every Windows tool
# expect.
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
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME brenvale-${PROJECT_VERSION}-win64)
# Everything under one folder of the same name, so that unpacking never spills files around.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
