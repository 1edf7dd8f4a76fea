# The demo preset compiles each folder as a few large files (CMake's unity
# build), which halves a first build. Files whose file-local names repeat
# another file's of the same folder are compiled on their own there.
set(quarnel_unity_alone
  src/db/odbc_backend.cpp
  src/db/sqlite_backend.cpp
  src/engine/rows/row_spill.cpp
  demo/pg_copy.cpp
  demo/server_load.cpp
  demo/sqlite_file.cpp
  demo/world_reference.cpp
)
list(TRANSFORM quarnel_unity_alone PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${quarnel_unity_alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
