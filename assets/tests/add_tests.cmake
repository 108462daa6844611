# Tests of the assets that need no Qt test runner.
if(NOT BUILD_TESTING)
  return()
endif()

set(_assets_source ${CMAKE_CURRENT_LIST_DIR}/..)
set(_assets_binary ${PROJECT_BINARY_DIR}/assets)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(MINGW_WINDRES x86_64-w64-mingw32-windres)
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SYSTEM_PYTHON3)
  find_program(SYSTEM_PYTHON3 python3)
endif()

# The committed files are exactly what the generator draws.
add_test(NAME assets_generator_reproduces_files
         COMMAND ${CMAKE_COMMAND}
                 -DGENERATOR=$<TARGET_FILE:picture_generator>
                 -DSOURCE_DIR=${_assets_source}
                 -DOUTPUT_DIR=${_assets_binary}/regenerated
                 -P ${_assets_source}/tests/check_generator.cmake)

if(DESKTOP_FILE_VALIDATE)
  add_test(NAME assets_desktop_entry_valid
           COMMAND ${DESKTOP_FILE_VALIDATE} ${_assets_binary}/${PROJECT_NAME}.desktop)
else()
  add_test(NAME assets_desktop_entry_valid
           COMMAND sh -c "echo 'desktop-file-validate not found: install desktop-file-utils'; exit 1")
endif()

# Installs the whole build into a fresh prefix and looks for the program,
# its menu entry and its icon.
add_test(NAME assets_install_layout
         COMMAND sh ${_assets_source}/tests/check_install.sh
                 ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${_assets_binary}/install_check)

add_test(NAME assets_windows_resources
         COMMAND ${SYSTEM_PYTHON3} ${_assets_source}/tests/check_windows_resources.py
                 --windres ${MINGW_WINDRES}
                 --rc ${_assets_binary}/trigtest.rc
                 --ico ${_assets_source}/window_icon.ico
                 --work ${_assets_binary}/windows_resources)
