# The libraries of the web build. GLM and nlohmann's JSON are header-only: the system's headers are
# linked into a folder of their own, so that no other system header reaches the WebAssembly
# compiler. Bullet and Dear ImGui come from Debian's source packages (apt-get source, into the build
# folder once; scripts/deps.sh web adds the deb-src line) and are built here, from their own
# single-file builds where they have them, as static WebAssembly libraries.
set(HL_WEB_DEPS ${CMAKE_BINARY_DIR}/deps)
set(HL_WEB_INCLUDE ${HL_WEB_DEPS}/include)
file(MAKE_DIRECTORY ${HL_WEB_INCLUDE})
# GL's core-profile header only declares types and prototypes, as does stb's PNG writer until the
# one source below asks it for its definitions.
foreach(path glm nlohmann GL/glcorearb.h stb/stb_image_write.h)
  if(NOT EXISTS /usr/include/${path})
    message(FATAL_ERROR "/usr/include/${path} is missing: run scripts/deps.sh web (as root)")
  endif()
  get_filename_component(name ${path} NAME)
  get_filename_component(folder ${path} DIRECTORY)
  if(folder STREQUAL "stb")
    set(folder "")  # included as <stb_image_write.h>, as pkg-config's -I/usr/include/stb gives it
  endif()
  if(NOT EXISTS ${HL_WEB_INCLUDE}/${folder}/${name})
    file(MAKE_DIRECTORY ${HL_WEB_INCLUDE}/${folder})
    file(CREATE_LINK /usr/include/${path} ${HL_WEB_INCLUDE}/${folder}/${name} SYMBOLIC)
  endif()
endforeach()
file(WRITE ${HL_WEB_DEPS}/stb_image_write.c "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${HL_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${HL_WEB_INCLUDE})
add_library(Threads::Threads INTERFACE IMPORTED)  # the browser build runs on one thread

# Debian's source packages of the versions the desktop links.
function(hl_source_package package out)
  file(GLOB found LIST_DIRECTORIES true ${HL_WEB_DEPS}/src/${package}-[0-9]*)
  if(NOT found)
    file(MAKE_DIRECTORY ${HL_WEB_DEPS}/src)
    message(STATUS "Fetching Debian's source package of ${package}")
    execute_process(COMMAND apt-get source ${package} WORKING_DIRECTORY ${HL_WEB_DEPS}/src
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
    file(GLOB found LIST_DIRECTORIES true ${HL_WEB_DEPS}/src/${package}-[0-9]*)
    if(NOT status EQUAL 0 OR NOT found)
      message(FATAL_ERROR "apt-get source ${package} failed (scripts/deps.sh web adds the deb-src line): ${error}")
    endif()
  endif()
  list(GET found 0 dir)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

hl_source_package(bullet HL_BULLET_SOURCE)
add_library(highline_bullet STATIC ${HL_BULLET_SOURCE}/src/btLinearMathAll.cpp
  ${HL_BULLET_SOURCE}/src/btBulletCollisionAll.cpp ${HL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
target_include_directories(highline_bullet SYSTEM PUBLIC ${HL_BULLET_SOURCE}/src)
target_compile_options(highline_bullet PRIVATE -w)
add_library(PkgConfig::HL_BULLET ALIAS highline_bullet)

hl_source_package(imgui HL_IMGUI_SOURCE)
add_library(highline_imgui STATIC ${HL_IMGUI_SOURCE}/imgui.cpp ${HL_IMGUI_SOURCE}/imgui_draw.cpp
  ${HL_IMGUI_SOURCE}/imgui_tables.cpp ${HL_IMGUI_SOURCE}/imgui_widgets.cpp
  ${HL_IMGUI_SOURCE}/backends/imgui_impl_opengl3.cpp)
# The headers as the desktop's package installs them: imgui.h and the back ends' side by side.
target_include_directories(highline_imgui SYSTEM PUBLIC ${HL_IMGUI_SOURCE} ${HL_IMGUI_SOURCE}/backends)
target_compile_options(highline_imgui PRIVATE -w)

enable_language(C)
add_library(highline_stb STATIC ${HL_WEB_DEPS}/stb_image_write.c)
target_include_directories(highline_stb SYSTEM PUBLIC ${HL_WEB_INCLUDE})
target_compile_options(highline_stb PRIVATE -w)
