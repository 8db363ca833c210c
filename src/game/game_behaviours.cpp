// Every behaviour of the game, in one list: a content file may name any type listed here. Add a
// behaviour by writing its header and source in its subsystem's folder, then one line below.
#include "game/game_behaviours.h"

#include "audio/Music_ingame_manager.h"
#include "audio/place_acoustics.h"
#include "audio/player_sound.h"
#include "audio/sound_recipes.h"
#include "content/game_content.h"
#include "enemies/Enemy.h"
#include "enemies/Normal_zombie.h"
#include "enemies/Police_enemy.h"
#include "enemies/Policetest.h"
#include "enemies/Sound_zombie.h"
#include "enemies/boss.h"
#include "enemies/bullet.h"
#include "enemies/enemy_sound.h"
#include "enemies/sound_boss_zombie.h"
#include "enemies/weapon.h"
#include "menu/Menu_manager.h"
#include "menu/Music_manager.h"
#include "menu/Mutant.h"
#include "menu/Setting.h"
#include "menu/fps_menu.h"
#include "menu/layout_editor_panel.h"
#include "menu/manager_money.h"
#include "menu/mutant_manager.h"
#include "menu/option_switches.h"
#include "menu/picker_mark.h"
#include "menu/progress_file.h"
#include "menu/resource_manager.h"
#include "menu/shop.h"
#include "menu/skill_shop.h"
#include "menu/skin_manager.h"
#include "menu/tutorial.h"
#include "menu/up_stat_manager.h"
#include "pickups/Ammo.h"
#include "pickups/batterry.h"
#include "pickups/box_genade.h"
#include "pickups/health.h"
#include "pickups/pick_up.h"
#include "pickups/weapon_case.h"
#include "player/FixedButton.h"
#include "player/FixedJoystick.h"
#include "player/FixedTouchField.h"
#include "player/Fps_skill.h"
#include "player/Mini_map.h"
#include "player/Player.h"
#include "player/Player_Stat.h"
#include "player/cam.h"
#include "player/changeskin.h"
#include "player/hud_feedback.h"
#include "player/mobile_control.h"
#include "player/perk.h"
#include "run/Intro_manger.h"
#include "run/credit_manager.h"
#include "run/endgame.h"
#include "run/exit_to_menu.h"
#include "run/fight_music.h"
#include "run/gamemanager.h"
#include "run/loading_scene.h"
#include "run/spawn_arena.h"
#include "run/spawn_re.h"
#include "run/training_text.h"
#include "run/traning_manager.h"
#include "weapons/barrel.h"
#include "weapons/bomb.h"
#include "weapons/explosion_gorilla.h"
#include "weapons/explosion_piggy.h"
#include "weapons/fps_bullet.h"
#include "weapons/genade.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"
#include "weapons/knife.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd {

namespace {

BehaviourRegistry every_behaviour() {
    BehaviourRegistry r;
    // The run: the director, the supply spawner, the fight music, the results
    r.add<gamemanager>();
    r.add<hud_feedback>();
    r.add<fight_music>();
    r.add<spawn_re>();
    r.add<spawn_arena>();
    r.add<endgame>();
    // The main menu, its upgrade panel, and the small behaviours that lead from scene to scene
    r.add<Menu_manager>();
    r.add<tutorial>();
    r.add<picker_mark>();
    r.add<option_switches>();
    r.add<layout_editor_panel>();
    r.add<up_stat_manager>();
    r.add<Intro_manger>();
    r.add<loading_scene>();
    r.add<exit_to_menu>();
    r.add<credit_manager>();
    r.add<traning_manager>();
    r.add<training_text>();
    // The player, the touch controls, the camera, the minimap, the perks
    r.add<Player>();
    r.add<Player_Stat>();
    r.add<mobile_control>();
    r.add<FixedJoystick>();
    r.add<FixedTouchField>();
    r.add<FixedButton>();
    r.add<cam>();
    r.add<Mini_map>();
    r.add<perk>();
    r.add<player_sound>();
    // Active skills and skins in play
    r.add<Fps_skill>();
    r.add<changeskin>();
    // Guns, bullets, the knife, grenades, barrels and blasts
    r.add<gun_pistol>();
    r.add<pooling_gun_pistol>();
    r.add<fps_bullet>();
    r.add<inventory>();
    r.add<knife>();
    r.add<genade>();
    r.add<barrel>();
    r.add<bomb>();
    r.add<explosion_gorilla>();
    r.add<explosion_piggy>();
    // Zombies and bosses
    r.add<Normal_zombie>();
    r.add<Sound_zombie>();
    r.add<boss>();
    r.add<sound_boss_zombie>();
    // The police and the roaming zombies
    r.add<Enemy>();
    r.add<enemy_sound>();
    r.add<Police_enemy>();
    r.add<weapon>();
    r.add<bullet>();
    r.add<Policetest>();
    // Supplies
    r.add<Ammo>();
    r.add<batterry>();
    r.add<box_genade>();
    r.add<health>();
    r.add<pick_up>();
    r.add<weapon_case>();
    // The wallet, resources, settings, the menu music
    r.add<manager_money>();
    r.add<resource_manager>();
    r.add<Setting>();
    r.add<Progress_file>();
    r.add<Music_manager>();
    // Perk and weapon shops
    r.add<mutant_manager>();
    r.add<Mutant>();
    r.add<shop>();
    r.add<fps_menu>();
    // Skills and skins for sale
    r.add<skill_shop>();
    r.add<skin_manager>();
    // Sound cues
    r.add<Music_ingame_manager>();
    r.add<place_acoustics>();
    return r;
}

}  // namespace

const BehaviourRegistry& game_behaviours() {
    static const BehaviourRegistry registry = every_behaviour();
    // The sounds the behaviours and scenes name: the loader checks clip names against them.
    static const bool sounds = (register_game_audio(), true);
    (void)sounds;
    return registry;
}

int register_game_scenes(Engine& engine) {
    return register_content_scenes(engine, game_behaviours());
}

}  // namespace zd
