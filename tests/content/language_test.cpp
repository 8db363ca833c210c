// The English texts: the catalogue's rules, and a twin for every text the game shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "menu/gun_sheet.h"
#include "platform/lang/captions.h"
#include "platform/lang/catalogue.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Returns the file's bytes unchanged, as binary mode converts no line ends. A file that cannot be
// opened gives an empty string, not an error; for a scene file the JSON parse then fails and the
// caller's assertion reports the path.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The catalogue is loaded on the first call and shared by the later ones in the run. A failed load
// is therefore reported once, in whichever test calls first. The static lives until the program
// ends, so pointers from find() can be kept while a test runs.
const TextCatalogue& english() {
    static const TextCatalogue c = [] {
        TextCatalogue c;
        std::string error;
        EXPECT_TRUE(c.load_file(std::string(ZDAYS_CONTENT_DIR) + "/lang/en.json", error)) << error;
        return c;
    }();
    return c;
}

// Accented letters are stored in UTF-8 as bytes from 0x80 up, so such a byte counts as a letter:
// "30/120" has none, "Ơ" has one. The loop variable is unsigned because a plain char may be
// negative, which isalpha() does not allow and which would never reach 0x80.
bool has_letter(const std::string& s) {
    for (unsigned char ch : s)
        if (std::isalpha(ch) || ch >= 0x80) return true;
    return false;
}

// Tests bytes, not language: true when every byte is ASCII, and so for an empty string or a
// Vietnamese word without accents.
bool plain_english(const std::string& s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}

// The pairs run through the game's own en.json, so rewording an entry there means changing its
// pair here.
TEST(Catalogue, ComposedTextsFollowTheirPatterns) {
    struct Case {
        const char *vi, *en;
    } cases[] = {
        {"Ngày 3", "Day 3"},
        {"Ngày 12", "Day 12"},
        // The longer pattern wins over "Ngày {n}".
        {"Ngày tiếp theo sẽ bắt đầu trong: 7", "Next day starts in: 7"},
        {"Hòm tiếp tế cách bạn: 42m", "Supply crate: 42 m away"},
        {"Số tiền thu thập:120+12(+10%)", "Money collected: 120 + 12 (+10%)"},
        {"Sống sót trong:4 ngày", "Survived: 4 days"},
        {"Zombie tiêu diệt:9", "Zombies killed: 9"},
        {"Zombie đặc biệt tiêu diệt:2", "Special zombies killed: 2"},
        {"Độ giật ngang: -2-3", "Horizontal recoil: -2-3"},
        {"Giá:1500", "Price: 1500"},
        // The progress file's messages: a line of the game's, then a file's name or folder.
        {"Đã lưu tiến trình vào:\n/home/an/Tài liệu/zdays-progress-20261225-014923.json",
         "Progress saved to:\n/home/an/Tài liệu/zdays-progress-20261225-014923.json"},
        {"Không có tệp tiến trình trong:\n/home/an/Documents",
         "No progress file in:\n/home/an/Documents"},
        {"Tệp tiến trình bị hỏng:\nzdays-progress-1.json\nKhông có gì thay đổi.",
         "The progress file is damaged:\nzdays-progress-1.json\nNothing was changed."},
        {"Không phải tệp tiến trình:\nảnh.jpg\nKhông có gì thay đổi.",
         "Not a progress file:\nảnh.jpg\nNothing was changed."},
        // Exact texts, and the ones that read the same.
        {"Chơi", "Play"},
        {"ak47", "ak47"},
        // Unknown texts are drawn as they stand; a hole never stays empty.
        {"Ngày ", "Ngày "},
        {"something else", "something else"},
    };
    for (const Case& c : cases) EXPECT_EQ(english().translate(c.vi), c.en) << c.vi;
}

