# The manual pages as installed: docs/NAME.1 with the project's version on its title line,
# compressed with gzip as Debian keeps them, made in ${agitools_man_dir} for each program built.
find_program(AGITOOLS_GZIP gzip REQUIRED)
set(agitools_man_dir ${PROJECT_BINARY_DIR}/man)
set(man_pages "")
foreach(program ${agitools_built_programs})
    set(page ${agitools_man_dir}/${program}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/${program}.1
                -DOUTPUT=${page} -DVERSION=${PROJECT_VERSION} -DGZIP=${AGITOOLS_GZIP}
                -P ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/${program}.1 ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
        COMMENT "Manual page ${program}.1.gz"
        VERBATIM)
    list(APPEND man_pages ${page}.gz)
endforeach()
add_custom_target(agitools_manual_pages ALL DEPENDS ${man_pages})
