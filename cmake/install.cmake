# What an installation holds, for `cmake --install` and the Debian package alike:
# the programs named in KORVEL_PROGRAMS, the tone helper (installed where it is
# built), the manual pages gzipped, bash completion, the README with its picture,
# the examples, the copyright file and the changelog. `scripts/package` makes the
# package with CPack.

# The package's fields are those of packaging/debian/control, which a
# distribution's build of the package reads.
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/control KORVEL_CONTROL)
function(korvel_control_field field variable)
  if(NOT KORVEL_CONTROL MATCHES "\n${field}: ([^\n]*)")
    message(FATAL_ERROR "packaging/debian/control has no ${field} field")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
korvel_control_field(Maintainer KORVEL_MAINTAINER)
set(KORVEL_VERSION ${PROJECT_VERSION})
set(KORVEL_STAGE ${PROJECT_BINARY_DIR}/install-files)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ${KORVEL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Files installed gzipped, without a name or time stamp in the header, so that the
# same source gives the same bytes.
find_program(KORVEL_GZIP gzip REQUIRED)
function(korvel_gzipped source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "'${KORVEL_GZIP}' -9nc \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

file(GLOB KORVEL_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
set(KORVEL_GZIPPED_PAGES)
foreach(page ${KORVEL_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  korvel_gzipped(${page} ${KORVEL_STAGE}/${name}.gz)
  list(APPEND KORVEL_GZIPPED_PAGES ${KORVEL_STAGE}/${name}.gz)
endforeach()
install(FILES ${KORVEL_GZIPPED_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${KORVEL_STAGE}/changelog @ONLY)
korvel_gzipped(${KORVEL_STAGE}/changelog ${KORVEL_STAGE}/changelog.gz)
# The copyright file of static programs also names the libraries linked into them.
if(KORVEL_STATIC_PROGRAMS)
  set(KORVEL_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/copyright)
else()
  set(KORVEL_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${KORVEL_COPYRIGHT} ${KORVEL_STAGE}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/screen.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The examples, the shell scripts among them executable, run from where they lie;
# their modes are set here, not taken from a checkout made with another umask.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# korvel's completion offers the keywords of its keyword table and korvel-read's
# the names of the key table, written in by a small program of the build
# (tools/completion).
set(KORVEL_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(KORVEL_GENERATED_COMPLETIONS)
foreach(program korvel korvel-read)
  add_custom_command(OUTPUT ${KORVEL_STAGE}/${program}.bash
    COMMAND korvel_completion ${PROJECT_SOURCE_DIR}/packaging/${program}.bash.in ${KORVEL_STAGE}/${program}.bash
    DEPENDS korvel_completion ${PROJECT_SOURCE_DIR}/packaging/${program}.bash.in VERBATIM)
  install(FILES ${KORVEL_STAGE}/${program}.bash DESTINATION ${KORVEL_COMPLETION_DIR} RENAME ${program})
  list(APPEND KORVEL_GENERATED_COMPLETIONS ${KORVEL_STAGE}/${program}.bash)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvel-screen.bash DESTINATION ${KORVEL_COMPLETION_DIR}
        RENAME korvel-screen)
if(korvel-session IN_LIST KORVEL_PROGRAMS)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/korvel-session.bash DESTINATION ${KORVEL_COMPLETION_DIR}
          RENAME korvel-session)
endif()

add_custom_target(korvel_install_files ALL
  DEPENDS ${KORVEL_GZIPPED_PAGES} ${KORVEL_STAGE}/changelog.gz ${KORVEL_GENERATED_COMPLETIONS})

# The Debian package: korvel_VERSION_ARCH.deb. Static programs need nothing; the
# tone helper needs the C library and, to make a sound, libasound; korvel-screen's
# PNG picture needs GNU Unifont's glyphs. Dynamic programs need the shared
# libraries dpkg-shlibdeps finds (the package of a distribution is packaging/debian's).
execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE KORVEL_LIBC OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "[0-9]+\\.[0-9]+" KORVEL_LIBC_VERSION "${KORVEL_LIBC}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KORVEL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
korvel_control_field(Section CPACK_DEBIAN_PACKAGE_SECTION)
korvel_control_field(Priority CPACK_DEBIAN_PACKAGE_PRIORITY)
if(KORVEL_STATIC_PROGRAMS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${KORVEL_LIBC_VERSION})")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, unifont")
korvel_control_field(Description CPACK_PACKAGE_DESCRIPTION_SUMMARY)
# The long description: the lines after the summary, each begun with a space, a
# line of " ." between paragraphs.
string(REGEX MATCH "\nDescription: [^\n]*\n(( [^\n]*\n?)*)" KORVEL_DESCRIPTION "${KORVEL_CONTROL}")
string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" KORVEL_DESCRIPTION "${CMAKE_MATCH_1}")
string(REGEX REPLACE "(^|\n) " "\\1" KORVEL_DESCRIPTION "${KORVEL_DESCRIPTION}")
string(STRIP "${KORVEL_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(KORVEL_STATIC_PROGRAMS)
  # lintian reads the package's own overrides, which explain the static linking,
  # from here.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvel)
  # Once the package is made, it gets the field that names the sources of the
  # libraries linked into its programs, as they are installed when it is made.
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/built_using.cmake)
  get_property(CPACK_KORVEL_LINK_MAPS GLOBAL PROPERTY KORVEL_LINK_MAPS)
  set(CPACK_KORVEL_BUILD_DIR ${PROJECT_BINARY_DIR})
endif()
include(CPack)