// The sheet comes from gun_sheet() itself, not from a typed copy, so a label reworded there
// without its twin in the catalogue fails here.
TEST(Catalogue, TheGunSheetIsShownLineByLine) {
    GunStats g;
    g.max_ammo = 30, g.max_capital_ammo = 120, g.dmg = 25, g.max_hit_time = 2;
    g.second_fire = 0.1f, g.rate_recoil = 1.5f, g.min_rate_recoil_x = -1, g.max_rate_recoil_x = 1;
    g.rate_aim = 15;
    const std::string vi = gun_sheet(g, 10);
    // Checked first because translate() gives an unknown text back as it stands, while find()
    // returns null and tells the two apart.
    ASSERT_NE(english().find(vi), nullptr) << vi;
    const std::string en = english().translate(vi);
    EXPECT_TRUE(plain_english(en)) << en;
    EXPECT_NE(en.find("Ammo: 30/120\n"), std::string::npos) << en;
    EXPECT_NE(en.find("Horizontal recoil: -1-1\n"), std::string::npos) << en;
    // Equal numbers of line breaks show that no line of the sheet was dropped or joined to
    // another.
    EXPECT_EQ(std::count(vi.begin(), vi.end(), '\n'), std::count(en.begin(), en.end(), '\n'));
}

TEST(Catalogue, BadFilesAreRefusedAndChangeNothing) {
    struct Case {
        // says is a fragment the error must contain, which leaves the rest of the message free to
        // change.
        const char *json, *says;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"texts\": {\"a\": 1}}", "twin of 'a'"},
        {"{\"patterns\": [{\"from\": \"x {n}\"}]}", "a pattern must be"},
        {"{\"patterns\": [{\"from\": \"x {n}\", \"to\": \"y {m}\"}]}", "uses {m}"},
        {"{\"patterns\": [{\"from\": \"{a}{b}\", \"to\": \"{a}\"}]}", "side by side"},
        {"{\"text\": {}}", "unknown key 'text'"},
    };
    for (const Case& c : cases) {
        TextCatalogue cat;
        std::string error;
        // Each case starts from a new catalogue holding one good text. That gives the last check
        // something to lose: if the refused load had cleared or replaced the texts, "Chơi" would
        // no longer read "Play".
        ASSERT_TRUE(cat.load_text("{\"texts\": {\"Chơi\": \"Play\"}}", "ok.json", error));
        EXPECT_FALSE(cat.load_text(c.json, "bad.json", error)) << c.json;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(cat.translate("Chơi"), "Play") << "a refused file changed the catalogue";
    }
}

TEST(Language, VietnameseShowsTheTextsAsWrittenAndAnUnknownCodeIsRefused) {
    Language lang;
    std::string error;
    // Nothing has been chosen yet, so this also fixes the starting state: texts come out as
    // written.
    EXPECT_EQ(lang.shown("Chơi"), "Chơi");
    ASSERT_TRUE(lang.choose("en", ZDAYS_CONTENT_DIR, error)) << error;
    EXPECT_EQ(lang.shown("Chơi"), "Play");
    EXPECT_FALSE(lang.choose("fr", ZDAYS_CONTENT_DIR, error));
    EXPECT_NE(error.find("'fr'"), std::string::npos);
    // A refused choice leaves the language chosen before it in force.
    EXPECT_EQ(lang.code(), "en");
    // The code is a known one here, but the folder has no catalogue. The error must name the full
    // path tried, made from the folder, "lang" and the code.
    EXPECT_FALSE(lang.choose("en", "/nowhere", error));
    EXPECT_NE(error.find("/nowhere/lang/en.json"), std::string::npos) << error;
    // English was loaded earlier, so going back must also stop its twins from being used.
    ASSERT_TRUE(lang.choose("vi", ZDAYS_CONTENT_DIR, error));
    EXPECT_EQ(lang.shown("Chơi"), "Chơi");
}

// Every "text" and "placeholder" of every scene file.
void collect_texts(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The type test guards get<std::string>(), which throws on any other type. A "text"
            // key that holds an object or array is not collected itself, but the call below still
            // searches inside it.
            if ((it.key() == "text" || it.key() == "placeholder") && it.value().is_string())
                out.insert(it.value().get<std::string>());
            collect_texts(it.value(), out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) collect_texts(v, out);
    }
}

