/*
 * Copies the whole preference store into a checksummed JSON file and restores it from one. Export
 * gathers the keys as a sorted list of entries, turns the list into text, writes that to a
 * temporary file and then gives it a free name. Import goes the other way: the text is parsed and
 * checked to its end first, and only a list that passes replaces the store's content. Both
 * directions rely on the same key order and the same checksum function, so the writing and reading
 * sides must change together. Two further functions find the user's documents folder and the
 * newest exported file.
 */
#include "platform/prefs/progress_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Written as the header, and also searched for in text that is not valid JSON, to tell a broken
// progress file from a foreign one.
constexpr const char* kFormat = "zdays-progress";
// The parser accepts exactly this number, so raising it makes every file exported before
// unreadable unless the parser learns the older layout.
constexpr int kVersion = 1;

std::string hex32(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", static_cast<unsigned>(v));
    return b;
}

// Padded with zeros to 16 lowercase digits. The parser compares checksums as text, so the same
// number in uppercase or without its leading zeros would be refused.
std::string hex64(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// "0x" and exactly eight hex digits.
bool parse_bits(const std::string& s, uint32_t& out) {
    if (s.size() != 10 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    uint32_t v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        char c = s[i];
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        // Eight digits of four bits fill the 32 bits exactly, so nothing is shifted out:
        // "0x3f800000" goes through 0x3, 0x3f, 0x3f8 and ends as 0x3f800000, the bits of 1.0f.
        v = (v << 4) | d;
    }
    out = v;
    return true;
}

// Returns the text quoted and escaped, so a key holding quotes or a newline stays on one line of
// the file. The text must be valid UTF-8, because dump() throws on anything else.
std::string json_text(const std::string& s) {
    return json(s).dump();
}

// write() may take only part of the text, so the loop goes on from the first byte not yet written.
// A call interrupted by a signal is tried again; any other error returns false with errno still
// telling why.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Gives the written file `tmp` the name `name` only when no file has it (EEXIST otherwise):
// link() never replaces a file. The browser's files, in the page's memory, have no links; there
// nothing else writes between the look and the rename.
int take_free_name(const std::string& tmp, const std::string& name) {
#ifdef __EMSCRIPTEN__
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(tmp.c_str(), name.c_str());
#else
    // After a successful link the file has both names, so the caller still has to remove tmp. On
    // failure errno tells a taken name from a real error.
    return ::link(tmp.c_str(), name.c_str());
#endif
}

}  // namespace

std::vector<ProgressEntry> progress_entries(PreferenceStore& store) {
    // The base class's keys() returns an empty list, so a store that does not override it exports
    // a file with no entries.
    std::vector<std::string> names = store.keys();
    std::sort(names.begin(), names.end());
    // keys() promises no order and says nothing of repeats. The parser refuses a file that names a
    // key twice, so repeats are dropped here.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<ProgressEntry> out;
    out.reserve(names.size());
    for (const std::string& k : names) {
        if (!store.has_key(k)) continue;
        ProgressEntry e;
        e.key = k;
        int32_t i = store.get_int(k);
        uint32_t bits = std::bit_cast<uint32_t>(store.get_float(k));
        // The getter of the wrong type yields 0. A stored 1.0f gives i = 0 and bits 0x3f800000, so
        // it is a float; a stored 7 gives i = 7 and bits 0, so it is an integer. The bits are
        // tested rather than the float because -0.0f == 0.0f, though its bits are 0x80000000.
        if (i == 0 && bits != 0) {
            e.is_float = true;
            e.float_bits = bits;
        } else {
            e.int_value = i;
        }
        out.push_back(std::move(e));
    }
    return out;
}

uint64_t progress_checksum(const std::vector<ProgressEntry>& entries) {
    // This start value and the multiplier below belong to the file format: exported files carry
    // sums made with them, and changing either makes import refuse those files.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    // The result depends on the order of the entries, so the caller sorts them by key first. The
    // type letter is part of the sum, so an integer and a float under the same key give different
    // text.
    for (const ProgressEntry& e : entries) {
        std::string line = e.key;
        line += '\0';
        line += e.is_float ? 'f' : 'i';
        line += '\0';
        line += e.is_float ? hex32(e.float_bits) : std::to_string(e.int_value);
        line += '\n';
        mix(line);
    }
    return h;
}

