#pragma once

// Saved progress as a file the player can keep: every key of the preference store, with its type
// and exact value, written to one JSON file, and read back in one go.
//
// The file:
//   {"format": "zdays-progress", "version": 1, "count": N, "checksum": "<16 hex digits>",
//    "entries": [{"key": "money", "type": "int", "value": 1200},
//                {"key": "sensi", "type": "float", "bits": "0x3f800000", "value": 1.0}, ...]}
// Entries are sorted by key. A float's "bits" is its exact bit pattern and the one read back;
// its "value" is for people. The checksum is FNV-1a (64 bits) over the entries' canonical text
// (see progress_checksum), so an edited or cut file is noticed.
//
// Reading refuses, with a message naming the file and the problem, and before any write: a file
// that is not there, too big, not JSON, without the header, of another version, with a wrong
// count or checksum, a duplicated key, an unknown type or a value out of its type's range.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/prefs/preference_store.h"

namespace zd {

// Far more than any real progress (a few hundred keys); a bigger file is not ours. (The browser
// reads no more than this and a byte of a picked file, enough for the check to refuse it.)
inline constexpr std::uintmax_t kMaxProgressFileBytes = 16u << 20;

struct ProgressEntry {
    std::string key;
    bool is_float = false;
    int32_t int_value = 0;
    uint32_t float_bits = 0;  // the float's bit pattern when is_float
    bool operator==(const ProgressEntry&) const = default;
};

// Every key of the store, sorted by key. The store tells a key's type only through its value: a
// key that reads as a non-zero integer is an integer, one whose float has any bit set (-0.0
// too) is a float, and one that reads as zero both ways is written as the integer 0, which
// reads back the same through either getter.
std::vector<ProgressEntry> progress_entries(PreferenceStore& store);

// FNV-1a 64 over, for each entry: key bytes, NUL, 'i' or 'f', NUL, the decimal integer or the
// eight lowercase hex digits of the float's bits, '\n'.
uint64_t progress_checksum(const std::vector<ProgressEntry>& entries);

// The file's text for these entries.
std::string progress_to_text(const std::vector<ProgressEntry>& entries);

// Why a file was not written or read, for the player's message.
enum class ProgressProblem {
    none,
    missing,  // no such file
    foreign,  // not a progress file: not JSON, no header, too big
    version,  // a progress file of another version
    damaged,  // ours, but cut, edited or broken
    io,       // the folder or the file could not be made, written or read
};

struct ProgressParse {
    std::vector<ProgressEntry> entries;
    std::string error;  // empty when the text is a good progress file
    ProgressProblem problem = ProgressProblem::none;
};
// `where` names the file in messages.
ProgressParse parse_progress_text(const std::string& text, const std::string& where);

struct ProgressFileResult {
    bool ok = false;
    ProgressProblem problem = ProgressProblem::none;
    std::string path;     // the file written or read
    std::string message;  // what went wrong, naming the file; empty when ok
    size_t count = 0;     // keys written or restored
};

// Both report a failure on stderr too (the message, which names the file).

// Writes every key to a new file "zdays-progress-YYYYMMDD-HHMMSS.json" in dir (made if missing;
// "-2", "-3"... appended when that name is taken). An existing file is never overwritten and a
// half-written file never takes the name: the text goes to a temporary file, is flushed, and is
// then linked to its name.
ProgressFileResult export_progress(PreferenceStore& store, const std::string& dir, std::time_t now);

// Replaces every key of the store by the file's, in one group (all or nothing on disk). A file
// that is refused changes nothing.
ProgressFileResult import_progress(PreferenceStore& store, const std::string& path);

// The newest "zdays-progress-*.json" in dir (latest change time, then the greatest name), or
// empty when there is none.
std::string newest_progress_file(const std::string& dir);

// The user's documents folder: $XDG_DOCUMENTS_DIR when absolute, else the XDG_DOCUMENTS_DIR line
// of $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else ~/Documents, else the
// working directory.
std::string documents_dir();

}  // namespace zd
