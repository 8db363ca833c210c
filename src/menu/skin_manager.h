// The skin selector of the main menu: steps through the character skins on a preview model,
// shows the price or that the skin is worn, and buys the shown skin. Skin 0 is free, skin j costs
// 200 x j. The shown skin is class-wide and not stored: every launch starts at skin 0.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

// Gives a figure the model of a skin: the skinned mesh of `figure` takes the mesh of the one that
// `skin_entry` carries. Materials stay, so effects that recolour the body keep working.
void wear_skin(SceneObject* figure, const SceneObject* skin_entry);

class skin_manager : public Behaviour {
  public:
    const char* type_name() const override { return "skin_manager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void update() override;

    // The skins in selector order; each entry carries a skinned mesh whose model is the skin.
    std::vector<Ref<SceneObject>> skin;
    std::vector<int> price;
    static inline int numberchac = 0;  // the shown skin, worn in the run when owned
    Ref<SceneObject> model_player;     // the preview model
    Ref<UiText> text_cost;

    void goleft();
    void goright();
    void click_buyskin();
    void set_skin();
    void change_skin();
    void show_cost();

  private:
    void sound_click();
};

}  // namespace zd
