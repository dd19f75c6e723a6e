# One object library per game folder, with the folders and engine libraries it may use.
#
#   sliderun_game_library(<name> HOLDS <what it holds> [DEPS <game folders>...]
#                         [ENGINE <engine libraries>...])
#
# builds every .cpp of src/<name> into `sliderun_game_<name>`. Its headers are seen as
# "<name>/..." only by the folder itself and by the folders that list it in DEPS (directly or
# through another folder), so a folder that includes one above it fails to compile, as the
# engine's libraries do. `sliderun_game` is every folder's objects in one static library.
# HOLDS and the lists are also docs/architecture.md's table of the game (cmake/Layers.cmake).
function(sliderun_game_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "HOLDS" "DEPS;ENGINE")
  sliderun_record_layer(game ${name} "${ARG_HOLDS}" "${ARG_DEPS}" "${ARG_ENGINE}" "")
  set(target sliderun_game_${name})
  set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
  add_library(${target} OBJECT ${sources})

  # A folder of this library's own: <build>/game_include/<name>/<name> -> the sources.
  set(include_root ${CMAKE_BINARY_DIR}/game_include/${name})
  file(MAKE_DIRECTORY ${include_root})
  if(NOT EXISTS ${include_root}/${name})
    file(CREATE_LINK ${folder} ${include_root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${include_root})

  list(TRANSFORM ARG_DEPS PREPEND sliderun_game_)
  list(TRANSFORM ARG_ENGINE PREPEND sliderun_engine_)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_ENGINE})
  sliderun_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY SLIDERUN_GAME_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY SLIDERUN_GAME_DEPS_${name} "${ARG_DEPS}")
endfunction()
