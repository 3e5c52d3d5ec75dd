# The install tree and the standalone Debian package.
#
#   cmake --install BUILD --prefix P   P/bin/skimo, P/bin/sievo,
#                                      P/share/man/man1/{skimo,sievo}.1.gz,
#                                      P/share/doc/ladle-converters/: README.md, NEWS,
#                                        copyright, changelog.gz, samples/
#                                      P/share/bash-completion/completions/skimo
#                                        (and sievo, a link to it)
#   cmake --install BUILD --strip      the same, the programs stripped as Debian
#                                      strips them (the target install/strip too)
#   cpack -G DEB (in BUILD)            ladle-converters_<version>_<arch>.deb with the
#                                      same files under /usr, the programs stripped
#
# The Debian source package (debian/) installs the same tree unstripped and
# leaves the stripping to debhelper, which keeps the debug symbols apart.
#
# Every folder an install creates is 0755, every file 0644 (the programs
# 0755), whatever the umask; folders that were there before keep their modes.
#
# The standalone package is the same bytes whenever it is built from the same
# commit: every time stamp in it is SOURCE_DATE_EPOCH, taken from the last
# commit of the project's own checkout (or the changelog) when the environment
# does not set it (packaging/source_date_epoch.cmake.in), the manual pages and
# the changelog are compressed without a name or a time, and the binaries hold
# no build path (cmake/release_flags.cmake).
include(GNUInstallDirs)

set(LADLE_PACKAGE_NAME ladle-converters)
set(LADLE_MAINTAINER "Quillfen Systems <converters@quillfen.example>"
    CACHE STRING "The maintainer named in the Debian package")
set(LADLE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${LADLE_PACKAGE_NAME})
set(LADLE_COMPLETION_DIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Compressed as Debian ships them: gzip at its best, no file name or time inside.
find_program(LADLE_GZIP gzip REQUIRED)
set(LADLE_COMPRESSED)
foreach(source man/skimo.1 man/sievo.1)
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
    COMMAND ${LADLE_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND LADLE_COMPRESSED ${output})
endforeach()
# The changelog in Debian's format, made from NEWS (packaging/changelog_from_news.sh).
set(output ${CMAKE_BINARY_DIR}/compressed/changelog.gz)
add_custom_command(OUTPUT ${output}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
  COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/changelog_from_news.sh ${CMAKE_SOURCE_DIR}/NEWS
          "${LADLE_MAINTAINER}" > ${CMAKE_BINARY_DIR}/compressed/changelog
  COMMAND ${LADLE_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/compressed/changelog > ${output}
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS ${CMAKE_SOURCE_DIR}/packaging/changelog_from_news.sh
  COMMENT "Making the changelog from NEWS"
  VERBATIM)
list(APPEND LADLE_COMPRESSED ${output})
add_custom_target(compressed_documents ALL DEPENDS ${LADLE_COMPRESSED})

# The folders of the install that are not there yet, and under a DESTDIR (a
# package's staging root, which cpack makes before it installs) every folder
# of the install: the last step below gives them 0755, which mkdir under a
# umask such as 077 does not.
set(LADLE_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${LADLE_DOC_DIR}/samples
    ${LADLE_COMPLETION_DIR})
install(CODE "
  set(ladle_new_folders)
  foreach(folder ${LADLE_INSTALL_FOLDERS})
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    while(NOT path STREQUAL \"\$ENV{DESTDIR}\" AND NOT path MATCHES \"^/*$\")
      if(NOT EXISTS \"\${path}\" OR DEFINED ENV{DESTDIR})
        list(APPEND ladle_new_folders \"\${path}\")
      endif()
      get_filename_component(path \"\${path}\" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES ladle_new_folders)")

install(TARGETS skimo sievo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only when asked (cmake --install --strip, install/strip, cpack): stripped as
# Debian strips programs, also without the compiler notes and the comment
# section.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program skimo sievo)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                              --remove-section=.note \"\${file}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"could not strip \${file}\")
      endif()
    endforeach()
  endif()")
install(FILES ${CMAKE_BINARY_DIR}/compressed/skimo.1.gz ${CMAKE_BINARY_DIR}/compressed/sievo.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/NEWS ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/compressed/changelog.gz
        DESTINATION ${LADLE_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/samples/recipes.cc ${CMAKE_SOURCE_DIR}/samples/clean.cc
              ${CMAKE_SOURCE_DIR}/samples/recipes.mcb
        DESTINATION ${LADLE_DOC_DIR}/samples)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bash-completion
        DESTINATION ${LADLE_COMPLETION_DIR} RENAME skimo)
install(CODE "
  file(CREATE_LINK skimo
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LADLE_COMPLETION_DIR}/sievo\" SYMBOLIC)")
install(CODE "
  foreach(folder \${ladle_new_folders})
    execute_process(COMMAND chmod 0755 \"\${folder}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"could not make \${folder} readable to everyone\")
    endif()
  endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LADLE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${LADLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recipe file converters for Ladlewright")
# The summary is the Description's first line; this text follows it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "skimo converts CC export files and sievo Micro Cookbook export files into
import files for the recipe database program Ladlewright: skimo from the
command line, sievo on a full screen or from a script.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LADLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies come from the binaries themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Read by cpack when it starts: the time stamps of the package.
set(LADLE_SOURCE_DIR ${CMAKE_SOURCE_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/source_date_epoch.cmake.in
               ${CMAKE_BINARY_DIR}/source_date_epoch.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/source_date_epoch.cmake)
# Run when the package is made: its ar members 0644 whatever the umask.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/deb_member_modes.cmake)
include(CPack)
# No CPack source package: it would hold whatever lies in the source folder,
# build folders included.  The source tarball is scripts/release-tarball.sh's,
# made with git archive from a commit.  Without this file cmake makes no
# package_source target.
file(REMOVE ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
