# The install tree and the Debian package.
#
#   cmake --install BUILD --prefix P   P/bin/skimo, P/bin/sievo,
#                                      P/share/man/man1/{skimo,sievo}.1,
#                                      P/share/doc/ladle-converters/README.md and samples/
#   cpack -G DEB (in BUILD)            ladle-converters_1.0_<arch>.deb with the same
#                                      files under /usr
include(GNUInstallDirs)

set(LADLE_PACKAGE_NAME ladle-converters)
set(LADLE_MAINTAINER "Quillfen Systems <converters@quillfen.example>"
    CACHE STRING "The maintainer named in the Debian package")
set(LADLE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${LADLE_PACKAGE_NAME})

install(TARGETS skimo sievo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/skimo.1 ${CMAKE_SOURCE_DIR}/man/sievo.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${LADLE_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/samples/recipes.cc ${CMAKE_SOURCE_DIR}/samples/recipes.mcb
        DESTINATION ${LADLE_DOC_DIR}/samples)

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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
