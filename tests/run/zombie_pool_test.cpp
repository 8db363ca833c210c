// The run's zombie pool through real frames: a dead zombie rests once its corpse's time is up,
// the next arrival of its template is that zombie made over, and the zombie made over is a new
// copy of the template in all that play sees (its fields, parts, body, colliders, animator,
// hooks, handles, and the tallies its death adds to). Zombies destroyed or changed by something
// else are forgotten, and what the pool cannot put back is never pooled.
#include "run/zombie_pool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/fields.h"
#include "run/run_fixture.h"

namespace zd::test {
namespace {

// Frames of a corpse's 7 s and a few more.
constexpr int kCorpseFrames = 360;

// A run whose director spawns nothing and never ends its first rest: the test's zombies are the
// only ones.
RunWorld quiet_run() {
    return RunWorld(quiet_run_options());
}

std::string text(Vec3 v) {
    std::ostringstream out;
    out << v.x << ',' << v.y << ',' << v.z;
    return out.str();
}

std::string path_below(const SceneObject* o, const SceneObject& root) {
    if (!o) return "null";
    std::string p;
    for (const SceneObject* x = o; x; x = x->parent()) {
        if (x == &root) return p.empty() ? "." : p;
        p = p.empty() ? x->name : x->name + "/" + p;
    }
    return "outside:" + o->path();
}

// Everything a content file can set on a behaviour, written out; references by the path of
// what they name below the zombie's root.
class FieldDump final : public FieldVisitor {
  public:
    FieldDump(std::ostream& out, const SceneObject& root) : out_(out), root_(root) {}
    void field(const char* n, int& v) override { out_ << n << '=' << v << ' '; }
    void field(const char* n, float& v) override { out_ << n << '=' << v << ' '; }
    void field(const char* n, bool& v) override { out_ << n << '=' << v << ' '; }
    void field(const char* n, std::string& v) override { out_ << n << '=' << v << ' '; }
    void field(const char* n, Vec3& v) override { out_ << n << '=' << text(v) << ' '; }
    void field(const char* n, Color& v) override {
        out_ << n << '=' << v.r << ',' << v.g << ',' << v.b << ',' << v.a << ' ';
    }
    void field(const char* n, Ref<SceneObject>& v) override {
        out_ << n << "->" << path_below(v.get(), root_) << ' ';
    }
    void field(const char* n, std::vector<Ref<SceneObject>>& v) override {
        for (Ref<SceneObject>& r : v) field(n, r);
    }
    void field(const char* n, ObjectTemplate& v) override { out_ << n << '=' << v.name << ' '; }
    void field(const char* n, std::vector<ObjectTemplate>& v) override {
        for (ObjectTemplate& t : v) field(n, t);
    }
    void field(const char* n, AudioClip& v) override { out_ << n << '=' << v.name << ' '; }
    void field(const char* n, std::vector<AudioClip>& v) override {
        for (AudioClip& c : v) field(n, c);
    }
    void field(const char* n, Material& v) override { out_ << n << '=' << v.name << ' '; }
    void field(const char* n, std::vector<Material>& v) override {
        for (Material& m : v) field(n, m);
    }
    void field(const char* n, Ref<UiText>& v) override { carried(n, v); }
    void field(const char* n, Ref<UiImage>& v) override { carried(n, v); }
    void field(const char* n, Ref<UiButton>& v) override { carried(n, v); }
    void field(const char* n, Ref<UiSlider>& v) override { carried(n, v); }
    void field(const char* n, Ref<UiInputField>& v) override { carried(n, v); }
    void field(const char* n, Ref<AudioSource>& v) override { carried(n, v); }
    void field(const char* n, Ref<Light>& v) override { carried(n, v); }
    void field(const char* n, std::vector<Ref<UiImage>>& v) override {
        for (Ref<UiImage>& r : v) carried(n, r);
    }
    void field(const char* n, std::vector<Ref<UiText>>& v) override {
        for (Ref<UiText>& r : v) carried(n, r);
    }

