# The browser build's front-ends (the web preset): the headless runner for node and the page. The
# run and the renderer are the desktop's (app/run, app/gl); app/web is the browser host.
# The developer overlay is built into development builds only.
if(NOT HIGHLINE_DEVELOPMENT)
  set(HL_DEV_SOURCES "")
endif()
set(HL_STB highline_stb)
highline_add_app_rooms()
file(GLOB HL_WEB_HOST_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
list(REMOVE_ITEM HL_WEB_HOST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/web/NodeMain.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/web/PageMain.cpp)
highline_add_app_room(highline_web_host SOURCES ${HL_WEB_HOST_SOURCES}
  LINKS highline_game highline_gl highline_run $<TARGET_NAME_IF_EXISTS:highline_dev>)
# What the node runner and the page link: every front-end of the browser.
add_library(highline_app INTERFACE)
target_link_libraries(highline_app INTERFACE highline_web_host)

# Exceptions are caught (the JSON reader's, the file system's); the heap grows as scenes load.
set(HL_WEB_LINK_OPTIONS -fexceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

# node: the command line on the real file system, for the trace comparisons.
add_executable(highline_node app/web/NodeMain.cpp)
target_link_libraries(highline_node PRIVATE highline_app highline_warnings)
target_link_options(highline_node PRIVATE ${HL_WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The page: the game's program beside the page's own files, in build/web/site, ready to serve.
set(HL_SITE ${CMAKE_BINARY_DIR}/site)
set(HL_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(HL_FONT_FILES "")
foreach(font ${HL_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: run scripts/deps.sh web (as root)")
  endif()
  list(APPEND HL_FONT_FILES "--preload-file=${font}@${font}")
endforeach()
add_executable(highline_web app/web/PageMain.cpp)
set_target_properties(highline_web PROPERTIES OUTPUT_NAME highline RUNTIME_OUTPUT_DIRECTORY ${HL_SITE})
target_link_libraries(highline_web PRIVATE highline_app highline_warnings)
target_link_options(highline_web PRIVATE ${HL_WEB_LINK_OPTIONS} -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2 -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1 ${HL_FONT_FILES}
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=ccall)
file(GLOB HL_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*)
list(FILTER HL_PAGE_FILES EXCLUDE REGEX "sw\\.js\\.in$")
# The service worker's cache is named after a digest of everything it caches, so that a new build
# replaces the old copy on the players' devices.
add_custom_command(TARGET highline_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${HL_PAGE_FILES} ${HL_SITE}
  COMMAND ${CMAKE_COMMAND} -DSITE=${HL_SITE} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  VERBATIM)
