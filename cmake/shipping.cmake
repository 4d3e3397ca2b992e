# The code that ships in Tailwisp.dll is compiled once, with the shipping flags, and the DLL
# and the Windows tests link those same objects: what the tests exercise is what simmers run.
#
# tailwisp_shipping, an interface target, carries the flags; tailwisp_shipped_library(TARGET)
# gives them to a library of the DLL (privately: the tests that link it keep their own) and
# enrols it, so that the DLL is linked from the objects of every enrolled library
# (tailwisp_link_shipped, in module/CMakeLists.txt) and no list of its parts is kept by hand. A library must be enrolled
# before the DLL is linked: the top CMakeLists.txt adds module/ after the folders of the
# others. Natively there is no DLL and the calls do nothing.
add_library(tailwisp_shipping INTERFACE)
# Only scripts/compare-flags sets another, in builds of its own: the flags' choice is measured.
set(TAILWISP_SHIPPING_OPTIMIZATION -Os CACHE STRING "The optimisation Tailwisp.dll's code is compiled with")
if(WIN32)
  # C and C++ only: the resource compiler takes none of these.
  #   -march=pentium (= i586): the Pentium's (P5) instruction set. The P6's conditional moves
  #     and flag-setting x87 compares are missing on processors the simulator still runs on
  #     (AMD K6-2 and K6-III, Pentium MMX, Cyrix 6x86, VIA C3); plain "pentium" has no MMX
  #     either, so the compiler cannot use it. check-instructions.cmake checks the DLL's code
  #     (the tests module_instruction_set and packaged_module_instruction_set).
  #   -Os, after the build type's -O3: the smallest DLL and the same viewpoints, with a tick
  #     within about a tenth of -O2's (scripts/compare-flags measures them; the README gives
  #     the figures).
  #   No exceptions and no unwind tables: nothing in the module throws, and the DLL carries no
  #     run-time that would unwind (cmake/link_without_runtime.cmake).
  #   A section per function, so that the link's --gc-sections drops the functions of a shipped
  #     object that the DLL never calls (the geodesy's bearing and its y-z angle, for its tests and
  #     tools). Not per datum: the zero-initialised data would then take file space in .data.
  target_compile_options(tailwisp_shipping INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-march=pentium -mtune=pentium ${TAILWISP_SHIPPING_OPTIMIZATION}
                                -fno-exceptions -fno-asynchronous-unwind-tables -fno-unwind-tables
                                -ffunction-sections>)
endif()

function(tailwisp_shipped_library target)
  if(NOT WIN32)
    return()
  endif()
  get_property(linked GLOBAL PROPERTY TAILWISP_SHIPPED_LINKED)
  if(linked)
    message(FATAL_ERROR "${target} is enrolled after Tailwisp.dll was linked from the shipped libraries: "
                        "add its folder before module/ in the top CMakeLists.txt")
  endif()
  target_link_libraries(${target} PRIVATE tailwisp_shipping)
  set_property(GLOBAL APPEND PROPERTY TAILWISP_SHIPPED_LIBRARIES ${target})
endfunction()

# Links TARGET from the objects of every enrolled library, archive members included, each
# once and all of them, as if their sources were its own (--gc-sections then drops what
# nothing reaches). The libraries themselves are not linked: their link interfaces would
# bring their archives in again. What their code calls, TARGET links by name.
function(tailwisp_link_shipped target)
  set_property(GLOBAL PROPERTY TAILWISP_SHIPPED_LINKED ON)
  get_property(shipped GLOBAL PROPERTY TAILWISP_SHIPPED_LIBRARIES)
  foreach(library IN LISTS shipped)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
    add_dependencies(${target} ${library})
  endforeach()
endfunction()
