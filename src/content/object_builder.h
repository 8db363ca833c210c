// Builds scene objects from their JSON descriptions, in two passes: `create` makes an object, its
// components, its behaviours and its children; `finish` then sets the behaviours' fields and
// binds the controls' handlers, once every object they may name exists. An entry that names a
// "template" places a copy of it, filled by a builder of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/behaviour_registry.h"
#include "content/json_read.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace zd {

// What one scene load knows by name: its templates and materials, and the behaviour types.
// Every template handle made from it shares it, so it lives as long as the scene's copies do.
struct ContentLibrary {
    struct Entry {
        std::string file;
        const Json* description = nullptr;  // points into `documents`
    };
    BehaviourRegistry registry;
    std::vector<std::shared_ptr<const Json>> documents;
    std::map<std::string, Entry> templates;
    std::map<std::string, Material> materials;
    // Problems already reported by copies made during play: each is reported once.
    mutable std::vector<std::string> reported;
    std::vector<std::string> template_names() const;
    std::vector<std::string> material_names() const;
};

class ObjectBuilder {
  public:
    // `scene` receives the objects; `lookup` is where scene paths are resolved. While a template
    // is filled, `template_root` is its root. Strict builders refuse every problem; lenient ones
    // (template copies made during play, checked once at load) report it and carry on.
    ObjectBuilder(std::shared_ptr<const ContentLibrary> library, Scene& scene, Scene& lookup,
                  SceneObject* template_root, bool strict);

    ContentPlace at;

    // Pass 1. `into` is the object to fill (a template's root) or null to create one under
    // `parent`; `label` names the object in messages until its name is read. Top-level scene
    // objects may give a "parent" path.
    SceneObject& create(const Json& description, SceneObject* parent, SceneObject* into,
                        const std::string& label, bool top_level);
    // Pass 2 over every object created so far.
    void finish();

    // References, as fields and handler bindings give them.
    SceneObject* resolve(const std::string& path, SceneObject& self);
    ObjectTemplate resolve_template(const Json& v);
    Material resolve_material(const Json& v);
    // A problem that a lenient builder reports and survives.
    void problem(const std::string& message);
    bool strict() const { return strict_; }

  private:
    struct Pending {
        const Json* description;
        SceneObject* object;
        std::string file;
        std::vector<Behaviour*> behaviours;
    };
    SceneObject& place_template(Section& s, const Json& which, SceneObject* parent);
    void read_components(Section& s, SceneObject& o);
    void set_fields(const Pending& p);
    void bind_controls(const Pending& p);

    std::shared_ptr<const ContentLibrary> library_;
    Scene& scene_;
    Scene& lookup_;
    SceneObject* template_root_;
    bool strict_;
    int depth_ = 0;    // how deep in template copies placed by other templates
    int nesting_ = 0;  // how deep in "children" the object being made lies
    static constexpr int kMaxObjectNesting = 64;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<ObjectBuilder>> placed_;  // template copies placed by the file
};

// A template handle: each copy is filled from the description and resolves its own references.
ObjectTemplate make_template(std::shared_ptr<const ContentLibrary> library,
                             const std::string& name);
// Fills `root` from the named template; strict builds throw ContentError.
void fill_template(const std::shared_ptr<const ContentLibrary>& library, const std::string& name,
                   SceneObject& root, Scene& lookup, bool strict);

}  // namespace zd
