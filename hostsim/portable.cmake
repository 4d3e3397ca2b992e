# The stand-in host's portable pieces: flight model, scenarios, host variables, the decoding
# of the viewpoint, the trace, the summary, the plot and the pictures. Windows links them into
# hostsim; natively only the tests use them, so there they are built under the sanitizers.
if(NOT TARGET tailwisp_hostsim)
  add_library(tailwisp_hostsim STATIC
    ${PROJECT_SOURCE_DIR}/hostsim/earth.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/scenario.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/flight.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/hostvars.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/viewpoint.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/trace.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/summary.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/plot.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/image.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/raster.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/text.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/camera_view.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/map.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/frame.cpp
    ${PROJECT_SOURCE_DIR}/hostsim/options.cpp
  )
  target_include_directories(tailwisp_hostsim PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(tailwisp_hostsim PRIVATE ${TAILWISP_WARNINGS} PUBLIC ${TAILWISP_TARGET_FLAGS})
  if(NOT WIN32 AND TAILWISP_SANITIZE)
    target_compile_options(tailwisp_hostsim PUBLIC ${TAILWISP_SANITIZERS})
    target_link_options(tailwisp_hostsim PUBLIC ${TAILWISP_SANITIZERS})
  endif()
endif()
