# Builds the release ZIP as the `package` target does, unpacks it into UNPACKED_DIR, and
# checks what a user gets: Tailwisp.dll and README.txt, nothing else, the read-me telling
# where the file goes and where the settings are kept, and the DLL stripped. The module file
# tests then read the unpacked DLL.
# Run with -DBUILD_DIR= -DCPACK= -DOBJDUMP= -DPACKAGE_FILE= -DUNPACKED_DIR=.
get_filename_component(work ${UNPACKED_DIR} DIRECTORY)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${UNPACKED_DIR})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS ${work}/${PACKAGE_FILE})
  message(FATAL_ERROR "cpack did not make ${PACKAGE_FILE}:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/${PACKAGE_FILE} WORKING_DIRECTORY ${UNPACKED_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PACKAGE_FILE} does not unpack")
endif()

file(GLOB_RECURSE files RELATIVE ${UNPACKED_DIR} ${UNPACKED_DIR}/*)
list(SORT files)
if(NOT files STREQUAL "README.txt;Tailwisp.dll")
  message(FATAL_ERROR "${PACKAGE_FILE} holds '${files}', not README.txt and Tailwisp.dll")
endif()

file(READ ${UNPACKED_DIR}/README.txt readme)
foreach(needed "Modules" "Activate Fly-by" "Configure..." "Fly-by duration (seconds)" "Minimum distance"
               "Flight Simulator\\8.0\\Tailwisp" "Uninstalling")
  string(FIND "${readme}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.txt lacks '${needed}'")
  endif()
endforeach()
# file(READ) drops carriage returns from text; the line ends are looked for in the bytes.
file(READ ${UNPACKED_DIR}/README.txt bytes HEX)
if(NOT bytes MATCHES "^([0-9a-f][0-9a-f])*0d0a")
  message(FATAL_ERROR "README.txt has no CRLF line ends")
endif()
if(readme MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "README.txt holds an unreplaced placeholder")
endif()

execute_process(COMMAND ${OBJDUMP} -f ${UNPACKED_DIR}/Tailwisp.dll OUTPUT_VARIABLE summary)
if(summary MATCHES "HAS_SYMS")
  message(FATAL_ERROR "the packaged Tailwisp.dll is not stripped: it has a symbol table")
endif()
message(STATUS "${PACKAGE_FILE}: contents as they should be")
