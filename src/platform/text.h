// Numbers as the game writes them into labels.
#pragma once

#include <string>
#include <string_view>

namespace zd {

// Integers as plain decimal: "57", "-3".
std::string label(int value);
// `before`, the integer as label() writes it, then `after`, into `out` in place: a label rewritten
// every frame keeps its room instead of building a new string.
void set_label(std::string& out, std::string_view before, int value, std::string_view after = {});
// Floats in the shortest form that reads back to the same float: "12", "0.7".
std::string label(float value);
// Truncation toward zero, as labels show numbers; saturates instead of overflowing.
int trunc_to_int(float value);
// Rounding to the nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int round_half_even(float value);

}  // namespace zd
