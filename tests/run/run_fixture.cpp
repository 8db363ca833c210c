/*
 * Builds a small run entirely in code, so that director, zombie and cue tests need no scene files.
 * The constructor clears the run's statics, lays out ground, player and sound cues, then adds the
 * supply spawner and the director with its labels and spawn points if the options ask for them.
 * Zombies and pickups are templates, recipes run afresh for each instance, which both the director
 * and add_zombie use. The scene owns all objects, and the world's pointers are only views into it.
 * Creation is flushed at the end, after the wiring is complete.
 */
#include "run/run_fixture.h"

#include "platform/render/render.h"

namespace zd::test {

namespace {

UiText* add_label(Scene& s, SceneObject& canvas, const std::string& name) {
    SceneObject& o = s.create(name, &canvas);
    o.add<UiRect>();
    return &o.add<UiText>();
}

// Tests count pickups by tag, so the tag matters more than the look. It is captured by value
// because the recipe runs long after this call has returned. The collider is a trigger, so it
// reports contact without blocking movement.
ObjectTemplate marker_template(const std::string& name, const std::string& tag) {
    return ObjectTemplate(name, [tag](SceneObject& root) {
        root.tag = tag;
        Collider::add_sphere(root, 0.5f).set_trigger(true);
        root.add<MeshRenderer>().shape = MeshShape::Box;
    });
}

}  // namespace

// The kind is copied into the recipe, so later changes to the caller's ZombieKind do not reach
// zombies spawned from this template.
ObjectTemplate zombie_template(const ZombieKind& kind, std::string name) {
    return ObjectTemplate(std::move(name), [kind](SceneObject& root) {
        Scene& s = root.scene();
        root.tag = kind.tag;
        Collider::add_capsule(root, 0.4f, kind.height);
        auto& body = root.add<RigidBody>();
        body.set_mass(60);
        body.set_freeze_rotation(true);
        root.add<AnimationController>().rig = "zombie";
        root.add<AudioSource>();
        SceneObject& skin = s.create("body", &root);
        skin.add<SkinnedMesh>().mesh = "zombie";
        SceneObject& bar = s.create("hp_bar", &root);
        bar.add<UiRect>().world_space = true;
        // Hidden from the start, so a fresh zombie shows no health bar.
        bar.set_active(false);
        SceneObject& trail = s.create("trail", &bar);
        trail.add<UiRect>();
        auto& trail_img = trail.add<UiImage>();
        SceneObject& fill = s.create("fill", &bar);
        fill.add<UiRect>();
        auto& fill_img = fill.add<UiImage>();

        auto& z = root.add<Normal_zombie>();
        z.enemy_hp_max = kind.enemy_hp_max;
        z.meat = kind.meat;
        z.dmg = kind.dmg;
        z.sp = kind.sp;
        z.sp_walking = kind.sp_walking;
        z.distance_run = kind.distance_run;
        z.dis_atk = kind.dis_atk;
        z.time_atk = kind.time_atk;
        z.min_time_step = kind.min_time_step;
        z.max_time_step = kind.max_time_step;
        z.force_step = kind.force_step;
        z.max_time_effect_step = kind.max_time_effect_step;
        z.min_scream = kind.min_scream;
        z.max_scream = kind.max_scream;
        z.min_time_turing = kind.min_time_turing;
        z.max_time_turing = kind.max_time_turing;
        z.min_y_turn = kind.min_y_turn;
        z.max_y_turn = kind.max_y_turn;
        z.min_time_walking = kind.min_time_walking;
        z.max_time_walking = kind.max_time_walking;
        z.missing_hp_time = kind.missing_hp_time;
        z.speed_missing_hp_bar = kind.speed_missing_hp_bar;
        z.mate = {Material{"zombie_green", {0.3f, 0.5f, 0.3f, 1}},
                  Material{"zombie_grey", {0.5f, 0.5f, 0.5f, 1}}};
        // These point at the parts made in this same run of the recipe, so every zombie drives its
        // own mesh and bar, however many share the template.
        z.skin = &skin;
        z.hp_object = &bar;
        z.img_hpbar = &fill_img;
        z.image_missing_hp_bar = &trail_img;
        auto& voice = root.add<Sound_zombie>();
        voice.sound_zombie = {AudioClip{"roar_1"}, AudioClip{"roar_2"}};
        // A single death clip lets tests name the sound they expect without caring which one was
        // picked.
        voice.sound_zombie_die = {AudioClip{"death_zombie_1"}};
    });
}

RunWorld::RunWorld(RunOptions o) {
    // These statics outlive a world, so values left by an earlier test are cleared before any
    // object of this one exists.
    gamemanager::wave_power = 0;
    gamemanager::is_game_start = false;
    endgame::reset();
    s = &engine.start_empty_scene("run_test");

    ground = &s->create("ground");
    ground->tag = "ground";
    // The slab is 1 thick and centred at -0.5, so its top is at height 0. The player's capsule is
    // 1.8 tall and centred at 0.9, so it stands exactly on it.
    ground->set_position({0, -0.5f, 0});
    Collider::add_box(*ground, {400, 1, 400});

    player_obj = &s->create("Player");
    player_obj->tag = "Player";
    player_obj->layer = 11;
    player_obj->set_position({0, 0.9f, 0});
    Collider::add_capsule(*player_obj, 0.4f, 1.8f);
    player = &player_obj->add<StandInPlayer>();

    SceneObject& sounds = s->create("world_cues");
    sounds.add<AudioSource>().spatial = false;
    music = &sounds.add<Music_ingame_manager>();
    // Most cues have one clip, so the list of played names can be written out exactly in a test.
    music->relax_time = {"music_rest"};
    music->helicopter = {"heli_rotor"};
    music->take_resource = {"pickup_1"};
    music->boss_coming = {"radio_boss_1"};
    music->bullet_hit = {{"hit_flesh_1"}, {"hit_flesh_2"}};
    music->bullet_hit_ground = {{"hit_ground_1"}};
    music->bullet_hit_ob = {{"hit_object_1"}};
    music->zombie_hit_player = {{"hurt_1"}};
    music->voice_helicopter = {{"radio_heli_1"}};
    music->voice_die = {{"radio_die_1"}};
    music->voice_newwave = {{"radio_newwave_1"}};
    music->voice_spotter = {{"radio_spotted_1"}};

    if (o.with_spawner) {
        SceneObject& so = s->create("spawner");
        re = &so.add<spawn_re>();
        re->resource = {marker_template("potion", "resource"), marker_template("pill", "resource")};
        for (int i = 0; i < o.resource_places; ++i) {
            SceneObject& place = s->create("place" + std::to_string(i), &so);
            // The places run away from the player along negative x, from -5 for the first to -63
            // for the thirtieth, clear of the spawn points on the positive side.
            place.set_position({-5.0f - 2.0f * i, 0.5f, 5});
            re->position.push_back(&place);
        }
        re->weaponcase = marker_template("supply_case", "case");
        SceneObject& drop = s->create("drop", &so);
        drop.set_position({0, 0.5f, 12});
        // One drop point leaves no choice of place: the case lands 12 m from the player, and the
        // distance line depends on that.
        re->position_weaponcase = {&drop};
    }

    if (o.with_director) {
        SceneObject& canvas = s->create("Canvas");
        canvas.add<UiRect>().screen = true;
        text_time = add_label(*s, canvas, "time");
        text_killed = add_label(*s, canvas, "alive");
        text_wave = add_label(*s, canvas, "day");
        text_case = add_label(*s, canvas, "case_line");
        text_score = add_label(*s, canvas, "score");
        add_label(*s, canvas, "notice");
        // The director takes the notice as an object it can show and hide, not as a label, so it
        // is looked up by path.
        notice = s->find("Canvas/notice");
        map = &s->create("map", &canvas);
        map->add<UiRect>();
        panel = &s->create("confirm", &canvas);
        panel->add<UiRect>();
        panel->set_active(false);

        SceneObject& go = s->create("GameManager");
        gm = &go.add<gamemanager>();
        gm->player = player_obj;
        for (size_t i = 0; i < o.spawn_distances.size(); ++i) {
            SceneObject& p = s->create("spawn" + std::to_string(i), &go);
            // The player stands at x 0 and at the same height, so each point's x is its exact
            // distance. The tests on the bounds of the spawn band rely on this.
            p.set_position({o.spawn_distances[i], 0.9f, 0});
            spawn_points.push_back(&p);
        }
        gm->spawn_point.assign(spawn_points.begin(), spawn_points.end());
        gm->enemy = {zombie_template(o.zombie)};
        // A copy, so that the boss's tag, tripled health and greater height do not leak into the
        // ordinary zombie.
        ZombieKind big = o.zombie;
        big.tag = "boss";
        big.enemy_hp_max *= 3;
        big.height = 2.6f;
        gm->boss = {zombie_template(big, "boss_standin")};
        gm->quantity = o.quantity;
        gm->factor_quantity = o.factor_quantity;
        gm->max_dis = o.max_dis;
        gm->over_max_dis = o.over_max_dis;
        gm->curr_time_relax = o.curr_time_relax;
        gm->max_time_relax = o.max_time_relax;
        gm->min_time_spawn_boss = o.min_time_spawn_boss;
        gm->max_time_spawn_boss = o.max_time_spawn_boss;
        gm->max_quantity_boss = o.max_quantity_boss;
        gm->factor_score = 1;
        gm->text_time = text_time;
        gm->text_killed = text_killed;
        gm->text_wave = text_wave;
        gm->text_notifi = notice;
        gm->text_weapon_case = text_case;
        gm->t_score = text_score;
        gm->gameobject_map = map;
        gm->panel_comfirm = panel;
    }
    // Comes last, so that whatever runs at creation finds the labels, templates and spawn points
    // already in place.
    s->flush_creations();
}

// Puts a zombie into the scene without the director choosing time or place. The reference is valid
// only as long as the scene keeps the object.
Normal_zombie& RunWorld::add_zombie(Vec3 at, const ZombieKind& kind) {
    SceneObject* o = s->instantiate(zombie_template(kind), at);
    return *o->get<Normal_zombie>();
}

std::vector<Normal_zombie*> RunWorld::living_zombies() const {
    std::vector<Normal_zombie*> out;
    for (Normal_zombie* z : zombies())
        if (!z->isdie) out.push_back(z);
    return out;
}

// Clip names in the order played since the log was last cleared, repeats included, so a test can
// check both order and count.
std::vector<std::string> RunWorld::played() const {
    std::vector<std::string> out;
    for (const PlayRecord& r : engine.audio.plays()) out.push_back(r.clip);
    return out;
}

}  // namespace zd::test