  private:
    template <class T>
    void carried(const char* n, Ref<T>& v) {
        out_ << n << "->" << (v ? path_below(&v->object(), root_) : "null") << ' ';
    }
    std::ostream& out_;
    const SceneObject& root_;
};

// What play sees of a zombie: each object's place and visibility, and what its components hold,
// the pool's own mark left out.
std::string dump(SceneObject& root) {
    std::ostringstream out;
    std::vector<SceneObject*> todo{&root};
    for (size_t i = 0; i < todo.size(); ++i) {
        SceneObject& o = *todo[i];
        out << "[" << path_below(&o, root) << " active=" << o.active_self() << " tag=" << o.tag
            << " at=" << text(&o == &root ? Vec3{} : o.local_position())
            << " turn=" << text(o.local_euler_angles()) << "]\n";
        for (const auto& c : o.components()) {
            if (auto* col = dynamic_cast<Collider*>(c.get()))
                out << " collider trigger=" << col->is_trigger() << " height=" << col->height()
                    << " center=" << text(col->center()) << " enabled=" << col->enabled() << '\n';
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()))
                out << " body v=" << text(rb->velocity()) << " mass=" << rb->mass() << '\n';
            if (auto* a = dynamic_cast<AnimationController*>(c.get())) {
                out << " animator";
                // What a read of each parameter gives: one named before and put back to its
                // default reads as one never named.
                for (const auto& [k, v] : a->bools())
                    if (v) out << ' ' << k << '=' << v;
                for (const auto& [k, v] : a->ints())
                    if (v) out << ' ' << k << '=' << v;
                for (const char* t : {"isatk", "isdogeright", "isdogeleft"})
                    out << ' ' << t << '=' << a->fired(t) << a->trigger_pending(t);
                out << '\n';
            }
            if (auto* img = dynamic_cast<UiImage*>(c.get()))
                out << " image fill=" << img->fill_amount << " g=" << img->color.g << '\n';
            if (auto* skin = dynamic_cast<SkinnedMesh*>(c.get()))
                out << " skin " << skin->mesh << ' ' << skin->material.name << '\n';
            if (auto* src = dynamic_cast<AudioSource*>(c.get()))
                out << " source playing=" << src->is_playing() << '\n';
            if (Behaviour* b = c->as_behaviour()) {
                out << ' ' << b->type_name() << " awoken=" << b->awoken()
                    << " started=" << b->started() << ' ';
                FieldDump d(out, root);
                b->fields(d);
                out << '\n';
            }
        }
        for (SceneObject* ch : o.children()) todo.push_back(ch);
    }
    return out.str();
}

// Kills the zombie and plays out its corpse's time.
void kill_and_wait(RunWorld& w, Normal_zombie& z) {
    z.takedmg(100000);
    w.frames(kCorpseFrames);
}

