# The header `agitools/version.h`, made in the build tree from the project's version, so that
# each program's --version shows the number that the manual pages and the packages carry.
# `agitools/standard_questions.h` answers --help and --version alike in every program.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/agitools/version.h @ONLY)
add_library(agitools_version INTERFACE)
target_include_directories(agitools_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
target_include_directories(agitools_version INTERFACE ${PROJECT_SOURCE_DIR})
# standard_questions.h takes the line on the documentation from the platform layer.
target_link_libraries(agitools_version INTERFACE platform)
