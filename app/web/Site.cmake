# The web build's site: build/web/ holds every file a web host serves (the page, the game's .js,
# .wasm and content package, the manifest, the icons and the service worker).

set(LEGWORK_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the web build's files go")
set(_page "${CMAKE_CURRENT_SOURCE_DIR}/web")

set_target_properties(legwork PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${LEGWORK_WEB_SITE}")
# JSON reading is the one place that catches exceptions (a broken content file is logged, not
# fatal); everything else is built without them, which keeps frames fast.
target_compile_options(engine_scene PRIVATE -fexceptions)
target_link_options(legwork PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # SDL2's browser audio driver calls two emscripten helpers from its own JS; a response file
  # carries their names, since a '$' does not survive the build tool's shell.
  "@${_page}/audio-link.rsp"
  # The content package, mounted where LEGWORK_CONTENT_DIR points.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/README.md")
file(GLOB_RECURSE _content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET legwork APPEND PROPERTY LINK_DEPENDS ${_content}
             "${CMAKE_SOURCE_DIR}/engine/store/web/BrowserStore.pre.js")

# The page's own files, then the service worker with the list of files and a version made of their
# contents (so a new build replaces the kept copy).
set(_pageFiles index.html page.js manifest.webmanifest icons/icon-192.png icons/icon-512.png)
set(_pageSources)
foreach(_f ${_pageFiles})
  list(APPEND _pageSources "${_page}/${_f}")
endforeach()
add_custom_command(
  OUTPUT "${LEGWORK_WEB_SITE}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DPAGE=${_page} -DSITE=${LEGWORK_WEB_SITE} "-DPAGE_FILES=${_pageFiles}"
          -P "${_page}/WriteSite.cmake"
  DEPENDS legwork ${_pageSources} "${_page}/sw.js.in" "${_page}/WriteSite.cmake"
  COMMENT "The web page, manifest, icons and service worker in ${LEGWORK_WEB_SITE}"
  VERBATIM)
add_custom_target(legwork_web_site ALL DEPENDS "${LEGWORK_WEB_SITE}/sw.js")
