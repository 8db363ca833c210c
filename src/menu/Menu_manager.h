// The main menu's director: shows the stored records, opens and closes the menu's panels, keeps
// the chosen map and start position for the next scene, and starts the change into a run, the
// credits or out of the application.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"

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

    SceneObject* allbuttons = nullptr;
    SceneObject* panel_map_town = nullptr;
    SceneObject* panel_selectmap = nullptr;
    bool is_select_map = false;
    bool is_town_map = false;
    UiText* text_pos = nullptr;
    // The start-position buttons in position-number order, given by the images they colour.
    std::vector<UiImage*> but_pos;
    bool is_up_stat = false;
    SceneObject* panel_up_stat = nullptr;
    bool is_up_muntant = false;
    SceneObject* panel_up_muntant = nullptr;
    bool is_setting = false;
    SceneObject* panel_setting = nullptr;
    UiText* text_kill = nullptr;
    static inline int total_kill = 0;
    SceneObject* panel_tutorial = nullptr;
    bool is_tutorial = false;
    static inline int maxday = 0;
    UiText* text_maxday = nullptr;
    static inline int boss_kill = 0;
    UiText* text_boss_kill = nullptr;
    int numb_slot2 = 0;
    int numb_slot3 = 0;
    // Map of the next run: 0 training ground, 1 town, 2 island.
    static inline int numb_scene = 0;
    // Set once the records mirrors (total_kill, boss_kill, maxday) have been read from the store
    // in this launch.
    static inline bool records_loaded = false;
    // Reads the three records mirrors from the store.
    static void load_records();
    SceneObject* panel_skill = nullptr;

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
