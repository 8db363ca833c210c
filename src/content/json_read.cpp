/*
 * Parses content text and converts its values to the engine's types, turning each refusal into a
 * ContentError that tells where it happened. The text is checked for depth, then parsed; the as_
 * functions check type and range and quote the offending value through show(). Section reads one
 * JSON object key by key: it moves the shared ContentPlace to its part, remembers the keys asked
 * for, and puts the place back when it ends. done() belongs after the last read, since it refuses
 * whatever was not asked for.
 */
#include "content/json_read.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zd {

namespace {

// The longest text show() returns, in bytes, its "..." included.
constexpr size_t kShown = 60;

// Writes v into out until out holds more than kShown characters; iterates only over what it
// shows, so a value nested 50,000 deep or holding a million entries costs nothing.
void render(const Json& v, std::string& out, int depth) {
    if (out.size() > kShown) return;
    // The outermost value has depth 0, so nine levels are written and anything deeper becomes
    // "...".
    if (depth > 8) {
        out += "...";
        return;
    }
    if (v.is_array() || v.is_object()) {
        const bool obj = v.is_object();
        out += obj ? '{' : '[';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Tested again for each entry, because the text may have filled up during the previous
            // one; the bracket is then left open, as show() cuts the text anyway.
            if (out.size() > kShown) return;
            if (!first) out += ", ";
            first = false;
            // Dumping the key as a JSON string gives it quotes and escapes.
            if (obj) out += Json(it.key()).dump() + ": ";
            render(*it, out, depth + 1);
        }
        out += obj ? '}' : ']';
        return;
    }
    out += v.dump();
}

}  // namespace

std::string show(const Json& v) {
    std::string s;
    render(v, s, 0);
    // 57 characters and three dots make 60.
    if (s.size() > kShown) s = s.substr(0, kShown - 3) + "...";
    return s;
}

namespace {

std::string at_position(const std::string& path, const std::string& text, size_t index) {
    auto [line, column] = line_column(text, index);
    return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." gives
// "syntax error ...".
std::string parse_problem(const std::string& what) {
    size_t at = what.find("parse error");
    // A missing "parse error" carries npos through to the return, which then gives the whole
    // message; otherwise the + 2 steps over the colon and space.
    size_t colon = at == std::string::npos ? at : what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The place of a number token the parser refused as out of range ("1e999"): the first number
// in the text spelt that way.
size_t number_at(const std::string& text, const std::string& token) {
    // An empty token would match at the first position tried and point at an innocent place.
    if (token.empty()) return std::string::npos;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
            continue;
        }
        // The character before must be one that can precede a value, so "1e999" is not found
        // inside "-1e999" or "21e999".
        if (text.compare(i, token.size(), token) == 0 &&
            (i == 0 || std::string("[{,: \t\r\n").find(text[i - 1]) != std::string::npos))
            return i;
    }
    return std::string::npos;
}

}  // namespace

Json parse_content_text(const std::string& text, const std::string& path,
                        const Json::parser_callback_t& check) {
    // Done before parsing, so an overly deep text is refused without a tree being built from it.
    if (size_t deep = json_too_deep_at(text, kMaxJsonDepth); deep != std::string::npos) {
        throw ContentError(at_position(path, text, deep) + "arrays and objects nested more than " +
                           std::to_string(kMaxJsonDepth) + " deep; content never nests so far");
    }
    try {
        // The first flag makes the parser throw, which the handlers below depend on; the second
        // lets content carry comments.
        return Json::parse(text, check, true, true);
    } catch (const Json::parse_error& e) {
        // `byte` counts the characters read, the last of them being the offending one.
        throw ContentError(at_position(path, text, e.byte > 0 ? e.byte - 1 : 0) +
                           parse_problem(e.what()));
    } catch (const Json::out_of_range& e) {
        // "number overflow parsing '1e999'": no position comes with it, so find the number.
        std::string what = e.what();
        // The text between the first pair of single quotes. If there is none it stays empty,
        // number_at() finds nothing, and the message names the file without a position.
        std::string token;
        if (size_t q = what.find('\''); q != std::string::npos) {
            size_t end = what.find('\'', q + 1);
            if (end != std::string::npos) token = what.substr(q + 1, end - q - 1);
        }
        const size_t at = number_at(text, token);
        const std::string where =
            at == std::string::npos ? path + ": " : at_position(path, text, at);
        throw ContentError(where + "the number " + (token.empty() ? "" : token + " ") +
                           "is out of range");
    }
}

