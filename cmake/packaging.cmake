# Installation and packages. `cmake --install` puts the four programs into bin/ and, on Linux and
# macOS, their manual pages into share/man/man1/; `cpack` makes the binary package (a ZIP of the
# programs, the README and the licence for Windows, a TGZ of the installed tree elsewhere) and
# a source TGZ.
set(agitools_programs Gravick vollayout Tollisend volbuild)
install(TARGETS ${agitools_programs} RUNTIME DESTINATION bin)
if(WIN32)
    install(FILES README.md LICENSE DESTINATION .)
else()
    foreach(program ${agitools_programs})
        install(FILES docs/${program}.1 DESTINATION share/man/man1)
    endforeach()
    install(FILES README.md LICENSE DESTINATION share/doc/agitools)
endif()

set(CPACK_PACKAGE_NAME agitools)
set(CPACK_PACKAGE_VENDOR "The agitools developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console tools for the data files of AGI and GAL games")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git" "/fuzz/findings/")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)
