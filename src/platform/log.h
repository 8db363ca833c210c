// Two separate channels:
// - The diagnostic log: the fixed lines the game writes ("go", "HIT", numbers...). Kept in memory
//   for tests and, in the app, written to a file or stderr only when asked (--log).
// - Engine errors: what went wrong in the engine, a loader or the command line, always on stderr.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

class DiagnosticLog {
  public:
    void write(std::string_view line);
    void write(int value);
    void write(float value);
    // Lines written since the last clear, at most `capacity` newest kept.
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    int count(std::string_view line) const;
    size_t capacity = 10000;
    std::FILE* sink = nullptr;

  private:
    std::vector<std::string> lines_;
};

// Reports an engine error on stderr (and to the capture, when a test installed one).
void report_error(std::string_view message);
// Tests capture engine errors instead of printing them; pass null to stop.
void capture_errors(std::vector<std::string>* into);

}  // namespace zd
