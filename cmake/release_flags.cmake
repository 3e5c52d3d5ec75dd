# How the optimised programs are built (Release and RelWithDebInfo, without
# the sanitizers): the hardening flags Debian builds with, nothing of the
# build folder or the build time in the objects, and the C++ runtime linked
# into the two programs, so that at run time they need the C library only.
#
#   hardening   stack protector, _FORTIFY_SOURCE=2, PIE, full RELRO (BIND_NOW)
#   paths       -ffile-prefix-map: the source and build folders read as "."
#   runtime     -static-libstdc++ -static-libgcc for skimo and sievo
#
# ladle_program_runtime(TARGET) applies the last to one program; the other
# two apply to everything compiled after this file is included.
# A build under any sanitizer (the options above this file, or the flags
# given to cmake) keeps the compiler's defaults.
get_property(ladle_options DIRECTORY PROPERTY COMPILE_OPTIONS)
set(LADLE_OPTIMISED OFF)
if(NOT FUZZ AND NOT "${ladle_options} ${CMAKE_CXX_FLAGS}" MATCHES "-fsanitize"
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  set(LADLE_OPTIMISED ON)
endif()

if(LADLE_OPTIMISED)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  # On the link line too: link-time optimisation compiles again there.
  set(prefix_maps "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
  add_compile_options(${prefix_maps})
  add_link_options(${prefix_maps})
endif()

function(ladle_program_runtime target)
  if(LADLE_OPTIMISED)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
