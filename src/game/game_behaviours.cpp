#include "game/game_behaviours.h"

#include "content/game_content.h"

namespace zd {

void register_run_behaviours(BehaviourRegistry& r);
void register_player_behaviours(BehaviourRegistry& r);
void register_weapon_behaviours(BehaviourRegistry& r);
void register_enemy_behaviours(BehaviourRegistry& r);
void register_pickup_behaviours(BehaviourRegistry& r);
void register_menu_behaviours(BehaviourRegistry& r);
void register_audio_behaviours(BehaviourRegistry& r);
void register_menu_flow_behaviours(BehaviourRegistry& r);
void register_menu_shop_behaviours(BehaviourRegistry& r);
void register_menu_skill_behaviours(BehaviourRegistry& r);
void register_skill_behaviours(BehaviourRegistry& r);
void register_police_behaviours(BehaviourRegistry& r);

const BehaviourRegistry& game_behaviours() {
    static const BehaviourRegistry registry = [] {
        BehaviourRegistry r;
        register_run_behaviours(r);
        register_player_behaviours(r);
        register_weapon_behaviours(r);
        register_enemy_behaviours(r);
        register_pickup_behaviours(r);
        register_menu_behaviours(r);
        register_audio_behaviours(r);
        register_menu_flow_behaviours(r);
        register_menu_shop_behaviours(r);
        register_menu_skill_behaviours(r);
        register_skill_behaviours(r);
        register_police_behaviours(r);
        return r;
    }();
    return registry;
}

int register_game_scenes(Engine& engine) {
    return register_content_scenes(engine, game_behaviours());
}

}  // namespace zd
