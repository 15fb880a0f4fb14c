# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where (GNU layout), and the Debian package CPack builds from the
# same rules: `cpack --config <build>/CPackConfig.cmake`.
include(GNUInstallDirs)

set(TARVOLIN_MAINTAINER "Tarvolin developers <tarvolin@example.org>")
set(TARVOLIN_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarvolin)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Manual pages and the changelog are installed compressed, without a time stamp inside.
set(compressed)
function(tarvolin_gzip source target)
  add_custom_command(OUTPUT ${target} COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${target}
                     DEPENDS ${source} VERBATIM)
  set(compressed ${compressed} ${target} PARENT_SCOPE)
endfunction()
# The AppStream release and the changelog carry the build's one version.
string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" "\\3-\\2-\\1" TARVOLIN_RELEASE_ISO_DATE
                     "${TARVOLIN_RELEASE_DATE}")
configure_file(${packaging}/${TARVOLIN_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${TARVOLIN_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
tarvolin_gzip(${PROJECT_BINARY_DIR}/packaging/changelog
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
tarvolin_gzip(${packaging}/tarvolin-cli.1 ${PROJECT_BINARY_DIR}/packaging/tarvolin-cli.1.gz)
if(TARVOLIN_WINDOW)
  tarvolin_gzip(${packaging}/tarvolin.1 ${PROJECT_BINARY_DIR}/packaging/tarvolin.1.gz)
endif()
add_custom_target(tarvolin_compressed_docs ALL DEPENDS ${compressed})

install(TARGETS tarvolin-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/packaging/tarvolin-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${TARVOLIN_DOCDIR})
# The shells' completions of tarvolin-cli, where bash-completion, zsh and fish look for them.
install(FILES ${packaging}/completions/tarvolin-cli.bash RENAME tarvolin-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${packaging}/completions/_tarvolin-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${packaging}/completions/tarvolin-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

if(TARVOLIN_WINDOW)
  install(TARGETS tarvolin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/tarvolin.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # An installed program looks for its desktop entry here (platform/posix/CMakeLists.txt).
  install(FILES ${packaging}/${TARVOLIN_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${TARVOLIN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # What lintian cannot see in the window's binary (packaging/lintian-overrides says why).
  install(FILES ${packaging}/lintian-overrides RENAME tarvolin
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${packaging}/icons/${TARVOLIN_APP_ID}.svg DESTINATION ${icons}/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${packaging}/icons/${size}x${size}/${TARVOLIN_APP_ID}.png
            DESTINATION ${icons}/${size}x${size}/apps)
  endforeach()
endif()

# A stripped install (the package's) also drops the compiler's notes, as Debian's own packages
# do.
set(installed_programs tarvolin-cli)
if(TARVOLIN_WINDOW)
  list(APPEND installed_programs tarvolin)
endif()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${installed_programs})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The Debian package: its dependencies are those of the binaries (dpkg-shlibdeps), the libraries
# and plugins loaded at run time (Qt's platform plugins), xdg-open for opening
# listed files, and Qt's translations.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvolin)
set(CPACK_PACKAGE_VENDOR "Tarvolin developers")
set(CPACK_PACKAGE_CONTACT "${TARVOLIN_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "copy, move or delete a local web page with its files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvolin opens one HTML page on the local disk and lists its links and every
file the page names by one of a list of extensions (pictures, sounds, style
sheets, archives, other pages), each with its size and the line that names it.
The page can then be copied, moved or deleted together with those files in one
step. The window is in Russian; tarvolin-cli does the same from the command
line and prints text or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARVOLIN_WINDOW)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "qt6-qpa-plugins, xdg-utils, qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
