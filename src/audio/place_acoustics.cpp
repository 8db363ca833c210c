/*
 * Writes clamped reverb settings into the engine's audio on start and resets them to defaults on
 * detach.
 */
#include "audio/place_acoustics.h"

#include <algorithm>

#include "platform/scene/fields.h"
#include "platform/services.h"

namespace zd {

void place_acoustics::fields(FieldVisitor& v) {
    v.field("reverb_send", reverb_send);
    v.field("reverb_seconds", reverb_seconds);
}

void place_acoustics::start() {
    engine_audio().acoustics = {std::clamp(reverb_send, 0.0f, 1.0f),
                                std::clamp(reverb_seconds, 0.1f, 10.0f)};
}

void place_acoustics::on_detach() {
    // Detaching may happen with no engine left, so that is checked first.
    if (has_engine()) engine_audio().acoustics = {};
}

}  // namespace zd