std::string progress_to_text(const std::vector<ProgressEntry>& entries) {
    // Written by hand, one entry a line, so the file reads well and diffs well.
    std::ostringstream o;
    o << "{\n  \"format\": " << json_text(kFormat) << ",\n  \"version\": " << kVersion
      << ",\n  \"count\": " << entries.size()
      << ",\n  \"checksum\": " << json_text(hex64(progress_checksum(entries)))
      << ",\n  \"entries\": [";
    for (size_t n = 0; n < entries.size(); ++n) {
        const ProgressEntry& e = entries[n];
        o << (n ? ",\n    " : "\n    ") << "{\"key\": " << json_text(e.key);
        if (e.is_float) {
            // The float is widened to double for printing, so 0.1f appears as 0.10000000149011612.
            // This number is outside the checksum and is not read back; only the bits count.
            float f = std::bit_cast<float>(e.float_bits);
            // NaN and infinity have no JSON number; the bits alone say them.
            json v = std::isfinite(f) ? json(static_cast<double>(f)) : json(nullptr);
            o << ", \"type\": \"float\", \"bits\": \"0x" << hex32(e.float_bits)
              << "\", \"value\": " << v.dump() << "}";
        } else {
            o << ", \"type\": \"int\", \"value\": " << e.int_value << "}";
        }
    }
    o << (entries.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return o.str();
}

ProgressParse parse_progress_text(const std::string& text, const std::string& where) {
    ProgressParse r;
    // Every refusal goes through here, so a failed result holds no half-read entries and its
    // message starts with the file's name.
    auto fail = [&](const std::string& what, ProgressProblem why = ProgressProblem::damaged) {
        r.problem = why;
        r.entries.clear();
        r.error = where + ": " + what;
        return r;
    };
    // With exceptions off, bad JSON comes back as a discarded value instead of being thrown.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        // One of ours cut short or broken, or something else altogether.
        if (text.find(kFormat) != std::string::npos)
            return fail("the progress file is cut or broken (not valid JSON)");
        return fail("not a progress file (not valid JSON)", ProgressProblem::foreign);
    }
    // contains() is asked before each doc[...], because operator[] on a non-const object would
    // insert a null under a missing key.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        return fail("not a progress file (no \"format\": \"zdays-progress\" header)",
                    ProgressProblem::foreign);
    // The version is judged before the entries, so a file of another version with a different
    // layout is reported as such and not as damaged.
    if (!doc.contains("version") || !doc["version"].is_number_integer())
        return fail("the progress file has no version");
    if (doc["version"].get<int64_t>() != kVersion)
        return fail("progress file version " + doc["version"].dump() + " is not known (version " +
                        std::to_string(kVersion) + " is)",
                    ProgressProblem::version);
    if (!doc.contains("entries") || !doc["entries"].is_array())
        return fail("the progress file has no \"entries\" list");
    if (!doc.contains("checksum") || !doc["checksum"].is_string())
        return fail("the progress file has no checksum");
    const json& list = doc["entries"];
    std::set<std::string> seen;
    for (size_t n = 0; n < list.size(); ++n) {
        const json& j = list[n];
        std::string at = "entry " + std::to_string(n + 1);
        // j is const, and operator[] on a const object requires the key to exist, so each
        // contains() must stay ahead of its lookup.
        if (!j.is_object() || !j.contains("key") || !j["key"].is_string())
            return fail(at + " has no key");
        ProgressEntry e;
        e.key = j["key"].get<std::string>();
        at += " (" + json_text(e.key) + ")";
        // With a repeated key the restored value would depend on which entry was written last, so
        // the file is refused, as in: entry 3 ("money") appears twice.
        if (!seen.insert(e.key).second) return fail(at + " appears twice");
        if (!j.contains("type") || !j["type"].is_string()) return fail(at + " has no type");
        const std::string type = j["type"].get<std::string>();
        if (type == "int") {
            if (!j.contains("value") || !j["value"].is_number_integer())
                return fail(at + " has no whole-number value");
            const json& v = j["value"];
            // The library keeps non-negative numbers as unsigned. They are compared as uint64_t
            // because 18446744073709551615 read as int64_t would become -1 and seem to fit.
            // 2147483647 passes, 2147483648 does not, and -2147483648 passes through the signed
            // branch.
            bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                            : (v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                               v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
            if (!fits) return fail(at + " value " + v.dump() + " is out of the 32-bit range");
            e.int_value = static_cast<int32_t>(v.get<int64_t>());
        } else if (type == "float") {
            if (!j.contains("bits") || !j["bits"].is_string() ||
                !parse_bits(j["bits"].get<std::string>(), e.float_bits))
                return fail(at + " has no float bits (\"0x\" and eight hex digits)");
            e.is_float = true;
        } else {
            return fail(at + " has an unknown type " + json_text(type));
        }
        r.entries.push_back(std::move(e));
    }
    // Only a non-negative whole number is accepted here: -1 and 3.0 are refused whatever the list
    // holds.
    if (!doc.contains("count") || !doc["count"].is_number_unsigned() ||
        doc["count"].get<uint64_t>() != r.entries.size())
        return fail("the count of entries does not match (the file is cut or edited)");
    // Sorted the way progress_entries sorts, since the checksum was taken in that order. A file
    // whose entries were merely moved around therefore still passes.
    std::sort(r.entries.begin(), r.entries.end(),
              [](const ProgressEntry& a, const ProgressEntry& b) { return a.key < b.key; });
    if (doc["checksum"].get<std::string>() != hex64(progress_checksum(r.entries)))
        return fail("the checksum does not match (the file is damaged or edited)");
    return r;
}

