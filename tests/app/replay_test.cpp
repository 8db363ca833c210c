// Replays and the state hash: a run recorded with --record plays back with --replay to the same
// end; two runs with the same seed and inputs end in the same state; a bad replay file is refused
// with its name and line; and a fixed yard run keeps its reference hash.
#include "platform/input/replay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zd {
namespace {

// The state hash of `zdays --headless --scene yard --seed 1 --seconds 30 --bot`. It changes
// whenever the yard, the bot or the game's rules play differently; update it deliberately (run
// the command above and copy its "state_hash"), and say why in the commit message.
constexpr const char* kYardReferenceHash = "2296960a4ba7f39a";
// Kept apart from the hash so that the command the test runs and the command its failure message
// prints are one string and cannot drift apart.
constexpr const char* kYardReferenceRun = "--headless --scene yard --seed 1 --seconds 30 --bot";

// What one run of the program left behind. `code` stays -1 when the program could not be started
// or did not exit normally. report() parses without throwing, so output that is not JSON gives a
// discarded value; tests that read several keys check is_object() first.
struct ProgramRun {
    int code = -1;
    std::string out, err;
    nlohmann::json report() const { return nlohmann::json::parse(out, nullptr, false); }
};

// Empty when the variable is unset. ReplayProgram skips its tests on that, so run() is not reached
// with an empty program name.
std::string binary() {
    const char* b = std::getenv("ZDAYS_BIN");
    return b ? b : "";
}

// Makes up a name and creates no file. The process id keeps test processes running side by side
// apart, and the counter keeps calls within one process apart: process 4242's first call for
// "bot.replay" ends in "zdays_replay_4242_1_bot.replay".
std::string temp_file(const std::string& what) {
    static int counter = 0;
    return testing::TempDir() + "zdays_replay_" + std::to_string(getpid()) + "_" +
           std::to_string(++counter) + "_" + what;
}

// Runs the program to its end. popen hands back one stream, so standard output comes through the
// pipe while standard error goes to a temporary file, read afterwards and removed.
ProgramRun run(const std::string& args) {
    ProgramRun r;
    const std::string err_file = temp_file("stderr.txt");
    // The quotes keep a path with spaces in one piece. `args` goes in as it is, split by the
    // shell, so callers put their own quotes round file names.
    const std::string cmd = "'" + binary() + "' " + args + " 2>'" + err_file + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the program, so the error file is complete when it is read below. The
    // status is packed: exit code 2 usually arrives as 512, and WEXITSTATUS turns it back into 2.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err_file);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    std::remove(err_file.c_str());
    return r;
}

// Shared by the tests that need the built program. A skip in SetUp keeps the test body from
// running, so the ReplayFile tests, which call the parser directly, still run without ZDAYS_BIN.
class ReplayProgram : public testing::Test {
  protected:
    void SetUp() override {
        if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    }
};

TEST_F(ReplayProgram, ABotRunAndItsReplayEndInTheSameState) {
    const std::string file = temp_file("bot.replay");
    ProgramRun recorded =
        run("--headless --scene yard --seed 5 --seconds 40 --bot --record '" + file + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ProgramRun replayed = run("--headless --replay '" + file + "'");
    // Removed before the checks on the replay, so a failing replay does not leave the file behind.
    std::remove(file.c_str());
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    nlohmann::json a = recorded.report(), b = replayed.report();
    ASSERT_TRUE(a.is_object() && b.is_object()) << recorded.out << replayed.out;
    // Two runs in which nothing happened would also agree, so the recorded one must have fired at
    // least once.
    EXPECT_GT(a["shots"].get<int>(), 0) << "the bot did not play: the replay proves nothing";
    // Named keys are compared instead of the whole reports, because the bot's run reports "shots"
    // and its replay must not.
    for (const char* key : {"state_hash", "frames", "seed", "scene", "kills", "hp", "dmg"})
        EXPECT_EQ(a[key], b[key]) << key;
    EXPECT_FALSE(replayed.report().contains("shots")) << "the replay ran the bot again";
}

TEST_F(ReplayProgram, TheHashFollowsTheSeedAndInputs) {
    // Ends in "--seed " so that each run below appends its own number.
    const std::string args = "--headless --scene yard --seconds 15 --bot --seed ";
    // `again` repeats `first` exactly, `other` changes just the seed, and `idle` keeps seed 3 but
    // drops the bot. Each inequality below therefore has a single cause.
    ProgramRun first = run(args + "3"), again = run(args + "3"), other = run(args + "4"),
               idle = run("--headless --scene yard --seconds 15 --seed 3");
    for (const ProgramRun* r : {&first, &again, &other, &idle}) ASSERT_EQ(r->code, 0) << r->err;
    const std::string hash = first.report()["state_hash"];
    // The same length as the reference hash above: 16 characters.
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_EQ(again.report()["state_hash"], hash);
    EXPECT_NE(other.report()["state_hash"], hash);
    EXPECT_NE(idle.report()["state_hash"], hash) << "the bot's inputs left no mark on the hash";
}

TEST_F(ReplayProgram, TheFixedYardRunKeepsItsReferenceHash) {
    ProgramRun r = run(kYardReferenceRun);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report()["state_hash"], kYardReferenceHash)
        << "`zdays " << kYardReferenceRun << "` now ends elsewhere. If the game was meant to "
        << "play differently, update kYardReferenceHash here and say why in the commit message.";
}

TEST_F(ReplayProgram, TheLanguageSwitchOfThePausePanelLeavesTheRunAsItWas) {
    // The run goes on behind the pause panel; one run switches to English and back while paused,
    // the other only pauses: both end in the same state with the same tallies.
    const std::string head =
        "zdays-replay 1\nseed 7\nscene yard\ndt 0.02\n20 button press Canvas/controls/btn_pause\n";
    // Both files share the head and stop at frame 600, which at a dt of 0.02 is 12 seconds of
    // play. The three clicks are the sole difference between the runs.
    const std::string switched = temp_file("switched.replay"), plain = temp_file("plain.replay");
    // The unnamed stream is destroyed at the end of the statement, which writes the file out and
    // closes it before the program is started on it.
    std::ofstream(switched) << head << "60 button click Canvas/panel_pause/language\n"
                            << "140 button click Canvas/panel_pause/language\n"
                            << "150 button click Canvas/panel_pause/language\nend 600\n";
    std::ofstream(plain) << head << "end 600\n";
    ProgramRun a = run("--headless --replay '" + switched + "'");
    ProgramRun b = run("--headless --replay '" + plain + "'");
    std::remove(switched.c_str());
    std::remove(plain.c_str());
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    // A click on a control the scene lacks would change nothing and the two runs would match for
    // the wrong reason, so the program's complaint about one must not appear.
    EXPECT_EQ(a.err.find("does not have"), std::string::npos) << a.err;
    nlohmann::json ja = a.report(), jb = b.report();
    ASSERT_TRUE(ja.is_object() && jb.is_object()) << a.out << b.out;
    // These measure real time and differ between any two runs. Everything left in the reports must
    // be equal, so a new timing key in the report has to be added here too.
    for (const char* varies : {"wall_seconds", "frame_us_p50", "frame_us_p99", "frame_us_p100"})
        ja.erase(varies), jb.erase(varies);
    EXPECT_EQ(ja, jb);
}

TEST_F(ReplayProgram, TheReportCarriesTheFrameFigures) {
    ProgramRun r = run("--headless --scene yard --seconds 10 --bot --seed 2");
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json j = r.report();
    // The conversion to double throws if a key is missing or is not a number, which also fails the
    // test.
    const double p50 = j["frame_us_p50"], p99 = j["frame_us_p99"], p100 = j["frame_us_p100"];
    EXPECT_GT(p50, 0);
    EXPECT_LE(p50, p99);
    EXPECT_LE(p99, p100);
    EXPECT_GE(j["boss_kills"].get<int>(), 0);
    EXPECT_GT(j["alive_seconds"].get<double>(), 0);
    // The player cannot have been alive for longer than the game ran.
    EXPECT_LE(j["alive_seconds"].get<double>(), j["game_seconds"].get<double>());
}

TEST_F(ReplayProgram, BadReplaysAndFlagsAreRefusedWithWhereAndWhy) {
    const std::string file = temp_file("bad.replay");
    std::ofstream(file) << "zdays-replay 1\nseed 1\nscene yard\n3 stick 0.5 x 1 Canvas/j\nend 9\n";
    struct Case {
        std::string args;
        std::vector<std::string> says;
    };
    // Each case pairs the arguments with pieces that must all appear in the error text. The middle
    // two use the same bad file but must be refused for the clash of flags, so their messages name
    // the flags.
    const std::vector<Case> cases = {
        {"--headless --replay '" + file + "'", {file, "line 4", "stick"}},
        {"--headless --replay /nowhere/at/all.replay", {"/nowhere/at/all.replay", "cannot read"}},
        {"--headless --bot --replay '" + file + "'", {"--replay", "--bot"}},
        {"--headless --seed 3 --replay '" + file + "'", {"--seed", "replay"}},
        {"--headless --record /nowhere/at/all.replay", {"/nowhere/at/all.replay", "cannot write"}},
    };
    for (const Case& c : cases) {
        ProgramRun r = run(c.args);
        // Exit code 2 tells a refusal from a finished run, which returns 0.
        EXPECT_EQ(r.code, 2) << c.args;
        for (const std::string& s : c.says)
            EXPECT_NE(r.err.find(s), std::string::npos) << c.args << ": " << r.err;
        // Nothing may reach standard output, where a caller would look for the JSON report.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    std::remove(file.c_str());
}

// ---- the file format ----------------------------------------------------------------------

TEST(ReplayFile, ReadsWhatTheRecorderWrites) {
    Replay r;
    std::string error;
    // The seed is the largest 64-bit unsigned value, 2^64 - 1, which a signed integer or a double
    // could not hold exactly. The events also cover a negative and a very small stick or touch
    // value, and a key name with a space.
    ASSERT_TRUE(parse_replay(
        "zdays-replay 1\nseed 18446744073709551615\nscene yard\ndt 0.025\n"
        "0 button press Canvas/fire\n0 stick 0.1 -1 1 Canvas/move\n2 touch -39.11222 "
        "0.0000001 0 Canvas/look\n2 key press left shift\n4 key release left shift\nend 5\n",
        "t", r, error))
        << error;
    EXPECT_EQ(r.header.seed, 18446744073709551615ull);
    EXPECT_EQ(r.header.scene, "yard");
    EXPECT_DOUBLE_EQ(r.header.dt, 0.025);
    EXPECT_EQ(r.frames, 5);
    // The "end 5" line sets `frames` and is not itself an event. The two fives here come from
    // different places.
    ASSERT_EQ(r.events.size(), 5u);
    EXPECT_EQ(r.events[1].kind, ReplayEvent::Kind::stick);
    // Compared exactly, not within a tolerance: a value that came back even slightly off could
    // steer a replay away from its recording.
    EXPECT_EQ(r.events[1].x, 0.1f);
    EXPECT_EQ(r.events[1].y, -1.0f);
    EXPECT_EQ(r.events[2].x, -39.11222f);
    EXPECT_EQ(r.events[2].y, 0.0000001f);
    EXPECT_FALSE(r.events[2].on);
    // The name is the rest of the line, spaces included.
    EXPECT_EQ(r.events[3].name, "left shift");
    EXPECT_EQ(r.events[4].kind, ReplayEvent::Kind::key_release);
}

TEST(ReplayFile, RefusesABadFileNamingTheLine) {
    const std::string head = "zdays-replay 1\nseed 1\nscene yard\n";
    struct Case {
        std::string text, line, says;
    };
    const std::vector<Case> cases = {
        {"", "line 0", "empty"},
        {"zdays-replay 2\n", "line 1", "not a replay"},
        {"zdays-replay 1\nseed -4\n", "line 2", "seed"},
        {"zdays-replay 1\nseed 1\ndt 5\n", "line 3", "dt"},
        {head + "x button press a\nend 1\n", "line 4", "frame number"},
        {head + "2 button press a\n1 button press a\nend 3\n", "line 5", "in order"},
        {head + "1 button hold a\nend 3\n", "line 4", "'hold'"},
        {head + "1 stick 1 1 2 a\nend 3\n", "line 4", "0 or 1"},
        {head + "1 wave 1 a\nend 3\n", "line 4", "unknown event 'wave'"},
        {head + "1 key press\nend 3\n", "line 4", "no control"},
        {head + "1 key press a\n", "line 4", "'end'"},
        {head + "4 key press a\nend 3\n", "line 5", "before the last event"},
        {head + "end 3\n1 key press a\n", "line 5", "follow the end"},
        {"zdays-replay 1\nscene yard\nend 1\n", "line 3", "no seed"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parse_replay(c.text, "runs/a.replay", r, error)) << c.text;
        EXPECT_NE(error.find("'runs/a.replay' " + c.line + ":"), std::string::npos)
            << c.text << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ReplayFile, NamesEachOfSameNamedSiblingsApart) {
    Engine engine;
    Scene& s = engine.start_empty_scene("t");
    SceneObject& canvas = s.create("Canvas");
    SceneObject& first = s.create("slot", &canvas);
    SceneObject& second = s.create("slot", &canvas);
    SceneObject& only = s.create("fire", &canvas);
    SceneObject& root_a = s.create("pad");
    SceneObject& root_b = s.create("pad");
    s.flush_creations();
    // A name with no same-named sibling stays plain; the number is added just where it is needed,
    // counting from 0 in creation order.
    EXPECT_EQ(control_path(only), "Canvas/fire");
    EXPECT_EQ(control_path(first), "Canvas/slot#0");
    EXPECT_EQ(control_path(second), "Canvas/slot#1");
    // Each path must lead back to the very object it was made from. The two root pads check this
    // for objects without a parent.
    for (SceneObject* o : {&first, &second, &only, &root_a, &root_b})
        EXPECT_EQ(find_control(s, control_path(*o)), o) << control_path(*o);
    // An index past the last sibling finds nothing instead of falling back to another slot.
    EXPECT_EQ(find_control(s, "Canvas/slot#2"), nullptr);
    EXPECT_EQ(find_control(s, "Nowhere/slot#0"), nullptr);
}

}  // namespace
}  // namespace zd
