# Runs cmake/check-instructions.cmake on the probe object (instruction_probe.s) and wants it to
# fail, counting exactly the instructions of each case below: every one it misses or names
# wrongly is printed. A last case gives it an out-of-date list of exceptions.
# Run with -DCHECK= -DOBJDUMP= -DNM= -DPROBE= -DEXCEPTIONS= (the probe's list).

# Runs the check; sets OUT_VAR to its output, and fails the test if it passed.
function(run_check out_var level exceptions)
  set(options -DOBJDUMP=${OBJDUMP} -DNM=${NM} -DMODULE=${PROBE} -DLEVEL=${level})
  if(exceptions)
    list(APPEND options -DEXCEPTIONS=${exceptions})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${options} -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(SEND_ERROR "LEVEL=${level}: the probe passed the check:\n${output}")
  endif()
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

# One case: the level, the exceptions file (or ""), and the check's count of each instruction
# ("mnemonic xN", as its "counted:" line has them, in any order).
function(probe_case level exceptions)
  set(expected ${ARGN})
  run_check(output ${level} "${exceptions}")
  if(NOT output MATCHES "\n +counted: ([^\n]*)")
    message(SEND_ERROR "LEVEL=${level}: no count of the instructions beyond it:\n${output}")
    return()
  endif()
  string(REPLACE ", " ";" counted "${CMAKE_MATCH_1}")
  set(missed ${expected})
  set(wrong ${counted})
  list(REMOVE_ITEM missed ${counted})
  list(REMOVE_ITEM wrong ${expected})
  if(missed OR wrong)
    list(JOIN missed ", " missed)
    list(JOIN wrong ", " wrong)
    message(SEND_ERROR "LEVEL=${level}: counted wrongly\n  expected, not counted: ${missed}\n"
                       "  counted, not expected: ${wrong}\n${output}")
  else()
    list(LENGTH expected kinds)
    set(label "LEVEL=${level}")
    if(exceptions)
      get_filename_component(list "${exceptions}" NAME)
      string(APPEND label " with ${list}")
    endif()
    message(STATUS "${label}: failed, counting the ${kinds} kinds expected")
  endif()
endfunction()

# The instructions beyond the Pentium Pro, and what is neither of the Pentium's nor the P6's:
# undecodable bytes, prefixes on what cannot take them, and a register it lacks.
set(beyond_p6
  "endbr32 x1" "bndmk x1" "stmxcsr x1" "vzeroupper x1" "xgetbv x1" "rdtscp x1" "andn x1"
  "adcx x1" "clflushopt x1" "kmovw x1" "monitor x1" "xbegin x1" "syscall x1" "fisttpl x1"
  "sysenter x1" "(bad) x1" "lock mov x1" "lock add x1" "repz add x1" "cs syscall x1"
  "data16 rdtscp x1" "bnd x1" "mov x1" "es x1")
# The Pentium Pro's, beyond the Pentium.
set(p6
  "nopl x1" "nopw x1" "cmovne x1" "fcomi x1" "cmovbe x1" "fcmovbe x1" "fucomip x1" "ud2 x1"
  "rdpmc x1" "nop x1" "pause x1" "tzcnt x1" "data16 nopw x1")

# The Pentium: everything above, the guarded routine's two and the constant's last bytes.
probe_case(pentium "" ${beyond_p6} ${p6} "rdrand x2" "ldmxcsr x2" "lock aas x1")
# The Pentium Pro with the exceptions: the guarded routine's rdrand and the constant excepted.
probe_case(i686 "${EXCEPTIONS}" ${beyond_p6} "rdrand x1" "ldmxcsr x2")

# A list that names a symbol the probe lacks, or an instruction its routine does not hold.
set(stale ${CMAKE_CURRENT_BINARY_DIR}/instruction_probe_stale.txt)
file(WRITE ${stale} "_probe_gone rdrand\n_probe_guarded rdrand rdseed\n")
run_check(output i686 ${stale})
foreach(problem "_probe_gone is not in the program's symbols" "_probe_guarded holds no rdseed")
  string(FIND "${output}" "${problem}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "an out-of-date list of exceptions: no '${problem}':\n${output}")
  endif()
endforeach()
