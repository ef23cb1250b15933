# What a distribution wants beside the programs: the copyright file, the changelog, the manual
# pages, the AppStream metadata and lintian's overrides. cmake --install installs them, so the
# Debian package carries them.

# The project has no fixed host yet: its address is one setting, and the screenshots of the
# AppStream metadata are the repository's raw files under it.
set(BRENVALE_URL "https://forge.example.org/brenvale/brenvale"
  CACHE STRING "Home page of the project, as software centres show it")
set(BRENVALE_URL_FICHIERS "${BRENVALE_URL}/raw/branch/main"
  CACHE STRING "Address under which the repository's files are served raw (screenshots)")

# Directories the package creates are rwxr-xr-x whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(_distribution ${PROJECT_SOURCE_DIR}/distribution)
set(_distribution_genere ${PROJECT_BINARY_DIR}/distribution)
set(_distribution_doc ${CMAKE_INSTALL_DATADIR}/doc/brenvale)

# Compressed the way Debian wants (gzip -9n: no name, no time stamp), so that two builds of the
# same sources give the same bytes.
function(brenvale_gzip entree sortie)
  add_custom_command(OUTPUT ${sortie}
    COMMAND ${CMAKE_COMMAND} -DENTREE=${entree} -DSORTIE=${sortie}
            -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    DEPENDS ${entree} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    COMMENT "gzip -9n ${sortie}" VERBATIM)
endfunction()

# The package's changelog: CHANGELOG.md, kept by hand, in the Debian changelog format.
set(BRENVALE_MAINTENEURS "Brenvale maintainers <maintainers@brenvale.invalid>")
# Windows has no use for the rest (changelog, manual pages, metadata of Linux desktops).
if(WIN32)
  return()
endif()

add_custom_command(OUTPUT ${_distribution_genere}/changelog
  COMMAND ${CMAKE_COMMAND} -DENTREE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DSORTIE=${_distribution_genere}/changelog -DPAQUET=brenvale
          -DMAINTENEUR=${BRENVALE_MAINTENEURS} -P ${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake
  COMMENT "changelog from CHANGELOG.md" VERBATIM)
brenvale_gzip(${_distribution_genere}/changelog ${_distribution_genere}/changelog.gz)
set(_distribution_fichiers ${_distribution_genere}/changelog.gz)

set(_pages brenvale-convert)
if(BRENVALE_GUI)
  list(APPEND _pages brenvale)
endif()
foreach(_page IN LISTS _pages)
  configure_file(${_distribution}/man/${_page}.1.in ${_distribution_genere}/man/${_page}.1 @ONLY)
  brenvale_gzip(${_distribution_genere}/man/${_page}.1 ${_distribution_genere}/man/${_page}.1.gz)
  list(APPEND _distribution_fichiers ${_distribution_genere}/man/${_page}.1.gz)
  install(FILES ${_distribution_genere}/man/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(brenvale_distribution ALL DEPENDS ${_distribution_fichiers})

install(FILES ${_distribution}/copyright ${_distribution_genere}/changelog.gz
  DESTINATION ${_distribution_doc})
install(FILES ${_distribution}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME brenvale)

if(BRENVALE_GUI)
  configure_file(${_distribution}/org.brenvale.Brenvale.metainfo.xml.in
    ${_distribution_genere}/org.brenvale.Brenvale.metainfo.xml @ONLY)
  install(FILES ${_distribution_genere}/org.brenvale.Brenvale.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRENVALE_URL}")
