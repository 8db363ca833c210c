/*
 * Two independent scans walk the raw bytes once and keep no state between calls, so they also work
 * on text that does not parse.
 */
#include "platform/json_text.h"

#include <algorithm>

namespace zd {

std::pair<size_t, size_t> line_column(const std::string& text, size_t index) {
    // An index past the end gives the position just after the last character.
    index = std::min(index, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < index; ++i) {
        // UTF-8 continuation bytes (10xxxxxx) do not advance the column: in "é{" byte index 2 is
        // column 2.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

size_t json_too_deep_at(const std::string& text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Depth equal to the limit passes: with max_depth 2, "[[[" returns 2.
            if (++depth > max_depth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace zd
