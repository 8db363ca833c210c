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

namespace {

struct ProgramRun {
    int code = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

std::string binary() {
    const char* b = std::getenv("ZDAYS_BIN");
    return b ? b : "";
}

// Runs the game binary with arguments (already quoted for the shell, test-only values).
ProgramRun run(const std::string& args) {
    ProgramRun r;
    // ctest runs tests in parallel processes: every run gets files of its own.
    static int counter = 0;
    std::string err_file = testing::TempDir() + "zdays_stderr_" + std::to_string(getpid()) + "_" +
                           std::to_string(++counter) + ".txt";
    std::string cmd = "'" + binary() + "' " + args + " 2>'" + err_file + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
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
        if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
        prefs = "--prefs '" + testing::TempDir() + "zdays_cli_prefs_" + std::to_string(getpid()) +
                ".sqlite3'";
    }
    std::string prefs;
};

TEST_F(CommandLine, HeadlessRunPrintsOneJsonLineWithItsFigures) {
    ProgramRun r = run("--headless --scene yard --seconds 3 --seed 5 " + prefs);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["frames"], 150);
    EXPECT_DOUBLE_EQ(j["game_seconds"].get<double>(), 3.0);
    EXPECT_EQ(j["scene"], "yard");
    EXPECT_TRUE(j.contains("wall_seconds"));
}

TEST_F(CommandLine, SameSeedReplaysTheSameRun) {
    auto figures = [&](const std::string& seed) {
        ProgramRun r = run("--headless --scene yard --seconds 20 --seed " + seed + " " + prefs);
        EXPECT_EQ(r.code, 0) << r.err;
        auto j = nlohmann::json::parse(r.out);
        j.erase("wall_seconds");
        return j;
    };
    EXPECT_EQ(figures("9"), figures("9"));
}

TEST_F(CommandLine, UnusableStoreIsReportedAndTheGameGoesOn) {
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
    for (const Case& c :
         {Case{"--headless --scene nowhere", "nowhere"}, Case{"--headless --dt 0", "--dt"},
          Case{"--size 12", "--size"}, Case{"--headless --no-such-flag", "no-such-flag"}}) {
        ProgramRun r = run(c.args + " " + prefs);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST_F(CommandLine, HelpListsTheFlags) {
    ProgramRun r = run("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--scene", "--seconds", "--seed", "--prefs", "--log",
                             "--bot", "--screenshot"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

}  // namespace
