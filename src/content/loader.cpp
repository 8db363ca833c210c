/*
 * Turns a main JSON file and its fragments into the live objects of a scene. gather() parses a
 * file, gathers its includes and appends the file to Gathering::files last, so fragments come
 * before the files that include them. Overrides edit the parsed documents in place, which is why
 * settings and objects are read after gathering. load() then merges the settings, drives one
 * ObjectBuilder over the objects, tries the templates in a scratch scene and applies the settings.
 * Problems travel as exceptions until the two public functions catch them.
 */
#include "content/loader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/object_builder.h"
#include "platform/engine.h"
#include "platform/game_files.h"
#include "platform/log.h"
#include "platform/physics/physics.h"

namespace zd {

namespace {

namespace fs = std::filesystem;

std::shared_ptr<Json> parse_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot read the file: " + std::strerror(errno));
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    // A key given twice in one object would silently drop the first value: refuse it.
    std::vector<std::vector<std::string>> keys;
    // Runs in step with `keys`: both gain an entry at object_start and lose it at object_end, so a
    // nested object's keys do not count against its parent's. An entry stays empty until a key
    // repeats.
    std::vector<std::string> twice;
    Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                keys.emplace_back();
                twice.emplace_back();
                break;
            case Json::parse_event_t::key: {
                std::string k = parsed.get<std::string>();
                auto& seen = keys.back();
                if (std::find(seen.begin(), seen.end(), k) != seen.end() && twice.back().empty())
                    twice.back() = k;
                seen.push_back(k);
                break;
            }
            // The refusal waits for the end of the object because the finished object can tell its
            // name, which may stand after the repeated key.
            case Json::parse_event_t::object_end: {
                if (!twice.back().empty()) {
                    auto name = parsed.find("name");
                    std::string which = name != parsed.end() && name->is_string()
                                            ? "object '" + name->get<std::string>() + "'"
                                            : "an object";
                    throw ContentError(path + ": " + which + ", field '" + twice.back() +
                                       "': given twice in the same object");
                }
                keys.pop_back();
                twice.pop_back();
                break;
            }
            default:
                break;
        }
        return true;
    };
    return std::make_shared<Json>(parse_content_text(text, path, check));
}

struct SourceFile {
    std::string path;
    std::shared_ptr<Json> doc;  // overrides of later files change it while the scene gathers
};

// State of one load, passed through the recursion of gather(). `files` holds finished files;
// `stack` holds the keys of those still being read, the main file first.
struct Gathering {
    ContentLibrary& library;
    std::vector<SourceFile> files;
    std::vector<std::string> stack;  // the include chain, for cycles
};

// Resolves links and ".." so that spellings of one file compare equal: with a plain folder maps,
// "maps/../a.json" and "a.json" give one key. When that fails, the path stands as given.
std::string same_file_key(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

void gather(Gathering& g, const std::string& path, bool main_file);

// Compares whole path parts, not characters: /game/content holds /game/content/a.json but not
// /game/content2/a.json. An empty root has no part to mismatch and would hold everything, so it is
// refused first.
bool within(const fs::path& root, const fs::path& p) {
    if (root.empty()) return false;
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    (void)q;
    return r == root.end();
}

// The file lies (symbolic links followed) in the main scene file's folder or in the game's
// content folder.
bool inside_content(const Gathering& g, const fs::path& file) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // The front of the stack is the main file's resolved key, so a fragment's own includes are
    // measured against the main file's folder and not the fragment's.
    if (!g.stack.empty() &&
        within(fs::weakly_canonical(fs::path(g.stack.front()).parent_path(), ec), real))
        return true;
    const std::string content = find_content_dir().dir;
    return !content.empty() && within(fs::weakly_canonical(content, ec), real);
}

// Gathers the listed files in order, each with its own includes, before the including file goes
// on. `optional` excuses an absent file and nothing else: a fragment that exists but is malformed
// still refuses the load.
void include_all(Gathering& g, Section& s, const char* key, const std::string& path,
                 bool optional) {
    const Json* list = s.take(key);
    if (!list) return;
    if (!list->is_array()) fail(s.place(), "expected an array of file names, got " + show(*list));
    for (const Json& e : *list) {
        const std::string named = as_string(e, s.place());
        const fs::path rel(named);
        // has_root_name() catches a Windows name such as "C:a.json", which is not absolute yet
        // would replace the parent folder when joined to it.
        if (named.empty() || rel.is_absolute() || rel.has_root_name())
            fail(s.place(),
                 "an include names a file relative to the including file, got " + show(e));
        fs::path child = fs::path(path).parent_path() / rel;
        std::error_code ec;
        // Includes stay inside the scene's folder or the game's content folder: a file cannot
        // reach, through "..", any other file on the machine.
        if (!inside_content(g, child))
            fail(s.place(), "the include " + show(e) + " leads out of the content folder");
        if (!fs::is_regular_file(child, ec)) {
            if (optional) {
                // Loads without it, but says so: a renamed fragment must not vanish unnoticed.
                report_error(path + ": optional include '" + child.string() +
                             "' is absent; loading the scene without it");
                continue;
            }
            fail(s.place(), "no file '" + child.string() +
                                "' to include (list a fragment that may be absent in "
                                "\"optional_include\")");
        }
        const ContentPlace saved = s.place();
        gather(g, child.string(), false);
        s.place() = saved;
    }
}

