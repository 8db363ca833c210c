// The zdays program as a user or a script runs it: flags, errors and the headless report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// `code` stays -1 when popen fails or the shell does not exit normally, so neither case can pass
// for a successful run.
struct ProgramRun {
    int code = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

// An unset ZDAYS_BIN becomes an empty string, which SetUp takes as the signal to skip.
std::string binary() {
    const char* b = std::getenv("ZDAYS_BIN");
    return b ? b : "";
}

// Runs the game binary with arguments (already quoted for the shell, test-only values), after
// the environment assignments of `env` ("NAME=value ...").
ProgramRun run(const std::string& args, const std::string& env = "") {
    ProgramRun r;
    // ctest runs tests in parallel processes: every run gets files of its own.
    static int counter = 0;
    // The process id separates parallel test processes, and the counter separates runs within one
    // process.
    std::string err_file = testing::TempDir() + "zdays_stderr_" + std::to_string(getpid()) + "_" +
                           std::to_string(++counter) + ".txt";
    // popen pipes only stdout back, so stderr goes to a file that is read after the program ends.
    // The binary's path is quoted to survive spaces, while `args` is left for the shell to split.
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + "'" + binary() + "' " + args +
                      " 2>'" + err_file + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The output is read to its end first: closing the pipe early could kill a program that is
    // still writing. pclose returns a wait status, not the exit code, hence the macros on the next
    // line.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* e = fopen(err_file.c_str(), "r")) {
        while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
        fclose(e);
    }
    std::remove(err_file.c_str());
    return r;
}

class CommandLine : public testing::Test {
  protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running.
        if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
        // The store is a temporary file named by process id, so runs given this flag stay away
        // from the user's own progress. Tests in the same process share it.
        prefs = "--prefs '" + testing::TempDir() + "zdays_cli_prefs_" + std::to_string(getpid()) +
                ".sqlite3'";
    }
    std::string prefs;
};

TEST_F(CommandLine, HeadlessRunPrintsOneJsonLineWithItsFigures) {
    ProgramRun r = run("--headless --scene yard --seconds 3 --seed 5 " + prefs);
    ASSERT_EQ(r.code, 0) << r.err;
    // Exactly one newline means the report is a single line with nothing else printed around it.
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    auto j = nlohmann::json::parse(r.out);
    // 3 seconds at the default step of 0.02 make 150 frames.
    EXPECT_EQ(j["frames"], 150);
    EXPECT_DOUBLE_EQ(j["game_seconds"].get<double>(), 3.0);
    EXPECT_EQ(j["scene"], "yard");
    EXPECT_TRUE(j.contains("wall_seconds"));
}

TEST_F(CommandLine, SameSeedReplaysTheSameRun) {
    auto figures = [&](const std::string& seed) {
        ProgramRun r = run("--headless --scene yard --seconds 20 --seed " + seed + " " + prefs);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // lambda returns the parsed report.
        EXPECT_EQ(r.code, 0) << r.err;
        auto j = nlohmann::json::parse(r.out);
        // Wall-clock measurements differ between runs even when the game plays out identically;
        // every other key has to match.
        for (const char* timed : {"wall_seconds", "frame_us_p50", "frame_us_p99", "frame_us_p100"})
            j.erase(timed);
        return j;
    };
    // Both runs use the same prefs file, so the test also fails if the first run stores something
    // that changes the second.
    EXPECT_EQ(figures("9"), figures("9"));
}

TEST_F(CommandLine, UnusableStoreIsReportedAndTheGameGoesOn) {
    // Directories cannot be created under /proc, even by root, so this store fails to open whoever
    // runs the test. The fixture's own prefs flag is left out on purpose.
    ProgramRun r = run("--headless --scene yard --seconds 1 --prefs /proc/no-such-dir/x.sqlite3");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("/proc/no-such-dir"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("in-memory"), std::string::npos) << r.err;
    EXPECT_TRUE(nlohmann::json::accept(r.out)) << r.out;
}

