#include "content/json_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zd {

std::string show(const Json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

namespace {

[[noreturn]] void wrong(const Json& v, const ContentPlace& at, const char* expected) {
    fail(at, std::string("expected ") + expected + ", got " + show(v));
}

std::vector<float> numbers(const Json& v, const ContentPlace& at, size_t lo, size_t hi,
                           const char* expected) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) wrong(v, at, expected);
    std::vector<float> out;
    for (const Json& e : v) {
        if (!e.is_number()) wrong(v, at, expected);
        out.push_back(e.get<float>());
    }
    return out;
}

}  // namespace

float as_float(const Json& v, const ContentPlace& at) {
    if (!v.is_number()) wrong(v, at, "a number");
    return v.get<float>();
}

int as_int(const Json& v, const ContentPlace& at) {
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() <=
            static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return static_cast<int>(v.get<unsigned long long>());
        wrong(v, at, "an integer in the range of int");
    }
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
        wrong(v, at, "an integer in the range of int");
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d == std::floor(d) && std::fabs(d) <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    wrong(v, at, "an integer");
}

bool as_bool(const Json& v, const ContentPlace& at) {
    if (!v.is_boolean()) wrong(v, at, "true or false");
    return v.get<bool>();
}

std::string as_string(const Json& v, const ContentPlace& at) {
    if (!v.is_string()) wrong(v, at, "a string");
    return v.get<std::string>();
}

Vec2 as_vec2(const Json& v, const ContentPlace& at) {
    auto n = numbers(v, at, 2, 2, "[x, y]");
    return {n[0], n[1]};
}

Vec3 as_vec3(const Json& v, const ContentPlace& at) {
    auto n = numbers(v, at, 3, 3, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

Color as_color(const Json& v, const ContentPlace& at) {
    auto n = numbers(v, at, 3, 4, "a colour [r, g, b, a]");
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

Section::Section(const Json& object, ContentPlace& at, const std::string& part)
    : object_(object), at_(at), saved_part_(at.part), saved_field_(at.field) {
    if (!object.is_object()) wrong(object, at, "an object {...}");
    at_.part = part;
    at_.field.clear();
}

Section::~Section() {
    at_.part = saved_part_;
    at_.field = saved_field_;
}

const Json* Section::take(const char* key) {
    at_.field = key;
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

const Json& Section::need(const char* key) {
    const Json* v = take(key);
    if (!v) fail(at_, "missing; it is required");
    return *v;
}

float Section::number(const char* key, float fallback) {
    const Json* v = take(key);
    return v ? as_float(*v, at_) : fallback;
}

int Section::integer(const char* key, int fallback) {
    const Json* v = take(key);
    return v ? as_int(*v, at_) : fallback;
}

bool Section::flag(const char* key, bool fallback) {
    const Json* v = take(key);
    return v ? as_bool(*v, at_) : fallback;
}

std::string Section::text(const char* key, const std::string& fallback) {
    const Json* v = take(key);
    return v ? as_string(*v, at_) : fallback;
}

Vec2 Section::vec2(const char* key, Vec2 fallback) {
    const Json* v = take(key);
    return v ? as_vec2(*v, at_) : fallback;
}

Vec3 Section::vec3(const char* key, Vec3 fallback) {
    const Json* v = take(key);
    return v ? as_vec3(*v, at_) : fallback;
}

Color Section::color(const char* key, Color fallback) {
    const Json* v = take(key);
    return v ? as_color(*v, at_) : fallback;
}

int Section::choice(const char* key, std::initializer_list<const char*> words, int fallback) {
    const Json* v = take(key);
    if (!v) return fallback;
    std::string w = as_string(*v, at_);
    std::string list;
    int i = 0;
    for (const char* word : words) {
        if (w == word) return i;
        list += std::string(i ? ", " : "") + "\"" + word + "\"";
        ++i;
    }
    fail(at_, "expected one of " + list + ", got " + show(*v));
}

void Section::done() {
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
            at_.field = it.key();
            fail(at_, "unknown key" + suggest(it.key(), read_));
        }
    at_.field.clear();
}

}  // namespace zd
