# Every third-party library the game uses, found once here (the web build's: WebDependencies).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

# Debian's Bullet config package has broken paths: go through pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Drawing: GL through libepoxy, glTF models, text shaping and glyphs.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(TINYGLTF REQUIRED IMPORTED_TARGET tinygltf)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
if(SLIDERUN_FUZZ)
  # The fuzz targets reach into the glTF and picture readers, so those are compiled into the
  # render library with the fuzzer's coverage and sanitizers (as the web build compiles them)
  # instead of coming from Debian's uninstrumented shared libraries.
  set_property(TARGET PkgConfig::STB PkgConfig::TINYGLTF PROPERTY INTERFACE_LINK_LIBRARIES "")
endif()

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnav INTERFACE ${DETOUR_LIB} ${RECAST_LIB})

if(SLIDERUN_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SLIDERUN_BENCH)
  find_package(benchmark REQUIRED)
endif()
