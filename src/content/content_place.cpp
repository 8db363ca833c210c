/*
 * Turns a place in the content into the opening of an error message, throws the finished message
 * as a ContentError, and looks for the known name nearest a misspelt one. The message is built at
 * the moment of failure from whatever the place then holds, so callers must update the place
 * before they call something that may fail.
 */
#include "content/content_place.h"

#include <algorithm>

namespace zd {

// Empty members are left out with their separators: file "a.json" and field "hp" give "a.json:
// field 'hp': problem".
std::string ContentPlace::describe(const std::string& problem) const {
    std::vector<std::string> parts;
    if (!template_name.empty()) parts.push_back("template '" + template_name + "'");
    if (!object.empty()) parts.push_back("object '" + object + "'");
    if (!part.empty()) parts.push_back(part);
    if (!field.empty()) parts.push_back("field '" + field + "'");
    std::string out = file.empty() ? "content" : file;
    out += ": ";
    for (size_t i = 0; i < parts.size(); ++i)
        out += parts[i] + (i + 1 < parts.size() ? ", " : ": ");
    return out + problem;
}

void fail(const ContentPlace& at, const std::string& problem) {
    throw ContentError(at.describe(problem));
}

namespace {

size_t edit_distance(const std::string& a, const std::string& b) {
    // One row stands for the whole table: after round i, row[j] is the number of edits from the
    // first i characters of a to the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            size_t above = row[j];
            size_t same = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + same});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string suggest(const std::string& wrong, const std::vector<std::string>& known) {
    const std::string* best = nullptr;
    size_t best_distance = 0;
    for (const std::string& k : known) {
        size_t d = edit_distance(wrong, k);
        // On a tie the earlier name stays.
        if (!best || d < best_distance) best = &k, best_distance = d;
    }
    // Only close names: a third of the word may differ.
    if (!best || best_distance == 0 || best_distance > std::max<size_t>(2, wrong.size() / 3))
        return "";
    return " (did you mean '" + *best + "'?)";
}

}  // namespace zd
