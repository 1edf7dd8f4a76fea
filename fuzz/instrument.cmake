# Everything built for fuzzing carries libFuzzer's coverage hooks and the
# address and undefined-behaviour sanitizers; only the targets link the
# fuzzer's own main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUARNEL_FUZZ needs clang (libFuzzer): use the fuzz preset, which sets clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
