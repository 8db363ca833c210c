// Fills in what the C++ library of Debian's emscripten (3.1.6) lacks of C++17/20 and the game
// uses: std::bit_cast, and std::to_chars / std::from_chars for float and double. Included first
// in every file of the browser build (-include), nowhere else.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
// Both types must have the same size and be trivially copyable, or the overload drops out. The
// builtin works in constant expressions, where a memcpy copy could not be used.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace zd::compat {

// float goes through strtof and not through a narrowed strtod, because rounding twice can land on
// a neighbouring float and make a good digit count look wrong.
template <class T>
T parse_back(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// All or nothing: text that does not fit leaves the buffer untouched and returns last with
// value_too_large. No terminating zero is written, so 5 characters fit exactly into 5 bytes.
inline std::to_chars_result put(char* first, char* last, const char* text) {
    size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc{}};
}

// The fewest significant digits (1..17) that read back to the same value.
template <class T>
int shortest_digits(T value) {
    // 9 digits tell apart all floats and 17 all doubles, so the loop stops short of that count and
    // returns it untested.
    const int most = std::is_same_v<T, float> ? 9 : 17;
    for (int digits = 1; digits < most; ++digits) {
        char sci[64];
        // %e prints one digit before the point, hence digits - 1 after it. For 0.1f the first try
        // is "1e-01", which reads back equal, so the answer is 1.
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (parse_back<T>(sci) == value) return digits;
    }
    return most;
}

// What std::to_chars gives without a precision: the shortest text that reads back the same, in
// the asked form; with no form, fixed or scientific, whichever is shorter (fixed on a tie).
template <class T>
std::to_chars_result shortest(char* first, char* last, T value, int fmt /* 0 none, else */) {
    const double v = static_cast<double>(value);
    // Infinity minus itself is nan, so the second test catches both infinities. A nan loses its
    // minus sign below, while -inf keeps it.
    if (value != value || v - v != 0) {  // nan, inf
        char t[16];
        std::snprintf(t, sizeof t, "%g", v);
        return put(first, last, t[0] == '-' && value != value ? t + 1 : t);
    }
    const int digits = shortest_digits(value);
    // 400 bytes hold the longest fixed text: about 309 digits before the point for the largest
    // double, about 324 after it for the smallest.
    char sci[64], fixed[400];
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // 1234.5 has 5 digits and exponent 3, so 5 - 1 - 3 = 1 decimal. 1500 has 2 digits and gives
    // -2, which is raised to 0 and prints "1500".
    const int decimals = digits - 1 - exponent;
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, v);
    if (fmt == static_cast<int>(std::chars_format::fixed)) return put(first, last, fixed);
    if (fmt == static_cast<int>(std::chars_format::scientific)) return put(first, last, sci);
    if (fmt == static_cast<int>(std::chars_format::general)) {
        char g[64];
        std::snprintf(g, sizeof g, "%.*g", digits, v);
        return put(first, last, g);
    }
    // 1000 stays fixed (4 characters against 5 for "1e+03"), 10000 is a tie and stays fixed,
    // 100000 becomes "1e+05".
    return put(first, last, std::strlen(fixed) <= std::strlen(sci) ? fixed : sci);
}

template <class T>
std::to_chars_result with_precision(char* first, char* last, T value, std::chars_format fmt,
                                    int precision) {
    char buf[400];
    const char* f = fmt == std::chars_format::fixed        ? "%.*f"
                    : fmt == std::chars_format::scientific ? "%.*e"
                    : fmt == std::chars_format::hex        ? "%.*a"
                                                           : "%.*g";
    // A negative precision becomes 6, the default of %e, %f and %g. Widening a float to double is
    // exact and changes no digit.
    std::snprintf(buf, sizeof buf, f, precision < 0 ? 6 : precision, static_cast<double>(value));
    return put(first, last, buf);
}

// value is written only on success; after either error the caller's old value stands. An empty
// range is refused before its first character is read.
template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value, std::chars_format fmt) {
    // No leading space or '+', as std::from_chars; the longest number that reads.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminating zero, which the range lacks; without the copy they
    // could read past last.
    std::string text(first, last);
    if (fmt != std::chars_format::hex &&
        (text.find('x') != std::string::npos || text.find('X') != std::string::npos)) {
        size_t x = text.find_first_of("xX");
        text.resize(x);  // "0x1" reads as 0 followed by "x1"
    }
    char* end = nullptr;
    // The C functions set errno on failure but do not clear it on success, so an old ERANGE would
    // be taken for this number's.
    errno = 0;
    T v = 0;
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(text.c_str(), &end);
    else
        v = std::strtod(text.c_str(), &end);
    // Nothing was read. This also catches text that began with x and was cut to nothing above.
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // end points into the copy, so its offset is carried over to the caller's buffer.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc{}};
}

}  // namespace zd::compat

namespace std {
// Form 0 equals none of the chars_format values, so shortest falls through to its choice by
// length.
inline to_chars_result to_chars(char* first, char* last, float value) {
    return zd::compat::shortest(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return zd::compat::shortest(first, last, value, 0);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return zd::compat::shortest(first, last, value, static_cast<int>(fmt));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return zd::compat::shortest(first, last, value, static_cast<int>(fmt));
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                                int precision) {
    return zd::compat::with_precision(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    return zd::compat::with_precision(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return zd::compat::parse(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return zd::compat::parse(first, last, value, fmt);
}
}  // namespace std
