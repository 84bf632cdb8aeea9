# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS):
# adds the Built-Using field, which CPack cannot write, naming the source package
# and version of every library archive linked into the packaged programs. The
# archives are those the linker's maps of the programs (CPACK_KORVEL_LINK_MAPS)
# took members from, outside the build tree; dpkg says which package installed
# each and from which source.

set(archives)
foreach(map IN LISTS CPACK_KORVEL_LINK_MAPS)
  # GNU ld names a member at the start of a line, lld after its addresses and sizes.
  file(STRINGS ${map} members REGEX "^[ 0-9a-f]*/[^ (]+\\.a\\(")
  foreach(member IN LISTS members)
    string(REGEX REPLACE "^[ 0-9a-f]*(/[^ (]+\\.a)\\(.*" "\\1" archive "${member}")
    file(REAL_PATH "${archive}" archive)
    list(APPEND archives "${archive}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES archives)

set(sources)
foreach(archive IN LISTS archives)
  string(FIND "${archive}" "${CPACK_KORVEL_BUILD_DIR}/" in_build)
  if(in_build EQUAL 0)
    continue()
  endif()
  execute_process(COMMAND dpkg-query --search "${archive}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${archive}, linked into the programs, belongs to no installed package")
  endif()
  string(REGEX REPLACE "^([^:,]+).*" "\\1" package "${owner}")
  execute_process(COMMAND dpkg-query --show "--showformat=\${source:Package} (= \${source:Version})" ${package}
                  OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND sources "${source}")
endforeach()
if(NOT sources)
  message(FATAL_ERROR "the link maps name no library: ${CPACK_KORVEL_LINK_MAPS}")
endif()
list(REMOVE_DUPLICATES sources)
list(SORT sources)
list(JOIN sources ", " built_using)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  string(STRIP "${control}" control)
  file(WRITE ${tree}/DEBIAN/control "${control}\nBuilt-Using: ${built_using}\n")
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
