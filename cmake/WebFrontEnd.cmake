# The browser build's front-ends (the web preset): the headless runner for node and the page. The
# run and the renderer are the desktop's (app/run, app/gl); app/web is the browser host.
file(GLOB HL_WEB_APP_SOURCES CONFIGURE_DEPENDS app/run/*.cpp app/gl/*.cpp app/web/*.cpp)
if(HIGHLINE_DEVELOPMENT)
  file(GLOB HL_WEB_DEV_SOURCES CONFIGURE_DEPENDS app/dev/*.cpp)
  list(APPEND HL_WEB_APP_SOURCES ${HL_WEB_DEV_SOURCES})
endif()
list(REMOVE_ITEM HL_WEB_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/web/NodeMain.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/web/PageMain.cpp)
add_library(highline_app STATIC ${HL_WEB_APP_SOURCES})
target_link_libraries(highline_app PUBLIC highline_game highline_imgui highline_stb PRIVATE highline_warnings)
target_compile_definitions(highline_app PRIVATE HIGHLINE_VERSION="${PROJECT_VERSION}")
target_precompile_headers(highline_app PRIVATE ${HL_PCH_HEADERS} "platform/core/Engine.h" "platform/core/GameObject.h")

# Exceptions are caught (the JSON reader's, the file system's); the heap grows as scenes load.
set(HL_WEB_LINK_OPTIONS -fexceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

# node: the command line on the real file system, for the trace comparisons.
add_executable(highline_node app/web/NodeMain.cpp)
target_link_libraries(highline_node PRIVATE highline_app highline_warnings)
target_link_options(highline_node PRIVATE ${HL_WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
