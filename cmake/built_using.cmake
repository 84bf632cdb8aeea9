# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS):
# adds the Built-Using field, which CPack cannot write, naming the source
# package and version of every library linked into the programs whole. Each
# library (lib<name>.a of CPACK_KORVEL_STATIC_LIBRARIES) is found as the compiler
# finds it, and dpkg says which package installed it and from which source.

set(sources)
foreach(name IN LISTS CPACK_KORVEL_STATIC_LIBRARIES)
  execute_process(COMMAND ${CPACK_KORVEL_COMPILER} -print-file-name=lib${name}.a
                  OUTPUT_VARIABLE archive OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${archive}")
    message(FATAL_ERROR "lib${name}.a, linked into the programs, is not found")
  endif()
  file(REAL_PATH "${archive}" archive)
  execute_process(COMMAND dpkg-query --search "${archive}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${archive}, linked into the programs, belongs to no installed package")
  endif()
  string(REGEX REPLACE "^([^:,]+).*" "\\1" package "${owner}")
  execute_process(COMMAND dpkg-query --show "--showformat=\${source:Package} (= \${source:Version})" ${package}
                  OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND sources "${source}")
endforeach()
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
