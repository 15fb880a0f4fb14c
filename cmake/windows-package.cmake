# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release file of the Windows build, made by `cpack --preset windows`: the window
# tarvolin.exe, tarvolin-cli.exe and README-windows.txt in one zip. The text file gets Windows line ends.
configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt
  ${PROJECT_BINARY_DIR}/README-windows.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS tarvolin-cli RUNTIME DESTINATION .)
if(TARGET tarvolin)
  install(TARGETS tarvolin RUNTIME DESTINATION .)
endif()
install(FILES ${PROJECT_BINARY_DIR}/README-windows.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarvolin)
set(CPACK_PACKAGE_VENDOR Tarvolin)
set(CPACK_PACKAGE_FILE_NAME tarvolin-${PROJECT_VERSION}-windows-x86_64)
include(CPack)
