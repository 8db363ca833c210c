/*
 * Gathers clip names by walking a scene's components, or lists the clip fields of one behaviour.
 * Both use the same visitor, handed to the behaviour's fields(); a flag set at construction
 * decides whether it notes clip values or field names.
 */
#include "platform/audio/scene_clips.h"

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

// Reads only the clip fields; everything else is left alone.
// Collects the clip names, or with `fields` the names of the clip fields.
class ClipNames : public FieldSkipper {
  public:
    using FieldSkipper::field;
    // The caller's vector, held by reference: it must outlive the visitor.
    std::vector<std::string>& out;
    bool fields = false;
    explicit ClipNames(std::vector<std::string>& o, bool f = false) : out(o), fields(f) {}
    void field(const char* name, AudioClip& v) override {
        if (fields)
            out.push_back(name);
        else if (v)
            out.push_back(v.name);
    }
    void field(const char* name, std::vector<AudioClip>& v) override {
        // An array's field name goes in once, even if the array is empty; otherwise each non-empty
        // clip adds its name, so "a", "", "b" gives two entries.
        if (fields) {
            out.push_back(name);
            return;
        }
        for (auto& c : v)
            if (c) out.push_back(c.name);
    }
};

}  // namespace

std::vector<std::string> clip_names_in(Scene& scene) {
    std::vector<std::string> names;
    ClipNames visitor(names);
    for (SceneObject* o : scene.live_objects())
        for (auto& c : o->components()) {
            if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->clip)
                names.push_back(s->clip.name);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->fields(visitor);
        }
    // Names come in walk order with repeats kept: a clip set on three sources appears three times.
    return names;
}

std::vector<std::string> clip_fields_of(Behaviour& behaviour) {
    std::vector<std::string> names;
    ClipNames visitor(names, true);
    behaviour.fields(visitor);
    return names;
}

}  // namespace zd