namespace {

ProgressFileResult write_progress(PreferenceStore& store, const std::string& dir, std::time_t now) {
    ProgressFileResult r;
    // Failures in this function are I/O failures, so the problem is set once here and cleared only
    // on success.
    r.problem = ProgressProblem::io;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder itself is tested, not the return value of create_directories, which is false for
    // a folder that already existed. ec only adds the reason to the message.
    if (!fs::is_directory(dir)) {
        r.path = dir;
        r.message = dir + ": cannot make the folder for the progress file" +
                    (ec ? " (" + ec.message() + ")" : std::string());
        return r;
    }
    std::vector<ProgressEntry> entries = progress_entries(store);
    const std::string text = progress_to_text(entries);

    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = (fs::path(dir) / ("zdays-progress-" + std::string(stamp))).string();

    // The temporary file sits in the target folder because link() cannot cross file systems. Its
    // name does not end in ".json", so newest_progress_file passes over one left behind by a
    // killed process.
    std::string tmp = base + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        r.path = tmp;
        r.message = tmp + ": cannot write (" + std::strerror(errno) + ")";
        return r;
    }
    // The bytes are flushed before the file gets its final name, so that name does not lead to
    // content still missing from the disk.
    bool written = write_all(fd, text) && ::fsync(fd) == 0;
    // Saved now because close() and unlink() may change errno and hide why the write failed.
    int err = errno;
    // close() stands first in the condition so that the descriptor is released even when the write
    // has already failed.
    written = (::close(fd) == 0) && written;
    if (!written) {
        ::unlink(tmp.c_str());
        r.path = tmp;
        r.message = tmp + ": cannot write (" + std::strerror(err ? err : EIO) + ")";
        return r;
    }
    // An existing file keeps its bytes.
    for (int n = 1; n < 1000; ++n) {
        // n = 1 gives the plain name, n = 2 appends "-2", and so on up to "-999". Two exports
        // within one second thus get separate files.
        std::string name = base + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".json";
        if (take_free_name(tmp, name) == 0) {
            ::unlink(tmp.c_str());
            // Flushing the folder makes the new name itself last through a power cut. The export
            // still counts as done if the folder cannot be opened.
            int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd >= 0) {
                ::fsync(dfd);
                ::close(dfd);
            }
            r.ok = true;
            r.problem = ProgressProblem::none;
            r.path = name;
            r.count = entries.size();
            return r;
        }
        // Only a taken name is worth another try; any other error would come back for the next
        // name too.
        if (errno != EEXIST) {
            int e = errno;
            ::unlink(tmp.c_str());
            r.path = name;
            r.message = name + ": cannot write (" + std::strerror(e) + ")";
            return r;
        }
    }
    ::unlink(tmp.c_str());
    r.path = base + ".json";
    r.message = r.path + ": every free name is taken";
    return r;
}

