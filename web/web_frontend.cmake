# The browser frontend (src/platform/web) over the desktop's GLES 3 renderer, UI drawing, touch
# layer, bindings and mixer, and the page's program zdays_web; zdays itself is linked to run
# headless under node (the same JSON line as the native `zdays --headless`).
set(ZDAYS_WEB_SHARED_DESKTOP_SOURCES
  audio_mixer.cpp bindings.cpp clip_warmup.cpp figure_parts.cpp figures.cpp gl_util.cpp mat4.cpp
  meshes.cpp renderer.cpp scene_collect.cpp touch_layer.cpp ui_draw.cpp ui_layout.cpp)
list(TRANSFORM ZDAYS_WEB_SHARED_DESKTOP_SOURCES PREPEND src/platform/desktop/)
file(GLOB ZDAYS_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(zdays_web_frontend STATIC ${ZDAYS_WEB_SHARED_DESKTOP_SOURCES} ${ZDAYS_WEB_SOURCES})
target_link_libraries(zdays_web_frontend PUBLIC zdays_core zdays_web_imgui zdays_web_stb)
target_compile_definitions(zdays_web_frontend PUBLIC ZDAYS_HAVE_WEB=1)

set(ZDAYS_WEB_LINK_FLAGS
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB)

target_link_options(zdays PRIVATE ${ZDAYS_WEB_LINK_FLAGS} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
