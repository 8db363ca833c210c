// The run director: one per gameplay scene. It keeps the run clock, counts the days, spawns each
// day's zombies around the player, runs the rest periods between days, releases bosses in bursts
// on a random timer, reveals the map near the end of a day, climbs the score counter and offers
// the panel that confirms leaving the run.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"
#include "run/zombie_pool.h"

namespace zd {

class UiText;

class gamemanager : public Behaviour {
  public:
    ~gamemanager() override;
    const char* type_name() const override { return "gamemanager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;
    void on_detach() override;

    Ref<SceneObject> player;
    std::vector<Ref<SceneObject>> spawn_point;
    std::vector<ObjectTemplate> enemy;
    // The day's zombies: a dead one rests here once its corpse's time is up, and comes back as
    // a new zombie of its template (bosses are not pooled: they come a few an hour).
    ZombiePool zombies;
    int quantity = 0;
    int curr_quantity = 0;
    std::vector<Vec3> vec;
    std::vector<float> dis;
    float max_dis = 0;
    float time_s = 0;
    float time_m = 0;
    float time_h = 0;
    // Seconds of play, summed exactly (see run_clock.h): a float sum drifts within the hour.
    double time_play = 0;
    float time_start = 0;
    Ref<UiText> text_time;
    Ref<UiText> text_killed;
    bool is_wave_clear = false;
    int numb_wave = 0;
    bool is_spawn = false;
    float curr_time_relax = 0;
    float max_time_relax = 0;
    bool is_relax = false;
    int factor_quantity = 0;
    Ref<UiText> text_wave;
    Ref<SceneObject> text_notifi;
    float over_max_dis = 0;
    int numb_relax = 0;
    Ref<UiText> text_weapon_case;
    double curr_time_spawn_boss = 0;  // summed like the run clock
    float max_time_spawn_boss = 0;
    float min_time_spawn_boss = 0;
    float time_spawn_boss = 0;
    int curr_quantity_boss = 0;
    int max_quantity_boss = 0;
    bool is_spawn_boss = false;
    std::vector<ObjectTemplate> boss;
    // A radar of the living zombies around the player; the desktop frontend draws it.
    Ref<SceneObject> gameobject_map;
    bool is_turn_map = false;
    float curr_score = 0;
    float factor_score = 0;
    float max_score = 0;
    Ref<UiText> t_score;
    Ref<SceneObject> panel_comfirm;
    bool is_training = false;
    // How fast the player's hunger falls on this map: 1 on the town, the island and the yard,
    // 0 on the training ground. Copied into the class-wide `rate_hungry` at creation.
    float rate_hungry_map = 1;

    static inline int number_location_spawn_point = 0;
    static inline int socre_killed = 0;
    static inline bool is_game_start = false;
    static inline float rate_hungry = 0;
    static inline gamemanager* instance = nullptr;
    static inline int wave_power = 0;

    // ---- frame steps -----------------------------------------------------------------------
    void cal_dis();
    void create_enemy();
    void count_rate();
    void start_game();
    void count_time();
    void count_kill();
    void check_relax_wave();  // rest countdown, then the rest flag
    void check_time_relax();
    void show_wave();
    void show_relax();
    void show_text_weapon();
    void count_spawn_boss();
    void spawn_boss();
    void manager_wave();  // stops spawning on a cleared wave, else spawns one zombie
    void check_music_relax();
    void check_turnon_map();
    void check_score();
    void show_text_score();

    // ---- button handlers -------------------------------------------------------------------
    void click_panel_confirm();
    void click_exit_panel_confirm();
    void click_menu();

  private:
    float draw_time_spawn_boss() const;
};

}  // namespace zd
