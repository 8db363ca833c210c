// The player's vitals: health and its lagging lost-health bar, death, damage intake, stamina,
// hunger and revival, and the steps of every frame spent dead.
#include "audio/Music_ingame_manager.h"
#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/gamemanager.h"
#include "weapons/effect_pool.h"

namespace zd {

void Player::showhp() {
    // The bar is drawn before the cap: health above the maximum shows one overfull frame.
    if (hp_image) hp_image->fill_amount = curr_hp / max_hp;
    if (curr_hp >= max_hp) curr_hp = max_hp;
    try_die();
}

void Player::try_die() {
    missing_hp();
    if (curr_hp <= 0) {
        curr_hp = 0;
        isrun = false;
        isdie = true;
        if (is_revive) {
            if (col_player && col_player->height() < defa_height)
                col_player->set_height(col_player->height() + 0.01f);
            if (anima) anima->set_bool("isalive", true);
        } else {
            if (anima) anima->set_bool("isdie", true);
            // One step a frame: the body sinks over several frames.
            if (col_player && col_player->height() > dying_height)
                col_player->set_height(col_player->height() - 0.1f);
        }
    }
    if (curr_hp > 0) isdie = false;
}

void Player::missing_hp() {
    if (image_missing_hp_bar) image_missing_hp_bar->fill_amount = missing_hp_time / max_hp;
    const float now = time_since_start();
    // The bar takes at most one step per 0.1 second.
    if (!(last_time_dmg_take + 0.1f < now)) return;
    missing_hp_second_time = curr_hp;
    const float step = speed_missing_hp_bar * delta_time();
    const float before = missing_hp_time;
    if (curr_hp < missing_hp_time) {
        missing_hp_time -= step;
    } else if (curr_hp > missing_hp_time) {
        missing_hp_time += step;
    } else {
        last_time_dmg_take = now;
        return;
    }
    // A step that would carry the bar past the health stops on it, so the bar settles instead of
    // swinging around the health for ever.
    if ((before - curr_hp) * (missing_hp_time - curr_hp) < 0) missing_hp_time = curr_hp;
    // Close enough to show the same whole number: snap onto the health.
    if (round_half_even(missing_hp_time) == round_half_even(missing_hp_second_time))
        missing_hp_time = missing_hp_second_time;
    last_time_dmg_take = now;
}

void Player::takedmg(int dmg) {
    if (invicible) return;
    if (exists(canvas))
        if (auto* flash = canvas->get<AnimationController>()) flash->set_trigger("is_get_hit");
    if (Music_ingame_manager::instance) Music_ingame_manager::instance->sound_zombie_hit_player();
    curr_hp -= dmg_take * static_cast<float>(dmg);
    if (partical_bool && exists(pos_blood)) {
        Scene& scene = object().scene();
        show_pooled(scene, partical_bool, pos_blood->position(), Quat{}, 0.7f);
    }
}

void Player::show_stamina() {
    if (curr_stamina < max_stamina) {
        if (image_stamina) image_stamina->color = defa_alpha_stamina;
        if (image_bg_stamina) image_bg_stamina->color = defa_alpha_stamina;
        full_alpha_stamina = defa_alpha_stamina.a;
        if (text_stamina) text_stamina->color = defa_alpha_stamina;
        if (full_alpha_stamina > 0 && exists(object_stanima)) object_stanima->set_active(true);
    } else {
        // Full for a while: the widget fades out at one unit of opacity per second.
        full_alpha_stamina -= delta_time();
        const Color faded{defa_r_stamina, defa_g_stamina, defa_b_stamina, full_alpha_stamina};
        if (image_stamina) image_stamina->color = faded;
        if (image_bg_stamina) image_bg_stamina->color = faded;
        if (text_stamina) text_stamina->color = faded;
        if (full_alpha_stamina <= 0) {
            full_alpha_stamina = 0;
            if (exists(object_stanima)) object_stanima->set_active(false);
        }
    }
    if (image_stamina) image_stamina->fill_amount = curr_stamina / max_stamina;
}

void Player::show_text() {
    if (text_hp) text_hp->text = label(trunc_to_int(curr_hp));
    if (text_stamina) text_stamina->text = label(trunc_to_int(curr_stamina));
}

void Player::checkrun_stamina() {
    if (!isrefill_stamina) return;
    time_refill_stanima -= delta_time();
    if (time_refill_stanima > 0) return;
    time_refill_stanima = 0;
    // The refill speeds up every frame: 0.001, 0.002, 0.003 ... of the refill amount.
    scale_time_refill_stamina += 0.001f;
    curr_stamina += scale_time_refill_stamina * stamina_refill;
    if (curr_stamina >= max_stamina) {
        curr_stamina = max_stamina;
        isrefill_stamina = false;
        scale_time_refill_stamina = 0;
    }
}

void Player::count_hurry() {
    if (!gamemanager::is_game_start || invicible) return;
    curr_hurry -= hurry_cost * delta_time() * gamemanager::rate_hungry;
    if (curr_hurry <= 0)
        curr_hurry = 0;
    else if (curr_hurry >= max_hurry)
        curr_hurry = max_hurry;
}

void Player::show_hurry() {
    if (image_hurry) image_hurry->fill_amount = curr_hurry / max_hurry;
}

void Player::take_hurry(int meat) {
    curr_hurry += static_cast<float>(meat);
}

void Player::count_revive() {
    if (!is_revive) return;
    invicible = true;
    time_revive -= delta_time();
    if (time_revive > 0) return;
    if (anima) anima->set_bool("isalive", false);
    isdie = false;
    curr_hp = max_hp;
    if (anima) anima->set_bool("isdie", false);
    time_revive = 5.5f;
    is_revive = false;
    invicible = false;
    die_time = 0;
}

void Player::dead_steps() {
    // The view follows the falling head.
    if (exists(anchor) && exists(head)) {
        anchor->set_parent(head, true);
        anchor->set_local_rotation(Quat{});
    }
    app().set_pointer_visible(true);
    if (anima) anima->set_bool("isrun", false);
    if (anima_cam) {
        anima_cam->set_bool("isrun", false);
        anima_cam->set_bool("ismove", false);
    }
    die_time += delta_time();
    app().set_pointer_locked(false);
    if (rb) rb->set_velocity({});
    if (gamemanager::instance) endgame::day = gamemanager::instance->numb_wave;
}

}  // namespace zd
