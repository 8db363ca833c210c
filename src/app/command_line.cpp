/*
 * Turns the command line into an Options, or into an exit code when the program should stop at
 * once. CLI11 writes the plain flags straight into Options, while the numbers and the window size
 * are first kept as text in a local Flags, so that they can be parsed here with strict ranges and
 * full-sentence messages. The checks run after CLI11's parse, because they ask each option whether
 * it was given. A refusal is thrown as a CLI11 error and so leaves by the same path as a parse
 * error.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#ifndef ZDAYS_VERSION
// Used when the build defines no version, so that --version still prints "zdays unknown".
#define ZDAYS_VERSION "unknown"
#endif

namespace zd {

const char* version() {
    return ZDAYS_VERSION;
}

namespace {

// The text after a flag, as given. `option` tells whether the flag was on the command line.
struct FlagText {
    // Must be spelled as the flag is registered in parse_command_line, since refusals start with
    // it.
    const char* name;
    // CLI11 writes here through a reference during the parse, so this object has to stay in place
    // until the parse is done.
    std::string text;
    // Owned by the CLI::App and valid only while that lives; null until the flag is registered.
    CLI::Option* option = nullptr;
    // Asks the count and not the text, so a flag given with an empty text is still checked and
    // refused with "got nothing".
    bool given() const { return option && option->count() > 0; }
};

// `why` continues the sentence that starts with the flag's name.
[[noreturn]] void refuse(const std::string& flag, const std::string& why) {
    // ValidationError is a CLI::ParseError, which parse_command_line catches. Throwing ends the
    // checks, so only the first problem is reported.
    throw CLI::ValidationError(flag + " " + why);
}

std::string in_quotes(const std::string& text) {
    return "'" + text + "'";
}

// Without a precision, to_chars gives the fewest digits that read back as the same value, and the
// fixed format keeps exponents out: 1000000 stays "1000000". A number too long for the buffer
// falls back to to_string.
std::string shortest(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A finite decimal number within [lo, hi] (above lo when lo_open); `meaning` says what it is.
double real_value(const FlagText& f, const std::string& meaning, double lo, bool lo_open,
                  double hi) {
    // With lo 0 and hi 10 this reads "a number above 0 and at most 10" when lo_open, else "a
    // number from 0 to 10".
    const std::string range = std::string("a number ") + (lo_open ? "above " : "from ") +
                              shortest(lo) + (lo_open ? " and at most " : " to ") + shortest(hi);
    const std::string expected = f.text.empty() ? "nothing" : in_quotes(f.text);
    const char* begin = f.text.data();
    const char* end = begin + f.text.size();
    double v = 0;
    // from_chars ignores the locale and stops at the first character that doesn't fit, so "5s"
    // leaves stop short of end and is refused. It also accepts "inf" and "nan"; the isfinite test
    // is needed because a NaN would pass both range comparisons.
    auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || !std::isfinite(v) || v > hi || v < lo ||
        (lo_open && v == lo))
        refuse(f.name, "takes " + meaning + ", " + range + "; got " + expected);
    return v;
}

// A whole number within [lo, hi].
template <typename Int>
Int whole_value(const FlagText& f, const std::string& meaning, Int lo, Int hi) {
    const char* begin = f.text.data();
    const char* end = begin + f.text.size();
    Int v = 0;
    // A value too large for Int sets ec instead of wrapping. For an unsigned Int a minus sign
    // isn't accepted at all, so a seed text of "-1" is refused and doesn't become a huge number.
    auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || v < lo || v > hi)
        refuse(f.name, "takes " + meaning + ", a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + "; got " +
                           (f.text.empty() ? std::string("nothing") : in_quotes(f.text)));
    return v;
}

// Holds what check_options needs after the parse. Each handle must be set from its registration
// before then, as check_options uses the plain ones without a null test.
struct Flags {
    FlagText seconds{"--seconds", {}}, frames{"--frames", {}}, dt{"--dt", {}}, seed{"--seed", {}},
        size{"--size", {}};
    CLI::Option *screenshot = nullptr, *fullscreen = nullptr, *bindings = nullptr,
                *touch_controls = nullptr, *replay = nullptr, *bot = nullptr;
};

// Each flag's value, then which flags apply to the chosen mode.
void check_options(const Flags& f, Options& o) {
    // A flag that wasn't given leaves its Options field untouched, so the defaults set there
    // stand.
    if (f.seconds.given())
        o.seconds = real_value(f.seconds, "the game seconds to play before stopping", 0, true,
                               OptionLimits::kMaxSeconds);
    if (f.frames.given())
        o.frames = whole_value<long>(f.frames, "the number of frames to play before stopping", 1,
                                     OptionLimits::kMaxFrames);
    if (f.dt.given())
        o.dt = real_value(f.dt, "the game seconds of one headless frame", OptionLimits::kMinDt,
                          false, OptionLimits::kMaxDt);
    if (f.seed.given()) {
        o.seed = whole_value<uint64_t>(f.seed, "the random seed", 0,
                                       std::numeric_limits<uint64_t>::max());
        // Every uint64_t is a valid seed, 0 included, so no value could mean "not given" and a
        // separate mark is kept.
        o.seed_given = true;
    }
    if (f.size.given()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // Exactly three fields must match: "1280x720" gives 3, "1280" gives 1, and "1280x720p"
        // gives 4 because extra catches the trailing character.
        if (std::sscanf(f.size.text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 ||
            (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 16384 || h > 16384)
            refuse("--size",
                   "takes the window size as WIDTHxHEIGHT in pixels, each from 64 to "
                   "16384, such as 1280x720; got " +
                       in_quotes(f.size.text));
        o.width = w;
        o.height = h;
    }

    // Checked only when the flag was given, so a value already in Options isn't judged here.
    if (f.touch_controls->count() > 0 && o.touch_controls != "fade" && o.touch_controls != "always")
        refuse("--touch-controls",
               "takes 'fade' (the on-screen controls fade out a few seconds after the last touch) "
               "or 'always' (they stay); got " +
                   in_quotes(o.touch_controls));
    // An empty text counts as no choice for this launch and passes.
    if (!o.lang.empty() && o.lang != "vi" && o.lang != "en")
        refuse("--lang", "takes 'vi' (the game's own Vietnamese texts) or 'en' (English); got " +
                             in_quotes(o.lang));
    // --frames and --seconds stay allowed with --replay, since they only say when to stop.
    if (f.replay->count() > 0) {
        if (f.bot->count() > 0)
            refuse("--replay",
                   "plays the recorded inputs; drop --bot (a bot run is recorded with "
                   "--bot --record FILE and replayed without --bot)");
        if (f.seed.given()) refuse("--seed", "is given by the replay file; drop it with --replay");
        if (f.dt.given()) refuse("--dt", "is given by the replay file; drop it with --replay");
    }
    // Both values were checked above, so "--seconds 0 --frames 5" is refused for the 0 and not for
    // the pair.
    if (f.seconds.given() && f.frames.given())
        refuse("--frames", "and --seconds both say when to stop; give only one of them");
    if (o.headless) {
        // Runs parallel to given below: the same index must mean the same flag, so add to both in
        // the same place.
        const char* needs_window[] = {"--screenshot", "--size", "--fullscreen", "--bindings",
                                      "--touch-controls"};
        const bool given[] = {f.screenshot->count() > 0, f.size.given(), f.fullscreen->count() > 0,
                              f.bindings->count() > 0, f.touch_controls->count() > 0};
        for (size_t i = 0; i < std::size(given); ++i)
            if (given[i]) refuse(needs_window[i], "applies to a window only; drop --headless");
    } else {
        if (f.dt.given())
            refuse("--dt", "sets the frame time of --headless runs; a window plays in real time");
        // --seconds doesn't satisfy this, as the picture is tied to a frame number.
        if (f.screenshot->count() > 0 && !f.frames.given())
            refuse("--screenshot", "needs --frames N: the picture is taken after frame N");
    }
}

}  // namespace

// Returns nothing when the game should start, else the exit code to stop with. On a refusal o may
// already be partly filled, so it shouldn't be used then.
std::optional<int> parse_command_line(int argc, char** argv, Options& o) {
    CLI::App app{
        "ZDays - survive the nights. Runs in a window, or headless for tests and bots.\n"
        "The game's texts are in Vietnamese; --lang en or the settings show them in English."};
    app.set_version_flag("--version", std::string("zdays ") + version());
    Flags f;
    app.add_flag("--headless", o.headless,
                 "Run with no window, GPU or sound card; prints one JSON line at the end");
    app.add_option("--scene", o.scene,
                   "Scene to start in instead of the intro, e.g. menu_fps or yard");
    // Bound to the text and not to o.seconds, so CLI11 does no number conversion of its own and
    // real_value words the refusal; the other FlagText flags work alike.
    f.seconds.option = app.add_option(
        "--seconds", f.seconds.text,
        "Stop after this many game seconds, above 0 and at most 1000000 (headless default: 10)");
    f.frames.option = app.add_option("--frames", f.frames.text,
                                     "Stop after this many frames, from 1 to 100000000");
    f.dt.option = app.add_option(
        "--dt", f.dt.text, "Headless: game seconds per frame, from 0.001 to 1 (default 0.02)");
    f.seed.option = app.add_option(
        "--seed", f.seed.text,
        "Random seed, a whole number from 0 to 18446744073709551615 (default: from the clock)");
    app.add_option("--prefs", o.prefs,
                   "Saved-progress file (default: $XDG_DATA_HOME/zdays/prefs.sqlite3 in a "
                   "window; headless runs keep progress in memory unless this is given)");
    app.add_option("--log", o.log, "Write the game's diagnostic log to FILE ('-' for stderr)");
    f.bot = app.add_flag("--bot", o.bot, "Let the bot play through the touch controls");
    app.add_option("--record", o.record,
                   "Write the seed and every input event with its frame to a replay FILE");
    f.replay =
        app.add_option("--replay", o.replay,
                       "Play back a replay FILE made with --record: its seed, scene, frame "
                       "time and inputs (headless: to its last frame unless told otherwise)");
    app.add_flag("--auto-turret", o.auto_turret,
                 "Test aid: every second, damage each living zombie within 15 m of the player");
    f.screenshot = app.add_option("--screenshot", o.screenshot,
                                  "Window: write a PNG of the last frame (with --frames N)");
    f.size.option = app.add_option("--size", f.size.text,
                                   "Window: size WIDTHxHEIGHT in pixels (default 1280x720)");
    f.fullscreen =
        app.add_flag("--fullscreen", o.fullscreen, "Window: start in fullscreen (F11 toggles)");
    f.bindings = app.add_option("--bindings", o.bindings,
                                "Window: key and gamepad bindings file "
                                "(default: bindings.json in the content folder)");
    app.add_option("--record-audio", o.record_audio,
                   "Write what the mixer plays to a WAV file (in a window or headless)");
    f.touch_controls = app.add_option(
        "--touch-controls", o.touch_controls,
        "Window: 'fade' (the on-screen controls fade out after a few seconds without a touch and "
        "come back at the next one; the default) or 'always' (they stay); remembered");
    app.add_option("--options", o.options,
                   "Options file (default: $XDG_CONFIG_HOME/zdays/options.json in a window "
                   "that runs until quit; headless and --frames/--seconds runs keep the options "
                   "in memory unless this is given)");
    app.add_option("--lang", o.lang,
                   "Show the texts in 'vi' (Vietnamese, the game's own) or 'en' (English) for "
                   "this launch (default: as chosen in the settings)");
    // What each value is, as --help shows it.
    const std::pair<const char*, const char*> value_names[] = {{"--scene", "NAME"},
                                                               {"--seconds", "S"},
                                                               {"--frames", "N"},
                                                               {"--dt", "D"},
                                                               {"--seed", "N"},
                                                               {"--prefs", "FILE"},
                                                               {"--log", "FILE"},
                                                               {"--screenshot", "FILE.png"},
                                                               {"--size", "WxH"},
                                                               {"--bindings", "FILE"},
                                                               {"--record-audio", "FILE.wav"},
                                                               {"--touch-controls", "MODE"},
                                                               {"--lang", "LANG"},
                                                               {"--options", "FILE"}};
    // A flag name that isn't registered gives null and is skipped without a message, so a renamed
    // flag needs its row here changed too.
    for (const auto& [flag, value] : value_names)
        if (CLI::Option* opt = app.get_option_no_throw(flag)) opt->type_name(value);
    try {
        app.parse(argc, argv);
        // Inside the try so that its refusals are caught below, and after the parse because the
        // counts are zero before it.
        check_options(f, o);
    } catch (const CLI::Success& e) {
        // --help and --version end here: CLI11 throws them as a Success, and exit prints the text
        // and returns 0. Success is itself a ParseError, so this handler must come first.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code, which differs by kind of error, is
        // dropped so that each bad command line ends with 2.
        app.exit(e);
        return 2;
    }
    return std::nullopt;
}

}  // namespace zd
