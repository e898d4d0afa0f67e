# The Debian package, made by scripts/package.sh (the package preset, then CPack), which writes
# build-package/quorvels_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvels)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(QUORVELS_PACKAGE_MAINTAINER "Quorvels maintainers <maintainers@quorvels.invalid>"
  CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${QUORVELS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "generative screen saver of grainy sweeping patterns")
# One string (a list would lose the semicolon); lines stay below 80 columns in the control file.
set(CPACK_PACKAGE_DESCRIPTION "\
Quorvels starts the screen as one random colour. Pass after pass, a band
swept between two smooth random curves uncovers a fresh grainy patch
pattern, joined smoothly to the pass before. Now and then the picture is
cleared to a new colour and grows again.

It runs as an xscreensaver hack, with its options in xscreensaver's
settings, or on its own: a full-screen saver, a settings dialog with named
schemes, and PNG snapshots rendered without a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the program links (Qt 6, xcb, libpng, libwayland-client,
# libxkbcommon), as dpkg-shlibdeps reads them; and the programs it runs or loads: wl-copy holds
# a picture copied on Wayland, and Qt's Wayland platform shows the dialog there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "wl-clipboard, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's documentation rules: a compressed manual page, the copyright file and the
# changelog under usr/share/doc/quorvels. `cmake --install` keeps the plain page.
set(CPACK_QUORVELS_DEBIAN_DATA_DIR "${CMAKE_SOURCE_DIR}/data/debian")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/DebianDocs.cmake")
# Everything is in the one default component; naming it makes CPack write its own manifest
# (install_manifest_Unspecified.txt) and leave the one of the user's `cmake --install` alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
