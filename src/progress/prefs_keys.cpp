/*
 * Builds the numbered progress keys from a prefix and decimal numbers; int_range parses these same
 * shapes, so a change of format has to be made in both places.
 */
#include "progress/prefs_keys.h"

namespace zd::prefs_keys {

std::string is_gun_buy(int num, int numslot) {
    return is_gun_buy_prefix + std::to_string(num) + "-" + std::to_string(numslot);
}

std::string is_gun_select(int num) {
    return is_gun_select_prefix + std::to_string(num);
}

std::string slot(int numslot) {
    return slot_prefix + std::to_string(numslot);
}

std::string is_skill_buy(int num) {
    return is_skill_buy_prefix + std::to_string(num);
}

std::string isbuy(int n) {
    return isbuy_prefix + std::to_string(n);
}

}  // namespace zd::prefs_keys
