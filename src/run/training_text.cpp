/*
 * Turns the board towards the player each frame; without a player it keeps its last pose.
 */
#include "run/training_text.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "player/Player.h"

namespace zd {

void training_text::fields(FieldVisitor& v) {
    v.field("vec", vec);
}

void training_text::update() {
    face_player();
}

void training_text::face_player() {
    if (!Player::instance) return;
    const Vec3 at = Player::instance->object().position();
    // Taking the board's own height keeps the line of sight level.
    vec = Vec3{at.x, object().position().y, at.z};
    object().look_at(vec);
}

}  // namespace zd
