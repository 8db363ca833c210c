// Fuzzes the desktop bindings file: any text must parse into checked bindings or be refused with
// a message, and bindings that parse must drive a scene without a NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop/bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zd::BindingConfig c;
    std::string error;
    if (!zd::parse_bindings(text, "fuzz.json", c, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!std::isfinite(c.mouse_scale) || !std::isfinite(c.stick_speed) ||
        !(c.stick_dead_zone > 0 && c.stick_dead_zone < 1))
        std::abort();
    zd::Bindings b(c);
    b.gamepad_stick("left", 0, 0);
    b.gamepad_stick("right", 0.3f, -0.2f);
    b.mouse_motion(3, 4, 1);
    b.key(c.key_up, true);
    b.apply(0.02f);
    b.release_all();
    return 0;
}
