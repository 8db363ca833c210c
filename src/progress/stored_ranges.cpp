/*
 * Gives each integer progress key the range its stored value may have, and reads values through
 * that range. int_range looks for an exact name first, then for a key built from a prefix and
 * numbers; read_progress passes the bounds it finds to the preference reader.
 */
#include "progress/stored_ranges.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "platform/prefs/preference_store.h"
#include "progress/prefs_keys.h"

namespace zd::prefs_keys {

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr IntRange kCount{0, kMax};  // money, resources, records, upgrade levels
constexpr IntRange kFlag{0, 1};      // bought, owned, equipped once

struct FixedRange {
    std::string_view key;
    IntRange range;
};

// slot1 admits only 0, and pick_chac is the one entry marked as a choice, which sends it through
// read_int_choice.
constexpr FixedRange kFixed[] = {
    {money, kCount},      {potion1, kCount},         {potion2, kCount},       {pill, kCount},
    {dna, kCount},        {total_kill, kCount},      {boss_kill, kCount},     {maxday, kCount},
    {dmg_bullet, kCount}, {hp_box, kCount},          {power_battery, kCount}, {dmg_genade, kCount},
    {ammo_box, kCount},   {mutant_rage, kFlag},      {mutant_revive, kFlag},  {mutant_regen, kFlag},
    {mutant_invi, kFlag}, {pick_chac, {0, 4, true}}, {isbuy_rage, kFlag},     {slot1, {0, 0}},
    {slot2, kCount},      {slot3, kCount},           {giftcode_count, kFlag},
};

// Whether `key` is `prefix` followed by a plain decimal number (and, for the guns, "-" and
// another one).
bool built_from(std::string_view key, std::string_view prefix, bool two_numbers) {
    if (key.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = key.substr(prefix.size());
    auto take_number = [&rest] {
        size_t n = 0;
        while (n < rest.size() && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
        rest.remove_prefix(n);
        return n > 0;
    };
    if (!take_number()) return false;
    if (two_numbers) {
        if (rest.empty() || rest.front() != '-') return false;
        rest.remove_prefix(1);
        if (!take_number()) return false;
    }
    // Leftover text means no match: "slot2" fits the slot prefix, "slot2x" does not.
    return rest.empty();
}

}  // namespace

IntRange int_range(const std::string& key) {
    // The exact names must come first: slot1 also fits the slot prefix and would otherwise get the
    // wider kCount range.
    for (const FixedRange& f : kFixed) {
        if (f.key == key) return f.range;
    }
    if (built_from(key, is_gun_buy_prefix, true) || built_from(key, is_gun_select_prefix, false) ||
        built_from(key, is_skill_buy_prefix, false) || built_from(key, isbuy_prefix, false)) {
        return kFlag;
    }
    if (built_from(key, slot_prefix, false)) return kCount;
    // A key that matches nothing, such as skill, keeps the full 32-bit range.
    return {std::numeric_limits<int32_t>::min(), kMax};
}

int32_t read_progress(PreferenceStore& store, const std::string& key) {
    const IntRange r = int_range(key);
    if (r.choice) return read_int_choice(store, key, r.lo, r.hi, 0);
    return read_int_value(store, key, r.lo, r.hi);
}

}  // namespace zd::prefs_keys
