// Contact pairs after each step: which colliders truly overlap (and what continuous bodies crossed
// on the way), compared with the step before, and delivery of enter / stay / exit to the
// behaviours of both objects.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

using Phase = ContactPhase;

unsigned char hook_bit(Phase phase, bool trigger) {
    const int at = (phase == Phase::Enter ? 0 : phase == Phase::Stay ? 1 : 2) + (trigger ? 0 : 3);
    return static_cast<unsigned char>(1u << at);
}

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
// one that a hook has just destroyed) hears nothing. Only a hook can change that, so it is looked
// at before the first and after each one.
void deliver(Collider& self, Collider& other, Phase phase, const ContactPair& p, Vec3 normal) {
    SceneObject& o = self.object();
    const unsigned char bit = hook_bit(phase, p.trigger);
    if (!(o.contact_hooks() & bit) || !o.active_in_hierarchy()) return;
    Contact c;
    bool filled = false;
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Behaviour* b = comps[i]->as_behaviour();
        if (!b || !(b->contact_hooks() & bit)) continue;
        if (!filled) {
            filled = true;
            c.other = &other.object();
            c.other_collider = &other;
            c.point = p.trigger ? other.object().position() : p.point;
            c.normal = normal;
        }
        call_hook(*b, phase, p.trigger, c);
        if (!o.active_in_hierarchy()) return;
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

bool contact_heard(const Collider* a, const Collider* b, bool trigger) {
    const unsigned char kind = trigger ? kHooksTrigger : kHooksCollision;
    return ((a->object().contact_hooks() | b->object().contact_hooks()) & kind) != 0;
}

void PhysicsWorld::Impl::collect_and_dispatch() {
    // Every touching point, then one entry per pair (its deepest point), in key order. A manifold
    // between two plain colliders (not a compound body's children) holds one pair's points: it
    // gives only its deepest, first of equals, which is what the sort below would keep of them.
    std::vector<ContactPair>& now = touching_now;
    now.clear();
    auto add_point = [&](Collider* c0, Collider* c1, const btManifoldPoint& pt) {
        bool swap = c1->internal()->id < c0->internal()->id;
        ContactPair p;
        p.a = swap ? c1 : c0;
        p.b = swap ? c0 : c1;
        p.id_a = p.a->internal()->id;
        p.id_b = p.b->internal()->id;
        p.gen_a = p.a->internal()->generation;
        p.gen_b = p.b->internal()->generation;
        p.trigger = c0->internal()->trigger || c1->internal()->trigger;
        p.depth = pt.getDistance();
        p.point = from_bt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 toward body 0.
        p.normal = from_bt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
        p.order = static_cast<uint32_t>(now.size());
        now.push_back(p);
    };
    int manifolds = dispatcher.getNumManifolds();
    last_points = 0;
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        last_points += points;
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (single_collider(o0) && single_collider(o1)) {
            // Most pairs of a crowd are heard by no one: that is asked first, as it is cheap.
            Collider* c0 = collider_of(o0, -1);
            Collider* c1 = collider_of(o1, -1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->internal()->trigger || c1->internal()->trigger;
            if (!contact_heard(c0, c1, trigger)) continue;
            if (!pair_allowed(side_of(o0), side_of(o1))) continue;
            // Bullet keeps points a little apart as well.
            const float reach = trigger ? 0 : kContactOffset;
            int deepest = -1;
            for (int j = 0; j < points; ++j) {
                const float d = m->getContactPoint(j).getDistance();
                if (d < reach && (deepest < 0 || d < m->getContactPoint(deepest).getDistance()))
                    deepest = j;
            }
            if (deepest >= 0) add_point(c0, c1, m->getContactPoint(deepest));
            continue;
        }
        if (!pair_allowed(side_of(o0), side_of(o1))) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = collider_of(o0, pt.m_index0);
            Collider* c1 = collider_of(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->internal()->trigger || c1->internal()->trigger;
            if (!(pt.getDistance() < (trigger ? 0 : kContactOffset))) continue;
            if (!contact_heard(c0, c1, trigger)) continue;
            add_point(c0, c1, pt);
        }
    }
    // One point per pair, in key order: the first of the pair's deepest points, as points come
    // in Bullet's order. The sort moves small keys, not whole points, and the points are gathered
    // in the keys' order.
    bool narrow = true;  // every serial fits in 32 bits: a pair's key is one number
    for (const ContactPair& p : now)
        narrow = narrow && p.id_a <= 0xffffffffu && p.id_b <= 0xffffffffu;
    std::vector<ContactPair>& sorted = touching_sorted;
    sorted.clear();
    if (narrow) {
        std::vector<PackedKey>& packed = touching_packed;
        packed.clear();
        for (const ContactPair& p : now)
            packed.push_back({p.id_a << 32 | p.id_b, p.depth, p.order});
        // A stable radix sort on the pair (the points are in Bullet's order already), byte by
        // byte, skipping the bytes every pair shares; then in each pair's run the first of the
        // deepest points.
        std::vector<PackedKey>& spare = touching_packed_spare;
        spare.resize(packed.size());
        uint64_t differ = 0;
        for (const PackedKey& k : packed) differ |= k.pair ^ packed.front().pair;
        for (int shift = 0; shift < 64; shift += 8) {
            if (((differ >> shift) & 0xffu) == 0) continue;
            size_t at[257] = {};
            for (const PackedKey& k : packed) ++at[((k.pair >> shift) & 0xffu) + 1];
            for (int d = 0; d < 256; ++d) at[d + 1] += at[d];
            for (const PackedKey& k : packed) spare[at[(k.pair >> shift) & 0xffu]++] = k;
            packed.swap(spare);
        }
        for (size_t i = 0; i < packed.size();) {
            size_t best = i, j = i + 1;
            for (; j < packed.size() && packed[j].pair == packed[i].pair; ++j)
                if (packed[j].depth < packed[best].depth) best = j;
            sorted.push_back(now[packed[best].order]);
            i = j;
        }
    } else {
        std::vector<PointKey>& keys = touching_keys;
        keys.clear();
        for (const ContactPair& p : now) keys.push_back({p.id_a, p.id_b, p.depth, p.order});
        std::sort(keys.begin(), keys.end(), [](const PointKey& x, const PointKey& y) {
            if (x.id_a != y.id_a) return x.id_a < y.id_a;
            if (x.id_b != y.id_b) return x.id_b < y.id_b;
            if (x.depth != y.depth) return x.depth < y.depth;
            return x.order < y.order;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            if (i == 0 || keys[i].id_a != keys[i - 1].id_a || keys[i].id_b != keys[i - 1].id_b)
                sorted.push_back(now[keys[i].order]);
    }
    now.swap(sorted);

    // What continuous bodies crossed on the way counts as touching for this one step.
    std::vector<ContactPair>& swept = touching_swept;
    sweep_pairs(now, swept);
    std::vector<ContactPair>& all = touching_all;
    all.assign(now.begin(), now.end());
    if (!swept.empty()) {
        all.insert(all.end(), swept.begin(), swept.end());
        std::sort(all.begin(), all.end(), key_less);
    }

    // Compare with the last step: ends first, then beginnings and continuations, each in serial
    // order so that the game hears them the same way every run; crossings last, nearest first.
    // The room of the last step's events (a hook cannot step the world, but a list of our own
    // keeps delivery safe if one ever did).
    std::vector<ContactEvent> events;
    events.swap(contact_events);
    events.clear();
    // `pairs`, `all` and `now` are sorted by key: one walk along both lists finds each match.
    auto walk_to = [](const std::vector<ContactPair>& sorted, size_t& at,
                      const ContactPair& p) -> const ContactPair* {
        while (at < sorted.size() && key_less(sorted[at], p)) ++at;
        return at < sorted.size() && !key_less(p, sorted[at]) ? &sorted[at] : nullptr;
    };
    size_t at = 0;
    for (const ContactPair& p : pairs) {
        const ContactPair* found = walk_to(all, at, p);
        if (!found || !same_pair(p, *found)) events.push_back({Phase::Exit, p});
    }
    at = 0;
    for (const ContactPair& p : now) {
        const ContactPair* before = walk_to(pairs, at, p);
        bool stays = before && same_pair(*before, p);
        events.push_back({stays ? Phase::Stay : Phase::Enter, p});
    }
    for (const ContactPair& p : swept) {
        const ContactPair* before = find_pair(pairs, p);
        bool stays = before && same_pair(*before, p);
        events.push_back({stays ? Phase::Stay : Phase::Enter, p});
    }
    pairs.swap(all);  // `all` keeps the last step's room for the next

    for (const ContactEvent& e : events) {
        deliver(*e.pair.a, *e.pair.b, e.phase, e.pair, e.pair.normal);
        deliver(*e.pair.b, *e.pair.a, e.phase, e.pair, -e.pair.normal);
    }
    if (events.capacity() > contact_events.capacity()) contact_events.swap(events);
}

}  // namespace zd
