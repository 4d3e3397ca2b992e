# The portable core: everything of the module that does not touch Windows. Built as two
# libraries on the native side: plain (for the benchmarks) and checked by the sanitizers
# (for the tests). The Windows build has only the plain one.
set(TAILWISP_CORE_SOURCES
  ${PROJECT_SOURCE_DIR}/geo/geodesy.cpp
  ${PROJECT_SOURCE_DIR}/flyby/tick.cpp
  ${PROJECT_SOURCE_DIR}/flyby/placement.cpp
  ${PROJECT_SOURCE_DIR}/flyby/camera.cpp
  ${PROJECT_SOURCE_DIR}/module/host_interface.cpp
  ${PROJECT_SOURCE_DIR}/settings/conversion.cpp
)

function(tailwisp_core_library name)
  add_library(${name} STATIC ${TAILWISP_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAILWISP_WARNINGS} PUBLIC ${TAILWISP_TARGET_FLAGS} ${ARGN})
  target_link_options(${name} PUBLIC ${ARGN})
endfunction()

tailwisp_core_library(tailwisp_core)
set(TAILWISP_TEST_CORE tailwisp_core)
if(NOT WIN32 AND TAILWISP_SANITIZE)
  tailwisp_core_library(tailwisp_core_checked ${TAILWISP_SANITIZERS})
  set(TAILWISP_TEST_CORE tailwisp_core_checked)
endif()
