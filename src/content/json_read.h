// Typed reads of JSON values for the content loader. Every read checks the value's type and
// refuses a wrong one with a message naming the place (see content_place.h).
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/content_place.h"
#include "platform/json_text.h"
#include "platform/math.h"

namespace zd {

// Objects keep their keys in file order, so the first problem reported is the first in the file.
using Json = nlohmann::ordered_json;

// A short rendering of a value for messages: "ten" in quotes, [1, 2] and so on. It reads only as
// much of the value as it shows, however large or deep the value is.
std::string show(const Json& v);

// How deep arrays and objects may nest in a content file. The scenes nest a dozen levels; the
// limit keeps a damaged or hostile file from exhausting the stack of whatever walks the values.
constexpr int kMaxJsonDepth = 200;

// Parses a content file's text. A file nested deeper than kMaxJsonDepth, a syntax error or a
// number out of range is refused with a ContentError "path:line:column: problem". `check` is
// called as nlohmann's parser callback (it may throw ContentError itself).
Json parse_content_text(const std::string& text, const std::string& path,
                        const Json::parser_callback_t& check);

float as_float(const Json& v, const ContentPlace& at);
int as_int(const Json& v, const ContentPlace& at);  // a whole number
bool as_bool(const Json& v, const ContentPlace& at);
std::string as_string(const Json& v, const ContentPlace& at);
Vec2 as_vec2(const Json& v, const ContentPlace& at);
Vec3 as_vec3(const Json& v, const ContentPlace& at);
Color as_color(const Json& v, const ContentPlace& at);  // [r, g, b] or [r, g, b, a]

// Reads one JSON object entry by entry. Each key read sets the place's field; `done()` refuses
// every key that nobody read (typos are errors). The place's part and field are restored when the
// section ends.
class Section {
  public:
    Section(const Json& object, ContentPlace& at, const std::string& part);
    ~Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    // The value under `key`, or null when absent; the place's field becomes `key` either way.
    const Json* take(const char* key);
    // The value under `key`; refuses the file when it is absent.
    const Json& need(const char* key);

    float number(const char* key, float fallback);
    int integer(const char* key, int fallback);
    bool flag(const char* key, bool fallback);
    std::string text(const char* key, const std::string& fallback);
    Vec2 vec2(const char* key, Vec2 fallback);
    Vec3 vec3(const char* key, Vec3 fallback);
    Color color(const char* key, Color fallback);
    // One of a fixed set of words; returns its index, or `fallback` when absent.
    int choice(const char* key, std::initializer_list<const char*> words, int fallback);

    void done();
    ContentPlace& place() { return at_; }

  private:
    const Json& object_;
    ContentPlace& at_;
    std::string saved_part_, saved_field_;
    std::vector<std::string> read_;
};

// Calls `fn` for a single object or for each object of an array ("collider": {...} or [...]).
template <class Fn>
void for_each_entry(const Json& v, Fn&& fn) {
    if (v.is_array())
        for (const Json& e : v) fn(e);
    else
        fn(v);
}

}  // namespace zd
