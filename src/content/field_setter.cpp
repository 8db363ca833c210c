// Sets a behaviour's tunable fields from the "fields" of its description, by name, through the
// behaviour's own list of fields; a name the behaviour does not list is refused.
#include <algorithm>

#include "content/object_builder.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// The behaviour's fields() hands each tunable to the overload for its type, with its name and the
// variable itself. The overload writes the variable when the description has that key, so an
// absent key keeps the behaviour's own default. take() records each name asked for, and
// check_unknown() compares the description with that record, so it must run after fields().
class JsonFieldSetter final : public FieldVisitor {
  public:
    JsonFieldSetter(ObjectBuilder& b, const Json& fields, SceneObject& self)
        : b_(b), fields_(fields), self_(self) {}

    void field(const char* n, int& v) override {
        if (auto* j = take(n)) v = as_int(*j, b_.at);
    }
    void field(const char* n, float& v) override {
        if (auto* j = take(n)) v = as_float(*j, b_.at);
    }
    // The bound itself is accepted: with `lo` 1, a value of 1 passes and 0 is refused as "must be
    // 1 or more, got 0".
    void field_at_least(const char* n, int& v, int lo) override {
        if (auto* j = take(n)) {
            v = as_int(*j, b_.at);
            if (v < lo) fail(b_.at, "must be " + show(Json(lo)) + " or more, got " + show(*j));
        }
    }
    void field_at_least(const char* n, float& v, float lo) override {
        if (auto* j = take(n)) {
            v = as_float(*j, b_.at);
            // Written as a negated >= so that NaN is refused too; `v < lo` would be false for NaN
            // and let it through.
            if (!(v >= lo)) fail(b_.at, "must be " + show(Json(lo)) + " or more, got " + show(*j));
        }
    }
    void field(const char* n, bool& v) override {
        if (auto* j = take(n)) v = as_bool(*j, b_.at);
    }
    void field(const char* n, std::string& v) override {
        if (auto* j = take(n)) v = as_string(*j, b_.at);
    }
    void field(const char* n, Vec3& v) override {
        if (auto* j = take(n)) v = as_vec3(*j, b_.at);
    }
    void field(const char* n, Color& v) override {
        if (auto* j = take(n)) v = as_color(*j, b_.at);
    }
    void field(const char* n, Ref<SceneObject>& v) override {
        if (auto* j = take(n)) v = object(*j);
    }
    void field(const char* n, std::vector<Ref<SceneObject>>& v) override {
        // A null entry becomes an empty reference rather than being dropped, so positions in the
        // array and in the vector agree.
        if (auto* j = take(n))
            v = list<Ref<SceneObject>>(*j, [&](const Json& e) { return Ref(object(e)); });
    }
    void field(const char* n, ObjectTemplate& v) override {
        if (auto* j = take(n)) v = b_.resolve_template(*j);
    }
    void field(const char* n, std::vector<ObjectTemplate>& v) override {
        if (auto* j = take(n))
            v = list<ObjectTemplate>(*j, [&](const Json& e) { return b_.resolve_template(e); });
    }
    void field(const char* n, AudioClip& v) override {
        if (auto* j = take(n)) v = clip(*j);
    }
    void field(const char* n, std::vector<AudioClip>& v) override {
        if (auto* j = take(n)) v = list<AudioClip>(*j, [&](const Json& e) { return clip(e); });
    }
    void field(const char* n, Material& v) override {
        if (auto* j = take(n)) v = b_.resolve_material(*j);
    }
    void field(const char* n, std::vector<Material>& v) override {
        if (auto* j = take(n))
            v = list<Material>(*j, [&](const Json& e) { return b_.resolve_material(e); });
    }
    // The description names an object by path, not the component; carried() looks the component up
    // on that object. The last argument is only the word used in the message when the object has
    // none.
    void field(const char* n, Ref<UiText>& v) override { carried(n, v, "text"); }
    void field(const char* n, Ref<UiImage>& v) override { carried(n, v, "image"); }
    void field(const char* n, Ref<UiButton>& v) override { carried(n, v, "button"); }
    void field(const char* n, Ref<UiSlider>& v) override { carried(n, v, "slider"); }
    void field(const char* n, Ref<UiInputField>& v) override { carried(n, v, "input_field"); }
    void field(const char* n, Ref<AudioSource>& v) override { carried(n, v, "audio"); }
    void field(const char* n, Ref<Light>& v) override { carried(n, v, "light"); }
    void field(const char* n, std::vector<Ref<UiImage>>& v) override {
        if (auto* j = take(n))
            v = list<Ref<UiImage>>(
                *j, [&](const Json& e) { return Ref(component<UiImage>(e, "image")); });
    }
    void field(const char* n, std::vector<Ref<UiText>>& v) override {
        if (auto* j = take(n))
            v = list<Ref<UiText>>(*j,
                                  [&](const Json& e) { return Ref(component<UiText>(e, "text")); });
    }

