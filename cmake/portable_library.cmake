# tailwisp_portable_library(NAME SOURCES files... [USES names...]): the library tailwisp_NAME
# of the folder that calls it, for code that builds on every platform. USES names the portable
# libraries it builds on, without their prefix.
#
# tailwisp_NAME carries TAILWISP_CHECKS to whatever links it: the sanitizers natively, where
# only the tests link it; libFuzzer's instrumentation in the fuzz build; nothing for Windows.
# The benchmarks must measure unchecked code, so where there are checks the library is
# declared a second time without them, as tailwisp_NAME_plain, built only when something
# links it; where there are none, tailwisp_NAME_plain is tailwisp_NAME.
function(tailwisp_portable_library name)
  cmake_parse_arguments(LIB "" "" "SOURCES;USES" ${ARGN})
  list(TRANSFORM LIB_USES PREPEND tailwisp_ OUTPUT_VARIABLE uses)

  add_library(tailwisp_${name} STATIC ${LIB_SOURCES})
  target_include_directories(tailwisp_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tailwisp_${name} PUBLIC ${uses} PRIVATE tailwisp_warnings)
  target_compile_options(tailwisp_${name} PUBLIC ${TAILWISP_CHECKS})
  target_link_options(tailwisp_${name} PUBLIC ${TAILWISP_CHECKS})

  if(NOT TAILWISP_CHECKS)
    add_library(tailwisp_${name}_plain ALIAS tailwisp_${name})
    return()
  endif()
  list(TRANSFORM uses APPEND _plain)
  add_library(tailwisp_${name}_plain STATIC EXCLUDE_FROM_ALL ${LIB_SOURCES})
  target_include_directories(tailwisp_${name}_plain PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tailwisp_${name}_plain PUBLIC ${uses} PRIVATE tailwisp_warnings)
endfunction()
