# The release a simmer installs: a versioned ZIP holding Tailwisp.dll (optimised, stripped),
# TailwispPreview.exe (the stand-in simulator that flies it, stripped here too) with sample
# flights for it, the user's read-me and the licence, built by the `package` target of the
# windows preset.
# The version is the project's; the package test checks that the About box shows the same.

# The read-me and the licence as Windows' Notepad of the simulator's era wants them: CRLF
# line ends, and a name that says the licence is text. The title's underline is as long as
# the title with its version in it.
set(README_TITLE "Tailwisp ${PROJECT_VERSION} - an automatic fly-by view for Microsoft Flight Simulator 2002")
string(REGEX REPLACE "." "=" README_TITLE_UNDERLINE "${README_TITLE}")
configure_file(${PROJECT_SOURCE_DIR}/package/README.txt ${CMAKE_BINARY_DIR}/package/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/package/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
# Sample flights for the preview, CRLF too, so that they open in Notepad to be copied and
# changed: the circuit (whose comments describe the format), a straight pass, a climb.
set(TAILWISP_SAMPLE_FLIGHTS circuit straight climb-descent)
foreach(flight ${TAILWISP_SAMPLE_FLIGHTS})
  configure_file(${PROJECT_SOURCE_DIR}/scenarios/${flight}.txt ${CMAKE_BINARY_DIR}/package/flights/${flight}.txt
                 @ONLY NEWLINE_STYLE CRLF)
  list(APPEND TAILWISP_SAMPLE_FLIGHT_FILES ${CMAKE_BINARY_DIR}/package/flights/${flight}.txt)
endforeach()

# Only the DLL goes to the user; its import library is for nobody.
install(TARGETS Tailwisp RUNTIME DESTINATION . COMPONENT module
        ARCHIVE DESTINATION lib COMPONENT development EXCLUDE_FROM_ALL)
install(TARGETS TailwispPreview RUNTIME DESTINATION . COMPONENT module)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt ${CMAKE_BINARY_DIR}/package/LICENSE.txt
        DESTINATION . COMPONENT module)
install(FILES ${TAILWISP_SAMPLE_FLIGHT_FILES} DESTINATION flights COMPONENT module)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tailwisp)
set(CPACK_PACKAGE_VENDOR Tailwisp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Tailwisp-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
