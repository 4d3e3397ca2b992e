# The stand-in host's portable pieces: flight model, scenarios, host variables, the decoding
# of the viewpoint, the trace, the summary, the plot and the pictures. Windows links them into
# hostsim; natively only the tests use them, so there they are built under the sanitizers.
if(NOT TARGET tailwisp_hostsim)
  # The simulator's side of the module interface alone, for every stand-in host.
  add_library(tailwisp_host_side STATIC ${PROJECT_SOURCE_DIR}/hostsim/host_side.cpp)

  add_library(tailwisp_hostsim STATIC
    ${PROJECT_SOURCE_DIR}/hostsim/earth.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/scenario.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/flight.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/hostvars.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/viewpoint.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/trace.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/summary.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/plot.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/render.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/options.cpp
  )
  target_link_libraries(tailwisp_hostsim PUBLIC tailwisp_host_side)
  foreach(library tailwisp_host_side tailwisp_hostsim)
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${library} PRIVATE ${TAILWISP_WARNINGS} PUBLIC ${TAILWISP_TARGET_FLAGS})
    if(NOT WIN32 AND TAILWISP_SANITIZE)
      target_compile_options(${library} PUBLIC ${TAILWISP_SANITIZERS})
      target_link_options(${library} PUBLIC ${TAILWISP_SANITIZERS})
    endif()
  endforeach()
endif()
