# The Debian package's own documents, made in ${agitools_debian_dir}: `copyright`, the licence
# in Debian's machine-readable copyright format (made from LICENSE, so the two always agree),
# and `changelog.Debian.gz`, cmake/debian/changelog compressed. The changelog's newest entry
# names the project's version: a new version needs a new entry there.
set(AGITOOLS_DEBIAN_MAINTAINER "The agitools developers <agitools@example.org>"
    CACHE STRING "Name and mail address of who maintains the Debian package")
find_program(AGITOOLS_GZIP gzip REQUIRED)
set(agitools_debian_dir ${PROJECT_BINARY_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)

# LICENSE: a title, a "Copyright (c) YEAR HOLDER" line, then the licence's text.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(copyright_holder "")
set(licence_text "")
set(in_text FALSE)
foreach(line IN LISTS licence_lines)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
        set(copyright_holder "${CMAKE_MATCH_1}")
        set(in_text TRUE)
    elseif(in_text)
        # Each line indented by one space, and empty lines as " ." between paragraphs.
        if(line STREQUAL "")
            if(NOT licence_text STREQUAL "")
                string(APPEND licence_text " .\n")
            endif()
        else()
            string(APPEND licence_text " ${line}\n")
        endif()
    endif()
endforeach()
if(copyright_holder STREQUAL "" OR licence_text STREQUAL "")
    message(FATAL_ERROR "LICENSE: no \"Copyright (c) YEAR HOLDER\" line followed by the licence")
endif()
file(WRITE ${agitools_debian_dir}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${copyright_holder}\n"
     "License: Expat\n"
     "${licence_text}")

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(WARNING "cmake/debian/changelog: the newest entry is not of version "
                    "${PROJECT_VERSION}: ${newest_entry}")
endif()
execute_process(COMMAND ${AGITOOLS_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
                OUTPUT_FILE ${agitools_debian_dir}/changelog.Debian.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${AGITOOLS_GZIP} could not compress cmake/debian/changelog")
endif()
