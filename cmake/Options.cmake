# tivok_options: warnings and sanitizers for the engine, the game, the host and the tests.
add_library(tivok_options INTERFACE)
target_compile_options(tivok_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(TIVOK_WERROR)
  target_compile_options(tivok_options INTERFACE -Werror)
endif()
if(TIVOK_SANITIZE)
  target_compile_options(tivok_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tivok_options INTERFACE -fsanitize=address,undefined)
endif()
if(TIVOK_FUZZ)
  # Undefined behaviour stops a fuzz run like a crash does. The ignore list leaves out the one
  # known fault of the packaged RapidJSON (a null pointer plus an offset in its parse stack).
  target_compile_options(tivok_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/ubsan_ignorelist.txt)
  target_link_options(tivok_options INTERFACE -fsanitize=address,undefined)
endif()

# Resource generators run at build time: warnings, but no sanitizers.
add_library(tivok_tool_options INTERFACE)
target_compile_options(tivok_tool_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
