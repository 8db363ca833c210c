// The functions of web_library.js, the browser side of the web frontend.
#pragma once

extern "C" {
void zd_js_notice(const char* text);
int zd_js_store_set(const char* key, const char* value);
int zd_js_store_remove(const char* key);
int zd_js_store_dump(const char* prefix, char* buf, int cap);
// A null `buf` with `cap` 0 asks for the length, negative when nothing is kept; read_item() then
// passes one byte more for the terminator.
int zd_js_store_get(const char* key, char* buf, int cap);
void zd_js_store_error(char* buf, int cap);
int zd_js_audio_open();
void zd_js_audio_run(int run);
void zd_js_audio_state(char* buf, int cap);
int zd_js_prompt(const char* title, const char* current, char* buf, int cap);
int zd_js_download(const char* path);
void zd_js_pick_file(const char* dir, int cap);
// Polled each step; nonzero means `buf` now names a picked file.
int zd_js_take_picked_file(char* buf, int cap);
void zd_js_canvas_css_size(double* w, double* h);
}