TEST_F(CommandLine, BadArgumentsAreRefusedWithAMessage) {
    struct Case {
        std::string args;
        std::string says;
    };
    // Each case pairs the arguments with a word the message must contain, either the flag at fault
    // or the bad value itself.
    for (const Case& c :
         {Case{"--headless --scene nowhere", "nowhere"}, Case{"--headless --dt 0", "--dt"},
          Case{"--size 12", "--size"}, Case{"--headless --no-such-flag", "no-such-flag"}}) {
        ProgramRun r = run(c.args + " " + prefs);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // A refused run leaves stdout empty, so a script that reads the report never gets half of
        // one.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// Each numeric flag at its edges and in each mode it applies to: the run does what it says.
TEST_F(CommandLine, GoodValuesRunAsTheySay) {
    struct Case {
        std::string args;
        long frames;
        double game_seconds;
    };
    for (const Case& c : {
             // Frames times step gives the game time: 7 x 0.02 = 0.14, and 0.5 / 0.05 = 10 frames.
             // A request of 0.001 seconds is shorter than one 0.02 step, so it still runs one
             // whole frame and reports 0.02.
             Case{"--frames 7", 7, 0.14},
             Case{"--seconds 0.5 --dt 0.05", 10, 0.5},
             Case{"", 500, 10.0},  // no end given: ten game seconds
             Case{"--frames 3 --dt 0.001", 3, 0.003},
             Case{"--frames 2 --dt 1", 2, 2.0},
             Case{"--seconds 0.001", 1, 0.02},  // at least one frame
             Case{"--frames 1 --seed 18446744073709551615", 1, 0.02},
             Case{"--frames 1 --seed 0", 1, 0.02},
         }) {
        ProgramRun r = run("--headless --scene yard " + c.args + " " + prefs);
        // Stops here on failure, since parsing an empty or broken report would throw and hide the
        // program's own message.
        ASSERT_EQ(r.code, 0) << c.args << ": " << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["frames"], c.frames) << c.args;
        // Steps such as 0.02 have no exact binary form, so the total is compared with a small
        // tolerance.
        EXPECT_NEAR(j["game_seconds"].get<double>(), c.game_seconds, 1e-9) << c.args;
    }
    ProgramRun r = run("--headless --scene yard --frames 1 --seed 18446744073709551615 " + prefs);
    // This is 2^64 - 1, the largest 64-bit unsigned value. Reading it back exactly shows that the
    // seed did not pass through a double, which would round it to 2^64, or through a signed type.
    EXPECT_EQ(nlohmann::json::parse(r.out)["seed"].get<uint64_t>(), 18446744073709551615ull);
}

// Bad values and flags that do not apply are refused before anything runs, with a sentence
// that names the flag and what it takes.
TEST_F(CommandLine, BadValuesAndMisplacedFlagsAreRefusedInPlainWords) {
    struct Case {
        std::string args;
        std::vector<std::string> says;
    };
    // Several cases sit just outside a limit: 100000001 frames against a maximum of 100000000, and
    // a seed one above the largest 64-bit value. Every fragment listed with a case must appear in
    // its message.
    const std::vector<Case> cases = {
        {"--headless --dt nan", {"--dt", "0.001 to 1", "'nan'"}},
        {"--headless --dt inf", {"--dt", "'inf'"}},
        {"--headless --dt 0.0005", {"--dt", "0.001 to 1"}},
        {"--headless --dt 2", {"--dt", "0.001 to 1"}},
        {"--headless --seconds nan", {"--seconds", "above 0 and at most 1000000", "'nan'"}},
        {"--headless --seconds 1e30", {"--seconds", "at most 1000000"}},
        {"--headless --seconds 0", {"--seconds", "above 0"}},
        {"--headless --seconds -1", {"--seconds", "above 0"}},
        {"--headless --seconds 3s", {"--seconds", "'3s'"}},
        {"--headless --frames 0", {"--frames", "from 1 to 100000000"}},
        {"--headless --frames 1.5", {"--frames", "whole number"}},
        {"--headless --frames 100000001", {"--frames", "from 1 to 100000000"}},
        {"--headless --seed -1", {"--seed", "from 0 to 18446744073709551615"}},
        {"--headless --seed 18446744073709551616", {"--seed", "whole number"}},
        {"--headless --seconds 2 --frames 3", {"--frames", "--seconds", "only one"}},
        {"--headless --bindings /nowhere.json", {"--bindings", "window only"}},
        {"--headless --size 640x480", {"--size", "window only"}},
        {"--headless --fullscreen", {"--fullscreen", "window only"}},
        {"--headless --screenshot x.png", {"--screenshot", "window only"}},
        {"--dt 0.1", {"--dt", "--headless"}},
        {"--screenshot x.png", {"--screenshot", "--frames"}},
        {"--size 640x", {"--size", "WIDTHxHEIGHT"}},
        {"--size 640x480x3", {"--size", "WIDTHxHEIGHT"}},
        {"--touch-controls sometimes", {"--touch-controls", "'fade'", "'always'"}},
        {"--headless --touch-controls always", {"--touch-controls", "window only"}},
    };
    for (const Case& c : cases) {
        ProgramRun r = run(c.args + " " + prefs);
        // Refused arguments have their own exit status, 2, a stricter check than just non-zero.
        EXPECT_EQ(r.code, 2) << c.args;
        for (const std::string& s : c.says)
            EXPECT_NE(r.err.find(s), std::string::npos) << c.args << ": " << r.err;
        // Limits must be printed in full, as 1000000 and not 1e+06. The 1e30 case has no plus
        // sign, so a message that repeats the input does not trip this check.
        EXPECT_EQ(r.err.find("e+"), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// A headless run with no --prefs must leave the player's saved progress alone: it keeps its
// store in memory, so no file appears where the game saves.
TEST_F(CommandLine, HeadlessRunWithoutPrefsWritesNoSavedProgress) {
    std::string home = testing::TempDir() + "zdays_home_" + std::to_string(getpid());
    // Both variables point into a temporary folder, so a store written under XDG_DATA_HOME or
    // under the usual .local in HOME would show up there.
    std::string env = "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data'";
    ProgramRun r = run("--headless --scene yard --seconds 2 --auto-turret", env);
    ASSERT_EQ(r.code, 0) << r.err;
    // access returns 0 when the path exists, so a non-zero result means that nothing was created.
    EXPECT_NE(access((home + "/data").c_str(), F_OK), 0) << "a saved-progress folder appeared";
    EXPECT_NE(access((home + "/.local").c_str(), F_OK), 0) << "a saved-progress folder appeared";
}

TEST_F(CommandLine, VersionIsPrinted) {
    ProgramRun r = run("--version");
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(r.out.rfind("zdays ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find_first_of("0123456789"), std::string::npos) << r.out;
}

TEST_F(CommandLine, HelpListsTheFlags) {
    ProgramRun r = run("--help");
    EXPECT_EQ(r.code, 0);
    // Help is a successful run: it goes to stdout with status 0, where refusals write to stderr.
    for (const char* flag : {"--headless", "--scene", "--seconds", "--seed", "--prefs", "--log",
                             "--bot", "--screenshot"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

}  // namespace
