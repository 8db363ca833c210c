// The bot: plays a run through the touch controls, as a player's fingers would. It presses and
// releases the on-screen buttons, pushes the movement and fire joysticks and drags the look area.
// It reads only what a player sees or knows: the view (the camera), the enemies in the yard and
// whether they stand in sight, their figures (a boss's bulk, a corpse lying down), the crates,
// barrels, supplies and supply cases lying about, the HUD's labels and bars, and the look
// sensitivity the settings saved. It never sets a behaviour's field, a class-wide flag or a
// preference.
//
// `--bot` installs it on the engine's input hooks, so it acts at the start of every frame, where
// touches are handled.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/physics/physics.h"
#include "platform/scene/object_ref.h"

namespace zd {

class Engine;
class Scene;
class SceneObject;
class TouchArea;
class UiButton;
class UiImage;
class UiText;
class VirtualJoystick;

// The controls and HUD elements of a run, found by their places under the canvas.
struct BotControls {
    Ref<TouchArea> look;
    Ref<VirtualJoystick> move;
    Ref<VirtualJoystick> fire_stick;
    Ref<UiButton> fire;  // the fire joystick's button: held = firing
    Ref<UiButton> aim;
    Ref<UiButton> reload;
    Ref<UiButton> jump;
    Ref<UiButton> genade;
    Ref<UiButton> run;
    Ref<UiButton> night;
    Ref<UiButton> slot[3];  // knife, secondary gun, primary gun
    Ref<UiButton> pause;
    Ref<UiText> ammo;      // "magazine/reserve"; empty with the knife in hand
    Ref<UiText> grenades;  // "count/capacity"
    Ref<UiText> hp;
    Ref<UiImage> stamina;  // the stamina bar's fill
    Ref<UiImage> hunger;   // the hunger bar's fill
    Ref<SceneObject> camera;
    bool complete() const;
};

// Finds the controls of the scene; missing pieces stay null (see BotControls::complete).
BotControls find_bot_controls(Scene& s);
// The names of the controls `find_bot_controls` could not find, comma-separated.
std::string missing_bot_controls(Scene& s);

// What the player sees in one frame.
struct BotView {
    Vec3 eye;   // the camera's position
    Vec3 look;  // the camera's forward direction
    float hp = 0;
    float stamina = 0;  // 0..1
    float hunger = 1;   // 0..1
    bool gun = false;   // the ammo label shows a gun in hand
    int mag = 0, reserve = 0;
    int grenades = 0;
    std::vector<Vec3> zombies;        // living enemies (feet): zombies, bosses, armed police
    std::vector<bool> big;            // per zombie: a boss's bulk, not for the knife
    std::vector<bool> in_sight;       // per zombie: nothing stands between the eye and its chest
    std::vector<bool> rager;          // per zombie: a boss that turns fast and fierce when hurt
    std::vector<bool> armed;          // per zombie: a police officer, who shoots from afar
    std::vector<bool> roamer;         // per zombie: a wanderer of the yard, not of the day's wave
    std::vector<Vec3> barrels;        // things that blow up when shot
    std::vector<Vec3> obstacles;      // crates and lamp posts to walk around
    std::vector<Vec3> live_grenades;  // thrown grenades not yet gone off
    // Supplies lying in the yard, told apart by their look (their names).
    std::vector<Vec3> ammo_boxes, medkits, grenade_boxes;
    std::vector<Vec3> cases;  // supply cases dropped for a rest, each with a fresh gun
};

// Reads "12/60" into (12, 60); false for any other text (the knife shows none).
bool parse_count_pair(const std::string& text, int& first, int& second);

// The bot's own tally of what its touches made happen.
struct BotCounts {
    int shots = 0;     // cartridges spent: each drop of the magazine label while firing
    int reloads = 0;   // reloads finished: the magazine label rising after a reload tap
    int swaps = 0;     // weapon slot taps that changed the weapon in hand
    int grenades = 0;  // grenade taps that threw one: the grenade label going down
};

class Bot {
  public:
    explicit Bot(Engine& engine) : engine_(engine) {}
    // One frame of touches; called from the engine's input hooks.
    void step();
    // Forgets the controls and the plan (the scene changed).
    void reset();
    const BotCounts& counts() const { return counts_; }
    // Adds the counts to a headless report.
    void report(nlohmann::json& out) const;

