/*
 * Looks up the twin of a text by exact entry, then by pattern, then line by line, and remembers
 * the composed results. Loading builds a whole new catalogue and swaps it in only when every entry
 * passed its checks; matching relies on those checks. Matching and lookup call each other, because
 * what a pattern's hole holds is itself translated. Language sits on top and replaces its code and
 * catalogue together, after a successful load.
 */
#include "platform/lang/catalogue.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zd {

namespace {

// The pieces of a pattern: literal texts between {name} holes. `names` has one entry per hole.
struct Pieces {
    // Literals may be empty: "Ngày {n}" gives "Ngày " and "", with the single name n.
    std::vector<std::string> literals;  // holes + 1 of them
    std::vector<std::string> names;
};

// Cuts a pattern at its holes, keeping the text before, between and after them. "a{x}b" gives
// literals a and b and the name x.
Pieces split_pattern(const std::string& p) {
    Pieces out;
    std::string lit;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '{') {
            size_t close = p.find('}', i);
            // A hole needs a closing brace and a name; "{}" or an unclosed "{" stays literal text.
            if (close != std::string::npos && close > i + 1) {
                out.literals.push_back(lit);
                lit.clear();
                out.names.push_back(p.substr(i + 1, close - i - 1));
                i = close;
                continue;
            }
        }
        lit += p[i];
    }
    out.literals.push_back(lit);
    return out;
}

// Composed texts change every frame (a countdown); the memory of them is dropped past this size.
constexpr size_t kFoundLimit = 4096;

}  // namespace

bool TextCatalogue::load_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the language file '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load_text(ss.str(), path, error);
}

bool TextCatalogue::load_text(const std::string& text, const std::string& where,
                              std::string& error) {
    // With exceptions off, broken JSON comes back as a discarded value; comments are accepted.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = where + ": not a JSON object (a language file is {\"texts\": {...}, ...})";
        return false;
    }
    // Everything is gathered here, so any early return leaves the current catalogue as it was.
    TextCatalogue next;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "texts") {
            if (!v.is_object()) {
                error = where + ": 'texts' must be an object of text: twin";
                return false;
            }
            for (auto t = v.begin(); t != v.end(); ++t) {
                if (!t.value().is_string()) {
                    error = where + ": the twin of '" + t.key() + "' is not a text";
                    return false;
                }
                next.texts_[t.key()] = t.value().get<std::string>();
            }
        } else if (key == "patterns") {
            if (!v.is_array()) {
                error = where + ": 'patterns' must be a list of {\"from\", \"to\"}";
                return false;
            }
            for (const nlohmann::json& p : v) {
                if (!p.is_object() || !p.contains("from") || !p.contains("to") ||
                    !p["from"].is_string() || !p["to"].is_string()) {
                    error = where + ": a pattern must be {\"from\": text, \"to\": text}, got " +
                            p.dump();
                    return false;
                }
                Pattern pat{p["from"].get<std::string>(), p["to"].get<std::string>()};
                Pieces from = split_pattern(pat.from), to = split_pattern(pat.to);
                // Each hole of the twin must exist in the source pattern, because match indexes
                // the held texts by that name without checking again.
                for (const std::string& n : to.names)
                    if (std::find(from.names.begin(), from.names.end(), n) == from.names.end()) {
                        error = where + ": the pattern '" + pat.to + "' uses {" + n + "}, which '" +
                                pat.from + "' does not have";
                        return false;
                    }
                // Only the inner literals are checked; the first and last may be empty, as in
                // "{n}". Without a text between two holes, nothing would mark where the first one
                // ends.
                for (size_t i = 1; i + 1 < from.literals.size(); ++i)
                    if (from.literals[i].empty()) {
                        error = where + ": the pattern '" + pat.from +
                                "' has two holes side by side; put a text between them";
                        return false;
                    }
                next.patterns_.push_back(std::move(pat));
            }
        } else if (key == "same") {
            if (!v.is_array()) {
                error = where + ": 'same' must be a list of texts";
                return false;
            }
            for (const nlohmann::json& s : v) {
                if (!s.is_string()) {
                    error = where + ": 'same' holds a non-text " + s.dump();
                    return false;
                }
                // The text maps to itself, so find can return a pointer to it just as it does for
                // a real twin.
                next.same_[s.get<std::string>()] = s.get<std::string>();
            }
        } else if (key != "language") {
            // "language" is accepted but its value is not read; any other unknown key fails the
            // load, so a misspelt section cannot be dropped silently.
            error = where + ": unknown key '" + key + "' (known: language, texts, patterns, same)";
            return false;
        }
    }
    // The pattern with more fixed text is tried first: "Ngày {n}" must not take the rest
    // countdown "Ngày tiếp theo sẽ bắt đầu trong: {n}".
    auto fixed = [](const Pattern& p) {
        // Counts the bytes outside the holes: "Ngày {n}" scores 6, as "à" takes two bytes in
        // UTF-8.
        size_t n = 0;
        for (const std::string& l : split_pattern(p.from).literals) n += l.size();
        return n;
    };
    // The stable sort keeps the file's order between patterns of equal score. The assignment after
    // it also empties found_, so no composed text of the former catalogue survives.
    std::stable_sort(next.patterns_.begin(), next.patterns_.end(),
                     [&](const Pattern& a, const Pattern& b) { return fixed(a) > fixed(b); });
    *this = std::move(next);
    return true;
}

