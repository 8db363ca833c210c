/*
 * Finds a behaviour's factory by type name to put one on an object, and lists the known names in
 * sorted order.
 */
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

}  // namespace zd
