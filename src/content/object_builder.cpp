/*
 * Turns JSON descriptions into live scene objects in two passes. create() walks a description
 * depth first, making objects, components and behaviours, and queues a Pending for each object it
 * fills; finish() then goes through that queue to set fields and bind controls, once the objects
 * that paths may name exist. A template copy gets a builder of its own, rooted at the copy, so its
 * paths are tried inside it first; copies placed by a file are finished after the builder that
 * placed them. The builders share one ContentLibrary, and the strict flag decides whether an
 * unresolved name stops the work or is reported and left empty.
 */
#include "content/object_builder.h"

#include <algorithm>

#include "platform/log.h"

namespace zd {

std::vector<std::string> ContentLibrary::template_names() const {
    std::vector<std::string> out;
    for (auto& [name, e] : templates) out.push_back(name);
    return out;
}

std::vector<std::string> ContentLibrary::material_names() const {
    std::vector<std::string> out;
    for (auto& [name, m] : materials) out.push_back(name);
    return out;
}

ObjectBuilder::ObjectBuilder(std::shared_ptr<const ContentLibrary> library, Scene& scene,
                             Scene& lookup, SceneObject* template_root, bool strict)
    : library_(std::move(library)),
      scene_(scene),
      lookup_(lookup),
      template_root_(template_root),
      strict_(strict) {}

// Returns only when not strict, so callers must go on with a null or empty result. The texts
// already reported are kept in the shared library, so further copies that hit the same problem at
// the same place add no message.
void ObjectBuilder::problem(const std::string& message) {
    if (strict_) fail(at, message);
    std::string text = at.describe(message);
    auto& reported = library_->reported;
    if (std::find(reported.begin(), reported.end(), text) != reported.end()) return;
    reported.push_back(text);
    report_error(text);
}

// With `into` set, an existing object (a template copy's root) is filled instead of a new one
// being made. `label` stands for the object in messages until its name has been read.
SceneObject& ObjectBuilder::create(const Json& d, SceneObject* parent, SceneObject* into,
                                   const std::string& label, bool top_level) {
    const std::string saved_object = at.object;
    at.object = label;
    Section s(d, at, "");
    if (const Json* which = s.take("template")) {
        if (into) fail(at, "a template's root cannot itself be a copy of a template");
        SceneObject& o = place_template(s, *which, parent);
        at.object = saved_object;
        return o;
    }

    // A template's root may omit its name and keep the one it was made with; any other object must
    // give one.
    std::string name = into ? s.text("name", into->name) : as_string(s.need("name"), at);
    if (name.empty() || name.find('/') != std::string::npos)
        fail(at, "a name is not empty and has no '/', got " + show(Json(name)));
    if (!into) at.object = parent ? parent->path() + "/" + name : name;
    if (const Json* p = s.take("parent")) {
        if (!top_level)
            fail(at,
                 "only a top-level object of a file may name its parent; put this object in "
                 "its parent's \"children\"");
        if (!p->is_null()) {
            std::string path = as_string(*p, at);
            parent = lookup_.find(path);
            if (!parent)
                fail(at, "no object at '" + path +
                             "' to be the parent (objects are made in file order, includes first)");
        }
    }
    SceneObject& o = into ? *into : scene_.create(name, parent);
    o.name = name;
    // Taken again because "parent" may have moved the object: "hp_bar" with the parent
    // "Canvas/hud" is now "Canvas/hud/hp_bar".
    at.object = o.path();

    o.tag = s.text("tag", o.tag);
    if (const Json* v = s.take("layer")) {
        int layer = as_int(*v, at);
        if (layer < 0 || layer > 31) fail(at, "a layer is 0 to 31, got " + show(*v));
        o.layer = layer;
    }
    // Read here so that done() counts the key as read, but applied only after the children are
    // made.
    const bool active = s.flag("active", true);
    o.set_local_position(s.vec3("position", o.local_position()));
    if (const Json* v = s.take("rotation")) o.set_local_euler_angles(as_vec3(*v, at));
    o.set_local_scale(s.vec3("scale", o.local_scale()));

    read_components(s, o);

    // Holds pointers to the description and the object, so both must stay alive until finish() has
    // run.
    Pending pending{&d, &o, at.file, {}};
    if (const Json* list = s.take("behaviours")) {
        if (!list->is_array()) fail(at, "expected an array of behaviours, got " + show(*list));
        for (size_t i = 0; i < list->size(); ++i) {
            Section b((*list)[i], at, "behaviour #" + std::to_string(i + 1));
            std::string type = as_string(b.need("type"), at);
            if (const Json* f = b.take("fields"); f && !f->is_object())
                fail(at, "expected an object of fields {\"name\": value}, got " + show(*f));
            b.done();
            Behaviour* made = library_->registry.create(type, o);
            if (!made) {
                // Reading "fields" moved the place on; point it back at the key that is wrong.
                at.field = "type";
                fail(at, "unknown behaviour '" + type + "'" +
                             suggest(type, library_->registry.types()));
            }
            pending.behaviours.push_back(made);
        }
    }
    pending_.push_back(std::move(pending));

    const Json* children = s.take("children");
    // Must follow the last take(), since a key not yet read is refused as unknown. Running it
    // before the loop below means a misspelt key is found before any child is made.
    s.done();
    if (children) {
        if (!children->is_array()) {
            at.field = "children";
            fail(at, "expected an array of objects, got " + show(*children));
        }
        // Each level costs stack and a longer path for every message: refuse a tree deeper than
        // any scene needs.
        if (nesting_ >= kMaxObjectNesting) {
            at.field = "children";
            fail(at, "objects nested more than " + std::to_string(kMaxObjectNesting) +
                         " deep in \"children\"");
        }
        ++nesting_;
        // A child is "Canvas/hud/children[0]" in messages until its own name is known.
        const std::string here = o.path();
        for (size_t i = 0; i < children->size(); ++i)
            create((*children)[i], &o, nullptr, here + "/children[" + std::to_string(i) + "]",
                   false);
        --nesting_;
    }
    if (!active) o.set_active(false);
    at.object = saved_object;
    return o;
}

// A copy of a template put in the scene by a file: the entry names the template and may give the
// copy's name, parent, pose and active flag; the copy resolves its references as any copy does.
SceneObject& ObjectBuilder::place_template(Section& s, const Json& which, SceneObject* parent) {
    const Json* name = s.take("name");
    if (name) {
        std::string n = as_string(*name, at);
        if (n.empty() || n.find('/') != std::string::npos)
            fail(at, "a name is not empty and has no '/', got " + show(*name));
        at.object = parent ? parent->path() + "/" + n : n;
    }
    // Already read by create(); taken again so that the messages below name this field rather than
    // "name".
    s.take("template");
    std::string text = as_string(which, at);
    // "@slime" gives the key "slime"; both "slime" and a lone "@" give an empty key, which is
    // refused.
    std::string key = text.size() > 1 && text[0] == '@' ? text.substr(1) : "";
    auto entry = library_->templates.find(key);
    if (key.empty()) fail(at, "expected a template \"@name\", got " + show(which));
    if (entry == library_->templates.end())
        fail(at, "unknown template '" + text + "'" + suggest(key, library_->template_names()));
    if (const Json* p = s.take("parent"); p && !p->is_null()) {
        if (!at.template_name.empty() || parent)
            fail(at, "only a top-level object of a file may name its parent");
        std::string path = as_string(*p, at);
        parent = lookup_.find(path);
        if (!parent) fail(at, "no object at '" + path + "' to be the parent");
    }
    // The pointers remember which keys were present, so an absent one leaves the template's own
    // pose in place.
    const Json* position = s.take("position");
    const Json* rotation = s.take("rotation");
    const Json* scale = s.take("scale");
    const bool active = s.flag("active", true);
    s.done();
    Vec3 pos = position ? as_vec3(*position, at) : Vec3{};
    Vec3 rot = rotation ? as_vec3(*rotation, at) : Vec3{};
    Vec3 size = scale ? as_vec3(*scale, at) : Vec3{};

    // Each copy's builder is one deeper than the one placing it. Without this limit, a template
    // that places itself, directly or through another, would recurse without end.
    if (depth_ >= 8) fail(at, "templates place copies of each other in a loop");
    SceneObject& root = scene_.create(key, parent);
    auto copy = std::make_unique<ObjectBuilder>(library_, scene_, lookup_, &root, strict_);
    copy->depth_ = depth_ + 1;
    copy->at.file = entry->second.file;
    copy->at.template_name = key;
    copy->create(*entry->second.description, nullptr, &root, key, false);
    // The entry's values go on after the template has filled the root, so they win over the
    // template's. An "active" of true changes nothing: a template that makes itself inactive stays
    // so.
    if (name) root.name = name->get<std::string>();
    if (position) root.set_local_position(pos);
    if (rotation) root.set_local_euler_angles(rot);
    if (scale) root.set_local_scale(size);
    if (!active) root.set_active(false);
    placed_.push_back(std::move(copy));
    return root;
}

void ObjectBuilder::finish() {
    for (size_t i = 0; i < pending_.size(); ++i) {
        at.file = pending_[i].file;
        // Asked for again rather than stored, because place_template() may have renamed the root
        // after create() queued it.
        at.object = pending_[i].object->path();
        set_fields(pending_[i]);
        bind_controls(pending_[i]);
    }
    for (auto& copy : placed_) copy->finish();
    at.object.clear();
    at.part.clear();
    at.field.clear();
}

namespace {

// How many live objects a path names, starting among `level`.
size_t count_named(const std::vector<SceneObject*>& level, std::string_view path) {
    // Counts matches at every level: two roots "hud" with one child "hp" each make "hud/hp" count
    // as 2.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    size_t n = 0;
    for (SceneObject* o : level)
        if (!o->destroyed() && o->name == first)
            n += slash == std::string_view::npos
                     ? 1
                     : count_named(o->children(), path.substr(slash + 1));
    return n;
}

}  // namespace

SceneObject* ObjectBuilder::resolve(const std::string& path, SceneObject& self) {
    // Inside a template "." means the copy's root, even for a behaviour on one of its children;
    // elsewhere it is the object itself.
    if (path == ".") return template_root_ ? template_root_ : &self;
    SceneObject* found = nullptr;
    const std::vector<SceneObject*>* level = nullptr;  // where the path was found
    std::string_view rest = path;
    bool scene_wide = true;
    if (template_root_) {
        // A template's own objects come first; a path starting with the root's name stays
        // inside this copy rather than finding an older copy among the scene's roots.
        size_t slash = path.find('/');
        // Both names are accepted because the copy may have been renamed. In a copy of "slime",
        // "slime/eye" becomes "eye" and is sought only below the root.
        if (path.substr(0, slash) == template_root_->name ||
            path.substr(0, slash) == at.template_name) {
            scene_wide = false;
            if (slash == std::string::npos) return template_root_;
            rest = std::string_view(path).substr(slash + 1);
        }
        if ((found = template_root_->find_child(rest))) level = &template_root_->children();
    }
    if (!found && scene_wide && (found = lookup_.find(path))) {
        // `level` and `rest` must describe the same search, since count_named() below repeats it
        // from there.
        level = &lookup_.roots();
        rest = path;
    }
    if (!found) {
        problem("no object at path '" + path + "'");
        return nullptr;
    }
    // Checked while loading only: during play many copies share their names by design.
    if (strict_) {
        size_t n = count_named(*level, rest);
        if (n > 1)
            fail(at, "the path '" + path + "' names " + std::to_string(n) +
                         " objects; give them different names");
    }
    return found;
}

// Null means no template. Only the name is checked here; the description is read when a copy is
// filled. A malformed value throws even when not strict, while an unknown name goes through
// problem().
ObjectTemplate ObjectBuilder::resolve_template(const Json& v) {
    if (v.is_null()) return {};
    std::string s = as_string(v, at);
    if (s.size() < 2 || s[0] != '@') fail(at, "expected a template \"@name\", got " + show(v));
    std::string name = s.substr(1);
    if (!library_->templates.count(name)) {
        problem("unknown template '" + s + "'" + suggest(name, library_->template_names()));
        return {};
    }
    return make_template(library_, name);
}

// A string picks a material from the library and an object describes one in place, starting from
// Material's defaults. Null is refused here.
Material ObjectBuilder::resolve_material(const Json& v) {
    if (v.is_string()) {
        std::string name = v.get<std::string>();
        auto it = library_->materials.find(name);
        if (it == library_->materials.end()) {
            problem("unknown material '" + name + "'" + suggest(name, library_->material_names()));
            return {};
        }
        return it->second;
    }
    if (!v.is_object()) fail(at, "expected a material name or {\"color\": [...]}, got " + show(v));
    Section s(v, at, at.part);
    Material m;
    m.name = s.text("name", "");
    m.color = s.color("color", m.color);
    m.emissive = s.number("emissive", m.emissive);
    s.done();
    return m;
}

ObjectTemplate make_template(std::shared_ptr<const ContentLibrary> library,
                             const std::string& name) {
    // The callback holds a shared pointer to the library, keeping the descriptions alive for
    // copies made after loading. `source` below is a bare pointer and owns nothing.
    ObjectTemplate t(name, [library, name](SceneObject& root) {
        fill_template(library, name, root, root.scene(), false);
    });
    t.source = library.get();
    return t;
}

void fill_template(const std::shared_ptr<const ContentLibrary>& library, const std::string& name,
                   SceneObject& root, Scene& lookup, bool strict) {
    auto it = library->templates.find(name);
    // An unknown name leaves the root as it was, without a message.
    if (it == library->templates.end()) return;
    ObjectBuilder b(library, root.scene(), lookup, &root, strict);
    b.at.file = it->second.file;
    b.at.template_name = name;
    try {
        b.create(*it->second.description, nullptr, &root, name, false);
        b.finish();
    } catch (const ContentError& e) {
        // The strict caller gets the error itself; otherwise it is reported here and the root
        // keeps whatever had been filled in by then.
        if (strict) throw;
        report_error(e.what());
    }
}

}  // namespace zd