// Matches the whole text against one pattern, left to right, each hole ending at the first place
// its next literal is found. `out` is written only once the match is certain.
bool TextCatalogue::match(const Pattern& p, const std::string& text, std::string& out) const {
    const Pieces from = split_pattern(p.from);
    const std::vector<std::string>& lit = from.literals;
    if (text.compare(0, lit.front().size(), lit.front()) != 0) return false;
    std::vector<std::string> held;
    // `at` is the byte where the current hole starts: for "Ngày 5" against "Ngày {n}" it is 6, and
    // the hole becomes "5".
    size_t at = lit.front().size();
    for (size_t i = 1; i < lit.size(); ++i) {
        size_t next;
        if (i + 1 == lit.size()) {
            // The last literal ends the text.
            if (text.size() < at + lit[i].size() + 1) return false;
            // The last literal is tied to the end rather than searched for, so the last hole takes
            // everything before it, even earlier copies of that literal. The size check above
            // leaves the hole at least one byte.
            next = text.size() - lit[i].size();
            if (text.compare(next, lit[i].size(), lit[i]) != 0) return false;
        } else {
            // Searching from at + 1 keeps the hole from being empty.
            next = text.find(lit[i], at + 1);
            if (next == std::string::npos) return false;
        }
        std::string hole = text.substr(at, next - at);
        // A hole holds one line: a multi-line text is matched line by line.
        if (hole.empty() || hole.find('\n') != std::string::npos) return false;
        held.push_back(std::move(hole));
        at = next + lit[i].size();
    }
    // A pattern without holes skips the loop and must equal the text exactly.
    if (lit.size() == 1 && text.size() != at) return false;
    const Pieces to = split_pattern(p.to);
    out = to.literals.front();
    for (size_t i = 0; i < to.names.size(); ++i) {
        // Holes are filled by name, so the twin may reorder, repeat or leave out holes. Should the
        // source repeat a name, its first hole is used.
        size_t k = static_cast<size_t>(
            std::find(from.names.begin(), from.names.end(), to.names[i]) - from.names.begin());
        // A hole's text may itself be a text of the catalogue ("Ngày" in "Sống sót trong: 3 ngày").
        out += translate(held[k]);
        out += to.literals[i + 1];
    }
    return true;
}

// Exact entries win over patterns, and patterns over splitting into lines. The pointer leads into
// one of the maps; one into found_ lasts only until that map is cleared, so copy the text before
// looking up another.
const std::string* TextCatalogue::find(const std::string& text) const {
    if (auto it = texts_.find(text); it != texts_.end()) return &it->second;
    if (auto it = same_.find(text); it != same_.end()) return &it->second;
    if (auto it = found_.find(text); it != found_.end()) return &it->second;
    std::string out;
    bool known = false;
    // The patterns are sorted by fixed text, so the first match is the most specific.
    for (const Pattern& p : patterns_)
        if (match(p, text, out)) {
            known = true;
            break;
        }
    if (!known && text.find('\n') != std::string::npos) {
        // Line by line: every line needs its twin (an empty line is its own).
        known = true;
        out.clear();
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            std::string line = text.substr(start, nl == std::string::npos ? nl : nl - start);
            if (!line.empty()) {
                // A line holds no newline, so this call cannot split again. Its result is copied
                // into `out` before the next lookup can clear found_.
                const std::string* t = find(line);
                if (!t) {
                    // One unknown line makes the whole text unknown; no half-translated text is
                    // returned.
                    known = false;
                    break;
                }
                out += *t;
            }
            if (nl == std::string::npos) break;
            out += '\n';
            start = nl + 1;
        }
    }
    // Unknown texts are not remembered, so they run through the patterns again at each lookup.
    if (!known) return nullptr;
    // Cleared before the insert, so the entry returned below is never the one dropped.
    if (found_.size() >= kFoundLimit) found_.clear();
    return &(found_[text] = std::move(out));
}

std::string TextCatalogue::translate(const std::string& text) const {
    const std::string* t = find(text);
    return t ? *t : text;
}

const std::vector<std::string>& language_codes() {
    static const std::vector<std::string> codes{"vi", "en"};
    return codes;
}

bool is_language_code(const std::string& code) {
    const auto& c = language_codes();
    return std::find(c.begin(), c.end(), code) != c.end();
}

bool Language::choose(const std::string& code, const std::string& content_dir, std::string& error) {
    if (!is_language_code(code)) {
        error = "unknown language '" + code + "' (the game has 'vi' and 'en')";
        return false;
    }
    // The game's own language needs no file; an empty catalogue is enough, as `shown` does not
    // consult it for "vi".
    if (code == "vi") {
        choose(code, TextCatalogue{});
        return true;
    }
    // Read into a local first: if the file fails, the old code and catalogue both stay.
    TextCatalogue c;
    if (!c.load_file(content_dir + "/lang/" + code + ".json", error)) return false;
    choose(code, std::move(c));
    return true;
}

void Language::choose(const std::string& code, TextCatalogue catalogue) {
    code_ = code;
    catalogue_ = std::move(catalogue);
}

}  // namespace zd
