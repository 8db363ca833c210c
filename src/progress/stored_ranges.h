// The range each saved integer of progress may hold, and the checked read of it. The writers keep
// the values in range; a value outside (a hand-edited or damaged store) is reported once and read
// as the nearest value of the range (a negative money or resource count reads as 0, a flag above 1
// as 1), but for the equipped perk, where a number that names no perk reads as none.
#pragma once

#include <cstdint>
#include <string>

namespace zd {
class PreferenceStore;
}

namespace zd::prefs_keys {

struct IntRange {
    int32_t lo;
    int32_t hi;
    bool choice = false;  // outside reads as 0 (none), not as the nearest end
};

// The range of an integer key: a fixed key of prefs_keys.h or one built from a prefix. Slot
// indices are checked against the loadout's lists where the guns are made, so they read as any
// value from 0 up; the equipped skill is taken as none by the skills when it names none of them;
// a key the table does not know reads as any integer.
IntRange int_range(const std::string& key);

// The stored integer `key`, in its range (see read_int_value).
int32_t read_progress(PreferenceStore& store, const std::string& key);

}  // namespace zd::prefs_keys
