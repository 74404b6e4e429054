# Every third-party library comes from Debian's packages (scripts/setup installs them).
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)

find_package(RapidJSON CONFIG REQUIRED)
if(NOT TARGET tivok::rapidjson)
  add_library(tivok::rapidjson INTERFACE IMPORTED GLOBAL)
  set_target_properties(tivok::rapidjson PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RAPIDJSON_INCLUDE_DIRS}")
endif()

# Chipmunk2D ships no CMake or pkg-config file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY NAMES chipmunk REQUIRED)
if(NOT TARGET tivok::chipmunk)
  add_library(tivok::chipmunk UNKNOWN IMPORTED GLOBAL)
  set_target_properties(tivok::chipmunk PROPERTIES
    IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}")
endif()

if(TIVOK_BUILD_TESTS OR TIVOK_FUZZ)
  find_package(GTest CONFIG REQUIRED)
endif()
if(TIVOK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
