# The browser build (scripts/build-web, with Emscripten's toolchain): the same targets
# the desktop build finds on the system, made from the libraries scripts/build-web
# built into HH_WEB_DEPS, and the program's link options for the page.

set(HH_WEB_DEPS "" CACHE PATH "Prefix holding the browser build's libraries (scripts/build-web)")
if(NOT HH_WEB_DEPS OR NOT EXISTS "${HH_WEB_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "HH_WEB_DEPS must name the libraries scripts/build-web built (build-web/deps/prefix)")
endif()

# C++ exceptions carry the game's errors (a damaged file, a missing font) as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's C++ library here keeps the coroutine names in std::experimental;
# web/include/coroutine names them as the standard does.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# Clang 14 takes a coroutine that starts its own next run for endless recursion, and
# counts a member only GCC-built diagnostics read as unused.
set(HH_TOOLCHAIN_WARNING_OPTIONS -Wno-infinite-recursion -Wno-unused-private-field)

function(hh_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_inc)
  foreach(_i ${T_INCLUDES})
    list(APPEND _inc "${HH_WEB_DEPS}/include${_i}")
  endforeach()
  set(_libs)
  foreach(_l ${T_LIBS})
    list(APPEND _libs "${HH_WEB_DEPS}/lib/lib${_l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_inc}"
                                           INTERFACE_LINK_LIBRARIES "${_libs};${T_DEPS}")
endfunction()

hh_web_target(glm::glm INCLUDES "/")
hh_web_target(nlohmann_json::nlohmann_json INCLUDES "/")
hh_web_target(SQLite::SQLite3 INCLUDES "/" LIBS sqlite3)
hh_web_target(PkgConfig::SDL2 INCLUDES "/SDL2" LIBS SDL2)
hh_web_target(PkgConfig::SDL2_MIXER INCLUDES "/SDL2" LIBS SDL2_mixer DEPS PkgConfig::SDL2)
# WebGL 2 through Emscripten's own OpenGL ES 3 library: nothing to link by name.
hh_web_target(PkgConfig::EPOXY)
hh_web_target(PkgConfig::PNG INCLUDES "/" LIBS png16 z)
hh_web_target(PkgConfig::FREETYPE INCLUDES "/freetype2" LIBS freetype)
# The page carries its own font; nothing is looked up by name.
hh_web_target(PkgConfig::FONTCONFIG)
hh_web_target(Threads::Threads)
set(BULLET_INCLUDE_DIRS "${HH_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${HH_WEB_DEPS}/lib/libBulletDynamics.a" "${HH_WEB_DEPS}/lib/libBulletCollision.a"
                     "${HH_WEB_DEPS}/lib/libLinearMath.a")

# The program for the page: hitchhaul.js, hitchhaul.wasm and hitchhaul.data (the game's
# data files under /share/hitchhaul, the font beside them). The page (web/index.html)
# mounts the player's data folder and starts it; the frames come from the browser.
function(hh_web_program target)
  set(_font "${CMAKE_BINARY_DIR}/font/hitchhaul-ui.ttf")
  set(_js_funcs "${CMAKE_BINARY_DIR}/sdl-js-functions.json")
  file(WRITE "${_js_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(_links
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    # SDL's browser back end calls these page-side helpers of Emscripten's (named in a
    # file: their names begin with a dollar sign, which no shell line keeps)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_js_funcs}"
    -lidbfs.js -lhtml5
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/share/hitchhaul"
    "--exclude-file=*.py"
    "--preload-file=${_font}@/share/hitchhaul/fonts/hitchhaul-ui.ttf")
  target_link_options(${target} PRIVATE ${_links})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_font}")
endfunction()
