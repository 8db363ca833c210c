#pragma once

// The preference store kept on disk in an SQLite database (one table, WAL mode).

#include <memory>
#include <string>

#include "platform/prefs/preference_store.h"

namespace zd {

struct StoreOpenResult {
    std::unique_ptr<PreferenceStore> store;  // nullptr when no store could be made at path
    std::string error;           // empty on success; otherwise what happened, for stderr
    std::string moved_aside_to;  // where an unusable old file was moved, or empty
};

// Opens the store at path, creating its directory and the file as needed.
// - An existing file that cannot be opened, or is not a database, or fails the
//   integrity check, is renamed to "<path>.corrupt-YYYYMMDD-HHMMSS" (its -wal and
//   -shm files beside it) and a fresh store is made at path. Old bytes are never
//   overwritten or deleted. store is set, error explains, moved_aside_to names the file.
// - When no store can be made at all (directory not creatable, file in use by
//   another process, old file could not be moved), store is nullptr and error
//   names the path and the reason; the caller falls back to the memory store.
StoreOpenResult open_sqlite_store(const std::string& path);

}  // namespace zd
