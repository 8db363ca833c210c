# The browser build (emcmake cmake ... configures it; web/build drives the whole thing).
#
# Debian ships no wasm builds of Bullet, Dear ImGui and SQLite: web/build compiles them from their
# Debian source packages into ZDAYS_WEB_DEPS (lib/, include/) and links the header-only
# libraries (nlohmann-json, CLI11, stb) from the system's headers. This file makes the same
# imported targets the native build finds with pkg-config and find_package, so every library
# above links unchanged.
set(ZDAYS_WEB_DEPS "" CACHE PATH "Prefix of the emcc-built libraries (web/build makes it)")
if(NOT EXISTS "${ZDAYS_WEB_DEPS}/lib/libbullet.a")
  message(FATAL_ERROR "ZDAYS_WEB_DEPS='${ZDAYS_WEB_DEPS}' holds no emcc-built libraries; "
    "build the browser version with web/build, which makes them")
endif()

function(zdays_web_library target lib include)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${ZDAYS_WEB_DEPS}/lib/${lib}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ZDAYS_WEB_DEPS}/include/${include}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZDAYS_WEB_DEPS}/include/${include}")
endfunction()

zdays_web_library(PkgConfig::BULLET libbullet.a bullet)
set(BULLET_INCLUDE_DIRS "${ZDAYS_WEB_DEPS}/include/bullet")
zdays_web_library(SQLite::SQLite3 libsqlite3.a sqlite)
zdays_web_library(zdays_web_imgui libimgui.a imgui)
set_property(TARGET zdays_web_imgui PROPERTY INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3)

# Header-only libraries: web/build links the system's header folders in here (never all of
# /usr/include, whose C library headers are not emscripten's).
function(zdays_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ZDAYS_WEB_DEPS}/include/system"
    INTERFACE_INCLUDE_DIRECTORIES "${ZDAYS_WEB_DEPS}/include/system")
endfunction()
zdays_web_headers(nlohmann_json::nlohmann_json)
zdays_web_headers(CLI11::CLI11)
zdays_web_headers(zdays_web_stb)
set_property(TARGET zdays_web_stb APPEND PROPERTY
  INTERFACE_INCLUDE_DIRECTORIES "${ZDAYS_WEB_DEPS}/include/system/stb")

# Every optimised link needs node's acorn from Debian's node modules.
if(NOT DEFINED ENV{NODE_PATH})
  message(WARNING "NODE_PATH is unset; optimised emscripten links need NODE_PATH=/usr/share/nodejs")
endif()

# Optimised for size and speed alike; C++20 pieces the toolchain's library lacks come from one
# header included first.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# The loaders and the command line catch what the JSON reader and CLI11 throw: exceptions are
# caught as in the native build (emscripten's default aborts on the first throw).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_options(-Wno-potentially-evaluated-expression "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/libcxx_compat.h")
