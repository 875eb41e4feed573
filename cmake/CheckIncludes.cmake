# Checks the includes between the engine rooms (platform/<room>/) and the game folders.
#
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckIncludes.cmake
#
# Rules (each room's README.md says what it may include):
#   - math is the floor: the standard library and GLM only;
#   - core stands on math; every other room stands on core and math, and besides ui may use render
#     and input, and spline, physics and animation may use render;
#   - an include of engine code names its room ("platform/core/GameObject.h"), and every file of
#     platform/ sits in a room;
#   - platform/ includes nothing of the game (shell/, rope/, slackline/, character/, camera/, zipline/,
#     content/) nor of the front-ends (app/), tests or benchmarks;
#   - the game folders include nothing of app/, tests or benchmarks, and stand on floors (each game
#     room's README.md): shell/, rope/ and character/ on platform/ only; camera/ also on shell/;
#     slackline/ and zipline/ also on camera/, character/ and rope/, never on each other; content/
#     on all of the game.
# Every break of a rule is listed; then the script fails with their number.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -P CheckIncludes.cmake")
endif()

set(rooms math core input services audio render spline ui physics animation)
set(allowed_math "")
set(allowed_core math)
foreach(room input services audio render)
  set(allowed_${room} core math)
endforeach()
set(allowed_ui core math render input)
foreach(room spline physics animation)
  set(allowed_${room} core math render)
endforeach()

set(game_folders shell rope slackline character camera zipline content)
# The game floors: what each game folder may include besides platform/ and itself.
set(game_allowed_shell "")
set(game_allowed_rope "")
set(game_allowed_character "")
set(game_allowed_camera shell)
set(game_allowed_slackline shell camera character rope)
set(game_allowed_zipline shell camera character rope)
set(game_allowed_content shell rope character camera slackline zipline)
set(outside_folders ${game_folders} app tests bench)

string(REPLACE ";" ", " room_names "${rooms}")
set(count 0)

# Prints one break of the rules and counts it.
macro(report file text)
  message(NOTICE "${file}: ${text}")
  math(EXPR count "${count} + 1")
endmacro()

