# Runs in CPack after the files are staged and before the package is made: adds what
# Debian's policy asks of a package's documentation. gzip -n keeps the package
# reproducible (no name or time stamp in the compressed files).
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc_dir "${root}/share/doc/${CPACK_PACKAGE_NAME}")

function(quorvels_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endfunction()

file(GLOB man_pages "${root}/share/man/man*/*")
list(FILTER man_pages EXCLUDE REGEX "\\.gz$")
foreach(page ${man_pages})
  quorvels_gzip("${page}")
endforeach()

# file(COPY), not file(INSTALL): CPack leaves DESTDIR set, which file(INSTALL) would add.
file(COPY "${CPACK_QUORVELS_DEBIAN_DATA_DIR}/copyright"
     "${CPACK_QUORVELS_DEBIAN_DATA_DIR}/changelog"
     DESTINATION "${doc_dir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
quorvels_gzip("${doc_dir}/changelog")

# Folders are made through mkdir and so carry the builder's umask; the package's folders are
# 755 whatever it was.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}"
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)

# The compilers' version notes are of no use in a package (Debian's own stripping drops them).
file(GLOB programs "${root}/bin/*")
foreach(program ${programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
