# Install rules and CPack: on Linux the programs, desktop entry, icons, manual pages, a
# read-me for those who use them and the licence as a .deb and a .tar.gz; on Windows
# ZELT4027.exe with a read-me as a .zip.
# Every package is rewritten after CPack for reproducible bytes (cmake/repack.sh).
set(zelt_maintainer "ZELT <zelt4027@zelt.invalid>")
set(CPACK_PACKAGE_VENDOR "ZELT")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/repack.cmake")

if(WIN32)
  # Text files with Windows line ends.
  configure_file(hosts/windows/README.txt.in "${PROJECT_BINARY_DIR}/package/README.txt" @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE "${PROJECT_BINARY_DIR}/package/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS ZELT4027 RUNTIME DESTINATION .)
  install(FILES "${PROJECT_BINARY_DIR}/package/README.txt" "${PROJECT_BINARY_DIR}/package/LICENSE.txt" DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "ZELT4027-${PROJECT_VERSION}-win32")
  include(CPack)
  return()
endif()

include(GNUInstallDirs)

# The changelog names the version being packaged.
file(STRINGS cmake/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^zelt4027 \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog does not start with version ${PROJECT_VERSION}")
endif()

# The licence in Debian's machine-readable copyright format.
file(READ LICENSE licence)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" licence_terms "${licence}")
set(licence_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n$" "" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/package/copyright" CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ZELT4027

Files: *
Copyright: ${licence_holder}
License: Expat
 ${licence_terms}
")

# Manual pages and changelog, compressed as Debian keeps them.
set(compressed "")
foreach(page hosts/sdl/zelt4027.1 hosts/capture/zelt4027-capture.1)
  get_filename_component(name "${page}" NAME)
  configure_file("${page}.in" "${PROJECT_BINARY_DIR}/package/${name}" @ONLY)
  list(APPEND compressed "${PROJECT_BINARY_DIR}/package/${name}")
endforeach()
configure_file(cmake/debian/changelog "${PROJECT_BINARY_DIR}/package/changelog" COPYONLY)
configure_file(cmake/debian/README.in "${PROJECT_BINARY_DIR}/package/README" @ONLY)
list(APPEND compressed "${PROJECT_BINARY_DIR}/package/changelog")
set(gz_files "")
foreach(file IN LISTS compressed)
  add_custom_command(OUTPUT "${file}.gz"
    COMMAND gzip -9 -n -f -k "${file}"
    DEPENDS "${file}"
    VERBATIM)
  list(APPEND gz_files "${file}.gz")
endforeach()
add_custom_target(package_files ALL DEPENDS ${gz_files})

# A program, stripped by the install when CPack asks for it, then without the compiler's notes.
function(zelt_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT ${component})
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\" COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component})
endfunction()

# Two Debian packages: zelt4027-capture alone (no SDL2 and its display stack), and the window
# program zelt4027, which depends on it. The tarball holds both.
zelt_install_program(zelt4027-capture capture)
install(FILES "${PROJECT_BINARY_DIR}/package/zelt4027-capture.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
  COMPONENT capture)
set(CPACK_COMPONENTS_ALL capture)
if(TARGET zelt4027)
  zelt_install_program(zelt4027 window)
  install(FILES hosts/sdl/zelt4027.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT window)
  # Rendered where the build renders them (natively, with libpng).
  if(TARGET icons)
    install(DIRECTORY "${PROJECT_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons"
      COMPONENT window)
  endif()
  install(FILES "${PROJECT_BINARY_DIR}/package/zelt4027.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
    COMPONENT window)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
# Each package has its own documentation folder.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  set(package zelt4027-capture)
  if(component STREQUAL "window")
    set(package zelt4027)
  endif()
  install(FILES "${PROJECT_BINARY_DIR}/package/README" "${PROJECT_BINARY_DIR}/package/copyright" "${PROJECT_BINARY_DIR}/package/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB TGZ)
# Stripped here (ZELT4027.exe is linked stripped already: stripping it again would change it).
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "zelt4027-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_CONTACT "${zelt_maintainer}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_CAPTURE_PACKAGE_NAME zelt4027-capture)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME zelt4027)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "zelt4027-capture (= ${PROJECT_VERSION})")
# Not "games": that section wants its programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CAPTURE_PACKAGE_SUGGESTS ffmpeg)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis, then each package's description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo rendered in software")
set(zelt_description "ZELT4027 composes and synthesizes its own one-second music loop at start-up,
then cycles through five parts: an icon swarm, a landscape of sine strands, a
rainbow curtain with bouncing letters, growing bubbles and wriggling ring
chains, under a sine-waving scroller, raster bars and a flying logo.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "${zelt_description}

This package holds zelt4027, which plays it in a window with sound.")
set(CPACK_DEBIAN_CAPTURE_DESCRIPTION "${zelt_description}

This package holds zelt4027-capture, which renders it frame-exact, headless,
on a virtual clock, to pictures, sound and (with ffmpeg) video.")
include(CPack)
