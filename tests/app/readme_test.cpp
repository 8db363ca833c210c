// The README's examples are what the program does: each `build/zdays ...` command shown with the
// line it prints is run, and the line must match (a JSON line key for key and value for value,
// but for the wall-clock seconds, which vary).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Example {
    std::string args;      // after build/zdays
    std::string expected;  // the line shown under it
};

// Indented code lines "    build/zdays ARGS" directly followed by the JSON line they print.
std::vector<Example> readme_examples(const std::string& text) {
    std::vector<Example> out;
    std::istringstream in(text);
    std::string line, pending;
    const std::string command = "    build/zdays ";
    while (std::getline(in, line)) {
        if (line.rfind(command, 0) == 0) {
            pending = line.substr(command.size());
            continue;
        }
        if (!pending.empty() && line.rfind("    {", 0) == 0)
            out.push_back({pending, line.substr(4)});
        pending.clear();
    }
    return out;
}

std::string run(const std::string& args) {
    const char* bin = std::getenv("ZDAYS_BIN");
    std::string cmd = std::string("'") + bin + "' " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST(Readme, ExamplesPrintWhatTheReadmeShows) {
    if (!std::getenv("ZDAYS_BIN")) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    std::ifstream f(std::string(ZDAYS_CONTENT_DIR) + "/../README.md");
    ASSERT_TRUE(f) << "README.md not found beside content/";
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<Example> examples = readme_examples(ss.str());
    ASSERT_GE(examples.size(), 2u) << "the README shows no example with its output";
    for (const Example& e : examples) {
        const std::string got = run(e.args);
        ASSERT_TRUE(nlohmann::json::accept(e.expected)) << "the README's line: " << e.expected;
        ASSERT_TRUE(nlohmann::json::accept(got)) << "build/zdays " << e.args << " printed: " << got;
        auto want = nlohmann::json::parse(e.expected);
        auto have = nlohmann::json::parse(got);
        EXPECT_TRUE(have.contains("wall_seconds")) << got;
        // Measured times differ from run to run.
        for (const char* timed :
             {"wall_seconds", "frame_us_p50", "frame_us_p99", "frame_us_p100"}) {
            want.erase(timed);
            have.erase(timed);
        }
        EXPECT_EQ(have, want) << "build/zdays " << e.args << "\n printed " << got << "\n README  "
                              << e.expected;
    }
}

}  // namespace
