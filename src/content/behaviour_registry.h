// Every behaviour type by the name content files use, so that a file can put a behaviour on an
// object and set its fields. Each subsystem registers its own types.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"

namespace zd {

using BehaviourFactory = std::function<Behaviour&(SceneObject&)>;

class BehaviourRegistry {
  public:
    void add(const std::string& type, BehaviourFactory make) { factories_[type] = std::move(make); }
    template <class T>
    void add() {
        T probe;
        add(probe.type_name(), [](SceneObject& o) -> Behaviour& { return o.add<T>(); });
    }
    bool has(const std::string& type) const { return factories_.count(type) > 0; }
    // Adds a behaviour of the named type to the object; null if the type is unknown.
    Behaviour* create(const std::string& type, SceneObject& o) const;
    std::vector<std::string> types() const;

  private:
    std::map<std::string, BehaviourFactory> factories_;
};

// The registry with every behaviour of the game.
const BehaviourRegistry& behaviour_registry();

void register_run_behaviours(BehaviourRegistry& r);
void register_player_behaviours(BehaviourRegistry& r);
void register_weapon_behaviours(BehaviourRegistry& r);
void register_enemy_behaviours(BehaviourRegistry& r);
void register_pickup_behaviours(BehaviourRegistry& r);
void register_menu_behaviours(BehaviourRegistry& r);
void register_audio_behaviours(BehaviourRegistry& r);
// Registered from the subsystems' other registration files.
void register_menu_flow_behaviours(BehaviourRegistry& r);
void register_menu_shop_behaviours(BehaviourRegistry& r);
void register_menu_skill_behaviours(BehaviourRegistry& r);
void register_skill_behaviours(BehaviourRegistry& r);
void register_police_behaviours(BehaviourRegistry& r);

}  // namespace zd
