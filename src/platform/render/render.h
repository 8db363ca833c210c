// What the game tells the renderer: scene-wide settings, cameras, lights, meshes and materials.
// Meshes are models (content/models/<name>.glb, see platform/render/model.h) or, for objects
// without one, primitive shapes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

struct RenderSettings {
    float ambient_intensity = 1;
    Color ambient_color{0.35f, 0.4f, 0.55f, 1};
    bool fog = true;
    float fog_density = 0.0f;  // exponential fog
    Color fog_color{0.05f, 0.07f, 0.1f, 1};
    Color sky_color{0.02f, 0.03f, 0.07f, 1};
};

struct Material {
    std::string name;
    Color color{0.7f, 0.7f, 0.7f, 1};
    float emissive = 0;  // 0..1 of the colour that glows regardless of light
    bool operator==(const Material&) const = default;
};

class Camera : public Component {
  public:
    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.05f;
    float far_clip = 400;
    bool enabled = true;
    int depth = 0;  // the enabled camera with the highest depth renders the view
};

enum class LightKind { Directional, Point, Spot };

class Light : public Component {
  public:
    LightKind kind = LightKind::Point;
    Color color{1, 0.9f, 0.7f, 1};
    float intensity = 1;
    float range = 10;
    bool enabled = true;
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

class MeshRenderer : public Component {
  public:
    // A model drawn at its own size, at `offset`, instead of the shape; when empty or when the
    // model cannot be loaded, the shape is drawn.
    std::string model;
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};  // full extents along x, y, z
    Vec3 offset;         // local offset of the mesh from the object
    Material material;
    bool visible = true;
};

// The skinned body of a figure: the model content/models/<mesh>.glb, scaled to `height`, its
// clips chosen by the animation controller of its object or an ancestor (content/models/
// clips.json). Swapping `mesh` changes the model (skins). A name with no model file is reported
// and drawn as a plain capsule.
// On an object that also has a UI rectangle, the model is shown turning inside that rectangle.
class SkinnedMesh : public Component {
  public:
    std::string mesh = "zombie_a";
    // Builds of the same kind: each figure is drawn as one of them (spread evenly, in the order
    // figures are first drawn) instead of `mesh`. Only the look changes.
    std::vector<std::string> variants;
    bool fit_height = true;  // false: drawn at the model's own size (the first-person arms)
    float rim = 1;           // 0..1, the cold edge light that keeps a figure off the night
    Material material;
    float height = 1.8f;
    bool visible = true;
};

// What the frontend draws over the view. The behaviours switch each one by activating or
// deactivating its object (and firing its controller's triggers); the content file says which
// object carries which. The frontend knows these components, never the game's object names.

// A screen-wide effect drawn while the object is active in the hierarchy.
enum class ScreenEffect { NightVision, Scope };
class ScreenOverlay : public Component {
  public:
    ScreenEffect effect = ScreenEffect::NightVision;
};

// The object is a dot of `color` on every radar (UiRadar) while it is active. The default is an
// enemy's red, an orange under the colour-blind-safe palette (a red dot on the radar's dark
// ground all but vanishes without red cones).
class RadarMarker : public Component {
  public:
    Color color{1, 0.235f, 0.196f, 1};
    std::optional<Color> safe_color = Color{1, 0.62f, 0.1f, 1};
};

// The screen flashes when the animation controller of this object (or an ancestor) fires
// `trigger`; the flash fades out over `seconds`.
class ScreenFlash : public Component {
  public:
    std::string trigger;
    float seconds = 0.45f;
};

// The view's own motion, read from the animation controller of the camera's object (or an
// ancestor): a bob while its bool `walk` or `run` is on (`run` bobs faster and higher), a short
// shake after its trigger `shake`. An empty name turns that motion off.
class CameraMotion : public Component {
  public:
    std::string walk, run, shake;
};

}  // namespace zd
