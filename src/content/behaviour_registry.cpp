#include "content/behaviour_registry.h"

namespace zd {

Behaviour* BehaviourRegistry::create(const std::string& type, SceneObject& o) const {
    auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : &it->second(o);
}

std::vector<std::string> BehaviourRegistry::types() const {
    std::vector<std::string> out;
    for (auto& [name, f] : factories_) out.push_back(name);
    return out;
}

const BehaviourRegistry& behaviour_registry() {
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

}  // namespace zd
