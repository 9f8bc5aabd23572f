# Installed use: the three programs, the help pages, the desktop entry, the icon, the manual pages and
# the bash completion, laid out with GNUInstallDirs; and a Debian package of that tree with CPack
# (scripts/package.sh).
include(GNUInstallDirs)

# The programs find their data from their own folder, so the tree works wherever it is installed.
file(RELATIVE_PATH RIGWELL_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})
# rigwell-cli-full runs from <libdir>/rigwell, so it looks for the same data from there.
file(RELATIVE_PATH RIGWELL_DATA_FROM_HELPER ${CMAKE_INSTALL_FULL_LIBDIR}/rigwell ${CMAKE_INSTALL_FULL_DATADIR})
target_compile_definitions(rigwell_platform PRIVATE RIGWELL_DATA_FROM_BIN="${RIGWELL_DATA_FROM_BIN}"
  RIGWELL_DATA_FROM_HELPER="${RIGWELL_DATA_FROM_HELPER}")
# The coordinate system components (<libdir>/rigwell) find the shipped seeded database the same way.
target_compile_definitions(rigwell_cscomponents_proj PRIVATE RIGWELL_DATA_FROM_HELPER="${RIGWELL_DATA_FROM_HELPER}")

foreach(program rigwell rigwell-cli rigwell-rxsim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# What the programs load or run only on the roads that need it (RIGWELL_LIBRARY_FROM_BIN).
install(TARGETS rigwell-cli-full RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/rigwell)
install(TARGETS rigwell-digest LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/rigwell)
if(TARGET rigwell-desktop)
  install(TARGETS rigwell-desktop LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/rigwell)
endif()
# The coordinate system components, the one part that links PROJ and SQLite.
install(TARGETS rigwell-cs rigwell-cs-proj LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/rigwell)
install(FILES ${RIGWELL_SEEDED_DATABASE} ${RIGWELL_SEEDED_DATABASE}.seeding.log
        DESTINATION ${CMAKE_INSTALL_DATADIR}/rigwell/coordsys)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rigwell/help)
# The pictures of the help pages, taken at build time (tools/screenshots) when the desktop program is built.
if(RIGWELL_BUILD_QT)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/help/images DESTINATION ${CMAKE_INSTALL_DATADIR}/rigwell/help
          PATTERN .copied EXCLUDE)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/share/antenna/catalogue.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/rigwell/antenna)
install(FILES ${PROJECT_SOURCE_DIR}/share/rigwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/share/rigwell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The desktop's file type of application files (by name and first bytes) and the AppStream entry.
install(FILES ${PROJECT_SOURCE_DIR}/share/mime/packages/rigwell.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
set(RIGWELL_SCREENSHOT_URL "https://rigwell.invalid/screenshots" CACHE STRING
  "Where the AppStream entry's screenshots (the pictures of rigwell-screenshots) are published")
configure_file(${PROJECT_SOURCE_DIR}/share/metainfo/invalid.rigwell.Rigwell.metainfo.xml
  ${CMAKE_BINARY_DIR}/metainfo/invalid.rigwell.Rigwell.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/invalid.rigwell.Rigwell.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog compressed as Debian has them, without a time stamp in the gzip
# header (-n), so that two builds give the same bytes.
set(compressed_docs "")
foreach(source docs/man/rigwell.1 docs/man/rigwell-cli.1 docs/man/rigwell-rxsim.1 share/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed_docs ${output})
endforeach()
add_custom_target(rigwell_compressed_docs ALL DEPENDS ${compressed_docs})
list(FILTER compressed_docs INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${compressed_docs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/compressed/changelog.gz ${PROJECT_SOURCE_DIR}/share/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rigwell)
install(FILES ${PROJECT_SOURCE_DIR}/share/bash-completion/rigwell-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rigwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for GNSS receivers")
set(CPACK_PACKAGE_DESCRIPTION "Rigwell makes, edits and reports the application files that configure GNSS
receivers (ports, logging, satellites, output messages, antennas, correction
inputs, operating modes and an embedded coordinate system), sends them to a
receiver over a serial line and manages the files stored in it.

The package holds the desktop program rigwell, rigwell-cli for scripts (file
conversions, reports, receiver operations, coordinate systems and antennas)
and rigwell-rxsim, a simulated receiver on a pseudo-terminal for trying it
without hardware. Coordinate systems come from PROJ's EPSG data, antenna
calibrations from NGS and ANTEX files.")
set(CPACK_PACKAGE_CONTACT "Rigwell maintainers <maintainers@rigwell.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Library dependencies come from the programs' shared libraries; what is loaded at run time without
# being linked is named here: Qt's platform plugins, its SVG image plugin (the window icon is SVG),
# and PROJ's data for the coordinate systems.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, proj-data")
# rtklib brings the NGS antenna calibrations (ngs_abs.pcv).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, bash-completion, rtklib")
set(CPACK_STRIP_FILES ON)
include(CPack)
