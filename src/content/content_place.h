// Where in the content the loader is reading, so that every refusal names the file, the object
// and the field; and the error that carries the finished message up to the loader's entry point.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zd {

// A refused file. Only the loader throws and catches it; it never leaves the loader.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Kept current while the loader descends a file.
struct ContentPlace {
    ContentPlace() = default;
    explicit ContentPlace(std::string in_file) : file(std::move(in_file)) {}

    std::string file;
    std::string template_name;  // set while filling a template
    std::string object;         // the object's path, e.g. "Canvas/hud/hp_bar"
    std::string part;           // "collider", "behaviour 'gamemanager'", "settings"...
    std::string field;          // the key being read

    // "file: template 't', object 'o', part, field 'f': problem"
    std::string describe(const std::string& problem) const;
};

[[noreturn]] void fail(const ContentPlace& at, const std::string& problem);

// " (did you mean 'x'?)" for the known name closest to a misspelt one, or "".
std::string suggest(const std::string& wrong, const std::vector<std::string>& known);

}  // namespace zd