// Names are unique across all files of a load: emplace() leaves an existing entry alone, and its
// false result refuses the file.
void read_materials(Gathering& g, Section& s) {
    const Json* all = s.take("materials");
    if (!all) return;
    ContentPlace& at = s.place();
    if (!all->is_object()) fail(at, "expected an object of materials by name, got " + show(*all));
    for (auto it = all->begin(); it != all->end(); ++it) {
        Section m(it.value(), at, "material '" + it.key() + "'");
        Material mat;
        mat.name = it.key();
        mat.color = m.color("color", mat.color);
        mat.emissive = m.number("emissive", mat.emissive);
        m.done();
        if (!g.library.materials.emplace(it.key(), mat).second)
            fail(at, "material '" + it.key() + "' is defined twice");
    }
}

void read_templates(Gathering& g, Section& s, const std::string& path) {
    const Json* all = s.take("templates");
    if (!all) return;
    ContentPlace& at = s.place();
    if (!all->is_object()) fail(at, "expected an object of templates by name, got " + show(*all));
    for (auto it = all->begin(); it != all->end(); ++it) {
        auto [place, fresh] = g.library.templates.emplace(it.key(), ContentLibrary::Entry{});
        if (!fresh)
            fail(at, "template '" + it.key() + "' is also defined in " + place->second.file);
        if (it.key().empty() || !it.value().is_object())
            fail(at, "template '" + it.key() + "': expected an object description, got " +
                         show(it.value()));
        // The description is a pointer into the parsed document. ContentLibrary::documents keeps
        // that document alive, and apply_overrides() replaces values inside a template without
        // moving the template itself.
        place->second = {path, &it.value()};
    }
}

// Keeps empty parts: "a/" gives {"a", ""} and "" gives {""}. The result has at least one part,
// which lets find_described() read parts[0] unchecked.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The name an entry of "objects" or "children" goes by: its own, or its template's.
std::string entry_name(const Json& entry) {
    if (!entry.is_object()) return "";
    if (auto n = entry.find("name"); n != entry.end() && n->is_string())
        return n->get<std::string>();
    if (auto t = entry.find("template"); t != entry.end() && t->is_string()) {
        std::string name = t->get<std::string>();
        return name.empty() || name[0] != '@' ? name : name.substr(1);
    }
    return "";
}

// Follows `parts[from...]` down the "children" of `desc`; null when a name is missing.
Json* descend(Json* desc, const std::vector<std::string>& parts, size_t from) {
    // With `from` equal to parts.size(), `desc` itself is the answer. Among children of the same
    // name, the first in the file is taken.
    for (size_t i = from; desc && i < parts.size(); ++i) {
        Json* next = nullptr;
        if (auto kids = desc->find("children"); kids != desc->end() && kids->is_array())
            for (Json& kid : *kids)
                if (entry_name(kid) == parts[i]) {
                    next = &kid;
                    break;
                }
        desc = next;
    }
    return desc;
}

// The object description an override names, in the files gathered so far: "@template" or
// "@template/child/path", or a scene path ("GameManager", "Canvas/run_hud/clock") where a
// top-level entry's path is its "parent" and its name.
Json* find_described(Gathering& g, const std::string& target) {
    if (!target.empty() && target[0] == '@') {
        std::vector<std::string> parts = split_path(target.substr(1));
        for (SourceFile& f : g.files) {
            auto all = f.doc->find("templates");
            if (all == f.doc->end() || !all->is_object()) continue;
            if (auto t = all->find(parts[0]); t != all->end()) return descend(&*t, parts, 1);
        }
        return nullptr;
    }
    std::vector<std::string> parts = split_path(target);
    for (SourceFile& f : g.files) {
        auto objects = f.doc->find("objects");
        if (objects == f.doc->end() || !objects->is_array()) continue;
        for (Json& entry : *objects) {
            // An entry with parent "Canvas" and name "run_hud" has the path {"Canvas", "run_hud"}.
            // For the target "Canvas/run_hud/clock" it matches the first two parts, and descend()
            // looks for "clock" from index 2.
            std::vector<std::string> own;
            if (auto p = entry.find("parent"); p != entry.end() && p->is_string())
                own = split_path(p->get<std::string>());
            own.push_back(entry_name(entry));
            // The size test comes first because std::equal() reads own.size() elements of `parts`.
            if (own.size() > parts.size() || !std::equal(own.begin(), own.end(), parts.begin()))
                continue;
            if (Json* found = descend(&entry, parts, own.size())) return found;
        }
    }
    return nullptr;
}

