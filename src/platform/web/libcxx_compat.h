// Fills in what the C++ library of Debian's emscripten (3.1.6) lacks of C++20 and the game uses.
// Included first in every file of the browser build (-include), nowhere else.
#pragma once

#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zd::compat {

// The shortest text that reads back to the same float, in fixed or scientific form, whichever is
// shorter (fixed on a tie): what std::to_chars(first, last, float) gives.
inline std::to_chars_result float_to_chars(char* first, char* last, float value) {
    char best[64] = "";
    for (int digits = 1; digits <= 9; ++digits) {
        char sci[64];
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(sci, nullptr) != value && digits < 9 && value == value) continue;
        const char* e = std::strchr(sci, 'e');
        int exponent = e ? std::atoi(e + 1) : 0;
        char fixed[64];
        int decimals = digits - 1 - exponent;
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0,
                      static_cast<double>(value));
        const char* pick = std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
        std::snprintf(best, sizeof best, "%s", pick);
        break;
    }
    size_t n = std::strlen(best);
    if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, best, n);
    return {first + n, std::errc{}};
}

}  // namespace zd::compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return zd::compat::float_to_chars(first, last, value);
}
}  // namespace std
