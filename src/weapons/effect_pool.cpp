#include "weapons/effect_pool.h"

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
        // Handles: a copy destroyed by something else is freed.
        std::vector<Ref<SceneObject>> copies;
    };
    std::vector<Pool> pools;

    std::vector<Ref<SceneObject>>& of(const ObjectTemplate& t) {
        for (Pool& p : pools)
            if (p.kind.same_as(t)) return p.copies;
        pools.push_back({t, {}});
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

void keep_pooled(Scene& s, const ObjectTemplate& t, int copies) {
    if (!t) return;
    std::vector<Ref<SceneObject>>& pool = keeper(s).of(t);
    std::erase_if(pool, [](const Ref<SceneObject>& o) { return !exists(o.get()); });
    const size_t had = pool.size();
    while (static_cast<int>(pool.size()) < copies) {
        SceneObject* o = s.instantiate(t, {}, Quat{});
        if (!o) break;
        o->add<PooledCopy>();
        pool.push_back(o);
    }
    if (pool.size() == had) return;
    // The new copies' bodies are built once, out, and taken down as they go to rest: their
    // memory is then there to be reused when they are shown.
    s.physics().catch_up();
    for (size_t i = had; i < pool.size(); ++i) pool[i]->set_active(false);
    s.physics().catch_up();
}

void put_away(SceneObject& o) {
    if (PooledCopy* copy = o.get<PooledCopy>())
        copy->rest();
    else
        o.scene().destroy(&o);
}

}  // namespace zd
