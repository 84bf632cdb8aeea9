# What an installation holds, for `cmake --install` and the Debian package alike:
# the programs named in KORVEL_PROGRAMS, the tone helper (installed where it is
# built), the manual pages gzipped, bash completion, the README with its picture,
# the examples, the copyright file and the changelog. `scripts/package` makes the
# package with CPack.

set(KORVEL_MAINTAINER "The korvel developers <korvel@example.org>")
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
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${KORVEL_STAGE}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/screen.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The examples, the shell scripts among them executable, run from where they lie.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples USE_SOURCE_PERMISSIONS)

# korvel's completion offers the keywords of its keyword table and korvel-read's
# the names of the key table, written in by a small program of the build.
add_executable(korvel_completion tools/completion/korvel_completion_main.cpp)
target_link_libraries(korvel_completion PRIVATE korvel_core)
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

# The Debian package: korvel_VERSION_ARCH.deb. The programs are static and need
# nothing; the tone helper needs the C library and, to make a sound, libasound;
# korvel-screen's PNG picture needs GNU Unifont's glyphs.
execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE KORVEL_LIBC OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "[0-9]+\\.[0-9]+" KORVEL_LIBC_VERSION "${KORVEL_LIBC}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KORVEL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${KORVEL_LIBC_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, unifont")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint a PC text screen from shell scripts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "korvel is a small command-line tool that shell scripts call to paint an
emulated 80x25 PC text screen: boxes, windows with drop shadows, coloured text
at coordinates, the cursor, waits for a key or for some seconds, a beep, the
date and time, saved screens, child programs and help screens of its own. The
screen is kept in a file between calls and mirrored onto the terminal.

korvel-screen resets, loads, dumps (as text or a PNG picture) and shows that
screen. korvel-read asks on it for a key, a line or a menu choice and gives the
answer to the script. korvel-session runs a shell on an 80x25 terminal of its
own whose screen korvel sees whole, as on the PC.")
# lintian reads the package's own overrides from here.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME korvel)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Once the package is made, it gets the field that names the sources of the
# libraries linked into its programs, as they are installed when it is made.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/built_using.cmake)
get_property(CPACK_KORVEL_LINK_MAPS GLOBAL PROPERTY KORVEL_LINK_MAPS)
set(CPACK_KORVEL_BUILD_DIR ${PROJECT_BINARY_DIR})
include(CPack)