// "overrides": {"<object path or @template>": {"<behaviour type>": {"<field>": value}}}. Each
// value replaces one that the files loaded before this one give, so a shared fragment keeps every
// value and a map's file holds only what differs.
void apply_overrides(Gathering& g, Section& s) {
    // Runs before the file at hand joins g.files, so it can change what earlier files give but not
    // the file's own objects. An including file applies its overrides after its fragments applied
    // theirs, so the outer value wins. ObjectBuilder later reads the changed documents and needs
    // no knowledge of overrides.
    const Json* all = s.take("overrides");
    if (!all) return;
    ContentPlace& at = s.place();
    if (!all->is_object())
        fail(at, "expected an object of overrides by object path, got " + show(*all));
    for (auto target = all->begin(); target != all->end(); ++target) {
        ContentPlace here(at.file);
        here.part = "overrides";
        here.object = target.key();
        Json* desc = find_described(g, target.key());
        if (!desc)
            fail(here, "no object or template of that path in the files loaded before this one");
        if (!target.value().is_object())
            fail(here, "expected an object of behaviour types, got " + show(target.value()));
        for (auto type = target.value().begin(); type != target.value().end(); ++type) {
            here.part = "behaviour '" + type.key() + "'";
            Json* behaviour = nullptr;
            if (auto list = desc->find("behaviours"); list != desc->end() && list->is_array())
                for (Json& b : *list)
                    if (b.is_object() && b.value("type", std::string()) == type.key()) {
                        behaviour = &b;
                        break;
                    }
            if (!behaviour) fail(here, "the object has no behaviour of that type to override");
            if (!type.value().is_object())
                fail(here, "expected an object of fields, got " + show(type.value()));
            auto fields = behaviour->find("fields");
            for (auto field = type.value().begin(); field != type.value().end(); ++field) {
                here.field = field.key();
                // operator[] below would add a missing key, so a misspelt field has to be refused
                // before it. The value is replaced whole; nested objects are not merged.
                if (fields == behaviour->end() || !fields->is_object() ||
                    fields->find(field.key()) == fields->end())
                    fail(here, "the behaviour gives no such field to override");
                (*fields)[field.key()] = field.value();
            }
            here.field.clear();
        }
    }
}

void gather(Gathering& g, const std::string& path, bool main_file) {
    const std::string key = same_file_key(path);
    // A file still being read is on the stack and not yet in g.files, so a.json including b.json
    // including a.json is caught here. A fragment reached by two separate routes has left the
    // stack and is caught by the next loop.
    for (const std::string& open : g.stack)
        if (open == key) throw ContentError(path + ": includes itself through its fragments");
    for (const SourceFile& f : g.files)
        if (same_file_key(f.path) == key) throw ContentError(path + ": included twice");

    std::shared_ptr<Json> doc = parse_file(path);
    g.library.documents.push_back(doc);
    g.stack.push_back(key);

    ContentPlace at(path);
    Section s(*doc, at, "");
    if (const Json* name = s.take("scene")) {
        // Called for its type check alone; the name is fetched by read_scene_name().
        as_string(*name, at);
        if (!main_file) fail(at, "only a scene's main file names the scene; a fragment does not");
    }
    include_all(g, s, "include", path, false);
    include_all(g, s, "optional_include", path, true);
    apply_overrides(g, s);
    s.take("settings");  // read once every file is known
    read_materials(g, s);
    read_templates(g, s, path);
    // Taking the key lets done() accept it, and the type check lets load() index the value as an
    // array later.
    if (const Json* objects = s.take("objects"); objects && !objects->is_array())
        fail(at, "expected an array of objects, got " + show(*objects));
    s.done();

    g.stack.pop_back();
    g.files.push_back({path, doc});
}

struct PhysicsSettings {
    std::optional<Vec3> gravity;
    std::vector<std::pair<int, int>> apart;  // layer pairs that do not collide
};

