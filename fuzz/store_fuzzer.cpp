// Fuzzes the opening of the saved-progress file: any bytes as the file must open as a store or be
// moved aside byte for byte (never changed, never lost), and the store that comes up must work.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_files.h"
#include "platform/prefs/sqlite_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = zd::fuzz::scratch() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string original(reinterpret_cast<const char*>(data), size);
    const std::string path = (dir / "prefs.sqlite3").string();
    {
        std::ofstream(path, std::ios::binary)
            .write(original.data(), static_cast<std::streamsize>(size));
    }
    zd::StoreOpenResult r = zd::open_sqlite_store(path);
    if (!r.moved_aside_to.empty() && zd::fuzz::read_all(r.moved_aside_to) != original)
        std::abort();  // a moved-aside file keeps its original bytes
    if (!r.store) {
        if (r.error.empty()) std::abort();
        return 0;
    }
    for (const std::string& k : r.store->keys()) (void)r.store->get_int(k);
    r.store->set_int("money", 7);
    r.store->set_float("sensi", 0.5f);
    const int money = r.store->get_int("money");
    r.store.reset();
    zd::StoreOpenResult again = zd::open_sqlite_store(path);
    if (!again.store) {  // what we wrote opens again
        std::fprintf(stderr, "first open: %s\nsecond open: %s\n", r.error.c_str(),
                     again.error.c_str());
        std::abort();
    }
    if (r.moved_aside_to.empty() && r.error.empty() && again.store->get_int("money") != money)
        std::abort();
    return 0;
}
