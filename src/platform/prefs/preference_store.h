#pragma once

// The persistent preference store: every bit of progress that outlives a launch
// (money, resources, records, upgrades, purchases, settings) is a named value here.
//
// Contract, as the behaviours rely on it:
// - A key is a case-sensitive text, stored byte for byte (any UTF-8, quotes, ';').
// - A key holds exactly one type: a 32-bit signed integer or a 32-bit float.
//   Writing a key with the other type replaces the old value and its type.
//   Reading a key with the type it does not hold yields 0, the same as an absent key.
// - Reading an absent key yields 0 / 0.0f; no caller supplies another default.
// - A write is seen at once by later reads. Floats read back bit for bit as written.
// - Nothing is ever flushed by the caller; a persistent store keeps every write
//   that returned, even if the process is killed right after.
// - The store reports no errors to its callers; a persistent store that cannot
//   write says so on stderr and keeps serving the values from memory.
// - Main thread only; no locking.

#include <cstdint>
#include <memory>
#include <string>

namespace zd {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    virtual int32_t get_int(const std::string& key) = 0;  // absent or a float key -> 0
    virtual float get_float(const std::string& key) = 0;  // absent or an int key -> 0.0f
    virtual void set_int(const std::string& key, int32_t value) = 0;
    virtual void set_float(const std::string& key, float value) = 0;
    virtual bool has_key(const std::string& key) = 0;  // a value of either type is stored
    virtual void delete_all() = 0;
};

// A store that lives only as long as the process: for tests, benchmarks, the bot,
// and as the fallback when the disk store cannot be opened.
std::unique_ptr<PreferenceStore> make_memory_store();

}  // namespace zd
