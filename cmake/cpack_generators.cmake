# Read by cpack for each generator it runs. The Debian package holds the licence as a Debian
# copyright file and a Debian changelog in place of the LICENSE file (see cmake/debian.cmake):
# it is made of the components `tools` and `debian`, in one package. The other packages hold
# what `cmake --install` installs.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENTS_ALL tools debian)
endif()
