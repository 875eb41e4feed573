# The web preset's toolchain: Debian's emscripten package, with what it needs to build here. Its
# own cache of system libraries is frozen (read-only); emcc writes into its cache as it links, so a
# copy in the build folder serves instead (EM_CACHE, with EM_FROZEN_CACHE empty: both set by the
# preset, for the build too). NODE_PATH=/usr/share/nodejs lets its JavaScript tools find acorn.
set(HL_EM_SYSTEM_CACHE /usr/share/emscripten/cache)
if(NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "emscripten is not installed: run scripts/deps.sh web (as root)")
endif()
if("$ENV{EM_CACHE}" STREQUAL "")
  message(FATAL_ERROR "EM_CACHE is not set: configure the web build with its preset (cmake --preset web)")
endif()
if(NOT EXISTS "$ENV{EM_CACHE}/sysroot")
  message(STATUS "Copying emscripten's system libraries to $ENV{EM_CACHE}")
  # The link-time-optimisation and position-independent variants (four fifths of it) stay behind:
  # this build uses neither.
  file(COPY "${HL_EM_SYSTEM_CACHE}/" DESTINATION "$ENV{EM_CACHE}" PATTERN cache.lock EXCLUDE
    PATTERN lto EXCLUDE PATTERN pic EXCLUDE PATTERN lto-pic EXCLUDE)
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
