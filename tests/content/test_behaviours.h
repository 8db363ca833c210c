// Tiny behaviours for the loader's fixture files: one field of every kind a behaviour may list,
// and a handler of each kind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/behaviour_registry.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui.h"

namespace zd::test {

// Gives loader tests two behaviours that hand their members to a visitor by name. fields() lists
// the data and methods() the handlers, which act on the object that listed them; test_registry()
// builds a registry holding both types. fixture() turns a bare file name into a path beside this
// header.
struct Probe : Behaviour {
    const char* type_name() const override { return "probe"; }
    int count = 0;
    float speed = 0;
    int hits = 0;        // 0 or more
    float lifetime = 0;  // 0 or more
    bool on = false;
    std::string label;
    Vec3 axis;
    Color tint;
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;
    ObjectTemplate spawn;
    std::vector<ObjectTemplate> spawns;
    AudioClip clip;
    std::vector<AudioClip> clips;
    Material mat;
    std::vector<Material> mats;
    Ref<UiText> text;
    Ref<UiImage> image;
    Ref<UiButton> button;
    Ref<UiSlider> slider;
    Ref<UiInputField> input;
    Ref<AudioSource> audio;
    Ref<Light> light;
    std::vector<Ref<UiImage>> images;
    std::vector<Ref<UiText>> texts;

    // Left out of fields(): the two handlers below write these, so a test can read them to see
    // that a handler ran. Starting level at -1 lets set_level(0) show as a change.
    int pokes = 0;
    float level = -1;

    void fields(FieldVisitor& v) override {
        v.field("count", count);
        v.field("speed", speed);
        v.field_at_least("hits", hits, 0);
        v.field_at_least("lifetime", lifetime, 0);
        v.field("on", on);
        v.field("label", label);
        v.field("axis", axis);
        v.field("tint", tint);
        v.field("target", target);
        v.field("targets", targets);
        v.field("spawn", spawn);
        v.field("spawns", spawns);
        v.field("clip", clip);
        v.field("clips", clips);
        v.field("mat", mat);
        v.field("mats", mats);
        v.field("text", text);
        v.field("image", image);
        v.field("button", button);
        v.field("slider", slider);
        v.field("input", input);
        v.field("audio", audio);
        v.field("light", light);
        v.field("images", images);
        v.field("texts", texts);
    }
    void methods(MethodVisitor& v) override {
        // The closure captures this, so it acts on this one Probe and must not be called once that
        // object is gone.
        v.method("poke", std::function<void()>([this] { ++pokes; }));
        v.method("set_level", std::function<void(float)>([this](float x) { level = x; }));
    }
};

// Sits on a template's root and points at the template's own health bar.
struct Health : Behaviour {
    const char* type_name() const override { return "health"; }
    Ref<UiImage> bar;
    Ref<SceneObject> owner;
    Ref<SceneObject> target;
    void fields(FieldVisitor& v) override {
        v.field("bar", bar);
        v.field("owner", owner);
        v.field("target", target);
    }
};

// Builds a new registry on each call. A behaviour added to this header must be added here too, or
// the registry will not hold it.
inline BehaviourRegistry test_registry() {
    BehaviourRegistry r;
    r.add<Probe>();
    r.add<Health>();
    return r;
}

// Built from __FILE__, so the folder is this header's own and not the test program's; whether the
// file exists is not checked.
inline std::string fixture(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

}  // namespace zd::test
