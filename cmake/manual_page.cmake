# cmake -DSOURCE=docs/NAME.1 -DOUTPUT=NAME.1 -DVERSION=1.0 -DGZIP=gzip -P manual_page.cmake
# Writes OUTPUT, the page SOURCE with "agitools VERSION" on its title line (.TH) whatever
# version the source names there, and OUTPUT.gz, the same compressed as Debian wants its manual
# pages: at the highest level, without the name and time of the file.
file(READ ${SOURCE} page)
set(title_line "^\\.TH [^\n]*\"agitools [^\"\n]*\"")
if(NOT page MATCHES "${title_line}")
    message(FATAL_ERROR "${SOURCE}: its first line must be .TH ... \"agitools VERSION\" ...")
endif()
string(REGEX REPLACE "^(\\.TH [^\n]*\")agitools [^\"\n]*\"" "\\1agitools ${VERSION}\""
       page "${page}")
file(WRITE ${OUTPUT} "${page}")
execute_process(COMMAND ${GZIP} -9 -n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GZIP} could not compress ${OUTPUT}")
endif()
