# Disassembles a module's code and fails on any instruction that is not on the list of what
# the Pentium (P5) executes: its integer and system instructions and the 387's x87 set
# (cmake/check-instructions.awk holds the lists and judges the listing in one pass). Beyond
# them lie the P6's conditional moves (cmov*, fcmov*) and flag-setting compares (fcomi*,
# fucomi*), its long NOPs, SSE3's fisttp, the later system and cache instructions, anything on
# an MMX, SSE, AVX or mask register, and bytes objdump cannot name. Processors that simmers
# still fly with (AMD K6-2 and K6-III, Pentium MMX, Cyrix 6x86, VIA C3) lack some of them, and
# the simulator dies on an invalid opcode there. A prefix is judged with what follows it: lock
# before no lockable memory operand, or a repeat before no string instruction, faults too.
# The module's own code and the static math routines copied into it are both checked.
#
# LEVEL=i686 holds a program to the P6's (Pentium Pro's) instruction set instead. The preview
# is checked so: the toolchain's static C++ run-time it links is compiled for the i686.
# EXCEPTIONS names a file of routines that may hold named instructions beyond the level, as
# they ask the processor (cpuid) before they run them, and of constants kept among the code:
# by their symbols, and nothing else is excepted.
#
# A program's .text holds the constructors' lists (from `__CTOR_LIST__`) and its exception
# tables after the code (the linker's `etext`), and data disassembled reads as any
# instruction at all. CODE_END_SYMBOLS names a file with a symbol table (the unstripped
# program; MODULE itself when it has one) from which the first of them is taken: the check
# stops there, and the failures are named by its routines. A stripped MODULE is checked up to
# the same address, after its .text is seen to lie where the symbol file's does. Without a
# symbol file, a .text that ends in the two empty lists of a link without the run-time
# (cmake/no_constructors.ld) is checked up to them.
# Run with -DOBJDUMP= -DMODULE= [-DLEVEL=pentium|i686] (pentium when not given)
# [-DNM= -DCODE_END_SYMBOLS=] [-DNM= -DEXCEPTIONS=].
if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "no module at ${MODULE}")
endif()
if(NOT DEFINED LEVEL)
  set(LEVEL pentium)
endif()
if(LEVEL STREQUAL "pentium")
  set(processor "the Pentium's")
elseif(LEVEL STREQUAL "i686")
  set(processor "the Pentium Pro's (i686)")
else()
  message(FATAL_ERROR "LEVEL=${LEVEL}: expected pentium or i686")
endif()
find_program(AWK NAMES awk mawk gawk)
if(NOT AWK)
  message(FATAL_ERROR "no awk to read the disassembly with")
endif()

# ".text  00001a90  6c581000": its size and address.
function(text_section file out_var)
  execute_process(COMMAND ${OBJDUMP} -h "${file}" OUTPUT_VARIABLE sections)
  string(REGEX MATCH "\\.text +[0-9a-f]+ +[0-9a-f]+" text "${sections}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The symbol table, in address order (`nm -n`), of CODE_END_SYMBOLS, or else of MODULE when
# there are exceptions to name.
set(symbol_file "")
if(DEFINED CODE_END_SYMBOLS)
  set(symbol_file "${CODE_END_SYMBOLS}")
elseif(DEFINED EXCEPTIONS)
  set(symbol_file "${MODULE}")
endif()
if(symbol_file)
  execute_process(COMMAND ${NM} -n "${symbol_file}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read the symbols of ${symbol_file}")
  endif()
endif()

set(stop "")
if(DEFINED CODE_END_SYMBOLS)
  if(NOT symbols MATCHES "(^|\n)([0-9a-f]+) [A-Za-z] _?etext\n")
    message(FATAL_ERROR "${CODE_END_SYMBOLS} has no symbol etext to tell where its code ends")
  endif()
  set(stop --stop-address=0x${CMAKE_MATCH_2})
  # The constructors' and destructors' lists come just before `etext`: pointers, not code.
  if(symbols MATCHES "(^|\n)([0-9a-f]+) [A-Za-z] __CTOR_LIST__\n")
    set(stop --stop-address=0x${CMAKE_MATCH_2})
  endif()
  text_section("${MODULE}" module_text)
  text_section("${CODE_END_SYMBOLS}" symbols_text)
  if(NOT module_text STREQUAL symbols_text)
    message(FATAL_ERROR "${MODULE} ('${module_text}') and ${CODE_END_SYMBOLS} ('${symbols_text}') are not one link's .text")
  endif()
else()
  # The constructors' list and the destructors', each its two end markers (-1, 0), last.
  set(empty_lists_size 16)
  text_section("${MODULE}" module_text)
  if(module_text MATCHES "([0-9a-f]+) +([0-9a-f]+)$")
    math(EXPR lists "0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_1} - ${empty_lists_size}" OUTPUT_FORMAT HEXADECIMAL)
    string(TOLOWER "${lists}" lists)
    execute_process(COMMAND ${OBJDUMP} -s -j .text --start-address=${lists} "${MODULE}" OUTPUT_VARIABLE tail)
    string(REGEX REPLACE "^0x0*" "" address "${lists}")
    if(tail MATCHES "\n 0*${address} ffffffff 00000000 ffffffff 00000000 ")
      set(stop --stop-address=${lists})
    endif()
  endif()
endif()

set(awk_options -v level=${LEVEL} -v "processor=${processor}")
if(symbol_file)
  # For the awk program to read beside the listing; named for this run's module and level,
  # as tests in one folder run at once.
  string(SHA1 run "${MODULE};${LEVEL}")
  set(symbol_table "${CMAKE_CURRENT_BINARY_DIR}/check-instructions-${run}.symbols")
  file(WRITE "${symbol_table}" "${symbols}")
  list(APPEND awk_options -v "symbols=${symbol_table}")
endif()
if(DEFINED EXCEPTIONS)
  list(APPEND awk_options -v "exceptions=${EXCEPTIONS}")
endif()

execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${stop} "${MODULE}"
                COMMAND ${AWK} ${awk_options} -f ${CMAKE_CURRENT_LIST_DIR}/check-instructions.awk
                RESULTS_VARIABLE statuses OUTPUT_VARIABLE verdict ERROR_VARIABLE errors
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(symbol_file)
  file(REMOVE "${symbol_table}")
endif()
list(GET statuses 0 disassembled)
list(GET statuses 1 judged)
if(judged EQUAL 2)        # a fault of the check's inputs, found before it read the listing
  message(FATAL_ERROR "${MODULE}: ${verdict}${errors}")
endif()
if(NOT disassembled EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot disassemble ${MODULE}:\n${errors}")
endif()
if(NOT judged EQUAL 0)
  message(FATAL_ERROR "${MODULE}: ${verdict}${errors}")
endif()
message(STATUS "${MODULE}: ${verdict}")