TEST(ZombiePoolTest, AZombieMadeOverIsANewCopyOfItsTemplate) {
    RunWorld w = quiet_run();
    w.begin();
    ZombiePool pool;
    const ObjectTemplate t = zombie_template(ZombieKind{});
    // A first life that changes all it can: it chases, bites, is wounded, dies.
    SceneObject* o = pool.take(*w.s, t, {6, 0.9f, 0}, Quat{});
    ASSERT_NE(o, nullptr);
    auto* z = o->get<Normal_zombie>();
    w.frames(300);
    z->takedmg(30);
    w.frames(20);
    ASSERT_GT(w.player->max_hp, w.player->curr_hp) << "the first life never bit";
    const Ref<SceneObject> first_life = o;
    const int plays_of_death = w.plays("death_zombie_1");
    const int alive_before = w.gm->curr_quantity;
    kill_and_wait(w, *z);
    EXPECT_EQ(endgame::kill, 1);
    ASSERT_TRUE(exists(o)) << "the corpse was destroyed instead of resting";
    EXPECT_FALSE(o->active_self());
    EXPECT_EQ(first_life.get(), o) << "resting is not a new life yet";

    // The second life, on another day, next to a copy made now at the same place.
    gamemanager::wave_power = 2;
    SceneObject* again = pool.take(*w.s, t, {20, 0.9f, 5}, Quat{});
    SceneObject* fresh = w.s->instantiate(t, {20, 0.9f, -5}, Quat{});
    ASSERT_EQ(again, o);
    EXPECT_EQ(pool.made_over(), 1);
    EXPECT_EQ(o->get<PooledZombie>()->lives(), 2);
    EXPECT_EQ(first_life.get(), nullptr) << "a handle kept from the first life still reads it";
    EXPECT_EQ(text(again->position()), text({20, 0.9f, 5}));
    EXPECT_EQ(dump(*again), dump(*fresh));
    EXPECT_FLOAT_EQ(z->enemy_hp_max, 120.0f) << "the day's growth is taken once, on the template";

    // Its late creation comes with the next frame, as the copy's does; then both live alike.
    w.frame();
    EXPECT_EQ(z->Target, w.player_obj);
    EXPECT_EQ(z->rb, again->get<RigidBody>());
    EXPECT_EQ(z->col, again->get<Collider>());
    EXPECT_EQ(z->ani, again->get<AnimationController>());
    EXPECT_NEAR(z->hp_object->position().y, again->position().y + 2, 0.05f);
    EXPECT_FALSE(z->ani->get_bool("isdie"));
    // Solid again, where it now stands (a ray skips the trigger a corpse is).
    w.frames(2);
    RayHit hit;
    ASSERT_TRUE(w.s->physics().raycast(again->position() + Vec3{0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object, again);

    // Its death counts again, as a new zombie's.
    kill_and_wait(w, *z);
    EXPECT_EQ(endgame::kill, 2);
    EXPECT_EQ(w.gm->curr_quantity, alive_before - 2);
    EXPECT_EQ(w.plays("death_zombie_1"), plays_of_death + 2);
}

TEST(ZombiePoolTest, ZombiesDestroyedBySomethingElseAreForgotten) {
    struct Case {
        const char* name;
        bool kill;         // dies before it is destroyed
        int frames_after;  // frames of its corpse before it is destroyed
    };
    const Case cases[] = {
        {"living", false, 0},
        {"a corpse", true, 30},
        {"resting", true, kCorpseFrames},
    };
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        w.begin();
        ZombiePool pool;
        const ObjectTemplate t = zombie_template(ZombieKind{});
        SceneObject* o = pool.take(*w.s, t, {30, 0.9f, 0}, Quat{});
        w.frames(5);
        if (c.kill) o->get<Normal_zombie>()->takedmg(100000);
        w.frames(c.frames_after);
        w.s->destroy(o);
        w.frames(3);  // freed
        EXPECT_EQ(pool.held(t), 0u) << c.name;
        SceneObject* next = pool.take(*w.s, t, {30, 0.9f, 0}, Quat{});
        ASSERT_NE(next, nullptr) << c.name;
        EXPECT_EQ(next->get<PooledZombie>()->lives(), 1) << c.name;
        EXPECT_EQ(pool.made_over(), 0) << c.name;
        w.frames(3);
        EXPECT_TRUE(next->active_in_hierarchy()) << c.name;
    }
}

TEST(ZombiePoolTest, AZombieWhosePartsChangedIsDestroyedNotMadeOver) {
    RunWorld w = quiet_run();
    w.begin();
    ZombiePool pool;
    const ObjectTemplate t = zombie_template(ZombieKind{});
    SceneObject* o = pool.take(*w.s, t, {30, 0.9f, 0}, Quat{});
    w.frames(2);
    w.s->destroy(o->find_child("hp_bar/trail"));
    auto* z = o->get<Normal_zombie>();
    kill_and_wait(w, *z);
    ASSERT_TRUE(exists(o));
    SceneObject* next = pool.take(*w.s, t, {30, 0.9f, 0}, Quat{});
    EXPECT_EQ(next->get<PooledZombie>()->lives(), 1);
    EXPECT_FALSE(exists(o));
    EXPECT_EQ(pool.held(t), 1u);
    EXPECT_EQ(pool.made_over(), 0);
}

// A zombie at rest is taken again only once the physics has stepped without it.
TEST(ZombiePoolTest, ARestingZombieWaitsForAPhysicsStep) {
    RunWorld w = quiet_run();
    w.begin();
    ZombiePool pool;
    const ObjectTemplate t = zombie_template(ZombieKind{});
    SceneObject* o = pool.take(*w.s, t, {30, 0.9f, 0}, Quat{});
    w.frames(2);
    o->get<Normal_zombie>()->takedmg(100000);
    int frames = 0;
    while (o->active_self() && frames++ < kCorpseFrames) w.frame();
    ASSERT_FALSE(o->active_self());
    SceneObject* same_frame = pool.take(*w.s, t, {30, 0.9f, 4}, Quat{});
    EXPECT_NE(same_frame, o);
    w.frame();
    EXPECT_EQ(pool.take(*w.s, t, {30, 0.9f, 8}, Quat{}), o);
}

// A behaviour the pool cannot put back.
class Stranger : public Behaviour {
  public:
    const char* type_name() const override { return "Stranger"; }
};

TEST(ZombiePoolTest, ATemplateCarryingWhatThePoolCannotPutBackIsNotPooled) {
    RunWorld w = quiet_run();
    w.begin();
    ZombiePool pool;
    const ObjectTemplate plain = zombie_template(ZombieKind{});
    const ObjectTemplate t("odd_zombie", [plain](SceneObject& root) {
        (*plain.build)(root);
        root.add<Stranger>();
    });
    SceneObject* o = pool.take(*w.s, t, {30, 0.9f, 0}, Quat{});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->get<PooledZombie>(), nullptr);
    EXPECT_EQ(pool.held(t), 0u);
    const Ref<SceneObject> handle = o;
    kill_and_wait(w, *o->get<Normal_zombie>());
    EXPECT_EQ(handle.get(), nullptr) << "its corpse was not destroyed";
    EXPECT_EQ(pool.take(*w.s, t, {30, 0.9f, 0}, Quat{})->get<PooledZombie>(), nullptr);
}

