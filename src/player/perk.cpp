#include "player/perk.h"

#include "audio/player_sound.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"

namespace zd {

namespace {
// The effects of rage and regeneration stand upright around the player.
const Quat kEffectRotation = Quat::euler(-90, 0, 0);
}  // namespace

void perk::fields(FieldVisitor& v) {
    v.field("player", player);
    v.field("is_regen", is_regen);
    v.field("is_rage", is_rage);
    v.field("is_invicible", is_invicible);
    v.field("is_revive", is_revive);
    v.field("time_cd", time_cd);
    v.field("curr_time_cd", curr_time_cd);
    v.field("is_cd", is_cd);
    v.field("rage_dmg_deal", rage_dmg_deal);
    v.field("rage_dmg_take", rage_dmg_take);
    v.field("rage_speed", rage_speed);
    v.field("rage_stamina", rage_stamina);
    v.field("rage_curr_time", rage_curr_time);
    v.field("rage_max_time", rage_max_time);
    v.field("is_rage_active", is_rage_active);
    v.field("partical_rage", partical_rage);
    v.field("gameobj_rage", gameobj_rage);
    v.field("regen_rate_hp", regen_rate_hp);
    v.field("regen_hp_per_s", regen_hp_per_s);
    v.field("regen_sec", regen_sec);
    v.field("is_regen_active", is_regen_active);
    v.field("regen_curr_time", regen_curr_time);
    v.field("regen_max_time", regen_max_time);
    v.field("partical_regen", partical_regen);
    v.field("gameobj_regen", gameobj_regen);
    v.field("invi_curr_time", invi_curr_time);
    v.field("invi_max_time", invi_max_time);
    v.field("invi_material", invi_material);
    v.field("player_max_hp", player_max_hp);
    v.field("defa_mate", defa_mate);
    v.field("rage_mate", rage_mate);
    v.field("mesh_player", mesh_player);
    v.field("image_perk_rage", image_perk_rage);
    v.field("image_perk_rege", image_perk_rege);
    v.field("image_perk_invi", image_perk_invi);
    v.field("image_perk_revive", image_perk_revive);
    v.field("none_perk", none_perk);
    v.field("bt_skill", bt_skill);
    v.field("Imagecd", Imagecd);
    v.field("is_click_skill", is_click_skill);
    v.field("curr_time_die", curr_time_die);
}

void perk::methods(MethodVisitor& v) {
    v.method("click_skill", [this] { click_skill(); });
}

void perk::start() {
    is_cd = false;
    if (exists(mesh_player))
        if (const auto* body = mesh_player->get<SkinnedMesh>()) defa_mate = body->material;
    if (Player* p = object().scene().find_behaviour<Player>()) player = &p->object();
    // Only the health maximum is kept: rage works on the player's maximum stamina as it stands.
    if (const Player* p = target()) player_max_hp = p->max_hp;
}

// The perk steps run before the revival countdown and the run-end check, so a revive requested
// this frame is already under way when the check looks at the player. The perk is placed after
// the player in its scene, so this frame comes after the player's health step.
void perk::update() {
    set_ui();
    control_skill();
    perk_rage();
    count_cd();
    perk_regen();
    perk_invi();
    perk_revive();
    finish_revive();
    count_loadingscene();
}

Player* perk::target() const {
    return exists(player) ? player->get<Player>() : nullptr;
}

// The player's cues: beside the perk, beside the player, or wherever the scene put them.
player_sound* perk::cues() const {
    if (auto* own = object().get<player_sound>()) return own;
    if (exists(player))
        if (auto* beside = player->get<player_sound>()) return beside;
    return player_sound::instance;
}

void perk::set_body_material(const Material& m) {
    if (!exists(mesh_player)) return;
    if (auto* body = mesh_player->get<SkinnedMesh>()) body->material = m;
}

void perk::click_skill() {
    is_click_skill = true;
}

void perk::set_ui() {
    if (exists(Imagecd)) {
        Imagecd->set_active(is_cd);
        if (is_cd)
            if (auto* img = Imagecd->get<UiImage>()) img->fill_amount = 1 - curr_time_cd / time_cd;
    }
    UiImage* picture = bt_skill ? bt_skill->object().get<UiImage>() : nullptr;
    if (!picture) return;
    switch (number_chac) {
        case 0:
            picture->picture = none_perk;
            break;
        case 1:
            picture->picture = image_perk_rage;
            break;
        case 2:
            picture->picture = image_perk_rege;
            break;
        case 3:
            picture->picture = image_perk_invi;
            break;
        case 4:
            picture->picture = image_perk_revive;
            break;
        default:
            break;
    }
}

void perk::control_skill() {
    if (!input().key_pressed("q") && !is_click_skill) return;
    player_sound* sound = cues();
    switch (number_chac) {
        case 1:
            if (!is_cd) {
                if (sound) sound->sound_rage();
                is_rage_active = true;
                is_rage = true;
                is_cd = true;
            }
            break;
        case 2:
            if (!is_cd) {
                if (sound) sound->sound_regen();
                is_cd = true;
                is_regen = true;
                is_regen_active = true;
            }
            break;
        case 3:
            if (!is_cd) {
                if (sound) sound->sound_invi();
                is_cd = true;
                is_invicible = true;
            }
            break;
        case 4: {
            const Player* p = target();
            if (!is_cd && p && p->die_time >= 4.5f) {
                if (sound) sound->sound_revive();
                is_cd = true;
                is_revive = true;
                // A revive taken starts the run-end countdown over.
                curr_time_die = 0;
            }
            break;
        }
        default:
            break;
    }
    // A press during the cooldown is forgotten, not kept for later.
    is_click_skill = false;
}

void perk::count_cd() {
    if (!is_cd) return;
    curr_time_cd += delta_time();
    if (curr_time_cd >= time_cd) {
        curr_time_cd = 0;
        is_cd = false;
    }
}

void perk::perk_rage() {
    if (!is_rage) return;
    Player* p = target();
    set_body_material(rage_mate);
    rage_curr_time += delta_time();
    if (p) {
        p->dmg_deal = rage_dmg_deal;
        p->dmg_take = rage_dmg_take;
        p->speed_bonus = rage_speed;
    }
    if (is_rage_active) {
        if (p) {
            p->max_stamina += rage_stamina;
            p->curr_stamina = p->max_stamina;
        }
        if (partical_rage && exists(player))
            gameobj_rage =
                object().scene().instantiate(partical_rage, player->position(), kEffectRotation);
        is_rage_active = false;
    }
    if (exists(gameobj_rage) && exists(player)) gameobj_rage->set_position(player->position());
    if (rage_curr_time >= rage_max_time) {
        object().scene().destroy(gameobj_rage);
        rage_curr_time = 0;
        set_body_material(defa_mate);
        reset_defa_status();
        is_rage = false;
    }
}

void perk::reset_defa_status() {
    Player* p = target();
    if (!p) return;
    p->dmg_deal = 1;
    p->dmg_take = 1;
    // Back to no bonus at all, below the bonus the player starts a run with.
    p->speed_bonus = 0;
    p->max_stamina -= rage_stamina;
}

void perk::perk_regen() {
    if (!is_regen) return;
    regen_curr_time += delta_time();
    if (regen_curr_time <= regen_max_time) {
        if (is_regen_active) {
            if (partical_regen && exists(player)) {
                gameobj_regen = object().scene().instantiate(partical_regen, player->position(),
                                                             kEffectRotation);
                if (gameobj_regen) gameobj_regen->set_active(true);
            }
            is_regen_active = false;
        }
        if (exists(gameobj_regen) && exists(player))
            gameobj_regen->set_position(player->position());
        // Worked out for the record; the gain itself is a fixed amount a frame.
        regen_hp_per_s = player_max_hp * regen_rate_hp / regen_sec;
        // The player's health step caps the health at its maximum.
        if (Player* p = target()) p->curr_hp += regen_rate_hp;
    } else {
        object().scene().destroy(gameobj_regen);
        is_regen = false;
        regen_curr_time = 0;
    }
}

void perk::perk_invi() {
    if (!is_invicible) return;
    Player* p = target();
    invi_curr_time += delta_time();
    if (invi_curr_time <= invi_max_time) {
        if (p) p->invicible = true;
        set_body_material(invi_material);
    } else {
        is_invicible = false;
        if (p) p->invicible = false;
        set_body_material(defa_mate);
        invi_curr_time = 0;
    }
}

void perk::perk_revive() {
    if (!is_revive) return;
    if (Player* p = target()) p->is_revive = true;
    is_revive = false;
}

void perk::finish_revive() {
    if (Player* p = target()) p->count_revive();
}

// Hunger at zero always counts down to the results screen. Health at zero does too, except while
// a revive is still to be had: with the revive perk equipped the countdown waits until a revive
// has become possible (4.5 s after the fall) and the perk, ready, was not used; while the perk's
// cooldown runs no revive can come, so it counts at once. A revive under way holds the count.
void perk::count_loadingscene() {
    const Player* p = target();
    if (!p) return;
    const bool starved = p->curr_hurry <= 0;
    const bool fell = p->curr_hp <= 0 && (number_chac != 4 || revive_passed_up(*p));
    if (!starved && !fell) return;
    curr_time_die += delta_time();
    if (curr_time_die >= 6) {
        load_scene("endgame");
        curr_time_die = 0;
    }
}

bool perk::revive_passed_up(const Player& p) const {
    if (is_revive || p.is_revive) return false;
    return is_cd || p.die_time >= 4.5f;
}

}  // namespace zd
