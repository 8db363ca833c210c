// The preference store of the browser build: the same keys and types as the SQLite store, kept in
// the page's localStorage (one item per key, under "zdays/"). localStorage writes are synchronous,
// so a value is with the browser when the write returns; a write the browser refuses (storage
// full or disabled) is said on stderr and on the page, and the value stays served from memory.
//
// Items: the key "zdays/" + the key's bytes with '%', controls and non-ASCII bytes written as
// %XX (so any byte string survives the page's UTF-16 strings); the value "i:<decimal>" for an
// integer, "f:<8 hex digits>" for a float's bits (read back bit for bit).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/preference_store.h"

namespace zd {

// The item texts, shared with the tests of the encoding.
std::string web_store_item_key(const std::string& key);
bool web_store_key_from_item(const std::string& item, std::string& key);  // false: not ours
std::string web_store_int_value(int32_t v);
std::string web_store_float_value(float v);

class WebStore : public PreferenceStore {
  public:
    // Reads every item the page holds. `storage_ok` is false when the page has no usable storage
    // (then the store keeps values in memory only and says so once).
    WebStore();

    int32_t get_int(const std::string& key) override;
    float get_float(const std::string& key) override;
    void set_int(const std::string& key, int32_t value) override;
    void set_float(const std::string& key, float value) override;
    bool has_key(const std::string& key) override;
    void delete_all() override;
    std::vector<std::string> keys() override;

    bool storage_ok() const { return storage_ok_; }
    int failed_writes() const { return failed_writes_; }
    size_t size() const { return values_.size(); }

  private:
    struct Value {
        bool is_float = false;
        uint32_t bits = 0;
    };
    void write(const std::string& key, const Value& v);
    void failed(const std::string& what);

    std::map<std::string, Value> values_;
    bool storage_ok_ = true;
    int failed_writes_ = 0;
    bool told_ = false;
};

}  // namespace zd
