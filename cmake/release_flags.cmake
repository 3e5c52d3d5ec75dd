# How the optimised programs are built (Release and RelWithDebInfo, without
# the sanitizers): the hardening flags Debian builds with, nothing of the
# build folder or the build time in the objects, and, for the standalone
# package, the C++ runtime linked into the two programs.
#
#   hardening   stack protector, _FORTIFY_SOURCE=2, PIE, full RELRO (BIND_NOW);
#               a flag the given CXXFLAGS already set (a distribution's
#               _FORTIFY_SOURCE=3, say) is left to them
#   paths       -ffile-prefix-map: the source and build folders read as "."
#   runtime     -static-libstdc++ -static-libgcc for skimo and sievo when
#               LADLE_STATIC_RUNTIME is on (the default), so that at run time
#               they need the C library only
#
# ladle_program_runtime(TARGET) applies the last to one program; the other
# two apply to everything compiled after this file is included.
# A build under any sanitizer (the options above this file, or the flags
# given to cmake) keeps the compiler's defaults.  The Debian source package
# builds with CMAKE_BUILD_TYPE=None: none of this applies there, its flags
# all come from dpkg-buildflags and the programs use the system's C++ runtime.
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
  add_compile_options(-Wformat -Werror=format-security -Wdate-time)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-f(no-)?stack-protector")
    add_compile_options(-fstack-protector-strong)
  endif()
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  # On the link line too: link-time optimisation compiles again there.
  set(prefix_maps "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
  add_compile_options(${prefix_maps})
  add_link_options(${prefix_maps})
endif()

function(ladle_program_runtime target)
  if(LADLE_OPTIMISED AND LADLE_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
