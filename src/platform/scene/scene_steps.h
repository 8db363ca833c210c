// The engine's own steps of a scene's frame, in the order Engine::frame runs them. Only the
// engine's frame loop, and tests that take one phase alone, call them; a behaviour never does
// (.ci/check_layers refuses this header outside the engine layer).
#pragma once

#include "platform/scene/scene.h"

namespace zd {

class SceneSteps {
  public:
    // Late creation hooks due: those of objects made before this frame.
    static void run_late_creations(Scene& s) { s.run_late_creations(); }
    // Every active behaviour's frame hook, in creation order.
    static void run_frame_hooks(Scene& s) { s.run_frame_hooks(); }
    // Destructions whose delay ends at or before `now` (scaled seconds since start).
    static void run_due_destructions(Scene& s, float now) { s.run_due_destructions(now); }
    // Frees the destroyed objects a physics step has seen gone (the frame's last step).
    static void free_destroyed(Scene& s) { s.free_destroyed(); }
};

}  // namespace zd
