// Animation controller: named bool, integer, float and trigger parameters that behaviours set.
// The desktop renderer poses the object's figure from them; tests read back what was set.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace zd {

class AnimationController : public Component {
  public:
    AnimationController();
    AnimationController(const AnimationController&) = default;
    // Takes `o`'s parameters and triggers as a copy would, but keeps the room of every one this
    // controller has named, at its default where `o` lacks it (what a read of it gives either
    // way): a figure made over as new names the same parameters again, and that then costs
    // nothing.
    AnimationController& operator=(const AnimationController& o);
    // The kind of figure this controller poses ("zombie", "boss", "police", "player_arms"...): the
    // renderer chooses a figure's poses and clips by it. What the view does with a controller's
    // parameters otherwise is said by components (ScreenFlash, CameraMotion in render.h).
    std::string rig;

    void set_bool(const std::string& name, bool value) { change(bools_, name, value); }
    void set_int(const std::string& name, int value) { change(ints_, name, value); }
    void set_float(const std::string& name, float value) { change(floats_, name, value); }
    // A trigger stays raised until the figure consumes it (the renderer starts the one-shot
    // motion) or until the next trigger of the same name; fired() counts every firing.
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    // Moves on whenever a parameter takes a new value or a trigger fires or is lowered: a figure
    // chooses its clip again only then. Drawn from one count for every controller, so no two
    // controllers' changes share a number.
    unsigned version() const { return version_; }

    bool get_bool(const std::string& name) const;
    int get_int(const std::string& name) const;
    float get_float(const std::string& name) const;
    bool trigger_pending(const std::string& name) const;
    // Returns whether the trigger was raised, and lowers it.
    bool consume_trigger(const std::string& name);
    int fired(const std::string& name) const;
    // Seconds of scaled time since the trigger last fired; a large value if it never did.
    float since_trigger(const std::string& name) const;

    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, int>& ints() const { return ints_; }

  private:
    template <class M, class V>
    void change(M& m, const std::string& name, V value) {
        auto [it, added] = m.try_emplace(name, value);
        if (added || it->second != value) it->second = value, bump();
    }
    void bump();
    // A figure has a handful of triggers, fired again and again: one short list, its room taken
    // when the controller is made, so that firing one allocates nothing.
    struct Trigger {
        std::string name;
        bool pending = false;
        int fired = 0;
        float fired_at = 0;
    };
    const Trigger* find(const std::string& name) const;
    Trigger& entry(const std::string& name);
    unsigned version_ = 0;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::vector<Trigger> triggers_;
};

}  // namespace zd
