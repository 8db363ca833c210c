// The clip names a scene mentions, so that they can be made or read before they first play.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace zd {

// Every clip name the scene's live objects mention: audio sources' clips and the AudioClip fields
// of their behaviours.
std::vector<std::string> clip_names_in(Scene& scene);

// The names of a behaviour's clip fields (a clip or an array of clips), in declaration order.
std::vector<std::string> clip_fields_of(Behaviour& behaviour);

}  // namespace zd
