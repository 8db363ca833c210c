// Contact pairs after each step: which colliders truly overlap (and what continuous bodies crossed
// on the way), compared with the step before, and delivery of enter / stay / exit to the
// behaviours of both objects.
#include <algorithm>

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
        if (Behaviour* b = comps[i]->as_behaviour()) call_hook(*b, phase, p.trigger, c);
    }
}

bool key_less(const ContactPair& x, const ContactPair& y) {
    return x.id_a != y.id_a ? x.id_a < y.id_a : x.id_b < y.id_b;
}

bool same_pair(const ContactPair& x, const ContactPair& y) {
    return x.gen_a == y.gen_a && x.gen_b == y.gen_b && x.trigger == y.trigger;
}

// The pair with the same key in a list sorted by key, or null.
const ContactPair* find_pair(const std::vector<ContactPair>& sorted, const ContactPair& p) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), p, key_less);
    return it != sorted.end() && !key_less(p, *it) ? &*it : nullptr;
}

}  // namespace

void PhysicsWorld::Impl::collect_and_dispatch() {
    // Every touching point, then one entry per pair (its deepest point), in key order.
    std::vector<ContactPair>& now = touching_now;
    now.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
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
            ContactPair p;
            p.a = swap ? c1 : c0;
            p.b = swap ? c0 : c1;
            p.id_a = p.a->internal()->id;
            p.id_b = p.b->internal()->id;
            p.gen_a = p.a->internal()->generation;
            p.gen_b = p.b->internal()->generation;
            p.trigger = trigger;
            p.depth = pt.getDistance();
            p.point = from_bt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 toward body 0.
            p.normal = from_bt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            now.push_back(p);
        }
    }
    // The first of the deepest points of a pair wins, as points come in Bullet's order.
    std::stable_sort(now.begin(), now.end(), [](const ContactPair& x, const ContactPair& y) {
        if (key_less(x, y) || key_less(y, x)) return key_less(x, y);
        return x.depth < y.depth;
    });
    now.erase(std::unique(now.begin(), now.end(),
                          [](const ContactPair& x, const ContactPair& y) {
                              return !key_less(x, y) && !key_less(y, x);
                          }),
              now.end());

    // What continuous bodies crossed on the way counts as touching for this one step.
    std::vector<ContactPair> swept = sweep_pairs(now);
    std::vector<ContactPair>& all = touching_all;
    all.assign(now.begin(), now.end());
    all.insert(all.end(), swept.begin(), swept.end());
    std::sort(all.begin(), all.end(), key_less);

    // Compare with the last step: ends first, then beginnings and continuations, each in serial
    // order so that the game hears them the same way every run; crossings last, nearest first.
    std::vector<ContactEvent> events;
    events.reserve(pairs.size() + all.size());
    for (const ContactPair& p : pairs) {
        const ContactPair* found = find_pair(all, p);
        if (!found || !same_pair(p, *found)) events.push_back({Phase::Exit, p});
    }
    for (const std::vector<ContactPair>* list : {&now, &swept}) {
        for (const ContactPair& p : *list) {
            const ContactPair* before = find_pair(pairs, p);
            bool stays = before && same_pair(*before, p);
            events.push_back({stays ? Phase::Stay : Phase::Enter, p});
        }
    }
    pairs.swap(all);  // `all` keeps the last step's room for the next

    for (const ContactEvent& e : events) {
        deliver(*e.pair.a, *e.pair.b, e.phase, e.pair, e.pair.normal);
        deliver(*e.pair.b, *e.pair.a, e.phase, e.pair, -e.pair.normal);
    }
}

}  // namespace zd
