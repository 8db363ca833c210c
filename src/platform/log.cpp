/*
 * Keeps diagnostic lines in memory and copies each one to an optional stream as it arrives. Engine
 * errors bypass that log and go through one pointer shared by the whole process, to stderr or to a
 * capturing vector.
 */
#include "platform/log.h"

#include <algorithm>

#include "platform/text.h"

namespace zd {

namespace {
std::vector<std::string>* g_capture = nullptr;
}

void DiagnosticLog::write(std::string_view line) {
    // The whole log's room at the first line: a long run's lines then only fill it.
    if (lines_.capacity() < capacity) lines_.reserve(capacity);
    // At the default capacity the oldest 5000 of 10000 lines go at once, so the cost of shifting
    // falls on few writes.
    if (lines_.size() >= capacity && capacity > 0)
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() / 2));
    lines_.emplace_back(line);
    if (sink) {
        std::fwrite(line.data(), 1, line.size(), sink);
        std::fputc('\n', sink);
    }
}

void DiagnosticLog::write(int value) {
    write(label(value));
}
void DiagnosticLog::write(float value) {
    write(label(value));
}

int DiagnosticLog::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void report_error(std::string_view message) {
    if (g_capture) {
        g_capture->emplace_back(message);
        return;
    }
    std::fprintf(stderr, "zdays: %.*s\n", static_cast<int>(message.size()), message.data());
}

void capture_errors(std::vector<std::string>* into) {
    g_capture = into;
}

}  // namespace zd
