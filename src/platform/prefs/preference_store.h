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
#include <set>
#include <string>
#include <vector>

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
    // Every stored key, in no particular order (checks and tools; the game never lists keys).
    virtual std::vector<std::string> keys() { return {}; }

    // Groups writes: between begin_group() and the matching end_group() (groups nest; only the
    // outermost counts) the writes are seen at once by reads, as always, but a persistent store
    // keeps all of them or none, even if the process is killed in the middle. Use
    // PreferenceGroup rather than calling these by hand.
    void begin_group() {
        if (group_depth_++ == 0) on_group_begin();
    }
    void end_group() {
        if (group_depth_ > 0 && --group_depth_ == 0) on_group_end();
    }
    int group_depth() const { return group_depth_; }
    // Where the values live, for messages: the file's path, or "memory".
    virtual std::string location() const { return "memory"; }
    // True the first time a problem with this text is noted for this store: readers that look
    // every frame report a bad value once.
    bool first_report(const std::string& what) { return reported_.insert(what).second; }

  protected:
    // The outermost group opens and closes. A store that lives in memory has nothing to do.
    virtual void on_group_begin() {}
    virtual void on_group_end() {}

  private:
    int group_depth_ = 0;
    std::set<std::string> reported_;
};

// A scope whose writes to the store are kept together: all of them or none.
//   { PreferenceGroup g(prefs()); prefs().set_int("money", m); prefs().set_int("isbuy3", 1); }
class PreferenceGroup {
  public:
    explicit PreferenceGroup(PreferenceStore& s) : s_(s) { s_.begin_group(); }
    ~PreferenceGroup() { s_.end_group(); }
    PreferenceGroup(const PreferenceGroup&) = delete;
    PreferenceGroup& operator=(const PreferenceGroup&) = delete;

  private:
    PreferenceStore& s_;
};

// A saved float setting that must be a finite number in [lo, hi]. A stored value that is not
// (a damaged or hand-edited file) is reported once on stderr, naming the store, the key and the
// value, and `fallback` is used instead; an absent key reads as `absent`.
float read_float_setting(PreferenceStore& s, const std::string& key, float lo, float hi,
                         float fallback, float absent = 0.0f);

// A saved integer that must lie in [lo, hi] (0 must lie in it: an absent key reads as 0). A
// stored value outside (a damaged or hand-edited file) is reported once on stderr, naming the
// store, the key and the value, and the nearest end of the range is used instead; the stored
// value itself is left as it is.
int32_t read_int_value(PreferenceStore& s, const std::string& key, int32_t lo, int32_t hi);

// The same for a saved choice among numbered things (an equipped perk): a number outside [lo, hi]
// names none of them and reads as `fallback` (the choice of none) instead of the nearest one.
int32_t read_int_choice(PreferenceStore& s, const std::string& key, int32_t lo, int32_t hi,
                        int32_t fallback);

// A store that lives only as long as the process: for tests, benchmarks, the bot,
// and as the fallback when the disk store cannot be opened.
std::unique_ptr<PreferenceStore> make_memory_store();

}  // namespace zd
