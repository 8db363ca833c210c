// Tiny gameplay scenes built in code for the run director, the supply spawner, the world cues and
// the common zombie: a ground, a stand-in player, the cue manager, a spawner with resource places
// and case drop points, a director with its labels, spawn points, a zombie template and a boss
// stand-in template.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/Music_ingame_manager.h"
#include "enemies/Normal_zombie.h"
#include "enemies/Sound_zombie.h"
#include "platform/anim/animation_controller.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/gamemanager.h"
#include "run/spawn_re.h"

namespace zd::test {

// The player's body without its own frame: it stands where the test puts it, keeps full gauges
// and only takes damage (through the real damage intake).
class StandInPlayer : public Player {
  public:
    ~StandInPlayer() override {
        if (instance == this) instance = nullptr;
    }
    void start() override {
        instance = this;
        max_hp = curr_hp = 100;
        max_hurry = curr_hurry = 100;
        max_stamina = curr_stamina = 100;
    }
    void update() override {}
};

// The numbers of one zombie kind. Dodges, roars and heading changes are pushed out of reach so
// that a test sees only what it switches on.
struct ZombieKind {
    float enemy_hp_max = 100;
    int meat = 15;
    float dmg = 5;
    float sp = 100;
    float sp_walking = 50;
    float distance_run = 10;
    float dis_atk = 1.5f;
    float time_atk = 1.5f;
    float min_time_step = 1000, max_time_step = 1000;
    float force_step = 200;
    float max_time_effect_step = 0.5f;
    float min_scream = 1000, max_scream = 1000;
    float min_time_turing = 1000, max_time_turing = 1000;
    float min_y_turn = 0, max_y_turn = 0;
    float min_time_walking = 2, max_time_walking = 2;
    float missing_hp_time = 100;
    float speed_missing_hp_bar = 50;
    std::string tag = "enemy";
    float height = 1.8f;
};

// A zombie figure: capsule body with frozen rotation, animator, skinned body, floating bar.
ObjectTemplate zombie_template(const ZombieKind& kind, std::string name = "zombie");

struct RunOptions {
    std::vector<float> spawn_distances{20, 22, 24, 26};  // along +x from the player
    int quantity = 4;
    int factor_quantity = 2;
    float max_dis = 10;
    float over_max_dis = 30;
    float curr_time_relax = 2, max_time_relax = 2;
    float min_time_spawn_boss = 1000, max_time_spawn_boss = 1000;
    int max_quantity_boss = 3;
    int resource_places = 6;
    bool with_director = true;
    bool with_spawner = true;
    ZombieKind zombie;
};

// A run whose director spawns nothing and never ends its first rest: the enemies a test places
// by hand are the only ones and the day stays put.
inline RunOptions quiet_run_options() {
    RunOptions o;
    o.spawn_distances = {};
    o.quantity = 100;
    o.curr_time_relax = o.max_time_relax = 10000;
    o.with_spawner = false;
    return o;
}

class RunWorld {
  public:
    explicit RunWorld(RunOptions o = {});
    // Runs the creation hooks and the first frame.
    void begin() { frame(); }
    void frame(float dt = 0.02f) { engine.frame(dt); }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // A zombie copied into the scene by hand (its creation runs with the next frame).
    Normal_zombie& add_zombie(Vec3 at, const ZombieKind& kind);
    std::vector<Normal_zombie*> zombies() const { return s->find_behaviours<Normal_zombie>(); }
    std::vector<Normal_zombie*> living_zombies() const;
    int count_tag(const std::string& tag) const { return int(s->find_with_tag(tag).size()); }
    int plays(const std::string& clip) const { return engine.audio.count_plays(clip); }
    // The clips played since the last clear, in order.
    std::vector<std::string> played() const;

    Engine engine;
    Scene* s = nullptr;
    SceneObject* ground = nullptr;
    SceneObject* player_obj = nullptr;
    StandInPlayer* player = nullptr;
    Music_ingame_manager* music = nullptr;
    spawn_re* re = nullptr;
    gamemanager* gm = nullptr;
    SceneObject *notice = nullptr, *map = nullptr, *panel = nullptr;
    UiText *text_time = nullptr, *text_killed = nullptr, *text_wave = nullptr, *text_case = nullptr,
           *text_score = nullptr;
    std::vector<SceneObject*> spawn_points;
};

}  // namespace zd::test
