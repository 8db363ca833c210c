#include "content/behaviour_registry.h"

namespace zd {

void register_audio_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
