// Reused copies of templates for what the game shows again and again for a short while (muzzle
// flashes, police bullets, blood, sparks): a copy is shown for its time, then rests inactive
// until it is taken again, so a shot or a wound makes no new object once the scene's pool of
// that template has grown to the most copies out at once.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class Scene;
class SceneObject;

// A copy of `t` shown at the pose for `seconds` of scaled time, from the scene's pool of that
// template: a resting copy when there is one, otherwise a new one. Null for an empty template.
// The copy goes back to rest in the frame a delayed destruction of it would have come.
SceneObject* show_pooled(Scene& s, const ObjectTemplate& t, Vec3 position, Quat rotation,
                         float seconds);

// Makes resting copies of `t` until the scene's pool of it holds `copies`: what a behaviour
// shows many of at once is made while the scene loads, not in the first fight that needs it.
void keep_pooled(Scene& s, const ObjectTemplate& t, int copies);

// A scene's stock of a template: copies that rest while inactive and come out until something of
// their own puts them back (a bullet's flight ends). Whoever needs one takes the first resting
// copy, so guns of one kind shoot the same bullets, whichever of them made them.
// Resting copies made until the stock of `t` holds `copies` (made as keep_pooled makes them).
void stock_up(Scene& s, const ObjectTemplate& t, int copies);
// The first resting copy of the stock, activated; a new one, activated, when every copy is out.
// Null for an empty template.
SceneObject* take_from_stock(Scene& s, const ObjectTemplate& t);
// The stock's copies, in the order they were made.
const std::vector<Ref<SceneObject>>& stock_of(Scene& s, const ObjectTemplate& t);

// Puts a pooled copy back to rest at once (a bullet that hit something); any other object is
// destroyed.
void put_away(SceneObject& o);

// On each pooled copy: puts its object back to rest when its time is up.
class PooledCopy : public Behaviour {
  public:
    const char* type_name() const override { return "PooledCopy"; }
    void update() override;
    void rest();
    float due = 0;  // the scaled time at which the copy goes back to rest
    // When it last went to rest. A copy is shown again only a physics step later, once the
    // physics has seen it leave (its contacts end) and a frame has been drawn without it (its
    // effects start over).
    float rested_at = -1e9f;
};

}  // namespace zd
