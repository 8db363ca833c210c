// The browser's preference store over a fake localStorage (tests/web/fake_storage.js), run under
// node by web/check: every key and type read back bit for bit by a new store and listed, unreadable
// items ignored and kept, refused writes counted, said once and still served from memory.
#include "platform/web/web_store.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

int failures = 0;

#define CHECK(cond)                                                              \
    do {                                                                         \
        if (!(cond)) {                                                           \
            std::printf("%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                          \
        }                                                                        \
    } while (0)

// clang-format off
void refuse(bool on) { EM_ASM({ globalThis.zdays.refuse = !!$0; }, on); }
int notices() { return EM_ASM_INT({ return globalThis.zdays.notices; }); }
void put_item(const char* k, const char* v) {
    EM_ASM({ globalThis.zdays.items.set(UTF8ToString($0), UTF8ToString($1)); }, k, v);
}
bool has_item(const char* k) { return EM_ASM_INT({ return globalThis.zdays.items.has(UTF8ToString($0)); }, k); }
int item_count() { return EM_ASM_INT({ return globalThis.zdays.items.size; }); }
void clear_items() { EM_ASM({ globalThis.zdays.items.clear(); }); }
// clang-format on

bool same_bits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void values_and_keys_survive_a_new_store() {
    clear_items();
    const std::string odd_keys[] = {"money",     "a b;c'd\"e",   "100%", "tab\there\nnewline",
                                    "Tiền vàng", "\xff\xfe raw", "%41",  ""};
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(),
                            3.4028235e38f,
                            std::bit_cast<float>(0x7fc00123u)};  // a NaN with a payload
    const int32_t ints[] = {0, -1, INT_MIN, INT_MAX};
    {
        zd::WebStore s;
        CHECK(s.storage_ok());
        int i = 0;
        for (const std::string& k : odd_keys) s.set_int(k, ints[i++ % 4]);
        i = 0;
        for (float f : floats) s.set_float("f" + std::to_string(i++), f);
        s.set_int("retyped", 7);
        s.set_float("retyped", 2.5f);
    }
    zd::WebStore r;
    int i = 0;
    for (const std::string& k : odd_keys) {
        CHECK(r.has_key(k));
        CHECK(r.get_int(k) == ints[i++ % 4]);
        CHECK(r.get_float(k) == 0.0f);  // an int key read as a float
    }
    i = 0;
    for (float f : floats) CHECK(same_bits(r.get_float("f" + std::to_string(i++)), f));
    CHECK(r.get_int("retyped") == 0);
    CHECK(r.get_float("retyped") == 2.5f);
    CHECK(!r.has_key("absent") && r.get_int("absent") == 0);
    CHECK(r.failed_writes() == 0);
    // Every key is listed (a progress file is made of them), each once.
    std::vector<std::string> listed = r.keys();
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> want(std::begin(odd_keys), std::end(odd_keys));
    for (size_t f = 0; f < std::size(floats); ++f) want.push_back("f" + std::to_string(f));
    want.push_back("retyped");
    std::sort(want.begin(), want.end());
    CHECK(listed == want);
}

void unreadable_and_foreign_items_are_left_alone() {
    clear_items();
    put_item("zdays/good", "i:5");
    put_item("zdays/bad", "garbage");
    put_item("zdays/big", "i:99999999999");
    put_item("zdays/%4", "i:1");  // a cut escape
    put_item("other-site-thing", "i:3");
    zd::WebStore s;
    CHECK(s.get_int("good") == 5);
    CHECK(!s.has_key("bad") && !s.has_key("big"));
    CHECK(s.size() == 1);
    s.delete_all();
    CHECK(!s.has_key("good"));
    // Only what the store itself read is removed; what it could not read stays for a person.
    CHECK(has_item("zdays/bad") && has_item("other-site-thing") && !has_item("zdays/good"));
}

void refused_writes_are_counted_said_once_and_kept_in_memory() {
    clear_items();
    zd::WebStore s;
    s.set_int("money", 10);
    const int before = notices();
    refuse(true);
    s.set_int("money", 20);
    s.set_float("volume", 0.5f);
    refuse(false);
    CHECK(s.failed_writes() == 2);
    CHECK(notices() == before + 1);
    CHECK(s.get_int("money") == 20 && s.get_float("volume") == 0.5f);
    zd::WebStore r;  // what reached the storage: the last write that was accepted
    CHECK(r.get_int("money") == 10 && !r.has_key("volume"));
    // An unchanged value is not written again (the wallet writes every frame).
    const int items = item_count();
    r.set_int("money", 10);
    CHECK(item_count() == items);
}

}  // namespace

int main() {
    values_and_keys_survive_a_new_store();
    unreadable_and_foreign_items_are_left_alone();
    refused_writes_are_counted_said_once_and_kept_in_memory();
    std::printf("web store test: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