    // Tunables.
    float gun_range = 32;        // metres: fire at zombies nearer than this
    float shot_spacing = 0;      // metres a bullet flies between two physics steps (0: ignore)
    float muzzle_ahead = 1.15f;  // metres from the eye to where a bullet starts
    float step_window = 0.3f;    // metres either side of a step mark that still meet the body
    float knife_range = 2.0f;    // metres: take the knife when a zombie is this close
    float knife_reach = 1.6f;    // metres: swing the knife at zombies nearer than this
    float knife_sweep = 40;      // degrees the view swings to each side while knifing
    float knife_sweep_rate = 8;  // radians a second of that swing
    float hunger_fight = 0.6f;   // below this much of the hunger bar the bot hunts for meat
    float stall_hunger = 0.4f;   // the last zombie of a day is spared until hunger falls below
    float self_defence = 2.5f;   // metres: a zombie this close is shot whatever the hunger
    float boss_distance = 11;    // metres: back off from a boss nearer than this
    float boss_range = 20;       // metres: shoot a boss nearer than this
    float boss_bias = 3;         // metres added to a boss's distance when choosing a target
    float wall_margin = 16;      // metres from the yard's middle where the walls start to push
    int knife_crowd = 1;         // the most zombies within 10 m when the bot takes the knife
    float keep_distance = 11;    // metres: back off from zombies nearer than this
    float swap_time = 2.1f;      // seconds a swap keeps the hands busy
    float grenade_hold = 0.75f;  // seconds the view is held for a throw
    float grenade_lead = 6;      // metres a group walks toward the player before the blast
    int grenade_crowd = 8;       // zombies of the day about before a grenade flies, not hungry
    float reload_clear = 7;      // metres: a low magazine is topped up with nobody nearer
    float top_up_clear = 15;     // metres: any magazine short of full is topped up, nobody nearer
    int case_rounds = 120;       // rounds left in both guns below which a supply case is fetched
    int case_low = 40;           // rounds left below which it is fetched past a few zombies
    float police_distance = 18;  // metres kept from a police officer, who shoots from 10 m

  private:
    struct Tap {
        Ref<UiButton> button;
        int frames;  // frames left before the finger lifts
    };

    bool bind(Scene& s);
    // Refills `view_` from the scene; its lists keep their room from frame to frame.
    const BotView& read_view();
    void lift_fingers();
    void tap(UiButton* b, int frames = 1);
    void hold(UiButton* b, bool down);
    void release_everything();

    // Decisions, in the order of a frame.
    void track_hud(const BotView& v);
    int choose_target(const BotView& v) const;
    void manage_weapon(const BotView& v, int target);
    bool try_grenade(const BotView& v);
    void aim_and_fire(const BotView& v, int target);
    bool barrel_in_line(const BotView& v, Vec3 to) const;
    bool rager_in_line(const BotView& v, Vec3 to) const;
    bool at_bullet_step(float dist) const;
    void move(const BotView& v, int target);
    int rounds_left() const;
    // The supply worth walking to now, if any.
    bool forage(const BotView& v, Vec3& at) const;
    // Turns the view toward a heading and a pitch (degrees; pitch > 0 looks down).
    void turn_to(float yaw, float pitch, bool firing);

    Engine& engine_;
    Scene* scene_ = nullptr;
    bool reported_missing_ = false;
    bool reported_sensi_ = false;
    float bound_at_ = 0;
    BotControls c_;
    std::vector<Tap> taps_;
    BotCounts counts_;
    float now_ = 0;
    BotView view_;                                // what the last read saw
    std::vector<SceneObject*> enemies_, others_;  // read_view's searches (scratch)
    std::vector<RayHit> hits_;                    // read_view's sight lines (scratch)

    // The hands.
    int slot_ = 0;            // the slot in hand, as far as the bot's own taps tell
    int last_slot_tap_ = -1;  // the slot tapped last (tapping it again swaps nothing)
    float busy_until_ = 0;    // a swap, reload or throw keeps the hands busy until then
    bool slot_empty_[3] = {false, false, false};
    int mag_max_[3] = {0, 0, 0};   // the fullest magazine seen per gun slot
    int rounds_[3] = {0, -1, -1};  // rounds left per gun slot when last in hand (-1: never seen)
    bool reloading_ = false;
    float knife_hp_ = 0;  // health when the knife came out
    float knife_banned_until_ = 0;
    int reload_from_ = 0;
    bool throwing_ = false;
    float throw_yaw_ = 0, throw_pitch_ = 0;
    Vec3 blast_at_;  // where the last grenade should go off
    float last_throw_ = -100;
    float next_grenade_ = 0;

    // Last frame's HUD, to count what changed.
    bool had_gun_ = false;
    int last_mag_ = -1;
    int last_grenades_ = -1;
    bool firing_ = false;
    float step_to_mark_ = 0;  // metres the target stands past the nearest bullet step mark
    float last_fire_ = -100;
    float last_hp_ = -1;
    float last_hurt_ = -100;  // when the health label last went down

    // Movement.
    Vec3 last_pos_;
    float stuck_time_ = 0;
    float strafe_sign_ = 1;
    float next_strafe_flip_ = 0;
    bool escaping_ = false;
    float escape_until_ = 0;
    bool sparing_ = false;  // the last zombie of the day is kept at a distance, not killed

    // Supply cases: the one walked to, whether the bot stood at it, and when to look at the gun
    // it put in hand.
    Vec3 case_at_;
    bool case_close_ = false;
    float new_gun_at_ = -1;
};

// Puts a bot on the engine's input hooks (`--bot`): it plays every scene the engine loads.
void install_bot(Engine& engine);
// The bot's counts for the headless report, when the engine has a bot.
void report_bot(Engine& engine, nlohmann::json& report);

}  // namespace zd
