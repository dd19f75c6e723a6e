# One static library per engine subsystem, with the links docs/architecture.md allows.
#
#   sliderun_engine_library(<name> HOLDS <what it holds> [DEPS <engine libraries>...]
#                           [LIBS <third-party targets>...] [REGISTER <function>]
#                           [NOT_ON_WEB <files>...])
#
# in src/engine/<name>/CMakeLists.txt builds every .cpp of that folder into
# `sliderun_engine_<name>`. Its headers are seen as "engine/<name>/..." only by the library itself
# and by the libraries that list it in DEPS (directly or through another library), so including a
# subsystem that is not a dependency fails to compile. REGISTER names the subsystem's
# `void engine::<function>()` that registers its component types by name; the host calls every
# one of them through `engine::RegisterEngineComponents()`. HOLDS and the lists are also
# docs/architecture.md's table of the engine (cmake/Layers.cmake). Files ending in `_web.cpp` are
# built for the web only; NOT_ON_WEB names the files the web build leaves out (a web file stands
# in for them).
function(sliderun_engine_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "REGISTER;HOLDS" "DEPS;LIBS;NOT_ON_WEB")
  sliderun_record_layer(engine ${name} "${ARG_HOLDS}" "${ARG_DEPS}" "" "${ARG_LIBS}")
  set(target sliderun_engine_${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    list(TRANSFORM ARG_NOT_ON_WEB PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM sources ${ARG_NOT_ON_WEB})
  else()
    list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()  # headers only
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()

  # A folder of this library's own: <build>/engine_include/<name>/engine/<name> -> the sources.
  set(include_root ${CMAKE_BINARY_DIR}/engine_include/${name})
  file(MAKE_DIRECTORY ${include_root}/engine)
  if(NOT EXISTS ${include_root}/engine/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/engine/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${include_root})

  list(TRANSFORM ARG_DEPS PREPEND sliderun_engine_)
  target_link_libraries(${target} ${scope} ${ARG_DEPS} ${ARG_LIBS})
  if(sources)
    sliderun_warnings(${target})
  endif()

  set_property(GLOBAL APPEND PROPERTY SLIDERUN_ENGINE_LIBRARIES ${target})
  if(ARG_REGISTER)
    set_property(GLOBAL APPEND PROPERTY SLIDERUN_ENGINE_REGISTRATIONS ${ARG_REGISTER})
  endif()
endfunction()
