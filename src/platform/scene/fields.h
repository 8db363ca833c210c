// Tunable fields by name. A behaviour lists its fields in `fields(FieldVisitor&)`; the content
// loader sets them from files, the scene inspector and tests read them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/math.h"
#include "platform/render/render.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class SceneObject;
class UiText;
class UiImage;
class UiButton;
class UiSlider;
class UiInputField;
class AudioSource;
class Light;

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, Vec3& v) = 0;
    virtual void field(const char* name, Color& v) = 0;
    virtual void field(const char* name, Ref<SceneObject>& v) = 0;
    virtual void field(const char* name, std::vector<Ref<SceneObject>>& v) = 0;
    virtual void field(const char* name, ObjectTemplate& v) = 0;
    virtual void field(const char* name, std::vector<ObjectTemplate>& v) = 0;
    virtual void field(const char* name, AudioClip& v) = 0;
    virtual void field(const char* name, std::vector<AudioClip>& v) = 0;
    virtual void field(const char* name, Material& v) = 0;
    virtual void field(const char* name, std::vector<Material>& v) = 0;
    // References to a component carried by a scene object, given by the object's path. An
    // object or component reference is a handle: null once what it names is freed.
    virtual void field(const char* name, Ref<UiText>& v) = 0;
    virtual void field(const char* name, Ref<UiImage>& v) = 0;
    virtual void field(const char* name, Ref<UiButton>& v) = 0;
    virtual void field(const char* name, Ref<UiSlider>& v) = 0;
    virtual void field(const char* name, Ref<UiInputField>& v) = 0;
    virtual void field(const char* name, Ref<AudioSource>& v) = 0;
    virtual void field(const char* name, Ref<Light>& v) = 0;
    virtual void field(const char* name, std::vector<Ref<UiImage>>& v) = 0;
    virtual void field(const char* name, std::vector<Ref<UiText>>& v) = 0;
    // A number the game needs from `lo` up (a count, a health, a damage, a size, a time): the
    // content loader refuses a file that gives less; every other visitor takes it as a plain field.
    virtual void field_at_least(const char* name, int& v, int lo) {
        (void)lo;
        field(name, v);
    }
    virtual void field_at_least(const char* name, float& v, float lo) {
        (void)lo;
        field(name, v);
    }
};

// A visitor that passes over every kind of field: one that reads a few kinds derives from it and
// overrides just those.
class FieldSkipper : public FieldVisitor {
  public:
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
    void field(const char*, AudioClip&) override {}
    void field(const char*, std::vector<AudioClip>&) override {}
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

// Operations without arguments that the scene binds to its controls (button handlers), and
// slider handlers that take the new value.
class MethodVisitor {
  public:
    virtual ~MethodVisitor() = default;
    virtual void method(const char* name, std::function<void()> call) = 0;
    virtual void method(const char* name, std::function<void(float)> call) = 0;
};

}  // namespace zd
