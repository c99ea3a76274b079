# The Debian package: `cpack -G DEB` in the build folder (or with
# --config build/CPackConfig.cmake) makes lumetra_<version>_<arch>.deb from
# the install of cmake/Install.cmake, with Debian's own copyright and
# changelog added. Its dependencies are what dpkg-shlibdeps finds the
# program linked with, so they follow the build, not a list kept by hand.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumetra)
set(CPACK_PACKAGE_VENDOR Kestrova)
set(CPACK_PACKAGE_VERSION ${LUMETRA_FILE_VERSION})
set(CPACK_PACKAGE_CONTACT "${LUMETRA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "check a CRT or LCD monitor by eye")
set(CPACK_PACKAGE_DESCRIPTION
  "Lumetra fills the display with test pictures for checking a monitor by eye:
plain colours and a grey scale for uniformity, circles for geometry,
alternating black and white for the power supply, text for colour fringes,
plain fields for dead pixels, icons and thin lines for sharpness, and a line
grid for convergence. Each test explains, in Czech, what a sound monitor
shows and what a faulty one shows; the program measures nothing and keeps no
record.")

# The package holds every component: the plain install's files and Debian's own.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMETRA_MAKER_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The maker's logo opens the web site through xdg-open; the tests work without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
