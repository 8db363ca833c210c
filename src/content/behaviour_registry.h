// Every behaviour type by the name content files use, so that a file can put a behaviour on an
// object and set its fields. The game's registry is game_behaviours() (game/game_behaviours.h).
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

}  // namespace zd
