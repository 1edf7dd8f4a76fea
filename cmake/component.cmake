# The component as a host loads it: src/component (the C interface, its
# wiring, the headless report run) and, with Qt, libquarnel.so, the one shared
# library that holds the whole component and exports only the C interface.

# The installed code finds share/quarnel relative to its own file, so the
# tree can be moved: these are the paths from bin/ and from the library
# folder to it.
set(quarnel_datadir "${CMAKE_INSTALL_DATADIR}/quarnel")
file(RELATIVE_PATH quarnel_bin_to_data "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${quarnel_datadir}")
file(RELATIVE_PATH quarnel_lib_to_data "/prefix/${CMAKE_INSTALL_LIBDIR}" "/prefix/${quarnel_datadir}")
target_compile_definitions(quarnel_common PRIVATE
  QUARNEL_BINDIR_TO_DATADIR="${quarnel_bin_to_data}"
  QUARNEL_LIBDIR_TO_DATADIR="${quarnel_lib_to_data}")
target_link_libraries(quarnel_common PUBLIC ${CMAKE_DL_LIBS})

configure_file(${CMAKE_SOURCE_DIR}/cmake/quarnel_version.h.in ${CMAKE_BINARY_DIR}/generated/quarnel_version.h @ONLY)

set(quarnel_component_deps reportwindow engine)
if(TARGET quarnel_qt)
  list(APPEND quarnel_component_deps qt)
endif()
quarnel_folder_library(component ${quarnel_component_deps})
target_include_directories(quarnel_component PUBLIC ${CMAKE_SOURCE_DIR}/include ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(quarnel PRIVATE quarnel_component)
if(TARGET quarnel-window)
  target_link_libraries(quarnel-window PRIVATE quarnel_component)
endif()
# The component brings Qt for the hosts that load it; quarnel uses none of
# it (its window is quarnel-window), so the toolkit's libraries are left out.
target_link_options(quarnel PRIVATE -Wl,--as-needed)

# The shared library holds the Qt windows too, so it is built with Qt only
# (the sanitize build stays toolkit-free and static).
if(TARGET quarnel_qt)
  # Every static piece that goes into it is position-independent and keeps
  # its symbols to itself; the version script is the last word on exports.
  get_property(quarnel_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS quarnel_targets)
    get_target_property(t_type ${t} TYPE)
    if(t MATCHES "^quarnel_" AND t_type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${t} PROPERTIES
        POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
  endforeach()

  add_library(quarnel_shared SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  # The C interface's objects whole (nothing refers to them inside the
  # library); the rest of the component comes in as they need it.
  target_link_libraries(quarnel_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,quarnel_component>")
  target_include_directories(quarnel_shared INTERFACE
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_options(quarnel_shared PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/quarnel.map -Wl,--no-undefined)
  set_target_properties(quarnel_shared PROPERTIES
    OUTPUT_NAME quarnel
    EXPORT_NAME quarnel
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/quarnel.map)
endif()
