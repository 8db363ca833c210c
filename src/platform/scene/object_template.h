// Object templates: stored objects that the game copies into the scene at a position and
// rotation (zombies, bullets, effects, pick-ups). A template is a recipe that fills a fresh root
// object with its children, components and behaviours; content files and tests both make them.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zd {

class SceneObject;

struct ObjectTemplate {
    std::string name;
    std::shared_ptr<const std::function<void(SceneObject& root)>> build;
    // What the recipe reads from (the content library of a template from a content file), or
    // null: two templates of the same source and name make the same copies, though each
    // reference to it holds a recipe of its own.
    const void* source = nullptr;

    ObjectTemplate() = default;
    ObjectTemplate(std::string n, std::function<void(SceneObject&)> fn)
        : name(std::move(n)),
          build(std::make_shared<const std::function<void(SceneObject&)>>(std::move(fn))) {}
    explicit operator bool() const { return build != nullptr; }
    // Whether this and `o` make the same copies: the same recipe, or the same source and name.
    bool same_as(const ObjectTemplate& o) const {
        return build == o.build || (source && source == o.source && name == o.name);
    }
};

}  // namespace zd
