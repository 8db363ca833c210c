// Combat feedback on the HUD: keeps the view's UiCombatFeedback up to date every frame from what
// the player can tell happened. The crosshair opens with the held gun's recoil and closes again
// when the shooting stops (a dot with the knife, hidden behind a scope); a hit mark when the run's
// damage tally grows and a kill mark when its kill tallies do; the direction of the nearest enemy
// when the player loses health; a vignette that deepens as health runs low; an arrow toward the
// supply case while one waits to be picked up. It reads and changes
// no rule of the game.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"

namespace zd {

class UiCombatFeedback;

class hud_feedback : public Behaviour {
  public:
    float spread_rest = 10;       // reference pixels from the centre to a tick, at rest
    float spread_per_degree = 6;  // how far each degree of recoil opens it
    float spread_settle = 8;      // how fast it follows (1/s)
    float hit_seconds = 0.25f;
    float kill_seconds = 0.6f;
    float damage_seconds = 1.5f;
    float low_health_from = 0.35f;  // the share of health under which the vignette shows

    const char* type_name() const override { return "hud_feedback"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

  private:
    void update_crosshair(UiCombatFeedback& f, float dt);
    void update_marks(UiCombatFeedback& f, float dt);
    void update_damage(UiCombatFeedback& f, float dt);
    void update_objective(UiCombatFeedback& f);

    int last_dmg_ = 0, last_kills_ = 0;
    float last_hp_ = -1;
};

}  // namespace zd