namespace {

// Does not return, which is why as_int() can end with a call to it.
[[noreturn]] void wrong(const Json& v, const ContentPlace& at, const char* expected) {
    fail(at, std::string("expected ") + expected + ", got " + show(v));
}

// Accepts lo to hi entries, both included. Each must be a number that is still finite as a float;
// one bad entry refuses the whole array, and the message shows all of it.
std::vector<float> numbers(const Json& v, const ContentPlace& at, size_t lo, size_t hi,
                           const char* expected) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) wrong(v, at, expected);
    std::vector<float> out;
    for (const Json& e : v) {
        if (!e.is_number() || !std::isfinite(e.get<float>())) wrong(v, at, expected);
        out.push_back(e.get<float>());
    }
    return out;
}

}  // namespace

// A number too large for a float (1e39) would become infinity, and every sum with it NaN.
float as_float(const Json& v, const ContentPlace& at) {
    if (!v.is_number()) wrong(v, at, "a number");
    const float f = v.get<float>();
    if (!std::isfinite(f)) wrong(v, at, "a number within the range of a float (about 3.4e38)");
    return f;
}

int as_int(const Json& v, const ContentPlace& at) {
    // Must come first: is_number_integer() is true for unsigned values as well, and
    // 18446744073709551615 read as a long long would turn into -1 and pass the range test.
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
    // Whole numbers written as floats are welcome: 3.0 gives 3 and 1e3 gives 1000, while 3.5 is
    // refused. The bound is tested before the cast, which is undefined for values an int cannot
    // hold.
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
    // Three numbers mean an opaque colour: [1, 0, 0] becomes 1, 0, 0, 1.
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

// Keeps references to the object and the place, so both must outlive the Section. The type is
// checked before the place is changed: the message then names the outer part and field, and
// nothing needs restoring, as the destructor does not run after a throwing constructor.
Section::Section(const Json& object, ContentPlace& at, const std::string& part)
    : object_(object), at_(at), saved_part_(at.part), saved_field_(at.field) {
    if (!object.is_object()) wrong(object, at, "an object {...}");
    at_.part = part;
    at_.field.clear();
}

// Also runs while an exception unwinds. Nested Sections must end in the reverse order of their
// making, as local variables do, or the wrong part would be restored.
Section::~Section() {
    at_.part = saved_part_;
    at_.field = saved_field_;
}

// The key is noted even when absent, so that done() can suggest optional keys too. The place keeps
// this key until the next read, which lets the conversions and need() name it without being told.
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

// The fallback covers a missing key only and is returned unchecked; a null in the content is a
// value of the wrong type and is refused. The readers below follow the same rule.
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

// Returns the position of the matching word: with "left" and "right", "right" gives 1. Callers
// that cast the result to an enum need the words in the enum's order. The match is exact, case
// included.
int Section::choice(const char* key, std::initializer_list<const char*> words, int fallback) {
    const Json* v = take(key);
    if (!v) return fallback;
    std::string w = as_string(*v, at_);
    std::string list;
    int i = 0;
    for (const char* word : words) {
        if (w == word) return i;
        // Gathers the words passed over, so when none matches the list is complete for the
        // message.
        list += std::string(i ? ", " : "") + "\"" + word + "\"";
        ++i;
    }
    fail(at_, "expected one of " + list + ", got " + show(*v));
}

// Stops at the first key that no read asked for. The destructor does not call it, so a reader that
// leaves it out accepts unknown keys silently.
void Section::done() {
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
            at_.field = it.key();
            fail(at_, "unknown key" + suggest(it.key(), read_));
        }
    at_.field.clear();
}

}  // namespace zd
