// Dresses the player's body in the skin last shown in the menu's skin selector, while that skin
// is owned; otherwise the body keeps the mesh the scene gave it.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class changeskin : public Behaviour {
  public:
    const char* type_name() const override { return "changeskin"; }
    void fields(FieldVisitor& v) override;

    void update() override;

    // The skins in the selector's order; each entry carries a skinned mesh whose model is the skin.
    std::vector<Ref<SceneObject>> skin;
    Ref<SceneObject> model_player;  // the player's visible body
};

}  // namespace zd
