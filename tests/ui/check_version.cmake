# SPDX-FileCopyrightText: 2026 The Tarvolin developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM --version: it must exit with 0 and print EXPECTED and a line break, nothing else.
execute_process(COMMAND ${PROGRAM} --version RESULT_VARIABLE status OUTPUT_VARIABLE printed
                ERROR_VARIABLE errors)
if(NOT status STREQUAL "0" OR NOT printed STREQUAL "${EXPECTED}\n" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --version: exit status ${status}, printed \"${printed}\", "
                      "errors \"${errors}\"; expected \"${EXPECTED}\"")
endif()
