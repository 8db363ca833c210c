// Tiny menu scenes built in code: a settings object carrying `Setting` and `Music_manager` with
// their sliders, text field and sound source, and a wallet object with its five labels. Handlers
// are bound in code the way the content loader binds them. The engine's store lives in memory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/Music_manager.h"
#include "menu/Setting.h"
#include "menu/manager_money.h"
#include "menu/resource_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "run/endgame.h"

namespace zd::test {

// Gives the menu tests one world that owns an engine, a scene and pointers to the parts they poke
// at. The constructor clears the static game state, creates the objects and wires them, but runs
// no creation hook. A test may then fill the store, and begin() runs the hooks and the first frame
// on those values. From there slider changes travel through the bound handlers into the
// components, and the tests read the results from the store, the audio record or the captured
// errors.
inline constexpr const char* kGiftCode = "quatangbatdau";  // 13 lowercase letters

// Chooses which objects are built and the range of the sensitivity slider. By default the slider
// starts at its lower end, not in the middle.
struct MenuOptions {
    bool with_settings = true;
    bool with_wallet = false;
    float sensi_min = 0.5f, sensi_max = 2.5f;  // middle 1.5
    float sensi_initial = 0.5f;
};

class MenuWorld {
  public:
    // Error capture starts first, so errors logged while the scene is being built are recorded
    // too. The money counters and the endgame state are static and would otherwise carry over from
    // an earlier test.
    explicit MenuWorld(MenuOptions o = {}) : opt(o) {
        capture_errors(&errors);
        manager_money::money = manager_money::potion1 = manager_money::potion2 = 0;
        manager_money::pill = manager_money::dna = 0;
        endgame::reset();
        s = &engine.start_empty_scene("menu_test");
        if (opt.with_settings) build_settings();
        if (opt.with_wallet) build_wallet();
    }
    // Detaches the log before the errors list is destroyed with the other members.
    ~MenuWorld() { capture_errors(nullptr); }
    // The log holds the address of errors and the slider handlers hold raw pointers, so a copy
    // would share state it does not own.
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    // Runs the creation hooks and the first frame.
    void begin() {
        // Kept out of the constructor so that a test can put saved values in the store before the
        // hooks read them.
        s->flush_creations();
        engine.frame(0.02f);
    }
    PreferenceStore& store() { return engine.prefs(); }
    // Counts by clip name, which must match the name given to clip_click in build_settings.
    int clicks() const { return engine.audio.count_plays("click"); }
    int plays() const { return static_cast<int>(engine.audio.plays().size()); }
    // Types into the settings field.
    void type(const std::string& text) { field->text = text; }

    MenuOptions opt;
    std::vector<std::string> errors;
    Engine engine;
    // These pointers refer to objects held by the scene, so they are valid only until another
    // scene replaces it.
    Scene* s = nullptr;
    Setting* setting = nullptr;
    Music_manager* music = nullptr;
    UiSlider* sensi = nullptr;
    UiSlider* master = nullptr;
    UiSlider* music_slider = nullptr;
    UiSlider* sfx = nullptr;
    UiInputField* field = nullptr;
    manager_money* wallet = nullptr;
    UiText* text_money = nullptr;
    UiText* text_potion1 = nullptr;
    UiText* text_potion2 = nullptr;
    UiText* text_pill = nullptr;
    UiText* text_dna = nullptr;

  private:
    // No handler is attached yet at this point, so the initial value triggers no update and writes
    // nothing to the store.
    UiSlider* slider(SceneObject& parent, const char* name, float lo, float hi, float initial) {
        SceneObject& o = s->create(name, &parent);
        UiSlider& sl = o.add<UiSlider>();
        sl.min_value = lo;
        sl.max_value = hi;
        sl.set_value_silently(initial);
        return &sl;
    }
    UiText* text(SceneObject& parent, const char* name) {
        return &s->create(name, &parent).add<UiText>();
    }
    void build_settings() {
        SceneObject& o = s->create("SettingsManager");
        AudioSource& src = o.add<AudioSource>();
        src.spatial = false;
        music = &o.add<Music_manager>();
        setting = &o.add<Setting>();
        sensi = slider(o, "sensitivity", opt.sensi_min, opt.sensi_max, opt.sensi_initial);
        // The three volume sliders run from -80 to 0 and start at 0, the loudest end.
        master = slider(o, "master", -80, 0, 0);
        music_slider = slider(o, "music", -80, 0, 0);
        sfx = slider(o, "sfx", -80, 0, 0);
        field = &s->create("code", &o).add<UiInputField>();
        music->s_master = master;
        music->s_music = music_slider;
        music->s_sfx = sfx;
        music->source = &src;
        music->clip_click = AudioClip{"click"};
        music->clip_select = AudioClip{"select"};
        setting->giftcode = kGiftCode;
        setting->text_field = field;
        setting->si_horizontal_sentivity = sensi;
        setting->link_fb = "https://example.org/zdays/social";
        setting->link_chplay = "https://example.org/zdays/apps";
        setting->link_steam = "http://example.org/zdays/games";
        Setting* st = setting;
        Music_manager* m = music;
        // Handlers are bound after every field is wired. They ignore the value passed in, as the
        // update methods take no argument. They capture copies of the component pointers, not
        // this.
        sensi->on_value_changed.push_back([st](float) { st->update_horizontal_sentivity(); });
        master->on_value_changed.push_back([m](float) { m->update_master_value(); });
        music_slider->on_value_changed.push_back([m](float) { m->update_music_value(); });
        sfx->on_value_changed.push_back([m](float) { m->update_sfx_value(); });
    }
    void build_wallet() {
        SceneObject& o = s->create("Wallet");
        wallet = &o.add<manager_money>();
        // The chained assignment gives the component and the fixture the same label, so a test
        // reads exactly what the wallet writes.
        wallet->text_money = text_money = text(o, "money");
        wallet->text_potion1 = text_potion1 = text(o, "potion1");
        wallet->text_potion2 = text_potion2 = text(o, "potion2");
        wallet->text_pill = text_pill = text(o, "pill");
        wallet->text_dna = text_dna = text(o, "dna");
    }
};

}  // namespace zd::test