TEST(EnglishTexts, EverySceneTextHasATwin) {
    std::set<std::string> texts;
    for (const auto& f : fs::directory_iterator(fs::path(ZDAYS_CONTENT_DIR) / "scenes")) {
        if (f.path().extension() != ".json") continue;
        // Exceptions are off, so a malformed file comes back as a discarded value and the next
        // assertion can name it. The last argument allows comments in the file.
        nlohmann::json j = nlohmann::json::parse(read(f.path()), nullptr, false, true);
        ASSERT_FALSE(j.is_discarded()) << f.path();
        collect_texts(j, texts);
    }
    // Guards against a wrong key or folder leaving the loop below with almost nothing to check.
    ASSERT_GT(texts.size(), 50u);
    for (const std::string& t : texts) {
        if (!has_letter(t)) continue;  // numbers and signs read the same
        const std::string* en = english().find(t);
        ASSERT_NE(en, nullptr) << "no English twin for the scene text \"" << t << "\"";
        // A twin may equal its text, accents included, when both languages write it alike. Any
        // other twin must be pure ASCII, which catches Vietnamese left in the English side.
        EXPECT_TRUE(*en == t || plain_english(*en)) << t << " -> " << *en;
    }
}

// The Vietnamese string literals of the sources (the texts the behaviours compose), the
// diagnostic log's lines and comments left out. Each piece between line breaks must be a text of
// the catalogue or a fixed part of one of its patterns.
TEST(EnglishTexts, EveryComposedTextHasATwin) {
    const fs::path src = fs::path(ZDAYS_CONTENT_DIR) / ".." / "src";
    std::set<std::string> fixed;
    for (const auto& [vi, en] : english().texts()) fixed.insert(vi);
    std::vector<std::string> pattern_texts;
    for (const auto& p : english().patterns()) pattern_texts.push_back(p.from);
    // Matches a quoted literal within one line. A backslash takes the next character with it, so
    // an escaped quote does not end the match. Group 1 is the content without the outer quotes,
    // escapes still as typed.
    const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    int seen = 0;
    for (const auto& f : fs::recursive_directory_iterator(src)) {
        const auto ext = f.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::istringstream in(read(f.path()));
        std::string line;
        while (std::getline(in, line)) {
            // With no "//" on the line find() gives npos, and substr() then keeps the whole line.
            const std::string code = line.substr(0, line.find("//"));
            if (code.find("debug_log") != std::string::npos ||
                code.find("log.") != std::string::npos)
                continue;
            for (std::sregex_iterator m(code.begin(), code.end(), literal), e; m != e; ++m) {
                std::string lit = (*m)[1];
                // Only a literal with a byte outside ASCII is taken as Vietnamese, so a text typed
                // without any accent is not checked here.
                if (plain_english(lit)) continue;
                ++seen;
                // The source's "\n" splits a literal into the lines it is shown as.
                size_t start = 0;
                // The break is two typed characters, a backslash and an n, hence nl + 2. For
                // ab\ncd, six characters long, the first piece is "ab" and start becomes 4; the
                // second is "cd" and start becomes 7, past the size, which ends the loop. A break
                // at the very end leaves an empty piece, skipped for having no letter.
                while (start <= lit.size()) {
                    size_t nl = lit.find("\\n", start);
                    std::string piece =
                        lit.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                    start = nl == std::string::npos ? lit.size() + 1 : nl + 2;
                    if (!has_letter(piece)) continue;
                    bool known = fixed.count(piece) > 0 || english().find(piece) != nullptr;
                    // A composed text is typed without its holes, so it is looked for inside each
                    // pattern: "Ngày " is part of "Ngày {n}".
                    for (const std::string& p : pattern_texts)
                        known = known || p.find(piece) != std::string::npos;
                    EXPECT_TRUE(known) << f.path() << ": \"" << piece
                                       << "\" has no English twin in content/lang/en.json";
                }
            }
        }
    }
    // Keeps the test from passing when the filters or the expression above match nothing.
    EXPECT_GT(seen, 20) << "the sources' Vietnamese literals were not found";
}