// Merges one file's settings over those read so far, each current value being the fallback for its
// key. If a fragment sets fog_density to 0.02 and the main file gives just "fog", the density
// stays 0.02. Layer pairs add up across files instead.
void read_settings(const SourceFile& f, RenderSettings& r, PhysicsSettings& p) {
    auto it = f.doc->find("settings");
    if (it == f.doc->end()) return;
    ContentPlace at(f.path);
    Section s(*it, at, "settings");
    r.ambient_intensity = s.number("ambient", r.ambient_intensity);
    r.ambient_color = s.color("ambient_color", r.ambient_color);
    r.fog = s.flag("fog", r.fog);
    r.fog_density = s.number("fog_density", r.fog_density);
    if (r.fog_density < 0) fail(at, "must be 0 or more");
    r.fog_color = s.color("fog_color", r.fog_color);
    r.sky_color = s.color("sky_color", r.sky_color);
    if (const Json* g = s.take("gravity")) p.gravity = as_vec3(*g, at);
    if (const Json* pairs = s.take("ignore_layer_collisions")) {
        if (!pairs->is_array())
            fail(at, "expected an array of layer pairs [[a, b]], got " + show(*pairs));
        for (const Json& pair : *pairs) {
            if (!pair.is_array() || pair.size() != 2)
                fail(at, "expected a layer pair [a, b], got " + show(pair));
            int a = as_int(pair[0], at), b = as_int(pair[1], at);
            if (a < 0 || a > 31 || b < 0 || b > 31)
                fail(at, "a layer is 0 to 31, got " + show(pair));
            p.apart.emplace_back(a, b);
        }
    }
    s.done();
}

// Throws when a file is refused. Settings are checked before the first object is made, but applied
// after the last step that can refuse the content.
void load(Scene& scene, const std::string& path, const BehaviourRegistry& registry) {
    auto library = std::make_shared<ContentLibrary>();
    library->registry = registry;
    Gathering g{*library, {}, {}};
    gather(g, path, true);

    RenderSettings render;
    PhysicsSettings physics;
    for (const SourceFile& f : g.files) read_settings(f, render, physics);

    // From here on the library is shared as const. The templates that make_template() returns hold
    // a reference to it, so it and its documents can outlive this call.
    std::shared_ptr<const ContentLibrary> lib = library;
    ObjectBuilder b(lib, scene, scene, nullptr, true);
    for (const SourceFile& f : g.files) {
        auto objects = f.doc->find("objects");
        if (objects == f.doc->end()) continue;
        b.at = ContentPlace(f.path);
        for (size_t i = 0; i < objects->size(); ++i)
            b.create((*objects)[i], nullptr, nullptr, "objects[" + std::to_string(i) + "]", true);
    }
    b.finish();

    // One copy of each template, so that a bad template is refused now rather than in play.
    {
        // The copies are made in `scratch`, while paths that a template does not resolve inside
        // itself are looked up in the real scene, whose objects exist by now. Strict mode makes a
        // bad reference throw.
        Scene scratch(scene.name() + " (template check)");
        for (auto& [name, entry] : lib->templates)
            fill_template(lib, name, scratch.create(name), scene, true);
    }

    // Past this point nothing reads content, so a refused file leaves the physics and render
    // settings as they were.
    if (physics.gravity) scene.physics().gravity = *physics.gravity;
    for (auto [a, c] : physics.apart) scene.physics().set_layer_collision(a, c, false);
    if (has_engine()) engine().render = render;
}

}  // namespace

// A ContentError already names its place, so it is reported as it is; other exceptions get the
// path in front. Objects made before a failure are not removed from `scene` here.
bool load_scene_file(Scene& scene, const std::string& path, const BehaviourRegistry& registry) {
    try {
        load(scene, path, registry);
        return true;
    } catch (const ContentError& e) {
        report_error(e.what());
    } catch (const std::exception& e) {
        report_error(path + ": cannot be loaded: " + e.what());
    }
    return false;
}

// Parses the whole file, so a syntax error or repeated key anywhere in it gives nullopt even if
// "scene" itself is well formed. Includes are not followed, and `error` is written on failure
// alone.
std::optional<std::string> read_scene_name(const std::string& path, std::string& error) {
    try {
        std::shared_ptr<const Json> doc = parse_file(path);
        if (!doc->is_object()) return "";
        auto it = doc->find("scene");
        if (it == doc->end()) return "";
        if (!it->is_string() || it->get<std::string>().empty())
            throw ContentError(path + ": field 'scene': expected a scene name, got " + show(*it));
        return it->get<std::string>();
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace zd
