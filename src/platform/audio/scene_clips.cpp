#include "platform/audio/scene_clips.h"

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

// Reads only the clip fields; everything else is left alone.
// Collects the clip names, or with `fields` the names of the clip fields.
class ClipNames : public FieldVisitor {
  public:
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
        if (fields) {
            out.push_back(name);
            return;
        }
        for (auto& c : v)
            if (c) out.push_back(c.name);
    }
    void field(const char*, int&) override {}
    void field(const char*, float&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, Vec3&) override {}
    void field(const char*, Color&) override {}
    void field(const char*, Ref<SceneObject>&) override {}
    void field(const char*, std::vector<Ref<SceneObject>>&) override {}
    void field(const char*, ObjectTemplate&) override {}
    void field(const char*, std::vector<ObjectTemplate>&) override {}
    void field(const char*, Material&) override {}
    void field(const char*, std::vector<Material>&) override {}
    void field(const char*, Ref<UiText>&) override {}
    void field(const char*, Ref<UiImage>&) override {}
    void field(const char*, Ref<UiButton>&) override {}
    void field(const char*, Ref<UiSlider>&) override {}
    void field(const char*, Ref<UiInputField>&) override {}
    void field(const char*, Ref<AudioSource>&) override {}
    void field(const char*, Ref<Light>&) override {}
    void field(const char*, std::vector<Ref<UiImage>>&) override {}
    void field(const char*, std::vector<Ref<UiText>>&) override {}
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
    return names;
}

std::vector<std::string> clip_fields_of(Behaviour& behaviour) {
    std::vector<std::string> names;
    ClipNames visitor(names, true);
    behaviour.fields(visitor);
    return names;
}

}  // namespace zd