    // Refuses the names of the description that the behaviour does not list.
    void check_unknown(const std::string& type) {
        // Keys are walked in file order, so the first unknown one is reported. If the behaviour
        // lists speed and hp, the message ends with "its fields: speed, hp".
        for (auto it = fields_.begin(); it != fields_.end(); ++it) {
            if (std::find(known_.begin(), known_.end(), it.key()) != known_.end()) continue;
            b_.at.field = it.key();
            std::string all;
            for (const std::string& k : known_) all += (all.empty() ? "" : ", ") + k;
            fail(b_.at, "'" + type + "' has no such field" + suggest(it.key(), known_) +
                            (all.empty() ? "; it has no fields" : "; its fields: " + all));
        }
        b_.at.field.clear();
    }

  private:
    // The name is recorded even when the description lacks it, since check_unknown() needs the
    // full list. Null means the key is absent; a key holding JSON null gives a real pointer, which
    // lets a reference be set to nothing.
    const Json* take(const char* name) {
        known_.emplace_back(name);
        auto it = fields_.find(name);
        if (it == fields_.end()) return nullptr;
        b_.at.field = name;
        return &*it;
    }

    // JSON null is an explicit "no object". Null also comes back when a path is not found and the
    // builder is not strict.
    SceneObject* object(const Json& j) {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) fail(b_.at, "expected an object path or null, got " + show(j));
        return b_.resolve(j.get<std::string>(), self_);
    }

    template <class T>
    T* component(const Json& j, const char* what) {
        SceneObject* o = object(j);
        if (!o) return nullptr;
        T* c = o->get<T>();
        // Throws in strict mode; otherwise the problem is reported and the reference ends up
        // empty.
        if (!c) b_.problem("object '" + o->path() + "' has no " + what);
        return c;
    }

    template <class T>
    void carried(const char* n, Ref<T>& v, const char* what) {
        if (auto* j = take(n)) v = component<T>(*j, what);
    }

    AudioClip clip(const Json& j) {
        if (j.is_null()) return {};
        return AudioClip{as_string(j, b_.at)};
    }

    template <class T, class Fn>
    std::vector<T> list(const Json& j, Fn&& one) {
        if (!j.is_array()) fail(b_.at, "expected an array, got " + show(j));
        // Built apart and returned whole, so the field is replaced, not appended to, and stays
        // untouched if an element is refused.
        std::vector<T> out;
        for (const Json& e : j) out.push_back(one(e));
        return out;
    }

    ObjectBuilder& b_;
    const Json& fields_;
    SceneObject& self_;
    std::vector<std::string> known_;
};

}  // namespace

// Called from finish(), after the create() calls, so a path may name an object made after this
// one.
void ObjectBuilder::set_fields(const Pending& p) {
    auto list = p.description->find("behaviours");
    if (list == p.description->end()) return;
    for (size_t i = 0; i < p.behaviours.size(); ++i) {
        // create() pushes one behaviour per array entry or throws, so index i means the same
        // behaviour in both lists.
        const Json& entry = (*list)[i];
        auto fields = entry.find("fields");
        if (fields == entry.end()) continue;
        Behaviour& b = *p.behaviours[i];
        at.part = std::string("behaviour '") + b.type_name() + "'";
        // A fresh setter each time: names recorded for one behaviour would otherwise count as
        // known for the next.
        JsonFieldSetter setter(*this, *fields, *p.object);
        b.fields(setter);
        setter.check_unknown(b.type_name());
        at.part.clear();
        at.field.clear();
    }
}

}  // namespace zd
