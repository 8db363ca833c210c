// Positions in the text of a JSON file, for the loaders' messages and their limits: where a
// character stands as a line and column, and where the first bracket opens too deep (checked
// before parsing, so a hostile file cannot exhaust the parser's stack).
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace zd {

// The 1-based line and column (in characters, not bytes) of `index` in `text`.
std::pair<size_t, size_t> line_column(const std::string& text, size_t index);

// The index of the first '[' or '{' outside strings that opens deeper than `max_depth`, or
// npos when none does.
size_t json_too_deep_at(const std::string& text, int max_depth);

}  // namespace zd
