# Tests of the install tree and the Debian package, each a script in tests/install run with
# the build and the source folder. The package is built once, by package_build; the tests
# that read it share it as a fixture.
set(install_tests_dir "${CMAKE_SOURCE_DIR}/tests/install")
function(quorvels_install_test name)
  add_test(NAME install_${name}
    COMMAND bash "${install_tests_dir}/${name}_test.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  set_tests_properties(install_${name} PROPERTIES TIMEOUT 120 LABELS install ${ARGN})
endfunction()

quorvels_install_test(install_tree)
quorvels_install_test(man_page)
quorvels_install_test(desktop_entry)
# The idle watcher's user unit, and the README's lines that turn it on and off.
quorvels_install_test(idle_unit)
quorvels_install_test(package_build FIXTURES_SETUP quorvels_package)
# It compiles the program once more, with the package's flags: minutes on two cores.
set_tests_properties(install_package_build PROPERTIES TIMEOUT 900)
foreach(name package_contents package_lintian package_copyright package_install)
  quorvels_install_test(${name} FIXTURES_REQUIRED quorvels_package)
endforeach()
