# Install layout, pkg-config and CMake package files, the Debian package, and
# the tests that build hosts against the installed tree.
#
#   bin/quarnel
#   lib/<multiarch>/libquarnel.so.N (+ libquarnel.so, pkgconfig/quarnel.pc, cmake/quarnel/)
#   include/quarnel/quarnel.h
#   share/quarnel/reports/..., share/quarnel/demo/...
#   share/doc/quarnel/ (README, settings, report definitions, a settings example, the examples)

install(FILES README.md docs/settings.md docs/report-definitions.md docs/quarnel.toml.example
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(TARGET quarnel_shared)
  install(TARGETS quarnel_shared EXPORT quarnelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES include/quarnel/quarnel.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quarnel)

  file(RELATIVE_PATH quarnel_pc_to_prefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" quarnel_pc_to_prefix "${quarnel_pc_to_prefix}")
  configure_file(cmake/quarnel.pc.in ${CMAKE_BINARY_DIR}/generated/quarnel.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/generated/quarnel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

  include(CMakePackageConfigHelpers)
  set(quarnel_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quarnel)
  install(EXPORT quarnelTargets NAMESPACE quarnel:: DESTINATION ${quarnel_cmake_dir})
  configure_package_config_file(cmake/quarnelConfig.cmake.in ${CMAKE_BINARY_DIR}/generated/quarnelConfig.cmake
    INSTALL_DESTINATION ${quarnel_cmake_dir})
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/generated/quarnelConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/generated/quarnelConfig.cmake ${CMAKE_BINARY_DIR}/generated/quarnelConfigVersion.cmake
    DESTINATION ${quarnel_cmake_dir})
endif()

# The Debian package (scripts/package): everything above under /usr. The
# libraries it links are found by dpkg-shlibdeps; the Qt platform plugins
# (to show windows at all) and a real font (for text in PDFs) are not linked,
# so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "quarnel")
set(CPACK_PACKAGE_CONTACT "quarnel developers <quarnel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Inventory reports component for retail and warehouse host applications")
set(CPACK_PACKAGE_DESCRIPTION "The inventory reporting component of a retail and warehouse suite: the
Inventory Reports window, its report engine and report definitions, as a shared
library with a C interface (libquarnel.so, quarnel/quarnel.h, quarnel.pc) and
the quarnel command for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# quarnel loads the printing, mail and PostgreSQL client libraries only when
# it prints, mails or loads a server (common/shared_library.h), so the
# package's library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, libcups2, libcurl4, libpq5")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

if(BUILD_TESTING AND TARGET quarnel_shared)
  add_subdirectory(tests/package)
endif()