# The include lines of a file, as "<path>" or "\"path\"" items.
function(read_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(result "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*(<[^>]*>|\"[^\"]*\")")
      list(APPEND result "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# --- the engine rooms --------------------------------------------------------------------------------

file(GLOB_RECURSE platform_files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*")
foreach(file IN LISTS platform_files)
  if(NOT file MATCHES "^platform/([^/]+)/")
    report("${file}" "sits in no room (the rooms: ${room_names})")
    continue()
  endif()
  set(room "${CMAKE_MATCH_1}")
  if(NOT room IN_LIST rooms)
    report("${file}" "\"${room}\" is not an engine room (the rooms: ${room_names})")
    continue()
  endif()
  if(NOT file MATCHES "\\.(h|hpp|cpp|inl)$")
    continue()
  endif()
  read_includes("${SOURCE_DIR}/${file}" includes)
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" path "${include}")
    if(include MATCHES "^<")
      # Library headers. The floor takes the standard library (no folder, no extension) and GLM.
      if(path MATCHES "^(platform|shell|rope|slackline|character|camera|zipline|content|app|tests|bench)/")
        report("${file}" "includes ${include}: engine and game headers are included with quotes")
      elseif(room STREQUAL "math" AND NOT path MATCHES "^glm/" AND (path MATCHES "/" OR path MATCHES "\\."))
        report("${file}" "includes ${include}: math stands on the standard library and GLM only")
      endif()
      continue()
    endif()
    if(path MATCHES "^platform/([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL room)
        continue()
      endif()
      if(NOT target IN_LIST rooms)
        report("${file}" "includes ${include}: \"${target}\" is not an engine room")
      elseif(NOT target IN_LIST allowed_${room})
        if(allowed_${room})
          string(REPLACE ";" ", " may "${allowed_${room}}")
        else()
          set(may "no other room")
        endif()
        report("${file}" "includes ${include}: ${room} may include only ${may}")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" top "${path}")
    if(top IN_LIST outside_folders)
      report("${file}" "includes ${include}: the engine layer includes nothing of ${top}/")
    else()
      report("${file}" "includes ${include}: an include names its room (\"platform/<room>/...\")")
    endif()
  endforeach()
endforeach()

# --- the game ------------------------------------------------------------------------------------------

foreach(folder IN LISTS game_folders)
  file(GLOB_RECURSE game_files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.inl")
  foreach(file IN LISTS game_files)
    read_includes("${SOURCE_DIR}/${file}" includes)
    foreach(include IN LISTS includes)
      if(include MATCHES "^[<\"]app/")
        report("${file}" "includes ${include}: the game includes nothing of the front-ends (app/)")
        continue()
      endif()
      if(NOT include MATCHES "^\"([^/\"]+)/")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL folder OR target STREQUAL "platform")
        continue()
      endif()
      if(target STREQUAL "tests" OR target STREQUAL "bench")
        report("${file}" "includes ${include}: the game includes nothing of the tests or benchmarks")
      elseif(target IN_LIST game_folders AND NOT target IN_LIST game_allowed_${folder})
        if(folder MATCHES "^(slackline|zipline)$" AND target MATCHES "^(slackline|zipline)$")
          report("${file}" "includes ${include}: the two mini-games never include each other")
          continue()
        endif()
        if(game_allowed_${folder})
          string(REPLACE ";" "/, " may "${game_allowed_${folder}}")
          set(may "platform/ and ${may}/")
        else()
          set(may "platform/ only")
        endif()
        report("${file}" "includes ${include}: ${folder}/ stands on ${may}")
      endif()
    endforeach()
  endforeach()
endforeach()

# --- the front-end rooms -------------------------------------------------------------------------------
# app/ holds the front-ends' rooms and main.cpp (the desktop executable's entry):
#   - gl: the renderer any host with an OpenGL (ES) context draws with; dev: the developer overlay's
#     panels; run: the session, the command line, recordings and the autoplay hands;
#   - desktop (SDL's window, input, sound) and web are the hosts; gl, dev and run include nothing of
#     a host's room nor SDL (<SDL...>), so a second host stands on them unchanged;
#   - gl includes nothing of the game, of run or of dev (it draws the engine's model and knows no
#     run); run takes of gl only its settings type (GraphicsSettings.h), never the renderer: a
#     headless run needs no GL.

set(front_rooms gl dev run)
set(host_rooms desktop web)
string(REPLACE ";" ", " front_room_names "${front_rooms};${host_rooms}")

file(GLOB_RECURSE app_files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/app/*")
foreach(file IN LISTS app_files)
  if(file STREQUAL "app/main.cpp")
    continue()
  endif()
  if(NOT file MATCHES "^app/([^/]+)/")
    report("${file}" "sits in no front-end room (the rooms: ${front_room_names})")
    continue()
  endif()
  set(room "${CMAKE_MATCH_1}")
  if(NOT room IN_LIST front_rooms)
    if(NOT room IN_LIST host_rooms)
      report("${file}" "\"${room}\" is not a front-end room (the rooms: ${front_room_names})")
    endif()
    continue()
  endif()
  if(NOT file MATCHES "\\.(h|hpp|cpp|inl)$")
    continue()
  endif()
  read_includes("${SOURCE_DIR}/${file}" includes)
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" path "${include}")
    if(include MATCHES "^<(SDL|imgui_impl_sdl)")
      report("${file}" "includes ${include}: app/${room} includes nothing of SDL (that is the desktop host's)")
    elseif(room STREQUAL "gl" AND path MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST game_folders)
      report("${file}" "includes ${include}: app/gl draws the engine's model and includes nothing of the game")
    elseif(path MATCHES "^app/([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(target IN_LIST host_rooms)
        report("${file}" "includes ${include}: app/${room} includes nothing of a host (app/${target}/)")
      elseif(room STREQUAL "gl" AND (target STREQUAL "run" OR target STREQUAL "dev"))
        report("${file}" "includes ${include}: app/gl includes nothing of app/${target}/")
      elseif(room STREQUAL "run" AND target STREQUAL "gl" AND NOT path STREQUAL "app/gl/GraphicsSettings.h")
        report("${file}" "includes ${include}: app/run takes of app/gl only GraphicsSettings.h")
      endif()
    endif()
  endforeach()
endforeach()

if(count GREATER 0)
  message(FATAL_ERROR "engine rooms: ${count} breaks of the include rules (listed above)")
endif()
message(STATUS "engine rooms: every include is allowed")
