# Run by cpack once the .deb is made (CPACK_POST_BUILD_SCRIPTS): the three
# members of its ar archive (debian-binary, control.tar.gz, data.tar.gz) get
# the mode 0644, which cpack takes from the files it wrote, so from the
# umask (0600 under umask 077).  The package is then the same bytes under
# any umask.  An ar member's header is 60 bytes: its mode is the octal text
# at bytes 40 to 47, its size the decimal text at bytes 48 to 57, and the
# member's bytes follow, padded to an even length.
foreach(ladle_package ${CPACK_PACKAGE_FILES})
  if(NOT ladle_package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${ladle_package}" ladle_size)
  set(ladle_at 8)  # after "!<arch>\n"
  while(ladle_at LESS ladle_size)
    file(READ "${ladle_package}" ladle_header OFFSET ${ladle_at} LIMIT 60)
    string(SUBSTRING "${ladle_header}" 48 10 ladle_member_size)
    string(STRIP "${ladle_member_size}" ladle_member_size)
    if(NOT ladle_member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${ladle_package}: no ar member header at byte ${ladle_at}")
    endif()
    math(EXPR ladle_mode_at "${ladle_at} + 40")
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none"
              sh "${ladle_package}" ${ladle_mode_at}
      RESULT_VARIABLE ladle_failed)
    if(ladle_failed)
      message(FATAL_ERROR "${ladle_package}: could not set the mode of a member")
    endif()
    math(EXPR ladle_at "${ladle_at} + 60 + ${ladle_member_size} + ${ladle_member_size} % 2")
  endwhile()
endforeach()
