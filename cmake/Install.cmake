# What `cmake --install` puts under the prefix: the program, the xscreensaver hack and its
# XML entry, the manual page, the desktop entry and its icon. The usual prefix rules
# hold (CMAKE_INSTALL_PREFIX, GNUInstallDirs, DESTDIR).
include(GNUInstallDirs)

# Debian's xscreensaver runs hacks from libexec/xscreensaver and reads their XML entries
# from share/xscreensaver/config, both under its own prefix /usr.
set(QUORVELS_XSCREENSAVER_HACK_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE STRING
  "Where xscreensaver looks for hacks, relative to the prefix or absolute")
set(QUORVELS_XSCREENSAVER_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/xscreensaver/config" CACHE STRING
  "Where xscreensaver's settings program looks for hack entries")

# Folders the install creates get the usual modes, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quorvels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The hack is a relative link to the program, so the tree can move with its prefix (or be
# staged under DESTDIR) and the link still resolves. A hack folder given as an absolute path
# lies outside the prefix: its link names the program by its absolute path.
if(IS_ABSOLUTE "${QUORVELS_XSCREENSAVER_HACK_DIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(hack_target "${CMAKE_INSTALL_FULL_BINDIR}/quorvels")
else()
  file(RELATIVE_PATH hack_target "/prefix/${QUORVELS_XSCREENSAVER_HACK_DIR}"
    "/prefix/${CMAKE_INSTALL_BINDIR}/quorvels")
endif()
set(hack_link "${CMAKE_BINARY_DIR}/install/xscreensaver/quorvels")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/install/xscreensaver")
file(CREATE_LINK "${hack_target}" "${hack_link}" SYMBOLIC)
install(FILES "${hack_link}" DESTINATION ${QUORVELS_XSCREENSAVER_HACK_DIR})

set(data_dir "${CMAKE_SOURCE_DIR}/data")
install(FILES "${data_dir}/xscreensaver/quorvels.xml"
  DESTINATION ${QUORVELS_XSCREENSAVER_CONFIG_DIR})
install(FILES "${data_dir}/man/quorvels.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${data_dir}/desktop/quorvels.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# MATE's and Xfce's savers run every program described under applications/screensavers
# (Categories=Screensaver;), handing it their window in XSCREENSAVER_WINDOW.
install(FILES "${data_dir}/desktop/screensavers/quorvels.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES "${data_dir}/icons/quorvels.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES "${data_dir}/icons/quorvels-${size}.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME quorvels.png)
endforeach()

# The idle watcher as a systemd user unit, tied to the graphical session and off until the user
# enables it (the package has no maintainer script that would).
set(QUORVELS_SYSTEMD_USER_UNIT_DIR "lib/systemd/user" CACHE STRING
  "Where systemd's user manager looks for units, relative to the prefix or absolute")
# Its ExecStart names the program under the prefix of the install itself (`--prefix`, or the
# package's /usr), so the file is made at install time, just before it is copied.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(unit_program "${CMAKE_INSTALL_BINDIR}/quorvels")
else()
  set(unit_program "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorvels")
endif()
# Installs to other prefixes may run from one build at the same time (the tests, the package):
# each makes its own file.
install(CODE "
  set(QUORVELS_PROGRAM \"${unit_program}\")
  string(MD5 unit_tag \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(unit_file \"${CMAKE_BINARY_DIR}/install/systemd/\${unit_tag}/quorvels-idle.service\")
  configure_file(\"${data_dir}/systemd/quorvels-idle.service.in\" \"\${unit_file}\" @ONLY)
  set(unit_dir \"${QUORVELS_SYSTEMD_USER_UNIT_DIR}\")
  if(NOT IS_ABSOLUTE \"\${unit_dir}\")
    set(unit_dir \"\${CMAKE_INSTALL_PREFIX}/\${unit_dir}\")
  endif()
  file(INSTALL DESTINATION \"\${unit_dir}\" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES \"\${unit_file}\")
")

include(cmake/Package.cmake)
include(cmake/InstallTests.cmake)