ProgressFileResult read_progress(PreferenceStore& store, const std::string& path) {
    ProgressFileResult r;
    r.path = path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        r.problem = ProgressProblem::missing;
        r.message = path + ": no such progress file";
        return r;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    // Checked before reading, so that a huge file is never loaded into memory.
    if (ec || size > kMaxProgressFileBytes) {
        r.problem = ProgressProblem::foreign;
        r.message = path + ": not a progress file (too big)";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end-of-file, and ends up here.
    if (!in.good() && !in.eof()) {
        r.problem = ProgressProblem::io;
        r.message = path + ": cannot read";
        return r;
    }
    ProgressParse p = parse_progress_text(text, path);
    if (!p.error.empty()) {
        r.problem = p.problem;
        r.message = p.error;
        return r;
    }
    {
        // Opened only after the parse succeeded, and closed at the end of this block. Clearing and
        // writing thus form one group: a process killed in between does not leave a persistent
        // store empty or half filled.
        PreferenceGroup g(store);
        // Keys absent from the file must vanish too. A valid file with no entries therefore leaves
        // the store empty.
        store.delete_all();
        for (const ProgressEntry& e : p.entries) {
            if (e.is_float)
                store.set_float(e.key, std::bit_cast<float>(e.float_bits));
            else
                store.set_int(e.key, e.int_value);
        }
    }
    r.ok = true;
    r.count = p.entries.size();
    return r;
}

}  // namespace

ProgressFileResult export_progress(PreferenceStore& store, const std::string& dir,
                                   std::time_t now) {
    ProgressFileResult r = write_progress(store, dir, now);
    // Reported in this one place, so write_progress can return from many points without printing.
    if (!r.ok) report_error(r.message);
    return r;
}

ProgressFileResult import_progress(PreferenceStore& store, const std::string& path) {
    ProgressFileResult r = read_progress(store, path);
    if (!r.ok) report_error(r.message);
    return r;
}

std::string newest_progress_file(const std::string& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return {};
    std::string best;
    fs::file_time_type best_time{};
    for (const fs::directory_entry& d : it) {
        const std::string name = d.path().filename().string();
        // The prefix has 15 characters and ".json" has 5, so names under 20 could not hold both
        // without overlapping.
        if (name.rfind("zdays-progress-", 0) != 0 || name.size() < 20 ||
            name.compare(name.size() - 5, 5, ".json") != 0)
            continue;
        if (!d.is_regular_file(ec)) continue;
        fs::file_time_type t = d.last_write_time(ec);
        if (ec) continue;
        std::string p = d.path().string();
        if (best.empty() || t > best_time || (t == best_time && p > best)) {
            best = p;
            best_time = t;
        }
    }
    return best;
}

std::string documents_dir() {
    const char* home_c = std::getenv("HOME");
    const std::string home = home_c ? home_c : "";
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    // The folder need not exist yet; export creates it when it writes.
    if (xdg && xdg[0] == '/') return xdg;
    // The user's folders file, as the desktop writes it: XDG_DOCUMENTS_DIR="$HOME/Tài liệu".
    std::string conf;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && c[0] == '/')
        conf = c;
    else if (!home.empty())
        conf = home + "/.config";
    if (!conf.empty()) {
        std::ifstream in(conf + "/user-dirs.dirs");
        std::string line;
        while (std::getline(in, line)) {
            const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
            // The length test demands a closing quote apart from the opening one that ends the
            // prefix. Without it, a line cut right after that opening quote would make the length
            // below wrap around.
            if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
                continue;
            std::string v = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            // With HOME set to /home/u, "$HOME/Docs" becomes /home/u/Docs. A line that needs HOME
            // is skipped when HOME is unknown.
            if (v.rfind("$HOME", 0) == 0) {
                if (home.empty()) continue;
                v = home + v.substr(5);
            }
            // A folder set to the home itself means "none" to the desktop.
            if (!v.empty() && v[0] == '/' && v != home && v != home + "/") return v;
        }
    }
    if (!home.empty()) return home + "/Documents";
    return ".";
}

}  // namespace zd
