// Contact pairs after each step: which colliders truly overlap, compared with the step before,
// and delivery of enter / stay / exit to the behaviours of both objects.
#include "platform/physics/physics_internal.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
    Phase phase;
    ContactPair pair;
};

void call_hook(Behaviour& b, Phase phase, bool trigger, const Contact& c) {
    if (trigger) {
        if (phase == Phase::Enter) b.on_trigger_enter(c);
        if (phase == Phase::Stay) b.on_trigger_stay(c);
        if (phase == Phase::Exit) b.on_trigger_exit(c);
    } else {
        if (phase == Phase::Enter) b.on_collision_enter(c);
        if (phase == Phase::Stay) b.on_collision_stay(c);
        if (phase == Phase::Exit) b.on_collision_exit(c);
    }
}

// Tells the behaviours on `self`'s object about `other`. An inactive or destroyed object (also
// one that a hook has just destroyed) hears nothing.
void deliver(Collider& self, Collider& other, Phase phase, const ContactPair& p, Vec3 normal) {
    SceneObject& o = self.object();
    Contact c;
    c.other = &other.object();
    c.other_collider = &other;
    c.point = p.trigger ? other.object().position() : p.point;
    c.normal = normal;
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!o.active_in_hierarchy()) return;
        if (auto* b = dynamic_cast<Behaviour*>(comps[i].get())) call_hook(*b, phase, p.trigger, c);
    }
}

bool same_pair(const ContactPair& x, const ContactPair& y) {
    return x.gen_a == y.gen_a && x.gen_b == y.gen_b && x.trigger == y.trigger;
}

}  // namespace

void PhysicsWorld::Impl::collect_and_dispatch() {
    std::map<std::pair<uint64_t, uint64_t>, ContactPair> now;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!pair_allowed(side_of(o0), side_of(o1))) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = collider_of(o0, pt.m_index0);
            Collider* c1 = collider_of(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->internal()->trigger || c1->internal()->trigger;
            // Bullet keeps points a little apart as well.
            if (!(pt.getDistance() < (trigger ? 0 : kContactOffset))) continue;
            bool swap = c1->internal()->id < c0->internal()->id;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            // Bullet's normal points from body 1 toward body 0.
            Vec3 normal = from_bt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            auto key = std::make_pair(a->internal()->id, b->internal()->id);
            auto [it, fresh] = now.try_emplace(key);
            ContactPair& p = it->second;
            if (!fresh && p.depth <= pt.getDistance()) continue;
            p.a = a;
            p.b = b;
            p.gen_a = a->internal()->generation;
            p.gen_b = b->internal()->generation;
            p.trigger = trigger;
            p.depth = pt.getDistance();
            p.point = from_bt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normal = normal;
        }
    }

    // Compare with the last step: ends first, then beginnings and continuations, each in serial
    // order so that the game hears them the same way every run.
    std::vector<ContactEvent> events;
    for (const auto& [key, old] : pairs) {
        auto it = now.find(key);
        if (it == now.end() || !same_pair(old, it->second)) events.push_back({Phase::Exit, old});
    }
    for (const auto& [key, cur] : now) {
        auto it = pairs.find(key);
        bool stays = it != pairs.end() && same_pair(it->second, cur);
        events.push_back({stays ? Phase::Stay : Phase::Enter, cur});
    }
    pairs = std::move(now);

    for (const ContactEvent& e : events) {
        deliver(*e.pair.a, *e.pair.b, e.phase, e.pair, e.pair.normal);
        deliver(*e.pair.b, *e.pair.a, e.phase, e.pair, -e.pair.normal);
    }
}

}  // namespace zd