// Through the director: a day's zombies are killed, the next day's arrivals are made over, and
// every death counts.
TEST(ZombiePoolTest, TheNextDaysArrivalsAreTheRestingZombies) {
    RunOptions o;
    o.quantity = 4;
    o.factor_quantity = 0;
    o.curr_time_relax = o.max_time_relax = 9;  // longer than a corpse's time
    o.with_spawner = false;
    RunWorld w(o);
    w.begin();
    int kills = 0;
    for (int day = 0; day < 3; ++day) {
        w.frames(60);  // the day's zombies arrive, one a frame
        const std::vector<Normal_zombie*> living = w.living_zombies();
        ASSERT_EQ(living.size(), 4u) << "day " << day;
        for (Normal_zombie* z : living) z->takedmg(100000);
        kills += 4;
        w.frames(2);
        EXPECT_EQ(endgame::kill, kills) << "day " << day;
        EXPECT_EQ(w.gm->curr_quantity, 0) << "day " << day;
        w.frames(600);  // their corpses rest; the rest ends and the next day's zombies arrive
    }
    EXPECT_EQ(w.living_zombies().size(), 4u);
    EXPECT_EQ(w.gm->zombies.made_over(), 12) << "the second, third and fourth days' zombies";
    EXPECT_EQ(w.gm->zombies.held(w.gm->enemy[0]), 4u);
    EXPECT_EQ(w.count_tag("enemy"), 4) << "resting zombies are found by no search";
}

}  // namespace
}  // namespace zd::test
