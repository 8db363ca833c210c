// The kill harness: a game process buys guns, skills and skins, equips, upgrades, redeems the gift
// code, deletes all progress and finishes runs, each through the menu's and the results screen's
// own handlers, on a real store file; it is killed (SIGKILL) at a random moment or right after a
// write reaches the disk. After every kill the file must open cleanly and hold exactly the
// progress after some whole number of those actions: each action all or nothing, none twice,
// nothing bought unpaid, no count negative.
//
//   build/zdays_kill_harness                  200 kills (the CI form)
//   build/zdays_kill_harness --rounds 5000    the long form
//   build/zdays_kill_harness --seed 17 --rounds 1   replays one round
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "menu/Menu_manager.h"
#include "menu/Setting.h"
#include "menu/manager_money.h"
#include "menu/shop.h"
#include "menu/skill_shop.h"
#include "menu/skin_manager.h"
#include "menu/up_stat_manager.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "run/endgame.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// A store's whole content: key -> (is float, bits).
using Snapshot = std::map<std::string, std::pair<bool, int32_t>>;

Snapshot snapshot(PreferenceStore& s) {
    Snapshot out;
    for (const std::string& k : s.keys()) {
        // An int key reads 0 as a float and a float key 0 as an int; a key holding 0 of either
        // type is counted an int, in both snapshots alike.
        const float f = s.get_float(k);
        const int32_t i = s.get_int(k);
        const bool is_float = i == 0 && std::bit_cast<int32_t>(f) != 0;
        out[k] = {is_float, is_float ? std::bit_cast<int32_t>(f) : i};
    }
    return out;
}

// Passes everything to the real store, and kills the process right after its Nth write has
// returned (a write outside a group, or a group that ended): the moment a player's progress has
// just been committed is the likeliest to be torn.
class KillAfterWrites final : public PreferenceStore {
  public:
    KillAfterWrites(std::unique_ptr<PreferenceStore> inner, long kill_at)
        : inner_(std::move(inner)), kill_at_(kill_at) {}
    int32_t get_int(const std::string& k) override { return inner_->get_int(k); }
    float get_float(const std::string& k) override { return inner_->get_float(k); }
    void set_int(const std::string& k, int32_t v) override {
        inner_->set_int(k, v);
        wrote();
    }
    void set_float(const std::string& k, float v) override {
        inner_->set_float(k, v);
        wrote();
    }
    bool has_key(const std::string& k) override { return inner_->has_key(k); }
    void delete_all() override {
        inner_->delete_all();
        wrote();
    }
    std::vector<std::string> keys() override { return inner_->keys(); }
    std::string location() const override { return inner_->location(); }

  protected:
    void on_group_begin() override { inner_->begin_group(); }
    void on_group_end() override {
        inner_->end_group();
        wrote();
    }

  private:
    void wrote() {
        if (group_depth() > 0) return;
        if (++writes_ == kill_at_) raise(SIGKILL);
    }
    std::unique_ptr<PreferenceStore> inner_;
    long kill_at_;
    long writes_ = 0;
};

constexpr int kActions = 300;  // at most this many actions per round
const char* const kGift = "abcdefghijklm";
const char* const kDelete = "ypafmwfaez";

// Plays the round's actions, in order, on the engine's store. `after` runs after each action.
template <class After>
void play(Engine& e, uint64_t seed, After&& after) {
    std::mt19937_64 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Scene& s = e.start_empty_scene("menu_fps");
    SceneObject& field_obj = s.create("field");
    UiInputField& field = field_obj.add<UiInputField>();
    for (int i = 0; i < kActions; ++i) {
        // The main menu keeps the wallet mirror as the store holds it.
        manager_money::load_wallet();
        Menu_manager::load_records();
        SceneObject& o = s.create("action");
        switch (pick(0, 8)) {
            case 0:
            case 1: {
                shop& b = o.add<shop>();
                b.num = pick(2, 6);
                b.numslot = pick(2, 3);
                b.cost = pick(50, 4000);
                b.click_buy();
                break;
            }
            case 2: {
                shop& b = o.add<shop>();
                b.num = pick(0, 6);
                b.numslot = pick(2, 3);
                b.click_select();
                break;
            }
            case 3: {
                skill_shop& b = o.add<skill_shop>();
                b.num = pick(1, 7);
                b.cost = pick(100, 3000);
                if (pick(0, 1))
                    b.click_buy();
                else
                    b.click_select();
                break;
            }
            case 4: {
                up_stat_manager& u = o.add<up_stat_manager>();
                u.price = 200;
                u.start();
                u.click_up_dmg();
                break;
            }
            case 5: {
                Setting& st = o.add<Setting>();
                st.giftcode = kGift;
                st.text_field = &field;
                field.text = pick(0, 3) == 0 ? kDelete : kGift;
                st.start();
                if (field.text == kDelete)
                    st.click_delete();
                else
                    st.click_checked();
                break;
            }
            case 6: {
                skin_manager& k = o.add<skin_manager>();
                k.price = {0, 500, 1000, 1500, 2000};
                skin_manager::numberchac = pick(0, 4);
                k.click_buyskin();
                break;
            }
            default: {
                // A run ends: the results screen merges its tallies.
                endgame::reset();
                endgame::kill = pick(0, 300);
                endgame::meat = pick(0, 5000);
                endgame::potion1 = pick(0, 5);
                endgame::potion2 = pick(0, 5);
                endgame::pill = pick(0, 5);
                endgame::dna = pick(0, 5);
                endgame::kill_boss = pick(0, 10);
                endgame::day = pick(0, 40);
                o.add<endgame>().start();
                break;
            }
        }
        s.destroy(&o);
        after(i);
    }
}

