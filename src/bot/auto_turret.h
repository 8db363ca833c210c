// A test aid for long unattended runs (`--auto-turret`): once a second of game time it hits every
// living zombie, boss or police enemy within 15 m of the player, so that a headless run can get
// through days without anyone aiming.
#pragma once

#include "platform/engine.h"
#include "platform/scene/behaviour.h"

namespace zd {

class auto_turret : public Behaviour {
  public:
    const char* type_name() const override { return "auto_turret"; }
    void update() override;

    float interval = 1.0f;  // seconds of game time between volleys
    float range = 15.0f;    // metres from the player
    int damage = 500;       // per zombie per volley: one hit fells a zombie of the first weeks
    float timer = 0;

    // One volley: every living zombie, boss and police enemy in range takes `damage`.
    void fire();
};

// Puts a turret into every scene the engine loads from now on (and the current one):
// `--auto-turret`.
void install_auto_turret(Engine& engine);

}  // namespace zd
