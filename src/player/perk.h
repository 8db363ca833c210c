// The equipped mutant perk in a run: the skill button and its picture, triggering by the key Q or
// the button, one cooldown shared by every perk, and the four effects (rage, regeneration,
// invisibility, revive). It also runs the run-end check: six seconds after the player starved,
// or fell without the revive perk, the results screen comes.
#pragma once

#include <string>

#include "platform/render/render.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class Player;
class UiButton;
class player_sound;

class perk : public Behaviour {
  public:
    const char* type_name() const override { return "perk"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    // The equipped perk: 0 none, 1 rage, 2 regeneration, 3 invisibility, 4 revive. Set by the
    // perk shop from the saved choice; outlives the scene.
    static inline int number_chac = 0;

    Ref<SceneObject> player;  // the first object carrying a Player, found at creation
    bool is_regen = false;
    bool is_rage = false;
    bool is_invicible = false;
    bool is_revive = false;  // handed to the player by the next perk_revive
    float time_cd = 0;
    float curr_time_cd = 0;
    bool is_cd = false;
    float rage_dmg_deal = 0;
    float rage_dmg_take = 0;
    float rage_speed = 0;
    float rage_stamina = 0;
    float rage_curr_time = 0;
    float rage_max_time = 0;
    bool is_rage_active = false;  // the first frame of a rage is still to come
    ObjectTemplate partical_rage;
    Ref<SceneObject> gameobj_rage;
    float regen_rate_hp = 0;  // health added per frame
    float regen_hp_per_s = 0;
    float regen_sec = 0;
    bool is_regen_active = false;  // the first frame of a regeneration is still to come
    float regen_curr_time = 0;
    float regen_max_time = 0;
    ObjectTemplate partical_regen;
    Ref<SceneObject> gameobj_regen;
    float invi_curr_time = 0;
    float invi_max_time = 0;
    Material invi_material;
    float player_max_hp = 0;
    Material defa_mate;
    Material rage_mate;
    Ref<SceneObject> mesh_player;  // carries the player's skinned body
    std::string image_perk_rage;
    std::string image_perk_rege;
    std::string image_perk_invi;
    std::string image_perk_revive;
    std::string none_perk;
    Ref<UiButton> bt_skill;
    Ref<SceneObject> Imagecd;  // the cooldown overlay on the skill button
    bool is_click_skill = false;
    float curr_time_die = 0;

    void click_skill();

    // ---- perk steps, once a frame ----------------------------------------------------------
    void set_ui();
    void control_skill();
    void perk_rage();
    void count_cd();
    void perk_regen();
    void perk_invi();
    void perk_revive();
    void reset_defa_status();
    // The player's revival countdown, so that a revive requested by the perk completes.
    void finish_revive();
    void count_loadingscene();

  private:
    Player* target() const;
    // The fallen player can no longer be, or was not, revived by the revive perk.
    bool revive_passed_up(const Player& p) const;
    player_sound* cues() const;
    void set_body_material(const Material& m);
};

}  // namespace zd
