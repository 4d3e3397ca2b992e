# Builds the release ZIP as the `package` target does, unpacks it into UNPACKED_DIR, and
# checks what a user gets: Tailwisp.dll, TailwispPreview.exe, README.txt and LICENSE.txt,
# nothing else; the
# read-me telling where the file goes, where the settings are kept, what the messages mean,
# with every heading underlined to its length; the licence; the DLL and the preview stripped,
# the preview a window program for Windows XP (5.1); and the one
# version (VERSION) in the read-me, the About box and the README (the ZIP's name holds it). The module
# file tests then read the unpacked DLL.
# Run with -DBUILD_DIR= -DSOURCE_DIR= -DVERSION= -DCPACK= -DOBJDUMP= -DPACKAGE_FILE= -DUNPACKED_DIR=.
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
if(NOT files STREQUAL "LICENSE.txt;README.txt;Tailwisp.dll;TailwispPreview.exe")
  message(FATAL_ERROR "${PACKAGE_FILE} holds '${files}', not LICENSE.txt, README.txt, Tailwisp.dll and TailwispPreview.exe")
endif()


file(READ ${UNPACKED_DIR}/README.txt readme)
foreach(needed "Modules" "Activate Fly-by" "Configure..." "Fly-by duration (seconds)" "Minimum distance"
               "Flight Simulator\\8.0\\Tailwisp" "Uninstalling" "Requirements" "FS window not found"
               "Tailwisp: Unable to set hook" "counts as 0" "Changes" "${VERSION} (first release)" "LICENSE.txt"
               "Tailwisp ${VERSION} - " "TailwispPreview.exe" "Open flight..." "Pentium Pro")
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

# Each heading's underline (a line of = or -) is exactly as long as the line above it.
string(REPLACE ";" "," readme_lines "${readme}")
string(REPLACE "\n" ";" readme_lines "${readme_lines}")
set(above "")
foreach(line IN LISTS readme_lines)
  if(line MATCHES "^(=+|-+)$")
    string(LENGTH "${line}" underline)
    string(LENGTH "${above}" heading)
    if(NOT underline EQUAL heading)
      message(FATAL_ERROR "README.txt: the underline of '${above}' has ${underline} characters, the heading ${heading}")
    endif()
  endif()
  set(above "${line}")
endforeach()

file(READ ${UNPACKED_DIR}/LICENSE.txt licence)
foreach(needed "MIT License" "to use, copy, modify" "WITHOUT WARRANTY")
  string(FIND "${licence}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "LICENSE.txt lacks '${needed}'")
  endif()
endforeach()

# The version everywhere else a user reads it: the About box, whose template text the DLL
# holds in UTF-16 (the resource compiler takes it from the project, dialogs/resources/
# version.h.in), and the README's instructions, which name the ZIP.
set(about "\nVersion ${VERSION}\n")
string(HEX "${about}" about_bytes)
string(REGEX REPLACE "(..)" "\\100" about_utf16 "${about_bytes}")
file(READ ${UNPACKED_DIR}/Tailwisp.dll module_bytes HEX)
string(FIND "${module_bytes}" "${about_utf16}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the About box of the packaged Tailwisp.dll does not show version ${VERSION}")
endif()
file(READ ${SOURCE_DIR}/README.md guide)
string(REGEX MATCHALL "Tailwisp-[^ `]*-win32\\.zip" named "${guide}")
list(REMOVE_DUPLICATES named)
if(NOT named STREQUAL "${PACKAGE_FILE}")
  message(FATAL_ERROR "README.md names '${named}', not ${PACKAGE_FILE}")
endif()

foreach(file Tailwisp.dll TailwispPreview.exe)
  execute_process(COMMAND ${OBJDUMP} -f ${UNPACKED_DIR}/${file} OUTPUT_VARIABLE summary)
  if(summary MATCHES "HAS_SYMS")
    message(FATAL_ERROR "the packaged ${file} is not stripped: it has a symbol table")
  endif()
endforeach()
# A double-click starts no console, and Windows XP (5.1) starts a program that asks for no
# later version.
execute_process(COMMAND ${OBJDUMP} -p ${UNPACKED_DIR}/TailwispPreview.exe OUTPUT_VARIABLE header)
foreach(field "Subsystem\t\t00000002" "MajorSubsystemVersion\t5" "MinorSubsystemVersion\t1"
              "MajorOSystemVersion\t5" "MinorOSystemVersion\t1")
  if(NOT header MATCHES "${field}[\t\n]")
    message(FATAL_ERROR "the packaged TailwispPreview.exe's header lacks '${field}' (a window program for Windows XP, 5.1)")
  endif()
endforeach()
message(STATUS "${PACKAGE_FILE}: contents as they should be")