Snapshot read_file(const std::string& path, std::string& error) {
    StoreOpenResult r = open_sqlite_store(path);
    error = r.error;
    if (!r.store) return {};
    return snapshot(*r.store);
}

std::string describe(const Snapshot& s) {
    std::string out;
    for (const auto& [k, v] : s) {
        out += "  " + k + " = ";
        out += v.first ? std::to_string(std::bit_cast<float>(v.second)) : std::to_string(v.second);
        out += "\n";
    }
    return out;
}

struct Round {
    uint64_t seed;
    bool at_write;  // killed right after a write, else at a random moment
    long kill_at;   // the write, or the microseconds
};

// One round; returns an empty string or what went wrong.
std::string round_trip(const std::string& path, const Round& r) {
    std::string error;
    const Snapshot before = read_file(path, error);
    if (!error.empty()) return "the store did not open cleanly before the round: " + error;

    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        StoreOpenResult opened = open_sqlite_store(path);
        if (!opened.store) _exit(3);
        auto store =
            std::make_unique<KillAfterWrites>(std::move(opened.store), r.at_write ? r.kill_at : -1);
        Engine e(std::move(store), r.seed);
        play(e, r.seed, [](int) {});
        _exit(0);
    }
    if (!r.at_write) std::this_thread::sleep_for(std::chrono::microseconds(r.kill_at));
    if (!r.at_write) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "the game could not open the store (exit " + std::to_string(WEXITSTATUS(status)) +
               ")";

    const Snapshot after = read_file(path, error);
    if (!error.empty()) return "the store did not open cleanly after the kill: " + error;
    for (const fs::directory_entry& f : fs::directory_iterator(fs::path(path).parent_path()))
        if (f.path().filename().string().find("corrupt") != std::string::npos)
            return "the store was moved aside: " + f.path().string();
    for (const char* k :
         {"money", "potion1", "potion2", "pill", "dna", "total_kill", "boss_kill"}) {
        auto it = after.find(k);
        if (it != after.end() && !it->second.first && it->second.second < 0)
            return std::string("'") + k + "' is negative: " + std::to_string(it->second.second);
    }

    // The same actions on a copy in memory: the file must equal the copy after some whole
    // number of actions.
    auto memory = make_memory_store();
    for (const auto& [k, v] : before) {
        if (v.first)
            memory->set_float(k, std::bit_cast<float>(v.second));
        else
            memory->set_int(k, v.second);
    }
    PreferenceStore* m = memory.get();
    Engine replay(std::move(memory), r.seed);
    bool matched = snapshot(*m) == after;
    play(replay, r.seed, [&](int) { matched = matched || snapshot(*m) == after; });
    if (!matched)
        return "the file holds progress that no whole number of actions gives:\n" +
               describe(after) + "before the round:\n" + describe(before);
    return "";
}

int main_harness(int argc, char** argv) {
    long rounds = 200;
    uint64_t seed = 1;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atol(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--seed S] [--dir FOLDER]\n", argv[0]);
            return 2;
        }
    }
    if (dir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "zdays-kill-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 2;
        dir = tmpl;
    }
    const std::string path = (fs::path(dir) / "prefs.sqlite3").string();
    std::mt19937_64 plan(seed);
    long at_writes = 0;
    for (long n = 0; n < rounds; ++n) {
        Round r;
        r.seed = seed * 1000003 + static_cast<uint64_t>(n);
        r.at_write = n % 2 == 0;
        r.kill_at = r.at_write ? std::uniform_int_distribution<long>(1, 600)(plan)
                               : std::uniform_int_distribution<long>(0, 40000)(plan);
        at_writes += r.at_write;
        std::string problem = round_trip(path, r);
        if (!problem.empty()) {
            std::fprintf(stderr,
                         "kill harness: round %ld (seed %llu, killed %s %ld) failed: %s\n"
                         "replay: %s --seed %llu --rounds %ld --dir %s\n",
                         n, static_cast<unsigned long long>(r.seed),
                         r.at_write ? "after write" : "after microseconds", r.kill_at,
                         problem.c_str(), argv[0], static_cast<unsigned long long>(seed), n + 1,
                         dir.c_str());
            return 1;
        }
    }
    std::printf("kill harness: %ld kills survived (%ld right after a write), store consistent\n",
                rounds, at_writes);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}

}  // namespace
}  // namespace zd

int main(int argc, char** argv) {
    return zd::main_harness(argc, argv);
}
