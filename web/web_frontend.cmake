# The browser frontend (src/platform/web) over the desktop's GLES 3 renderer, UI drawing, touch
# layer, bindings and mixer, and the page's program zdays_web; zdays itself is linked to run
# headless under node (the same JSON line as the native `zdays --headless`).
# Everything of the desktop frontend but its SDL2 window, events, sound device and screenshots.
file(GLOB ZDAYS_WEB_SHARED_DESKTOP_SOURCES CONFIGURE_DEPENDS src/platform/desktop/*.cpp)
list(FILTER ZDAYS_WEB_SHARED_DESKTOP_SOURCES EXCLUDE REGEX
  "src/platform/desktop/(window|sdl_audio|desktop_[a-z]+|screenshot)\\.cpp$")
file(GLOB ZDAYS_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(zdays_web_frontend STATIC ${ZDAYS_WEB_SHARED_DESKTOP_SOURCES} ${ZDAYS_WEB_SOURCES})
target_include_directories(zdays_web_frontend BEFORE PRIVATE ${ZDAYS_GUARD_ENGINE})
target_link_libraries(zdays_web_frontend PUBLIC zdays_platform zdays_web_imgui zdays_web_stb)
target_compile_definitions(zdays_web_frontend PUBLIC ZDAYS_HAVE_WEB=1)

set(ZDAYS_WEB_LINK_FLAGS
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB)

target_link_options(zdays PRIVATE ${ZDAYS_WEB_LINK_FLAGS} "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/node_env.js" -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

# The page's program: zdays_web.js, .wasm and .data (the content and the UI font, packed at the
# paths the game reads them from).
set(ZDAYS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${ZDAYS_WEB_FONT})
  message(FATAL_ERROR "${ZDAYS_WEB_FONT} is missing: install fonts-dejavu-core")
endif()
add_executable(zdays_web src/app/web_main.cpp)
set_target_properties(zdays_web PROPERTIES SUFFIX ".js")
target_link_libraries(zdays_web PRIVATE zdays_web_frontend zdays_launch zdays_game zdays_content zdays_platform)
set(ZDAYS_WEB_JS_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/web_library.js)
file(GLOB_RECURSE ZDAYS_WEB_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/*)
set_property(TARGET zdays_web PROPERTY LINK_DEPENDS ${ZDAYS_WEB_JS_LIBRARY} ${ZDAYS_WEB_CONTENT_FILES})
target_link_options(zdays_web PRIVATE ${ZDAYS_WEB_LINK_FLAGS}
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "SHELL:--js-library ${ZDAYS_WEB_JS_LIBRARY}"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zd_web_state,_zd_web_audio_mix"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${ZDAYS_WEB_FONT}@${ZDAYS_WEB_FONT}")

# The browser store's test, run under node by web/check over a fake localStorage.
add_executable(zdays_web_store_test tests/web/web_store_test.cpp)
target_link_libraries(zdays_web_store_test PRIVATE zdays_web_frontend zdays_platform)
set_property(TARGET zdays_web_store_test PROPERTY LINK_DEPENDS ${ZDAYS_WEB_JS_LIBRARY}
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/fake_storage.js)
target_link_options(zdays_web_store_test PRIVATE ${ZDAYS_WEB_LINK_FLAGS} -sENVIRONMENT=node
  -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 "-sEXPORTED_RUNTIME_METHODS=UTF8ToString"
  "SHELL:--js-library ${ZDAYS_WEB_JS_LIBRARY}"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/fake_storage.js")
