// The main menu's director: shows the stored records, opens and closes the menu's panels, keeps
// the chosen map and start position for the next scene, and starts the change into a run, the
// credits or out of the application.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiImage;
class UiText;

class Menu_manager : public Behaviour {
  public:
    const char* type_name() const override { return "Menu_manager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    Ref<SceneObject> allbuttons;
    Ref<SceneObject> panel_map_town;
    Ref<SceneObject> panel_selectmap;
    bool is_select_map = false;
    bool is_town_map = false;
    Ref<UiText> text_pos;
    // The start-position buttons in position-number order, given by the images they colour.
    std::vector<Ref<UiImage>> but_pos;
    bool is_up_stat = false;
    Ref<SceneObject> panel_up_stat;
    bool is_up_muntant = false;
    Ref<SceneObject> panel_up_muntant;
    bool is_setting = false;
    Ref<SceneObject> panel_setting;
    Ref<UiText> text_kill;
    static inline int total_kill = 0;
    Ref<SceneObject> panel_tutorial;
    bool is_tutorial = false;
    static inline int maxday = 0;
    Ref<UiText> text_maxday;
    static inline int boss_kill = 0;
    Ref<UiText> text_boss_kill;
    int numb_slot2 = 0;
    int numb_slot3 = 0;
    // Map of the next run: 0 training ground, 1 town, 2 island.
    static inline int numb_scene = 0;
    // Set once the records mirrors (total_kill, boss_kill, maxday) have been read from the store
    // in this launch.
    static inline bool records_loaded = false;
    // Reads the three records mirrors from the store.
    static void load_records();
    Ref<SceneObject> panel_skill;

    // ---- buttons ---------------------------------------------------------------------------
    void click_map_button();
    void click_quit_map_button();
    void click_town_map();
    void click_quit_town_map();
    void click_up_stat();
    void click_quit_up_stat();
    void click_up_mutant();
    void click_quit_up_mutant();
    void click_setting();
    void click_quit_setting();
    void click_tutor();
    void click_quit_tutorial();
    void click_open_skill();
    void click_exit_skill();
    void click_pos1();
    void click_pos2();
    void click_pos3();
    void start_game();
    void click_island();
    void click_training();
    void click_credit();
    void click_quit_game();

    // ---- frame steps -----------------------------------------------------------------------
    void hide_button();
    void select_map_button();
    void town_map();
    void show_text_pos();
    void up_stat();
    void up_mutant();
    void setting();
    void show_text_kill();
    void tutorial();
    void button_pos_manager();

  private:
    void sound_click();
};

}  // namespace zd
