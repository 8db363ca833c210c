/*
 * Folds a scene and the run's tallies into one number, and gives it as text. Values enter in a
 * fixed order through one running hash, so reordering, adding or dropping a value changes every
 * result.
 */
#include "bot/state_hash.h"

#include <cmath>
#include <cstdio>

#include "platform/scene/scene.h"
#include "player/Player.h"
#include "run/endgame.h"

namespace zd {

namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Each byte is mixed in before the multiplication, which makes order count: "ab" and "ba"
        // differ.
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        // Without a closing byte, "ab" then "c" would hash like "a" then "bc".
        bytes("", 1);  // the end of the text
    }
    void whole(int64_t v) { bytes(&v, sizeof v); }
    // Rounded to 1/scale, so the hash says where things are, not the last bits of their floats.
    void real(float v, float scale) {
        // At scale 1000, 1.2344 enters as 1234. NaN and the infinities can't be rounded, so they
        // enter as -1.
        whole(std::isfinite(v) ? static_cast<int64_t>(std::llround(double(v) * scale)) : -1);
    }
};

}  // namespace

uint64_t state_hash(Scene* s) {
    Fnv f;
    f.text(s ? s->name() : std::string());
    for (int v : {endgame::kill, endgame::meat, endgame::dmg, endgame::kill_boss, endgame::potion1,
                  endgame::potion2, endgame::pill, endgame::dna, endgame::day})
        f.whole(v);
    // With no scene, the hash covers an empty name and the tallies.
    if (!s) return f.h;
    if (Player* p = s->find_behaviour<Player>()) {
        f.real(p->curr_hp, 100);
        f.real(p->curr_hurry, 100);
    }
    // Objects enter in the order live_objects() gives them, so that order must repeat between
    // runs.
    for (SceneObject* o : s->live_objects()) {
        if (!o->active_in_hierarchy()) continue;
        f.text(o->name);
        const Vec3 at = o->position();
        f.real(at.x, 1000), f.real(at.y, 1000), f.real(at.z, 1000);
    }
    return f.h;
}

std::string state_hash_text(Scene* s) {
    // Sixteen digits and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(state_hash(s)));
    return buf;
}

bool player_alive(Scene* s) {
    Player* p = s ? s->find_behaviour<Player>() : nullptr;
    return p && p->curr_hp > 0;
}

}  // namespace zd
