# The release file of the Windows build, made by `cpack --preset windows`: tarvolin-cli.exe and
# README-windows.txt in one zip. The text file gets Windows line ends.
configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt
  ${PROJECT_BINARY_DIR}/README-windows.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS tarvolin-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/README-windows.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarvolin-cli)
set(CPACK_PACKAGE_VENDOR Tarvolin)
set(CPACK_PACKAGE_FILE_NAME tarvolin-cli-${PROJECT_VERSION}-windows-x86_64)
include(CPack)
