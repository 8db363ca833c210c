/*
 * Keeps typed preferences in a map in memory and mirrors each change to the page's localStorage as
 * escaped text. The constructor loads the whole store in one dump. After that reads are answered
 * from values_ alone, and write and delete_all update both sides. When the page offers no storage,
 * storage_ok_ stays false and the map alone serves the game. Every refusal by the browser goes
 * through failed, which counts and reports it.
 */
#include "platform/web/web_store.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/log.h"
#include "platform/web/web_js.h"

namespace zd {

namespace {

constexpr const char* kPrefix = "zdays/";
const char* kHex = "0123456789ABCDEF";

// Accepts lower case too, although web_store_item_key writes upper case only; -1 marks a character
// that is not a hex digit.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Tab and newline are escaped as controls, so a key can't break the tab and line separators the
// constructor splits the dump on. For example, "a%b" becomes "zdays/a%25b".
std::string web_store_item_key(const std::string& key) {
    std::string out = kPrefix;
    // The bytes must be unsigned: a signed char above 0x7F would be negative, and c >> 4 would
    // index before kHex.
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7F && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// On a bad escape the result is false and key may hold the part decoded so far, so callers must
// use it only after true.
bool web_store_key_from_item(const std::string& item, std::string& key) {
    const std::string prefix = kPrefix;
    if (item.compare(0, prefix.size(), prefix) != 0) return false;
    key.clear();
    for (size_t i = prefix.size(); i < item.size(); ++i) {
        if (item[i] != '%') {
            key += item[i];
            continue;
        }
        // Both digits must lie inside the item: with '%' at index 8, a size of 11 is the least
        // that passes.
        if (i + 2 >= item.size()) return false;
        int hi = hex_digit(item[i + 1]), lo = hex_digit(item[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::string web_store_int_value(int32_t v) {
    return "i:" + std::to_string(v);
}

std::string web_store_float_value(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "f:%08X", std::bit_cast<uint32_t>(v));
    return buf;
}

WebStore::WebStore() {
    // The first call passes no buffer and only asks for the length; a negative answer means there
    // is no storage.
    int need = zd_js_store_dump(kPrefix, nullptr, 0);
    if (need < 0) {
        storage_ok_ = false;
        failed("the browser gives this page no storage");
        return;
    }
    std::vector<char> text(static_cast<size_t>(need) + 1);
    zd_js_store_dump(kPrefix, text.data(), static_cast<int>(text.size()));
    std::string all(text.data());
    int bad = 0;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        size_t tab = line.find('\t');
        std::string key;
        if (tab == std::string::npos || !web_store_key_from_item(line.substr(0, tab), key)) {
            ++bad;
            continue;
        }
        std::string v = line.substr(tab + 1);
        char* rest = nullptr;
        // At least one character must follow "i:", the number must run to the end of the text, and
        // the range is checked before narrowing, so "i:12x" and "i:3000000000" both count as bad.
        if (v.size() > 2 && v[0] == 'i' && v[1] == ':') {
            long long n = std::strtoll(v.c_str() + 2, &rest, 10);
            if (*rest == 0 && n >= INT32_MIN && n <= INT32_MAX) {
                values_[key] = Value{false, static_cast<uint32_t>(static_cast<int32_t>(n))};
                continue;
            }
        } else if (v.size() == 10 && v[0] == 'f' && v[1] == ':') {
            unsigned long bits = std::strtoul(v.c_str() + 2, &rest, 16);
            if (*rest == 0) {
                values_[key] = Value{true, static_cast<uint32_t>(bits)};
                continue;
            }
        }
        ++bad;
    }
    // Unreadable items are left in place (never overwritten unasked) and read as absent.
    if (bad > 0)
        report_error("saved progress: " + std::to_string(bad) +
                     " stored item(s) could not be read and are ignored");
}

int32_t WebStore::get_int(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.is_float) return 0;
    return static_cast<int32_t>(it->second.bits);
}

float WebStore::get_float(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_float) return 0.0f;
    return std::bit_cast<float>(it->second.bits);
}

void WebStore::set_int(const std::string& key, int32_t value) {
    write(key, Value{false, static_cast<uint32_t>(value)});
}

void WebStore::set_float(const std::string& key, float value) {
    write(key, Value{true, std::bit_cast<uint32_t>(value)});
}

bool WebStore::has_key(const std::string& key) {
    return values_.count(key) > 0;
}

std::vector<std::string> WebStore::keys() {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) out.push_back(key);
    return out;
}

void WebStore::write(const std::string& key, const Value& v) {
    auto it = values_.find(key);
    // The wallet writes every frame: unchanged values cost nothing.
    if (it != values_.end() && it->second.is_float == v.is_float && it->second.bits == v.bits)
        return;
    values_[key] = v;
    if (!storage_ok_) return;
    std::string text = v.is_float ? web_store_float_value(std::bit_cast<float>(v.bits))
                                  : web_store_int_value(static_cast<int32_t>(v.bits));
    if (!zd_js_store_set(web_store_item_key(key).c_str(), text.c_str()))
        failed("'" + key + "' could not be saved");
}

void WebStore::delete_all() {
    for (auto& [key, v] : values_)
        if (storage_ok_ && !zd_js_store_remove(web_store_item_key(key).c_str()))
            failed("'" + key + "' could not be removed");
    values_.clear();
}

void WebStore::failed(const std::string& what) {
    ++failed_writes_;
    char why[256] = "";
    zd_js_store_error(why, sizeof why);
    std::string text = "Progress is not being saved: " + what + " (" + why +
                       "). Play goes on; free some browser storage to keep what you earn.";
    report_error(text);
    // Said on the page once; every failure still goes to the console.
    if (!told_) zd_js_notice(text.c_str());
    told_ = true;
}

}  // namespace zd
