#include "weapons/effect_pool.h"

#include <deque>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/physics/physics.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"
#include "platform/services.h"

namespace zd {

namespace {

// As the scene's delayed destruction: a tenth of a millisecond of slack absorbs the float sum
// of frame times.
constexpr float kDueSlack = 1e-4f;

// The scene's pools, one per template, on an object of their own (an active one: a behaviour on
// an inactive object would wait at every frame's creations for its awakening).
class PoolKeeper : public Behaviour {
  public:
    const char* type_name() const override { return "PoolKeeper"; }
    struct Pool {
        ObjectTemplate kind;  // every template that makes the same copies shares the pool
        bool timed = true;    // copies shown for a time (show_pooled), or a stock's
        // Handles: a copy destroyed by something else is freed.
        std::vector<Ref<SceneObject>> copies;
    };
    // A deque: a pool's list stays where it is while a copy being made asks for another pool.
    std::deque<Pool> pools;

    std::vector<Ref<SceneObject>>& of(const ObjectTemplate& t, bool timed = true) {
        for (Pool& p : pools)
            if (p.timed == timed && p.kind.same_as(t)) return p.copies;
        pools.push_back({t, timed, {}});
        return pools.back().copies;
    }
};

PoolKeeper& keeper(Scene& s) {
    if (PoolKeeper* k = s.find_behaviour<PoolKeeper>()) return *k;
    return s.create("pooled copies").add<PoolKeeper>();
}

}  // namespace

void PooledCopy::update() {
    if (time_since_start() + kDueSlack >= due) rest();
}

void PooledCopy::rest() {
    rested_at = time_since_start();
    object().set_active(false);
}

SceneObject* show_pooled(Scene& s, const ObjectTemplate& t, Vec3 position, Quat rotation,
                         float seconds) {
    if (!t) return nullptr;
    const float now = time_since_start();
    const float due = now + seconds;
    std::vector<Ref<SceneObject>>& copies = keeper(s).of(t);
    for (size_t i = 0; i < copies.size(); ++i) {
        SceneObject* o = copies[i];
        if (!exists(o)) {  // destroyed by something else: forgotten
            copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        if (o->active_self()) continue;
        PooledCopy* copy = o->get<PooledCopy>();
        if (now - copy->rested_at < Clock::kFixedStep) continue;
        copy->due = due;
        o->set_position(position);
        o->set_rotation(rotation);
        o->set_active(true);
        return o;
    }
    SceneObject* o = s.instantiate(t, position, rotation);
    if (!o) return nullptr;
    o->add<PooledCopy>().due = due;
    copies.push_back(o);
    return o;
}

namespace {

// Resting copies of `t` made until `pool` holds `copies`, with a timer when they are shown for a
// time. The new copies' bodies are built once, out, and taken down as they go to rest: their
// memory is then there to be reused when they are shown.
void fill(Scene& s, std::vector<Ref<SceneObject>>& pool, const ObjectTemplate& t, int copies,
          bool timed) {
    std::erase_if(pool, [](const Ref<SceneObject>& o) { return !exists(o.get()); });
    const size_t had = pool.size();
    while (static_cast<int>(pool.size()) < copies) {
        SceneObject* o = s.instantiate(t, {}, Quat{});
        if (!o) break;
        if (timed) o->add<PooledCopy>();
        pool.push_back(o);
    }
    if (pool.size() == had) return;
    s.physics().catch_up();
    for (size_t i = had; i < pool.size(); ++i) pool[i]->set_active(false);
    s.physics().catch_up();
}

}  // namespace

void keep_pooled(Scene& s, const ObjectTemplate& t, int copies) {
    if (t) fill(s, keeper(s).of(t), t, copies, true);
}

void stock_up(Scene& s, const ObjectTemplate& t, int copies) {
    if (t) fill(s, keeper(s).of(t, false), t, copies, false);
}

SceneObject* take_from_stock(Scene& s, const ObjectTemplate& t) {
    if (!t) return nullptr;
    std::vector<Ref<SceneObject>>& stock = keeper(s).of(t, false);
    for (const Ref<SceneObject>& r : stock)
        if (SceneObject* o = r.get(); exists(o) && !o->active_self()) {
            o->set_active(true);
            return o;
        }
    std::erase_if(stock, [](const Ref<SceneObject>& o) { return !exists(o.get()); });
    // Every copy out: one more, made at the template's own pose and taken out as a resting copy
    // is (its coming out is what starts a bullet's flight).
    SceneObject* o = s.instantiate(t, {}, Quat{});
    if (!o) return nullptr;
    o->set_active(false);
    stock.push_back(o);
    o->set_active(true);
    return o;
}

const std::vector<Ref<SceneObject>>& stock_of(Scene& s, const ObjectTemplate& t) {
    return keeper(s).of(t, false);
}

void put_away(SceneObject& o) {
    if (PooledCopy* copy = o.get<PooledCopy>())
        copy->rest();
    else
        o.scene().destroy(&o);
}

}  // namespace zd
