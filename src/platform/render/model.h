// Models: meshes with their skeletons and animation clips, read from glTF 2.0 binary files
// (content/models/<name>.glb). Everything is converted to the game's left-handed space when it is
// loaded (x mirrored, triangle winding flipped, node transforms conjugated by the mirror), so the
// rest of the engine never sees glTF's right-handed axes.
//
// One model is one vertex buffer and one index buffer: the material colour is folded into the
// vertex colours and the emissive factor into a per-vertex glow, so a model draws with a single
// instanced call however many parts it has.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/mat4.h"

namespace zd {

using gfx::inverse;
using gfx::Mat4;
using gfx::pose_matrix;
using gfx::transform_point;

struct ModelVertex {
    Vec3 position;  // skinned models: in the bind pose; static models: in model space
    Vec3 normal;
    Color color;          // vertex colour x material base colour
    float emissive = 0;   // 0..1 of the colour that glows regardless of light
    uint8_t joints[4]{};  // skin joint indices (static models: all 0)
    float weights[4]{1, 0, 0, 0};
};

// A node of the model's hierarchy at rest (parents come before their children).
struct ModelNode {
    std::string name;
    int parent = -1;
    Vec3 translation;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

// One animated property of one node: keys at `times` (seconds), values packed 3 (translation,
// scale) or 4 (rotation x y z w) floats a key.
struct ClipChannel {
    enum class Path { Translation, Rotation, Scale };
    int node = 0;
    Path path = Path::Rotation;
    bool step = false;  // STEP interpolation: hold each key until the next
    std::vector<float> times;
    std::vector<float> values;
};

struct Clip {
    std::string name;
    float duration = 0;
    std::vector<ClipChannel> channels;
};

struct Model {
    std::string name;
    std::string file;
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, wound clockwise seen from outside
    std::vector<ModelNode> nodes;
    // The skin: joint k is node skin_joints[k]; its inverse bind matrix takes the bind pose into
    // the joint's space. Empty for static models.
    std::vector<int> skin_joints;
    std::vector<Mat4> inverse_bind;
    std::vector<Clip> clips;
    Vec3 bounds_min, bounds_max;  // of the vertices (bind pose for skinned models)

    bool skinned() const { return !skin_joints.empty(); }
    const Clip* find_clip(const std::string& clip) const;
    int find_node(const std::string& node) const;  // -1 if there is none
};

// Most joints a skinned model may have (the renderer's palette per instance).
constexpr int kMaxJoints = 64;

// Reads a glTF binary (.glb) from memory. `file` names it in errors. Returns null and fills `error`
// with what is wrong and where (the file, the mesh or accessor) for a bad or unsupported file.
std::unique_ptr<Model> load_model_glb(const std::vector<unsigned char>& bytes,
                                      const std::string& file, std::string& error);
std::unique_ptr<Model> load_model_file(const std::string& path, std::string& error);

// The local transforms of every node at rest.
std::vector<Mat4> rest_locals(const Model& m);
// Node-to-model matrices from local ones (parents before children).
std::vector<Mat4> node_globals(const Model& m, const std::vector<Mat4>& locals);
// Skin matrices (joint global x inverse bind), one per skin joint, from node globals.
std::vector<Mat4> skin_matrices(const Model& m, const std::vector<Mat4>& globals);
// A vertex moved by skin matrices with its four weights (the CPU twin of the skinning shader).
Vec3 skin_point(const ModelVertex& v, const std::vector<Mat4>& skin);

// The models of a folder by name, each loaded once, on first use. A missing or bad file is
// reported once (on stderr, naming the file) and then asked for no more: get() returns null and
// the caller draws a plain shape instead.
class ModelLibrary {
  public:
    explicit ModelLibrary(std::string folder = default_folder());
    // The model `name` (content/models/<name>.glb), or null.
    const Model* get(const std::string& name);
    // The distant level of detail of a skinned model, <name>_lod.glb, when there is one with the
    // same skin (so the same skin matrices pose it); null otherwise, and nothing reported.
    const Model* lod_of(const Model& model);
    // Whether a file exists for `name`, without loading it.
    bool has_file(const std::string& name) const;
    // The error of the last failed load of `name`, empty if none.
    std::string error(const std::string& name) const;
    const std::string& folder() const { return folder_; }
    // models/ in the game's content folder (platform/game_files.h).
    static std::string default_folder();

  private:
    std::string folder_;
    std::map<std::string, std::unique_ptr<Model>> models_;
    std::map<std::string, std::string> errors_;
    std::map<const Model*, const Model*> lods_;
};

}  // namespace zd
