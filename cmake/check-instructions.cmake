# Disassembles a module's code and fails on any instruction beyond the Pentium's (P5): the
# conditional moves (cmov*, fcmov*) and the flag-setting x87 compares (fcomi*, fucomi*) of
# the P6, SSE3's fisttp, the later system and cache instructions, and anything on an MMX, SSE
# or AVX register. Processors that simmers still fly with (AMD K6-2 and K6-III, Pentium MMX,
# Cyrix 6x86, VIA C3) lack some of them, and the simulator dies on an invalid opcode there.
# The module's own code and the static math routines copied into it are both checked.
#
# LEVEL=i686 holds a program to the P6's (Pentium Pro's) instruction set instead: the P6's
# conditional moves and compares are then allowed and everything later is not. The preview
# is checked so: the toolchain's static C++ run-time it links is compiled for the i686.
# GCC writes `rep bsf` for a count of trailing zeros that may not be zero, which objdump shows
# as tzcnt: a processor without tzcnt runs it as bsf, so the i686 level allows it.
#
# A program's .text holds the constructors' lists (from `__CTOR_LIST__`) and its exception
# tables after the code (the linker's `etext`), and data disassembled reads as any
# instruction at all. CODE_END_SYMBOLS names a file with a symbol table (the unstripped
# program; MODULE itself when it has one) from which the first of them is taken: the check
# stops there. A stripped MODULE is checked up to the same address, after
# its .text is seen to lie where the symbol file's does.
# Run with -DOBJDUMP= -DMODULE= [-DLEVEL=pentium|i686] (pentium when not given) [-DNM= -DCODE_END_SYMBOLS=].
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "no module at ${MODULE}")
endif()
if(NOT DEFINED LEVEL)
  set(LEVEL pentium)
endif()
set(stop "")
if(DEFINED CODE_END_SYMBOLS)
  execute_process(COMMAND ${NM} "${CODE_END_SYMBOLS}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT symbols MATCHES "(^|\n)([0-9a-f]+) [A-Za-z] _?etext\n")
    message(FATAL_ERROR "${CODE_END_SYMBOLS} has no symbol etext to tell where its code ends")
  endif()
  set(stop --stop-address=0x${CMAKE_MATCH_2})
  # The constructors' and destructors' lists come just before `etext`: pointers, not code.
  if(symbols MATCHES "(^|\n)([0-9a-f]+) [A-Za-z] __CTOR_LIST__\n")
    set(stop --stop-address=0x${CMAKE_MATCH_2})
  endif()
  foreach(file "${MODULE}" "${CODE_END_SYMBOLS}")
    execute_process(COMMAND ${OBJDUMP} -h "${file}" OUTPUT_VARIABLE sections)
    string(REGEX MATCH "\\.text +[0-9a-f]+ +[0-9a-f]+" text "${sections}")
    list(APPEND texts "${text}")
  endforeach()
  list(GET texts 0 module_text)
  list(GET texts 1 symbols_text)
  if(NOT module_text STREQUAL symbols_text)
    message(FATAL_ERROR "${MODULE} ('${module_text}') and ${CODE_END_SYMBOLS} ('${symbols_text}') are not one link's .text")
  endif()
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${stop} "${MODULE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot disassemble ${MODULE}:\n${errors}")
endif()

# Mnemonics as objdump (AT&T syntax) prints them; a register operand of these classes is
# enough, whatever the mnemonic.
set(beyond_p6 "fisttp[a-z]*|sysenter|sysexit|fxsave|fxrstor|emms|femms|prefetch[a-z0-9]*|[lms]fence|clflush|movnti|popcnt|lzcnt|tzcnt|movbe|crc32[a-z]*")
set(p6 "cmov[a-z]*|fcmov[a-z]*|fcomip?|fucomip?|rdpmc")
set(beyond_registers "%[xyz]?mm[0-9]+")
if(LEVEL STREQUAL "pentium")
  set(beyond "${p6}|${beyond_p6}")
  set(processor "the Pentium's")
elseif(LEVEL STREQUAL "i686")
  string(REPLACE "lzcnt|tzcnt" "lzcnt" beyond "${beyond_p6}")
  set(processor "the Pentium Pro's (i686)")
else()
  message(FATAL_ERROR "LEVEL=${LEVEL}: expected pentium or i686")
endif()

string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(instructions 0)
set(offending "")
foreach(line IN LISTS lines)
  # "  6c58174e:\tcmova  %edx,%eax"
  if(NOT line MATCHES "^ *([0-9a-f]+):\t([a-z][a-z0-9.]*)(.*)$")
    continue()
  endif()
  math(EXPR instructions "${instructions} + 1")
  set(mnemonic "${CMAKE_MATCH_2}")
  set(operands "${CMAKE_MATCH_3}")
  if(mnemonic MATCHES "^(${beyond})$" OR operands MATCHES "${beyond_registers}")
    string(STRIP "${line}" line)
    list(APPEND offending "${line}")
    list(APPEND mnemonics "${mnemonic}")
  endif()
endforeach()

if(instructions EQUAL 0)
  message(FATAL_ERROR "${MODULE}: the disassembly holds no instructions")
endif()
if(offending)
  list(LENGTH offending count)
  list(SORT mnemonics)
  set(tally "")
  list(REMOVE_DUPLICATES mnemonics)
  foreach(mnemonic IN LISTS mnemonics)
    set(n 0)
    foreach(line IN LISTS offending)
      if(line MATCHES ":\t${mnemonic}( |$)")
        math(EXPR n "${n} + 1")
      endif()
    endforeach()
    string(APPEND tally " ${mnemonic} x${n}")
  endforeach()
  list(JOIN offending "\n  " listed)
  message(FATAL_ERROR "${MODULE}: ${count} of ${instructions} instructions are beyond ${processor}:${tally}\n  ${listed}")
endif()
message(STATUS "${MODULE}: ${instructions} instructions, all of ${processor}")
