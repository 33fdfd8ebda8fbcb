# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cpack -G DEB, see the README) and the files that a
# package installs besides the program's own: the copyright notice, the
# changelog and the manual pages.

set(VELMARINE_PACKAGE_MAINTAINER "The Velmarine developers <velmarine@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# The package's changelog must describe the version it carries.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
string(REPLACE "." "\\." version_regex ${PROJECT_VERSION})
if(NOT changelog_top MATCHES "^velmarine \\(${version_regex}\\) ")
  message(SEND_ERROR "packaging/changelog begins with '${changelog_top}': "
                     "add an entry for version ${PROJECT_VERSION}")
endif()

# Debian wants these compressed at maximum, with no file name or time stamp.
find_program(VELMARINE_GZIP gzip REQUIRED)
function(velmarine_gzip name out)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${name} ${copy}
    COMMAND ${VELMARINE_GZIP} -9nf ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${name}
    COMMENT "Compressing packaging/${name}")
  set(${out} ${copy}.gz PARENT_SCOPE)
endfunction()
velmarine_gzip(changelog changelog_gz)
velmarine_gzip(velmarine.1 manual_gz)
velmarine_gzip(velmarine-run.1 run_manual_gz)
add_custom_target(velmarine_package_docs ALL DEPENDS ${changelog_gz} ${manual_gz} ${run_manual_gz})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmarine)
install(FILES ${manual_gz} ${run_manual_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmarine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMARINE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Poisson law simulator for learning probability")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmarine draws values of a Poisson law of mean 1 to 50000 from a weighted
urn and compares them with the theory: it shows the experimental mean and
standard deviation beside the theoretical ones, the smallest and the largest
value, and how many values fall within a window around the mean.

It plots the values in drawing order, and their histogram with a Poisson and
a normal curve fitted to the sample. The window is in French.

The velmarine-run command performs one run and prints the same figures, and
optionally the values and their tally, as tab-separated text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # velmarine_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMARINE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the linked libraries
# The Arial-metric font the form's texts were laid out in, and Qt's own texts
# (dialogs, context menus) in the language of the program's.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
include(CPack)
