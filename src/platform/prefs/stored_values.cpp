// Checks on values read back from the preference store.

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/text.h"

namespace zd {

// An absent key returns `absent` silently, while a value that is present but not finite or outside
// lo..hi returns `fallback`; neither of these two is checked against the range itself.
float read_float_setting(PreferenceStore& s, const std::string& key, float lo, float hi,
                         float fallback, float absent) {
    if (!s.has_key(key)) return absent;
    const float v = s.get_float(key);
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    // Once per store, key and value: the reader may look every frame.
    const std::string text = std::isnan(v) ? "nan" : label(v);
    // The newline keeps key and value apart in the report tag, so a setting that later turns bad
    // with another value is reported again.
    if (s.first_report(key + '\n' + text)) {
        report_error("the saved setting '" + key + "' in " + s.location() + " is " + text +
                     ", not a number from " + label(lo) + " to " + label(hi) + "; using " +
                     label(fallback) + " instead");
    }
    return fallback;
}

namespace {

// Out-of-range values go to the nearer bound when `clamp` is set: with 0 to 10, 12 gives 10 and -3
// gives 0. Otherwise both give `fallback`.
int32_t checked_int(PreferenceStore& s, const std::string& key, int32_t lo, int32_t hi, bool clamp,
                    int32_t fallback) {
    const int32_t v = s.get_int(key);
    if (v >= lo && v <= hi) return v;
    const int32_t safe = clamp ? (v < lo ? lo : hi) : fallback;
    if (s.first_report(key + '\n' + std::to_string(v))) {
        report_error("the saved value '" + key + "' in " + s.location() + " is " +
                     std::to_string(v) + ", not a whole number from " + std::to_string(lo) +
                     " to " + std::to_string(hi) + "; using " + std::to_string(safe) + " instead");
    }
    return safe;
}

}  // namespace

int32_t read_int_value(PreferenceStore& s, const std::string& key, int32_t lo, int32_t hi) {
    // The final 0 is only a filler, as clamping does not read the fallback.
    return checked_int(s, key, lo, hi, true, 0);
}

int32_t read_int_choice(PreferenceStore& s, const std::string& key, int32_t lo, int32_t hi,
                        int32_t fallback) {
    return checked_int(s, key, lo, hi, false, fallback);
}

}  // namespace zd
