# Installation and packages, driven by one list of the toolset's programs. A program named in
# `agitools_programs` whose target this tree builds is installed, packaged, given its bash
# completion and has its --help and --version tested; a new program adds its name here, with its
# manual page docs/NAME.1 and its completion completions/NAME.
#
# `cmake --install` puts the programs into bin/, their manual pages (gzip-compressed, the
# project's version on their title line) into share/man/man1/, their completions into
# share/bash-completion/completions/ and the README and the licence into share/doc/agitools/
# (for Windows: the programs, the README and the licence side by side). `cpack` makes the
# binary package (a ZIP for Windows, a TGZ of the installed tree elsewhere) and a source TGZ;
# `cpack -G DEB` makes the Debian package agitools_VERSION_ARCH.deb.
set(agitools_programs Gravick vollayout Tollisend volbuild agipng agitext agilogic agimidi)

# The listed programs whose targets exist (a name may be listed before its program is here).
set(agitools_built_programs "")
foreach(program ${agitools_programs})
    if(TARGET ${program})
        list(APPEND agitools_built_programs ${program})
    endif()
endforeach()

include(GNUInstallDirs)
if(WIN32)
    install(TARGETS ${agitools_built_programs} RUNTIME DESTINATION . COMPONENT tools)
    install(FILES README.md DESTINATION . COMPONENT tools)
    install(FILES LICENSE DESTINATION . COMPONENT licence)
else()
    include(cmake/manual_pages.cmake)
    include(cmake/debian.cmake)
    install(TARGETS ${agitools_built_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT tools)
    # A stripped install (cpack, `cmake --install --strip`) also drops, as Debian's dh_strip
    # does, the sections that only name the compiler.
    if(CMAKE_STRIP)
        foreach(program ${agitools_built_programs})
            install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
            endif()" COMPONENT tools)
        endforeach()
    endif()
    foreach(program ${agitools_built_programs})
        install(FILES ${agitools_man_dir}/${program}.1.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
        install(FILES completions/${program}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT tools)
    endforeach()
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tools)
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
    # The Debian package carries the licence as a Debian copyright file instead, and a Debian
    # changelog; `cmake --install` leaves them out.
    install(FILES ${agitools_debian_dir}/copyright ${agitools_debian_dir}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME agitools)
set(CPACK_PACKAGE_VENDOR "The agitools developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console tools for the data files of AGI and GAL games")
list(JOIN agitools_built_programs ", " program_names)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tools for people who study, preserve and remake the adventure games of the\n"
    "1980s built on AGI, the Adventure Game Interpreter, and on its predecessor\n"
    "GAL: they take a game's data files apart into its resources, show and rebuild\n"
    "the layout of its volume files, and turn its resources into files that\n"
    "common programs read, and hand its texts to translators as gettext catalogues.\n"
    "\n"
    "Programs, each with its manual page:\n"
    "${program_names}.\n")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${AGITOOLS_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_generators.cmake)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git" "/fuzz/findings/")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)
