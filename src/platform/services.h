// Short names for the services the behaviours call every frame.
#pragma once

#include <string_view>

#include "platform/engine.h"
#include "platform/text.h"

namespace zd {

inline float delta_time() {
    return engine().clock.delta_time();
}
inline float unscaled_delta_time() {
    return engine().clock.unscaled_delta_time();
}
inline float time_since_start() {
    return engine().clock.time_since_start();
}
inline Random& rng() {
    return engine().random;
}
inline PreferenceStore& prefs() {
    return engine().prefs();
}
inline Scene& current_scene() {
    return *engine().scene();
}
inline AudioSystem& engine_audio() {
    return engine().audio;
}
inline void debug_log(std::string_view line) {
    engine().log.write(line);
}
inline void load_scene(const std::string& name) {
    engine().request_scene(name);
}

}  // namespace zd
