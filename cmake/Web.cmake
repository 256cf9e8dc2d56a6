# The web build (emscripten, WebGL 2, single-threaded).
#
# SDL2, Bullet and SQLite come from scripts/web-deps (Debian's source packages built with emcc,
# cached under build/web-deps); GLM, nlohmann-json, {fmt} and stb are header-only here and come
# from Debian's -dev packages. Each library is offered under the target or variable name that
# find_package / pkg_check_modules give natively, so the rooms' CMakeLists read the same in every
# build: those two commands are answered here for the libraries below and passed on otherwise.

set(LEGWORK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/current" CACHE PATH "Libraries built by scripts/web-deps")
if(NOT EXISTS "${LEGWORK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing in ${LEGWORK_WEB_DEPS}: run scripts/web-deps")
endif()

# The host's header-only libraries, each through a folder of its own: /usr/include as a whole
# would bring the host's C library in front of emscripten's.
set(_hostHeaders "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_hostHeaders}")
foreach(_lib glm nlohmann fmt stb)
  if(NOT EXISTS "/usr/include/${_lib}")
    message(FATAL_ERROR "/usr/include/${_lib} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${_lib}" "${_hostHeaders}/${_lib}" SYMBOLIC)
endforeach()

function(_legwork_web_interface NAME)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${NAME} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_target_properties(${NAME} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
    set_target_properties(${NAME} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
  if(W_LIBS)
    set_target_properties(${NAME} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_DEFINES)
    set_target_properties(${NAME} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
  endif()
endfunction()

# Stand-ins for what Debian's emscripten lacks (<coroutine>, libepoxy), ahead of its own headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
# clang, not GCC: the GCC-only warning names in the code's pragmas are unknown to it.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)

set(_deps "${LEGWORK_WEB_DEPS}")
_legwork_web_interface(SDL2::SDL2 INCLUDES "${_deps}/include" LIBS "${_deps}/lib/libSDL2.a")
_legwork_web_interface(SQLite::SQLite3 INCLUDES "${_deps}/include" LIBS "${_deps}/lib/libsqlite3.a")
_legwork_web_interface(glm::glm INCLUDES "${_hostHeaders}")
_legwork_web_interface(nlohmann_json::nlohmann_json INCLUDES "${_hostHeaders}")
_legwork_web_interface(fmt::fmt INCLUDES "${_hostHeaders}" DEFINES FMT_HEADER_ONLY)
# stb's implementations are compiled once in the web libraries (libstb.a, from the same headers).
_legwork_web_interface(PkgConfig::STB INCLUDES "/usr/include/stb" LIBS "${_deps}/lib/libstb.a")
_legwork_web_interface(PkgConfig::EPOXY)
_legwork_web_interface(Threads::Threads)
set(BULLET_INCLUDE_DIRS "${_deps}/include/bullet")
set(BULLET_LIBRARIES "${_deps}/lib/libBulletDynamics.a" "${_deps}/lib/libBulletCollision.a" "${_deps}/lib/libLinearMath.a")
set(_legworkWebPackages SDL2 SQLite3 glm nlohmann_json fmt Threads Bullet PkgConfig)
_legwork_web_interface(PkgConfig::HTTPLIB)  # the browser fetches; nothing to link
set(_legworkWebModules STB EPOXY HTTPLIB)

macro(find_package _name)
  if("${_name}" IN_LIST _legworkWebPackages)
    set(${_name}_FOUND TRUE)
  else()
    _find_package(${ARGV})
  endif()
endmacro()

macro(pkg_check_modules _prefix)
  if("${_prefix}" IN_LIST _legworkWebModules)
    set(${_prefix}_FOUND TRUE)
  else()
    message(FATAL_ERROR "The web build has no ${_prefix}")
  endif()
endmacro()
