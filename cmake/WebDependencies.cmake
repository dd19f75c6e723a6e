# The web build's libraries: static emscripten builds of Debian's sources made by
# scripts/web-deps.sh (SLIDERUN_WEB_PREFIX), Debian's header-only libraries copied beside them, and
# the same target names the desktop's cmake/Dependencies.cmake defines, so the engine's and the
# game's CMake files need no second spelling. Recast/Detour runs as its own WebAssembly module
# from npm (web/nav_bridge.js), so `recastnav` is empty here.
if(NOT SLIDERUN_WEB_PREFIX)
  message(FATAL_ERROR "SLIDERUN_WEB_PREFIX: the prefix scripts/web-deps.sh printed")
endif()

# Only these folders of /usr/include: the whole of it would hide emscripten's C library.
set(host_headers ${CMAKE_BINARY_DIR}/host_headers)
foreach(entry nlohmann glm stb spdlog fmt tiny_gltf.h)
  if(NOT EXISTS ${host_headers}/${entry})
    file(COPY /usr/include/${entry} DESTINATION ${host_headers})
  endif()
endforeach()

function(sliderun_web_target name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "INCLUDES;LIBS;DEFINES")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

set(p ${SLIDERUN_WEB_PREFIX})
sliderun_web_target(Threads::Threads)
sliderun_web_target(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
sliderun_web_target(glm::glm INCLUDES ${host_headers})
sliderun_web_target(spdlog::spdlog INCLUDES ${host_headers}
                    DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
sliderun_web_target(PkgConfig::STB INCLUDES ${host_headers} ${host_headers}/stb)
sliderun_web_target(PkgConfig::TINYGLTF INCLUDES ${host_headers} ${host_headers}/stb)
sliderun_web_target(PkgConfig::EPOXY)
sliderun_web_target(recastnav)
sliderun_web_target(SDL2::SDL2 INCLUDES ${p}/include/SDL2 LIBS ${p}/lib/libSDL2.a)
sliderun_web_target(SDL2_mixer::SDL2_mixer INCLUDES ${p}/include/SDL2 LIBS ${p}/lib/libSDL2_mixer.a)
sliderun_web_target(PkgConfig::BULLET INCLUDES ${p}/include/bullet
  LIBS ${p}/lib/libBulletDynamics.a ${p}/lib/libBulletCollision.a ${p}/lib/libLinearMath.a)
sliderun_web_target(PkgConfig::FREETYPE INCLUDES ${p}/include/freetype2 LIBS ${p}/lib/libfreetype.a)
sliderun_web_target(PkgConfig::HARFBUZZ INCLUDES ${p}/include/harfbuzz
  LIBS ${p}/lib/libharfbuzz.a ${p}/lib/libfreetype.a)
