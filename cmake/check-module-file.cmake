# check_module_file(<dll> <objdump>): fails the calling script unless the file is the module
# the simulator can load: the module name Tailwisp.dll, exactly the exports ImportTable
# (ordinal 1) and Linkage (ordinal 2), imports from system DLLs only, base relocations, no
# symbol table, and as resources exactly the dialog templates 101 and 102, language neutral.
function(check_module_file dll objdump)
  execute_process(COMMAND ${objdump} -p ${dll} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${objdump} cannot read ${dll}")
  endif()
  execute_process(COMMAND ${objdump} -f ${dll} OUTPUT_VARIABLE summary)

  set(failures "")
  if(NOT headers MATCHES "\nName[ \t]+[0-9a-f]+ Tailwisp\\.dll\n")
    list(APPEND failures "the export directory does not name the module Tailwisp.dll")
  endif()
  if(NOT headers MATCHES "Ordinal Base[ \t]+1\n")
    list(APPEND failures "the ordinal base is not 1")
  endif()
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" names "${headers}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" exports "${names}")
  string(REGEX REPLACE " +" "" exports "${exports}")
  if(NOT exports STREQUAL "[0]ImportTable;[1]Linkage")
    list(APPEND failures "exports are '${exports}', not ImportTable (ordinal 1) and Linkage (ordinal 2)")
  endif()

  string(REGEX MATCHALL "DLL Name: [^\n]+" imported "${headers}")
  foreach(entry IN LISTS imported)
    string(REPLACE "DLL Name: " "" name "${entry}")
    string(TOUPPER "${name}" name)
    if(NOT name MATCHES "^(KERNEL32|USER32|ADVAPI32|WINMM|MSVCRT)\\.DLL$")
      list(APPEND failures "imports from ${name}, which is not a system DLL of the host")
    endif()
  endforeach()

  if(headers MATCHES "Entry 5 00000000 00000000 Base Relocation Directory")
    list(APPEND failures "no base relocations")
  endif()
  if(summary MATCHES "HAS_SYMS")
    list(APPEND failures "not stripped: a symbol table is present")
  endif()

  # The resource tree: one type (5, DIALOG), two names (0x65, 0x66), each language 0x400.
  string(REGEX MATCH "The \\.rsrc Resource Directory section:\n([^\n]+\n)*" resources "${headers}")
  string(REGEX MATCHALL "Entry: ID: 0x[0-9a-f]+" ids "${resources}")
  string(REPLACE "Entry: ID: " "" ids "${ids}")
  if(NOT ids STREQUAL "0x000005;0x000065;0x000400;0x000066;0x000400")
    list(APPEND failures "resources are '${ids}', not the dialogs 101 and 102 (language 0x400) alone")
  endif()

  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${dll}:\n  ${text}")
  endif()
endfunction()
