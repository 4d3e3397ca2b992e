# The release a simmer installs: a versioned ZIP holding Tailwisp.dll (optimised, stripped)
# and the user's read-me, built by the `package` target of the windows preset.
# The read-me as Windows' Notepad of the simulator's era wants it: CRLF line ends.
configure_file(${PROJECT_SOURCE_DIR}/package/README.txt ${CMAKE_BINARY_DIR}/package/README.txt
               @ONLY NEWLINE_STYLE CRLF)

# Only the DLL goes to the user; its import library is for nobody.
install(TARGETS Tailwisp RUNTIME DESTINATION . COMPONENT module
        ARCHIVE DESTINATION lib COMPONENT development EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT module)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tailwisp)
set(CPACK_PACKAGE_VENDOR Tailwisp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Tailwisp-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
