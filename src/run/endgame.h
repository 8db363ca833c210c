// The results screen. Between scenes its class carries the run tallies: class-wide counters that
// the run director zeroes when a run starts, that enemies, pick-ups and the player raise during
// the run, and that the results screen reads after the scene change. When the results scene is
// created the run is merged into saved progress, once; then the figures stay on screen until the
// player goes back to the main menu.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

class endgame : public Behaviour {
  public:
    const char* type_name() const override { return "endgame"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    Ref<UiText> text_time;
    Ref<UiText> text_kill;
    Ref<UiText> text_meat;
    Ref<UiText> text_dmg;
    Ref<UiText> text_potion1;
    Ref<UiText> text_potion2;
    Ref<UiText> text_pill;
    Ref<UiText> text_dna;
    Ref<UiText> text_day;
    Ref<UiText> text_kill_boss;

    // ---- run tallies (class-wide; they outlive the gameplay scene) ------------------------
    static inline std::string time_h;  // the run clock's text as last shown
    static inline int kill = 0;        // common zombies and police killed
    static inline int meat = 0;        // meat collected from kills
    static inline int dmg = 0;         // damage dealt to enemies
    static inline int potion1 = 0;
    static inline int potion2 = 0;
    static inline int pill = 0;
    static inline int dna = 0;
    static inline int kill_boss = 0;
    static inline int day = 0;  // the day on which the player fell; reset leaves it alone
    // These tallies are in saved progress: a second results scene before the next run starts
    // merges nothing more. Cleared by reset().
    static inline bool merged = false;

    // Zeroes every tally of a run but `day`, and empties the clock text.
    static void reset();

    // Adds the run's resources to the wallet and stores them.
    void save_re();
    // Writes every label from the tallies.
    void show_text();
    // The results screen's button: back to the main menu.
    void click_menu();
};

}  // namespace zd
