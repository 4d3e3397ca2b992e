# Compares a program's imported functions (DLL!function, from objdump -p) with the list kept in
# the repository, so that a new import is a decision and not an accident; and checks that each
# DLL is one that Windows 98 to XP ship with, and that no function is one Windows has only from
# Vista on (those the static run-time is known to reach for).
# Run with -DOBJDUMP= -DPROGRAM= -DLIST= ; with -DWRITE=ON the list is written anew instead.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
execute_process(COMMAND ${OBJDUMP} -p "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE dump ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}:\n${errors}")
endif()

# "\tDLL Name: KERNEL32.dll", then a row per function: "\t147834\t  136  CloseHandle".
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(imports "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    string(REGEX REPLACE "\\.dll$" "" dll "${dll}")
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@]*)$")
    list(APPEND imports "${dll}!${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    set(dll "")
  endif()
endforeach()
list(REMOVE_DUPLICATES imports)
list(SORT imports)
if(NOT imports)
  message(FATAL_ERROR "${PROGRAM}: no imports found in objdump's output")
endif()

if(WRITE)
  list(JOIN imports "\n" text)
  file(WRITE ${LIST} "# What TailwispPreview.exe imports, DLL!function, one a line (cmake/check-imports.cmake).\n${text}\n")
  list(LENGTH imports count)
  message(STATUS "${LIST}: ${count} imports written")
  return()
endif()

# The system DLLs of Windows 98 to XP a program of ours may import.
set(system_dlls advapi32 comdlg32 gdi32 kernel32 msvcrt shell32 user32 winmm)
# Functions Windows has only from Vista on that MinGW's static run-time and thread library
# call: imported, they keep the program from starting on XP.
set(vista_functions GetTickCount64 InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW
                    WakeConditionVariable WakeAllConditionVariable InitializeSRWLock AcquireSRWLockExclusive
                    AcquireSRWLockShared ReleaseSRWLockExclusive ReleaseSRWLockShared InitOnceExecuteOnce
                    GetFileInformationByHandleEx CreateSymbolicLinkW GetSystemTimePreciseAsFileTime
                    SetThreadDescription GetCurrentProcessorNumber FlsAlloc FlsGetValue FlsSetValue FlsFree)
set(problems "")
foreach(import IN LISTS imports)
  string(REGEX MATCH "^[^!]+" from "${import}")
  string(REGEX REPLACE "^[^!]+!" "" function "${import}")
  if(NOT from IN_LIST system_dlls)
    string(APPEND problems "\n  ${import}: ${from}.dll is not a system DLL of Windows 98 to XP")
  endif()
  if(function IN_LIST vista_functions)
    string(APPEND problems "\n  ${import}: Windows has it from Vista on, not on XP")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${PROGRAM} imports what Windows XP does not have:${problems}")
endif()

file(STRINGS ${LIST} listed REGEX "^[^#]")
list(SORT listed)
set(added ${imports})
list(REMOVE_ITEM added ${listed})
set(gone ${listed})
list(REMOVE_ITEM gone ${imports})
if(added OR gone)
  list(JOIN added "\n  " added_text)
  list(JOIN gone "\n  " gone_text)
  message(FATAL_ERROR "${PROGRAM}'s imports are not those of ${LIST}.\n"
                      "Imported, not listed:\n  ${added_text}\nListed, not imported:\n  ${gone_text}\n"
                      "If the change is meant (check that each new function is on Windows XP), write the list anew "
                      "and commit it with the change:\n  ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DPROGRAM=${PROGRAM} "
                      "-DLIST=${LIST} -DWRITE=ON -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
list(LENGTH imports count)
message(STATUS "${PROGRAM}: its ${count} imports are those listed, from system DLLs of Windows 98 to XP")
