// The menu's sound: the three volume sliders that drive the engine's mixer and keep their values
// in the store, and the two interface sounds (click and selection) that menu buttons play.
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiSlider;

class Music_manager : public Behaviour {
  public:
    ~Music_manager() override;
    const char* type_name() const override { return "Music_manager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void on_detach() override;

    // Volume sliders, in mixer decibels (-80 silent .. 0 full); ranges come from the scene.
    Ref<UiSlider> s_master;
    Ref<UiSlider> s_music;
    Ref<UiSlider> s_sfx;
    AudioSystem* mix = nullptr;  // the engine's mixer, taken at creation
    Ref<AudioSource> source;
    AudioClip clip_click;
    AudioClip clip_select;
    static inline Music_manager* instance = nullptr;

    // Each slider takes its stored value.
    void set_value();
    void update_master_value();
    void update_music_value();
    void update_sfx_value();
    void sound_click();
    void sound_select();

  private:
    void apply(UiSlider* slider, const char* parameter, const char* key);
};

}  // namespace zd
