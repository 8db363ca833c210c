// The wallet: money and the four resources, class-wide so that every scene reaches them. In the
// main menu the behaviour shows the five stored counts and keeps the mirrors in step with the
// store: money is saved from the mirror each frame, the resources are reloaded from the store.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

class manager_money : public Behaviour {
  public:
    const char* type_name() const override { return "manager_money"; }
    void fields(FieldVisitor& v) override;

    void start() override;
    void update() override;

    // ---- the wallet (class-wide; outlives scenes) -----------------------------------------
    static inline int money = 0;
    static inline int potion1 = 0;
    static inline int potion2 = 0;
    static inline int pill = 0;
    static inline int dna = 0;

    Ref<UiText> text_money;
    Ref<UiText> text_potion1;
    Ref<UiText> text_potion2;
    Ref<UiText> text_pill;
    Ref<UiText> text_dna;

    // Saves money, then shows the five counts as the store holds them.
    void show_money();
    // Reloads the five mirrors from the store: money, potion1, potion2, pill, dna.
    static void load_wallet();
    // Set once the five mirrors have been read from the store in this launch.
    static inline bool wallet_loaded = false;

    static void save_money();
    static void save_potion1();
    static void save_potion2();
    static void save_pill();
    static void save_dna();
};

}  // namespace zd
