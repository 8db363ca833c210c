/*
 * Plays the player's footsteps and skill sounds, and the zombie ambience, through one audio
 * source. start looks for the player and draws the first ambience delay; update then runs
 * sound_step and sound_zombie, but only while the player exists and isn't dead. Both compare the
 * current time with when they last sounded and restart that clock as they play. The other sound_
 * methods and use_s1 play one clip on request, with no timer and no check on the player.
 */
#include "audio/player_sound.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "player/FixedJoystick.h"
#include "player/Player.h"

namespace zd {

namespace {

void play_on(AudioSource* source, const AudioClip& clip) {
    if (source && clip) source->play_one_shot(clip);
}

// The draw comes before play_on checks the source, so it uses up a random number even when source
// is null; an empty list uses none.
void play_random(AudioSource* source, const std::vector<AudioClip>& clips) {
    if (clips.empty()) return;
    play_on(source, clips[rng().range(0, static_cast<int>(clips.size()))]);
}

}  // namespace

void player_sound::fields(FieldVisitor& v) {
    v.field("sound_footstep", sound_footstep);
    v.field("x", x);
    v.field("y", y);
    v.field("player", player);
    v.field("sound", sound);
    v.field("first_footstep", first_footstep);
    v.field("second_footstep", second_footstep);
    v.field("rate_walk_footstep", rate_walk_footstep);
    v.field("rate_run_footstep", rate_run_footstep);
    v.field("zombiesound", zombiesound);
    v.field("first_zombiesound", first_zombiesound);
    v.field("second_zombiesound", second_zombiesound);
    v.field("rate_zombie_sound", rate_zombie_sound);
    v.field("min_rate_zombiesound", min_rate_zombiesound);
    v.field("max_rate_zombiesound", max_rate_zombiesound);
    v.field("rage", rage);
    v.field("regen", regen);
    v.field("revive", revive);
    v.field("invi", invi);
    v.field("night_vision", night_vision);
    v.field("swap_gun", swap_gun);
    v.field("aim_gun", aim_gun);
    v.field("joystick", joystick);
    v.field("skill_s1", skill_s1);
}

void player_sound::start() {
    instance = this;
    // Keeps the value already in player when the scene holds no Player.
    if (Player* p = object().scene().find_behaviour<Player>()) player = &p->object();
    rate_zombie_sound = rng().range(min_rate_zombiesound, max_rate_zombiesound);
}

void player_sound::on_detach() {
    // The class-wide reference must not outlive the scene that holds this behaviour.
    if (instance == this) instance = nullptr;
}

void player_sound::update() {
    const Player* p = exists(player) ? player->get<Player>() : nullptr;
    if (!p || p->isdie) return;
    sound_step();
    // The zombie ambience of a run.
    sound_zombie();
}

void player_sound::sound_step() {
    const Vec2 axes = joystick_axes(joystick);
    x = axes.x;
    y = axes.y;
    first_footstep = time_since_start();
    const Player* p = exists(player) ? player->get<Player>() : nullptr;
    // Running counts as moving even with the joystick at rest.
    if (p && p->isrun) {
        // A non-zero value gets a running player past the rest check below.
        y = 1;
        rate = rate_run_footstep;
    } else {
        rate = rate_walk_footstep;
    }
    if (x == 0 && y == 0) return;
    if (!p || !p->is_can_jump) return;
    // second_footstep moves only when a step is due, so after standing still for longer than rate
    // the first step is heard at once. With a rate of 0.5 and a step at 10.0, the next needs a
    // time above 10.5.
    if (!(first_footstep - second_footstep > rate)) return;
    second_footstep = time_since_start();
    play_random(sound, sound_footstep);
}

void player_sound::sound_zombie() {
    first_zombiesound = time_since_start();
    if (!(first_zombiesound - second_zombiesound > rate_zombie_sound)) return;
    play_random(sound, zombiesound);
    // Drawn again after each sound, so the gaps vary between the two limits instead of repeating
    // one delay.
    rate_zombie_sound = rng().range(min_rate_zombiesound, max_rate_zombiesound);
    second_zombiesound = time_since_start();
}

void player_sound::sound_night_vision() {
    play_on(sound, night_vision);
}
void player_sound::sound_swap_gun() {
    play_on(sound, swap_gun);
}
void player_sound::sound_aim_gun() {
    play_on(sound, aim_gun);
}
void player_sound::sound_rage() {
    play_on(sound, rage);
}
void player_sound::sound_regen() {
    play_on(sound, regen);
}
void player_sound::sound_invi() {
    play_on(sound, invi);
}
void player_sound::sound_revive() {
    play_on(sound, revive);
}
void player_sound::use_s1() {
    play_on(sound, skill_s1);
}

}  // namespace zd
