# Builds the release ZIP as the `package` target does, unpacks it into UNPACKED_DIR, and
# checks what a user gets: Tailwisp.dll, TailwispPreview.exe, its sample flights (the
# repository's scenarios with CRLF line ends), README.txt and LICENSE.txt, nothing else; the read-me telling where the file goes, where the settings are kept on each
# Windows, what the messages mean, with every heading underlined to its length and no line
# over 78 characters; the licence; the DLL and the preview stripped, the preview a window
# program for Windows XP (5.1) with its icon, version information and manifest; and the one
# version (VERSION) in the read-me, the About box, the preview's resources and the README (the
# ZIP's name holds it). The module file tests then read the unpacked DLL.
# Run with -DBUILD_DIR= -DSOURCE_DIR= -DVERSION= -DCPACK= -DOBJDUMP= -DWINDRES= -DPACKAGE_FILE= -DUNPACKED_DIR=.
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

set(flights flights/circuit.txt flights/climb-descent.txt flights/straight.txt)
file(GLOB_RECURSE files RELATIVE ${UNPACKED_DIR} ${UNPACKED_DIR}/*)
list(SORT files)
if(NOT files STREQUAL "LICENSE.txt;README.txt;Tailwisp.dll;TailwispPreview.exe;${flights}")
  message(FATAL_ERROR "${PACKAGE_FILE} holds '${files}', not LICENSE.txt, README.txt, Tailwisp.dll, "
                      "TailwispPreview.exe and the sample flights ${flights}")
endif()

# The sample flights are the repository's scenarios, with CRLF line ends for Notepad: compared
# byte by byte (in hexadecimal, a byte a pair: file(READ) as text would drop the CRs).
foreach(flight ${flights})
  get_filename_component(name ${flight} NAME)
  file(READ ${UNPACKED_DIR}/${flight} packed HEX)
  file(READ ${SOURCE_DIR}/scenarios/${name} source HEX)
  string(REGEX REPLACE "(..)" "\\1 " packed "${packed}")
  string(REGEX REPLACE "(..)" "\\1 " source "${source}")
  string(REPLACE "0a " "0d 0a " source_crlf "${source}")
  if(NOT packed STREQUAL source_crlf)
    message(FATAL_ERROR "${flight} is not scenarios/${name} with CRLF line ends")
  endif()
endforeach()


file(READ ${UNPACKED_DIR}/README.txt readme)
foreach(needed "Modules" "Activate Fly-by" "Configure..." "Fly-by duration (seconds)" "Minimum distance"
               "Flight Simulator\\8.0\\Tailwisp" "Uninstalling" "Requirements" "FS window not found"
               "Tailwisp: Unable to set hook" "counts as 0" "Changes" "${VERSION} (first release)" "LICENSE.txt"
               "Tailwisp ${VERSION} - " "TailwispPreview.exe" "Open flight..." "Pentium Pro" "flights\\circuit.txt"
               "SOFTWARE\\WOW6432Node\\Microsoft" "Classes\\VirtualStore\\MACHINE" "Run as administrator"
               "Resetting the settings" "Do not start Flight Simulator while the preview runs")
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

# Each heading's underline (a line of = or -) is exactly as long as the line above it, and no
# line is longer than 78 characters: the read-me is read in Notepad, often without word wrap.
set(README_COLUMNS 78)
# (A backslash at a line's end would join it to the next in the list: it counts as a slash.)
string(REPLACE ";" "," readme_lines "${readme}")
string(REPLACE "\\" "/" readme_lines "${readme_lines}")
string(REPLACE "\n" ";" readme_lines "${readme_lines}")
set(above "")
foreach(line IN LISTS readme_lines)
  string(LENGTH "${line}" columns)
  if(columns GREATER README_COLUMNS)
    message(FATAL_ERROR "README.txt: a line of ${columns} characters, more than ${README_COLUMNS}: '${line}'")
  endif()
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

# The preview's resources, as windres reads them back from the packaged exe: the icon Explorer
# shows, the version information it lists (the project's version), and the manifest.
execute_process(COMMAND ${WINDRES} -i ${UNPACKED_DIR}/TailwispPreview.exe -O rc
                RESULT_VARIABLE status OUTPUT_VARIABLE resources ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of the packaged TailwispPreview.exe:\n${errors}")
endif()
# Icon 1 (the first, which Explorer shows) a group of 16, 32 and 48 pixels at 32 bits a pixel,
# each element written "width height colors pad" (octal), planes, bits.
string(REGEX MATCH "\n1 14 /\\* RT_GROUP_ICON \\*/\nBEGIN\n[^\n]*(\n [^\n]*)*" icon_group "${resources}")
foreach(size 020 040 060)
  string(FIND "${icon_group}" "\"\\${size}\\${size}\\000\\000\", 1, 32," at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the packaged TailwispPreview.exe's icon 1 has no image of octal ${size} pixels at 32 bits:\n${icon_group}")
  endif()
endforeach()
string(REGEX MATCHALL "[0-9]+" numbers "${VERSION}.0.0.0")
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers ", " numbers_text)
list(JOIN numbers "." dotted)
foreach(needed "FILEVERSION ${numbers_text}\n" "PRODUCTVERSION ${numbers_text}\n" "VALUE \"ProductName\", \"Tailwisp\"\n"
               "VALUE \"FileDescription\", \"Tailwisp preview: " "VALUE \"FileVersion\", \"${VERSION}\"\n"
               "VALUE \"ProductVersion\", \"${VERSION}\"\n" "VALUE \"OriginalFilename\", \"TailwispPreview.exe\"\n"
               "VALUE \"Translation\", 0x409, 1200\n")
  string(FIND "${resources}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the version information of the packaged TailwispPreview.exe lacks '${needed}'")
  endif()
endforeach()
if(NOT resources MATCHES "VALUE \"LegalCopyright\", \"Copyright [^\"\n]*MIT License")
  message(FATAL_ERROR "the version information of the packaged TailwispPreview.exe names no copyright under the MIT License")
endif()
string(REGEX MATCH "\n1 24 /\\* RT_MANIFEST \\*/\nBEGIN\n[^\n]*(\n  \"[^\n]*)*" manifest "${resources}")
string(REPLACE "\"\"" "\"" manifest "${manifest}")
if(NOT manifest)
  message(FATAL_ERROR "the packaged TailwispPreview.exe has no manifest (resource 1 of type 24)")
endif()
# The common controls with visual styles, Vista to 11 named, per-monitor DPI with the system
# scale before it, and no execution level: the registry virtualised as the simulator's is.
foreach(needed "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
               "name=\"Tailwisp.TailwispPreview\" version=\"${dotted}\""
               "{e2011457-1546-43c5-a5fe-008deee3d3f0}" "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
               "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}" "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
               "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" ">true</dpiAware>" ">PerMonitorV2, System</dpiAwareness>")
  string(FIND "${manifest}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manifest of the packaged TailwispPreview.exe lacks '${needed}':\n${manifest}")
  endif()
endforeach()
foreach(unwanted "requestedExecutionLevel" "trustInfo")
  string(FIND "${manifest}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the manifest of the packaged TailwispPreview.exe has '${unwanted}': Windows would not "
                        "virtualise its registry as it does the simulator's")
  endif()
endforeach()
message(STATUS "${PACKAGE_FILE}: contents as they should be")