// Makes a record with just a clip and a start time; the other fields keep their defaults. It
// serves captions that do not depend on where the sound is.
PlayRecord play(const std::string& clip, float time) {
    PlayRecord p;
    p.clip = clip;
    p.time = time;
    return p;
}

// A play heard from a place in the world.
PlayRecord heard(const std::string& clip, float time, Vec3 at, bool spatial = true) {
    PlayRecord p = play(clip, time);
    p.position = at, p.spatial = spatial;
    return p;
}

TEST(SoundCaptions, TheGamesCaptionsHaveEnglishTwinsAndNameRealCues) {
    SoundCaptions c;
    std::string error;
    ASSERT_TRUE(c.load_file(std::string(ZDAYS_CONTENT_DIR) + "/lang/captions.json", error))
        << error;
    ASSERT_GE(c.texts().size(), 3u);
    for (const std::string& t : c.texts()) {
        const std::string* en = english().find(t);
        ASSERT_NE(en, nullptr) << "no English twin for the caption \"" << t << "\"";
        EXPECT_TRUE(plain_english(*en)) << *en;
    }
    // The helicopter's arrival at the rest, as the run plays it.
    c.update({play("heli_rotor", 10), play("radio_heli_2", 10)});
    // Both clips start at 10, yet the list read a second later must hold a single caption.
    EXPECT_EQ(c.shown(11), std::vector<std::string>{"[Trực thăng đang đến]"});
    // A common zombie's roar 3 m behind the view warns; the same roar in front does not.
    const CaptionListener l{{0, 1.7f, 0}, {0, 0, 1}, 46};
    // Empties the list so that the helicopter's caption cannot spoil the check for no caption
    // below.
    c.clear();
    c.update({heard("roar_zombie_2", 20, {0, 0, 3})}, &l);
    EXPECT_TRUE(c.shown(20.5f).empty());
    // The listener looks along +z, so z = -3 is behind it. The roar starts at 21, later than the
    // one before, and so counts as a new play.
    c.update({heard("roar_zombie_2", 21, {0, 0, -3})}, &l);
    EXPECT_EQ(c.shown(21.5f), std::vector<std::string>{"[Zombie ngay sau lưng]"});
}

TEST(SoundCaptions, ACaptionShowsForItsSecondsAfterItsSound) {
    SoundCaptions c;
    std::string error;
    ASSERT_TRUE(c.load_text(R"({"seconds": 2, "captions": [
        {"clips": ["boss_a", "boss_b"], "text": "boss"}, {"clips": ["heli"], "text": "heli"}]})",
                            "c.json", error))
        << error;
    // No caption lists "step", so it must show nothing. "boss_a" starts at 1 and lasts 2 seconds:
    // shown at 1.5, gone at 3.5.
    std::vector<PlayRecord> plays{play("step", 1), play("boss_a", 1)};
    c.update(plays);
    EXPECT_EQ(c.shown(1.5f), std::vector<std::string>{"boss"});
    EXPECT_TRUE(c.shown(3.5f).empty()) << "gone after its seconds";
    // The same record read again (the mixer keeps its list) brings nothing back.
    c.update(plays);
    EXPECT_TRUE(c.shown(3.5f).empty());
    // Another clip of the same caption restarts it rather than showing it twice.
    plays.push_back(play("heli", 4));
    plays.push_back(play("boss_b", 4.5f));
    c.update(plays);
    // "heli" runs from 4 to 6 and "boss" from 4.5 to 6.5, so both show at 5, the earlier start
    // first.
    EXPECT_EQ(c.shown(5), (std::vector<std::string>{"heli", "boss"}));
    plays.push_back(play("boss_a", 5.5f));
    c.update(plays);
    // The new start at 5.5 carries "boss" on to 7.5, while "heli" ended at 6. One entry for "boss"
    // shows that the restart replaced the old one.
    EXPECT_EQ(c.shown(6.2f), std::vector<std::string>{"boss"});
    // While the game is paused its time stands still: a sound that starts at the time read last
    // still brings its caption, and the plays read then stay read.
    plays.push_back(play("heli", 5.5f));
    // This "heli" starts at 5.5, the same time as the last play already read. Taking only plays
    // later than that time would miss it, and taking all plays at that time again would restart
    // "boss" and could change the order.
    c.update(plays);
    EXPECT_EQ(c.shown(6.2f), (std::vector<std::string>{"boss", "heli"}));
    c.update(plays);
    EXPECT_EQ(c.shown(6.2f), (std::vector<std::string>{"boss", "heli"}));
}

