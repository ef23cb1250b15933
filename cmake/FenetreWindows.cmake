# The window for Windows: one brenvale.exe with Qt, its platform plugin and its runtime linked in,
# its icon, version and manifest as Windows resources, and Qt's French translations inside.
# Included from src/shell/CMakeLists.txt when building for Windows against the static Qt of
# scripts/qt-windows.

# A window program: no console opens beside it. Qt supplies WinMain (its entry point library).
set_target_properties(brenvale PROPERTIES WIN32_EXECUTABLE ON)

# Qt's own dialogs and buttons in French: qtbase_fr.qm of the build machine's Qt (same version,
# package qt6-translations-l10n), under :/traductions, where the start-up looks first.
set(BRENVALE_QTBASE_FR /usr/share/qt6/translations/qtbase_fr.qm
  CACHE FILEPATH "Qt's French translations, built into the Windows program")
if(NOT EXISTS ${BRENVALE_QTBASE_FR})
  message(FATAL_ERROR "${BRENVALE_QTBASE_FR} is missing: install qt6-translations-l10n")
endif()
set_source_files_properties(${BRENVALE_QTBASE_FR} PROPERTIES QT_RESOURCE_ALIAS qtbase_fr.qm)
qt_add_resources(brenvale_shell traductions_qt PREFIX /traductions FILES ${BRENVALE_QTBASE_FR})

# The icon: the desktop icon's drawing (brenvale.svg) at Windows' sizes, in one .ico.
find_program(BRENVALE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BRENVALE_ICOTOOL icotool REQUIRED)
set(_icone_svg ${PROJECT_SOURCE_DIR}/src/shell/paquet/brenvale.svg)
set(_icones ${CMAKE_CURRENT_BINARY_DIR}/icone)
set(_icone ${_icones}/brenvale.ico)
set(_pngs)
set(_commandes)
foreach(_cote 16 24 32 48 64 128 256)
  list(APPEND _commandes COMMAND ${BRENVALE_RSVG_CONVERT} -w ${_cote} -h ${_cote}
    -o ${_icones}/brenvale-${_cote}.png ${_icone_svg})
  # The largest kept as PNG, as Windows reads it, rather than as a 256 kB bitmap.
  if(_cote EQUAL 256)
    list(APPEND _pngs --raw=${_icones}/brenvale-${_cote}.png)
  else()
    list(APPEND _pngs ${_icones}/brenvale-${_cote}.png)
  endif()
endforeach()
add_custom_command(OUTPUT ${_icone}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_icones}
  ${_commandes}
  COMMAND ${BRENVALE_ICOTOOL} -c -o ${_icone} ${_pngs}
  DEPENDS ${_icone_svg}
  COMMENT "brenvale.ico from brenvale.svg" VERBATIM)

set(BRENVALE_ICONE ${_icone})
set(BRENVALE_MANIFESTE ${PROJECT_SOURCE_DIR}/src/shell/windows/brenvale.manifest)
configure_file(${PROJECT_SOURCE_DIR}/src/shell/windows/brenvale.rc.in
  ${CMAKE_CURRENT_BINARY_DIR}/brenvale.rc @ONLY)
target_sources(brenvale PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/brenvale.rc ${_icone})
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/brenvale.rc PROPERTIES
  OBJECT_DEPENDS "${_icone};${BRENVALE_MANIFESTE}")

install(TARGETS brenvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
