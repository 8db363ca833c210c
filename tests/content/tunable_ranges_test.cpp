// The game's behaviours refuse content that gives a count, a health, a damage, a size or a time
// below 0, with one message naming the file, the object, the behaviour and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/loader.h"
#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Each case writes a scene with one object, "Thing", whose single behaviour gives one negative
// field, and loads it with the game's own behaviours in a new engine. One field per file means the
// single message can be tied to that field.
TEST(TunableRanges, NegativeCountsHealthDamageSizesAndTimesAreRefused) {
    struct Case {
        const char* type;
        const char* field;
        // Kept as text because it is both written into the JSON and searched for in the message:
        // "-0.5" must come back as "got -0.5", not in another number format.
        const char* value;
    };
    const Case cases[] = {
        {"gamemanager", "quantity", "-1"},
        {"gamemanager", "max_quantity_boss", "-3"},
        {"Normal_zombie", "hp", "-10"},
        {"Normal_zombie", "enemy_hp_max", "-100"},
        {"Normal_zombie", "dmg", "-7"},
        {"gun_pistol", "max_ammo", "-1"},
        {"gun_pistol", "max_capital_ammo", "-30"},
        {"gun_pistol", "max_time_reload", "-0.5"},
        {"bomb", "dmg", "-50"},
        {"bomb", "time_life", "-1"},
        {"bomb", "radius", "-5"},
        {"knife", "dmg", "-20"},
        {"bullet", "dmg", "-5"},
        {"explosion_piggy", "time_life", "-2"},
        {"weapon", "rate_fire", "-0.8"},
        {"weapon", "bullet_speed", "-40"},
    };
    std::vector<std::string> errors;
    capture_errors(&errors);
    const fs::path dir = fs::path(::testing::TempDir()) / "zdays_tunable_ranges";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string file = (dir / "main.json").string();
        // For the bomb's dmg case the behaviour reads {"type": "bomb", "fields": {"dmg": -50}}.
        // The temporary stream closes at the end of the statement, before the loader opens the
        // file.
        std::ofstream(file) << R"({"objects": [{"name": "Thing", "behaviours": [{"type": ")"
                            << c.type << R"(", "fields": {")" << c.field << R"(": )" << c.value
                            << "}}]}]}";
        errors.clear();
        Engine e;
        Scene& s = e.start_empty_scene("bad");
        EXPECT_FALSE(load_scene_file(s, file, game_behaviours()));
        // Guards errors[0] below, and also fails if one bad value is reported twice.
        ASSERT_EQ(errors.size(), 1u);
        // Every element has to be a std::string, or the type of the braced list can't be deduced;
        // hence the explicit conversions.
        for (const std::string& want :
             {file, std::string("object 'Thing'"), "behaviour '" + std::string(c.type) + "'",
              "field '" + std::string(c.field) + "'", std::string("0 or more"),
              "got " + std::string(c.value)}) {
            EXPECT_NE(errors[0].find(want), std::string::npos)
                << "missing \"" << want << "\" in: " << errors[0];
        }
    }
    // Detaches the local list before it goes out of scope.
    capture_errors(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zd