TEST(SoundCaptions, ACaptionForASoundBehindShowsOnlyForOneCloseAndOutOfView) {
    SoundCaptions c;
    std::string error;
    // "behind" is the greatest distance that warns, so 3 m passes and 12 m does not. The file
    // gives no "seconds", so the check half a second after each sound relies on the default
    // lasting at least that long.
    ASSERT_TRUE(c.load_text(R"({"captions": [{"clips": ["roar"], "text": "behind", "behind": 8}]})",
                            "c.json", error))
        << error;
    // The eye 1.7 m up at the origin, looking along +z, the view 92 degrees wide.
    CaptionListener ahead{{0, 1.7f, 0}, {0, 0, 1}, 46};
    // The vector already has length 1 and points about 37 degrees below level. The two tilted
    // cases show that looking down neither hides a sound behind nor turns one in front into a
    // warning.
    CaptionListener looking_down{{0, 1.7f, 0}, normalized(Vec3{0, -0.6f, 0.8f}), 46};
    // Sine and cosine of 60 degrees, used to place sounds on a circle of 3 m. To the right,
    // (2.598, 0, 1.5) lies 60 degrees from +z, outside the 46 degree half angle; ahead-left,
    // (-1.5, 0, 2.598) lies 30 degrees from it, inside.
    const float s60 = 0.866f, c60 = 0.5f;
    struct Case {
        const char* what;
        Vec3 at;
        bool spatial;
        const CaptionListener* listener;
        bool shown;
    } cases[] = {
        {"3 m straight behind", {0, 0, -3}, true, &ahead, true},
        {"3 m in front", {0, 0, 3}, true, &ahead, false},
        {"3 m to the right, 60 degrees round (out of view)",
         {3 * s60, 0, 3 * c60},
         true,
         &ahead,
         true},
        {"3 m ahead-left, 30 degrees round (in view)", {-3 * c60, 0, 3 * s60}, true, &ahead, false},
        {"12 m behind: too far to matter", {0, 0, -12}, true, &ahead, false},
        {"behind, the view tilted down", {0, 0, -3}, true, &looking_down, true},
        {"in front, the view tilted down", {0, 0, 3}, true, &looking_down, false},
        {"behind but heard everywhere alike", {0, 0, -3}, false, &ahead, false},
        {"behind with no listener", {0, 0, -3}, true, nullptr, false},
    };
    float t = 1;
    for (const Case& k : cases) {
        c.clear();
        c.update({heard("roar", t, k.at, k.spatial)}, k.listener);
        EXPECT_EQ(c.shown(t + 0.5f).size(), k.shown ? 1u : 0u) << k.what;
        // Moves the clock on along with clear(), so that each roar is later than the last and no
        // case depends on the one before.
        t += 10;
    }
}

TEST(SoundCaptions, BadFilesAreRefused) {
    // Each text breaks one rule: the top level is not an object, clips is not a list, a clip is
    // not a string, the seconds are negative, the distance is zero, the distance is not a number.
    const char* bad[] = {"[]",
                         R"({"captions": [{"clips": "heli", "text": "x"}]})",
                         R"({"captions": [{"clips": [1], "text": "x"}]})",
                         R"({"seconds": -1, "captions": []})",
                         R"({"captions": [{"clips": ["roar"], "text": "x", "behind": 0}]})",
                         R"({"captions": [{"clips": ["roar"], "text": "x", "behind": "near"}]})"};
    for (const char* text : bad) {
        SoundCaptions c;
        std::string error;
        EXPECT_FALSE(c.load_text(text, "bad.json", error)) << text;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zd
