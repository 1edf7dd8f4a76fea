# Install folders. Libraries go to lib/<multiarch> under any prefix, as on
# Debian, so an installed tree looks the same wherever it is put. Included
# before any find_package, which may set the GNU defaults first.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (lib/<multiarch>)")
endif()
include(GNUInstallDirs)
