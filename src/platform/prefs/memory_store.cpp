// The in-memory preference store: a map from key to a typed value.

#include <cstring>
#include <unordered_map>

#include "platform/prefs/preference_store.h"

namespace zd {
namespace {

// is_float tells which of the two numbers counts; the setters leave the other at zero.
struct Value {
    bool is_float = false;
    int32_t i = 0;
    float f = 0.0f;
};

// The base's group hooks stay empty here, as nothing on disk has to be kept together.
class MemoryStore final : public PreferenceStore {
  public:
    int32_t get_int(const std::string& key) override {
        auto it = values_.find(key);
        // find() is used because operator[] would insert the key, and has_key() would then be true
        // after a mere read.
        return (it == values_.end() || it->second.is_float) ? 0 : it->second.i;
    }
    float get_float(const std::string& key) override {
        auto it = values_.find(key);
        return (it == values_.end() || !it->second.is_float) ? 0.0f : it->second.f;
    }
    void set_int(const std::string& key, int32_t value) override {
        // The entire Value is replaced, so writing an int over a float changes the type as well.
        values_[key] = Value{false, value, 0.0f};
    }
    void set_float(const std::string& key, float value) override {
        values_[key] = Value{true, 0, value};
    }
    bool has_key(const std::string& key) override { return values_.count(key) != 0; }
    void delete_all() override { values_.clear(); }
    std::vector<std::string> keys() override {
        std::vector<std::string> out;
        for (const auto& [k, v] : values_) out.push_back(k);
        return out;
    }

  private:
    std::unordered_map<std::string, Value> values_;
};

}  // namespace

std::unique_ptr<PreferenceStore> make_memory_store() {
    return std::make_unique<MemoryStore>();
}

}  // namespace zd
