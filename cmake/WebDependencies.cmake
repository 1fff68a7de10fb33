# The web build's outside libraries (scripts/web builds them into TALLOWMERE_WEB_DEPS from the same Debian source
# versions the desktop links). Headers-only libraries are the desktop's Debian headers; the browser's WebGL 2
# takes the place of libepoxy's GL loader.
set(TALLOWMERE_WEB_DEPS "" CACHE PATH "Folder holding the libraries built for the web by scripts/web")
if(NOT EXISTS "${TALLOWMERE_WEB_DEPS}/include")
    message(FATAL_ERROR "TALLOWMERE_WEB_DEPS does not hold the web libraries; build with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TALLOWMERE_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${TALLOWMERE_WEB_DEPS})
link_directories(${TALLOWMERE_WEB_DEPS}/lib)
set(web_include ${TALLOWMERE_WEB_DEPS}/include)

# The desktop's shared fmt and spdlog libraries are compiled from these same headers.
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${web_include})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_TLS)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})

add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)

# Debian's libstb ships its implementations compiled; the web build compiles the ones the game uses.
add_library(PkgConfig::UI_STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::UI_STB SYSTEM INTERFACE ${web_include}/stb)
target_link_libraries(PkgConfig::UI_STB INTERFACE tallowmere_web_stb)
add_library(tallowmere_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/WebStb.c)
target_include_directories(tallowmere_web_stb SYSTEM PRIVATE ${web_include}/stb)
set(STB_LIBRARY tallowmere_web_stb CACHE STRING "stb's implementations")
set(STB_INCLUDE_DIR ${web_include}/stb CACHE PATH "stb's headers")

# Recast and Detour's headers, from the same source the web libraries were built from.
set(TALLOWMERE_RECAST_INCLUDE_DIR ${web_include}/recastnavigation)

# Coroutines' symmetric transfer needs wasm tail calls (every current browser has them); the toolchain's C++
# library keeps coroutines under std::experimental, which clang warns about on every use.
# The game's strict readers report errors by exceptions: the browser's own wasm exceptions carry them.
add_compile_options(-mtail-call -fwasm-exceptions -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_link_options(-mtail-call -fwasm-exceptions)

# The SDL2 built from Debian's source, never the toolchain's own (a port it would download).
set(SDL2_DIR ${TALLOWMERE_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "SDL2 for the web" FORCE)
