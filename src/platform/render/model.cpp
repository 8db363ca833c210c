/*
 * Turns binary glTF into a Model in the game's left-handed space and keeps loaded models by name.
 * A load runs from load_model_file through load_model_glb to Builder, whose stages fill nodes,
 * skin, meshes and clips in that order because later ones use the node numbering and the skin.
 * Reader checks and converts the file's raw arrays and holds the first error, which ends the load.
 * For drawing, rest_locals or animated local matrices go through node_globals and skin_matrices to
 * skin_point. ModelLibrary remembers failures as well as successes.
 */
#include "platform/render/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/game_files.h"
#include "platform/log.h"

namespace zd {

namespace {

// glTF is right-handed; the game is left-handed. Mirroring x maps one onto the other.
Vec3 mirror(Vec3 v) {
    return {-v.x, v.y, v.z};
}
// A turn about x lies in the y-z plane and looks the same after mirroring x, while turns about y
// and z reverse, so only those two parts change sign.
Quat mirror(Quat q) {
    return {q.x, -q.y, -q.z, q.w};
}
// S * m * S with S = diag(-1, 1, 1, 1): the same transform seen in mirrored space.
Mat4 mirror(const Mat4& m) {
    Mat4 r = m;
    // Only entries with exactly one index at 0 flip. The x translation at (0, 3) changes sign,
    // while (0, 0) would flip twice and so stays.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row == 0) != (col == 0)) r.at(row, col) = -m.at(row, col);
    return r;
}

// Divides each column by its scale to leave a pure rotation, then converts that to a quaternion. A
// column of zero length gives NaN, which fails the final n > 0 test and returns the default Quat.
Quat quat_from_matrix(const Mat4& m, Vec3 s) {
    float a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = m.at(r, c) / (c == 0 ? s.x : c == 1 ? s.y : s.z);
    Quat q;
    float tr = a[0][0] + a[1][1] + a[2][2];
    // The branches pick a quaternion part that is well away from zero, since k is four times that
    // part and divides the others. For the identity, tr is 3, k is 4 and w comes out as 1.
    if (tr > 0) {
        float k = std::sqrt(tr + 1) * 2;
        q = {(a[2][1] - a[1][2]) / k, (a[0][2] - a[2][0]) / k, (a[1][0] - a[0][1]) / k, 0.25f * k};
    } else if (a[0][0] > a[1][1] && a[0][0] > a[2][2]) {
        float k = std::sqrt(1 + a[0][0] - a[1][1] - a[2][2]) * 2;
        q = {0.25f * k, (a[0][1] + a[1][0]) / k, (a[0][2] + a[2][0]) / k, (a[2][1] - a[1][2]) / k};
    } else if (a[1][1] > a[2][2]) {
        float k = std::sqrt(1 + a[1][1] - a[0][0] - a[2][2]) * 2;
        q = {(a[0][1] + a[1][0]) / k, 0.25f * k, (a[1][2] + a[2][1]) / k, (a[0][2] - a[2][0]) / k};
    } else {
        float k = std::sqrt(1 + a[2][2] - a[0][0] - a[1][1]) * 2;
        q = {(a[0][2] + a[2][0]) / k, (a[1][2] + a[2][1]) / k, 0.25f * k, (a[1][0] - a[0][1]) / k};
    }
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

// Leaves out the translation column, because moving an object must not change where its normals
// point.
Vec3 transform_dir(const Mat4& a, Vec3 d) {
    return {a.at(0, 0) * d.x + a.at(0, 1) * d.y + a.at(0, 2) * d.z,
            a.at(1, 0) * d.x + a.at(1, 1) * d.y + a.at(1, 2) * d.z,
            a.at(2, 0) * d.x + a.at(2, 1) * d.y + a.at(2, 2) * d.z};
}

bool ignore_images(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                   const unsigned char*, int, void*) {
    // Returning false here would make the loader reject the whole file.
    return true;  // the look is in the vertex colours; embedded pictures are not decoded
}

// Copies accessor data into plain vectors, checking it against the buffers on the way. It holds
// references only, so the glTF model, the file name and the error string must outlive it.
class Reader {
  public:
    Reader(const tinygltf::Model& g, const std::string& file, std::string& error)
        : g_(g), file_(file), error_(error) {}

    // Keeps the first message, which is closest to the cause, and returns false so that a caller
    // can fail and return in one statement.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + what;
        return false;
    }

    // Reads accessor `index` as floats, `comps` a element (normalised integers mapped to 0..1 or
    // -1..1 as glTF says; plain integers as their value).
    bool floats(int index, int comps, std::vector<float>& out, const std::string& what) {
        out.clear();
        if (index < 0 || index >= static_cast<int>(g_.accessors.size()))
            return fail(what + ": accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = g_.accessors[index];
        const std::string where = what + " (accessor " + std::to_string(index) + ")";
        if (a.sparse.isSparse) return fail(where + ": sparse accessors are not supported");
        int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (n != comps)
            return fail(where + ": has " + std::to_string(n) + " components, expected " +
                        std::to_string(comps));
        int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (csize <= 0) return fail(where + ": unknown component type");
        // Filling with zeros first means an accessor without a buffer view is already complete
        // when the function returns early below.
        out.assign(a.count * comps, 0.0f);
        // Must come before the bounds check, where count - 1 would wrap around for an empty
        // accessor.
        if (a.count == 0) return true;
        if (a.bufferView < 0) return true;  // all zeros, as glTF says
        if (a.bufferView >= static_cast<int>(g_.bufferViews.size()))
            return fail(where + ": buffer view does not exist");
        const tinygltf::BufferView& v = g_.bufferViews[a.bufferView];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(g_.buffers.size()))
            return fail(where + ": buffer does not exist");
        const std::vector<unsigned char>& data = g_.buffers[v.buffer].data;
        // The stride is the element size when the view sets none, and larger when attributes are
        // interleaved.
        int stride = a.ByteStride(v);
        if (stride <= 0) return fail(where + ": bad byte stride");
        const size_t start = v.byteOffset + a.byteOffset;
        // One past the last byte read. The final element needs only its own size, not a full
        // stride: three vec3 floats at stride 16 end at start + 16 * 2 + 12 = start + 44.
        const size_t last = start + static_cast<size_t>(stride) * (a.count - 1) + csize * comps;
        // Both limits matter: the view must contain the accessor, and the loaded buffer must
        // really hold the bytes the view claims.
        if (last > v.byteOffset + v.byteLength || last > data.size())
            return fail(where + ": reads past the end of its buffer");
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = data.data() + start + i * stride;
            for (int c = 0; c < comps; ++c) out[i * comps + c] = component(a, p + c * csize);
        }
        return true;
    }

    // Goes through floats first for its validation. Results for 8- and 16-bit types come from
    // there, as a float holds those integers exactly; 32-bit ones are read a second time from the
    // raw bytes.
    bool indices(int index, std::vector<uint32_t>& out, const std::string& what) {
        std::vector<float> f;
        out.clear();
        if (!floats(index, 1, f, what)) return false;
        const auto t = g_.accessors[index].componentType;
        if (t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return fail(what + ": indices must be unsigned integers");
        // Unsigned ints above 2^24 lose precision as floats; read those directly.
        if (t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            const auto& a = g_.accessors[index];
            // floats accepts a missing view as all zeros, but for 32-bit indices that is treated
            // as an error.
            if (a.bufferView < 0) return fail(what + ": indices without a buffer view");
            const auto& v = g_.bufferViews[a.bufferView];
            const auto& data = g_.buffers[v.buffer].data;
            int stride = a.ByteStride(v);
            for (size_t i = 0; i < a.count; ++i) {
                uint32_t x;
                // Copied bytewise because the file's data need not be aligned for a uint32_t.
                std::copy_n(data.data() + v.byteOffset + a.byteOffset + i * stride, 4,
                            reinterpret_cast<unsigned char*>(&x));
                out.push_back(x);
            }
            return true;
        }
        for (float x : f) out.push_back(static_cast<uint32_t>(x));
        return true;
    }

  private:
    // Reads one number at p according to the accessor's component type.
    static float component(const tinygltf::Accessor& a, const unsigned char* p) {
        // The argument only selects the type and size to read; its value is overwritten. Copying
        // bytes avoids an unaligned read.
        auto get = [p](auto v) {
            std::copy_n(p, sizeof(v), reinterpret_cast<unsigned char*>(&v));
            return v;
        };
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return get(float{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return a.normalized ? get(uint8_t{}) / 255.0f : get(uint8_t{});
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // Signed types have one more negative value than positive: -128 / 127 is about
                // -1.008, so the result is held at -1.
                return a.normalized ? std::max(get(int8_t{}) / 127.0f, -1.0f) : get(int8_t{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return a.normalized ? get(uint16_t{}) / 65535.0f : get(uint16_t{});
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                return a.normalized ? std::max(get(int16_t{}) / 32767.0f, -1.0f) : get(int16_t{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                return static_cast<float>(get(uint32_t{}));
            default:
                return 0;
        }
    }

    const tinygltf::Model& g_;
    const std::string& file_;
    std::string& error_;
};

Mat4 local_matrix(const ModelNode& n) {
    return pose_matrix(n.translation, n.rotation, n.scale);
}

// A node gives its pose either as a matrix or as separate parts. Parts that the file leaves out
// keep ModelNode's defaults.
ModelNode read_node(const tinygltf::Node& gn) {
    ModelNode n;
    n.name = gn.name;
    if (gn.matrix.size() == 16) {
        Mat4 m;
        // glTF stores matrices by column just as Mat4 does, so the elements copy straight across.
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(gn.matrix[i]);
        // Mirrored before being taken apart, so that translation, scale and rotation all come out
        // in game space.
        m = mirror(m);
        n.translation = {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        // The length of a column is the scale along that axis, so scales recovered this way are
        // never negative.
        auto col = [&](int c) { return length(Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}); };
        n.scale = {col(0), col(1), col(2)};
        n.rotation = quat_from_matrix(m, n.scale);
        return n;
    }
    if (gn.translation.size() == 3)
        n.translation = mirror(Vec3{static_cast<float>(gn.translation[0]),
                                    static_cast<float>(gn.translation[1]),
                                    static_cast<float>(gn.translation[2])});
    if (gn.rotation.size() == 4)
        n.rotation =
            mirror(Quat{static_cast<float>(gn.rotation[0]), static_cast<float>(gn.rotation[1]),
                        static_cast<float>(gn.rotation[2]), static_cast<float>(gn.rotation[3])});
    // Scale is not mirrored: flipping x before and after a scale along the axes cancels out.
    if (gn.scale.size() == 3)
        n.scale = {static_cast<float>(gn.scale[0]), static_cast<float>(gn.scale[1]),
                   static_cast<float>(gn.scale[2])};
    return n;
}

// Fills `m` in stages that must run in order: nodes, skin, meshes, clips. Each returns false once
// r holds an error, and `m` may then be half filled, so the caller has to discard it.
struct Builder {
    const tinygltf::Model& g;
    Reader& r;
    Model& m;
    std::vector<int> order_of;  // glTF node index -> our node index (-1: not in the scene)
    int skin = -1;              // the glTF skin the model uses

    // Finds every node's parent first, then walks the chosen scene depth first. Nodes are stored
    // with parents before children, which node_globals depends on; nodes outside the scene keep -1
    // in order_of.
    bool build_nodes() {
        const int count = static_cast<int>(g.nodes.size());
        std::vector<int> parent(count, -1);
        for (int i = 0; i < count; ++i)
            for (int c : g.nodes[i].children) {
                // One parent at most per node keeps the hierarchy a tree; a child listed twice is
                // refused too.
                if (c < 0 || c >= count || parent[c] != -1 || c == i)
                    return r.fail("node '" + g.nodes[i].name + "' has a bad child " +
                                  std::to_string(c));
                parent[c] = i;
            }
        std::vector<int> roots;
        int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
        // Without a usable scene, every node that has no parent becomes a root.
        if (scene < static_cast<int>(g.scenes.size()))
            roots = g.scenes[scene].nodes;
        else
            for (int i = 0; i < count; ++i)
                if (parent[i] == -1) roots.push_back(i);
        order_of.assign(count, -1);
        // Pushed in reverse so that nodes come off the stack in file order. Roots A and B, with C
        // and D under A, are stored as A, C, D, B.
        std::vector<int> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            // An entry already in order_of means a second visit, which also stops a cycle from
            // looping forever.
            if (i < 0 || i >= count || order_of[i] != -1)
                return r.fail("the scene lists node " + std::to_string(i) + " twice or not at all");
            order_of[i] = static_cast<int>(m.nodes.size());
            ModelNode n = read_node(g.nodes[i]);
            // The parent has been numbered by now. If the scene starts at a node whose parent lies
            // outside it, order_of gives -1 and the node becomes a root.
            n.parent = parent[i] >= 0 ? order_of[parent[i]] : -1;
            m.nodes.push_back(n);
            const auto& ch = g.nodes[i].children;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
        return true;
    }

    // Records the skin's joints as indices into m.nodes, with one inverse bind matrix for each. A
    // model without a skin passes and leaves both lists empty.
    bool build_skin() {
        for (size_t i = 0; i < g.nodes.size(); ++i) {
            int s = g.nodes[i].skin;
            // Only nodes in the scene that also have a mesh decide which skin is used.
            if (s < 0 || order_of[i] < 0 || g.nodes[i].mesh < 0) continue;
            if (skin >= 0 && s != skin) return r.fail("more than one skin (one is supported)");
            skin = s;
        }
        if (skin < 0) return true;
        if (skin >= static_cast<int>(g.skins.size())) return r.fail("a node uses a missing skin");
        const tinygltf::Skin& s = g.skins[skin];
        if (s.joints.empty()) return r.fail("skin '" + s.name + "' has no joints");
        if (s.joints.size() > static_cast<size_t>(kMaxJoints))
            return r.fail("skin '" + s.name + "' has " + std::to_string(s.joints.size()) +
                          " joints, at most " + std::to_string(kMaxJoints) + " are supported");
        // Joint order must stay as in the file, because vertices name joints by their place in
        // this list and inverse_bind runs parallel to it.
        for (int j : s.joints) {
            if (j < 0 || j >= static_cast<int>(g.nodes.size()) || order_of[j] < 0)
                return r.fail("skin '" + s.name + "' names a joint outside the scene");
            m.skin_joints.push_back(order_of[j]);
        }
        if (s.inverseBindMatrices >= 0) {
            std::vector<float> f;
            if (!r.floats(s.inverseBindMatrices, 16, f, "skin '" + s.name + "' inverse binds"))
                return false;
            if (f.size() != 16 * s.joints.size())
                return r.fail("skin '" + s.name + "' has the wrong number of inverse binds");
            for (size_t k = 0; k < s.joints.size(); ++k) {
                Mat4 ib;
                std::copy_n(f.begin() + 16 * k, 16, ib.m);
                m.inverse_bind.push_back(mirror(ib));
            }
        } else {
            // When the file has no inverse binds, glTF defines them as identity matrices.
            m.inverse_bind.assign(s.joints.size(), Mat4{});
        }
        return true;
    }

    // The skin joint that carries a node rigidly: its nearest joint ancestor, else the first joint.
    int carrier(int node) const {
        // The search begins at the node itself, which may be a joint. The result is a position in
        // skin_joints, not a node index.
        for (int n = node; n >= 0; n = m.nodes[n].parent)
            for (size_t k = 0; k < m.skin_joints.size(); ++k)
                if (m.skin_joints[k] == n) return static_cast<int>(k);
        return 0;
    }

    // Adds the triangles of each mesh node in the scene, placed by the rest pose, then measures
    // the bounds. These cover the stored positions, before any skinning is applied.
    bool build_meshes() {
        const std::vector<Mat4> globals = node_globals(m, rest_locals(m));
        for (size_t gi = 0; gi < g.nodes.size(); ++gi) {
            const tinygltf::Node& gn = g.nodes[gi];
            if (gn.mesh < 0 || order_of[gi] < 0) continue;
            if (gn.mesh >= static_cast<int>(g.meshes.size()))
                return r.fail("node '" + gn.name + "' uses a missing mesh");
            const int node = order_of[gi];
            // A mesh skinned by the file does not use its node's own placement, since its joints
            // alone position it.
            const bool skinned = gn.skin >= 0;
            // Vertices not skinned by the file: baked to model space, or carried by a joint.
            Mat4 place = globals[node];
            int joint = 0;
            // In a skinned model every vertex is later multiplied by global * inverse bind of its
            // joint. Applying the inverse of that product first makes the two cancel in the rest
            // pose, so the part appears at its own node's place and afterwards moves with the
            // joint.
            if (m.skinned() && !skinned) {
                joint = carrier(node);
                place =
                    inverse(m.inverse_bind[joint]) * inverse(globals[m.skin_joints[joint]]) * place;
            }
            const tinygltf::Mesh& mesh = g.meshes[gn.mesh];
            for (size_t pi = 0; pi < mesh.primitives.size(); ++pi)
                if (!add_primitive(mesh, pi, skinned, place, joint)) return false;
        }
        if (m.vertices.empty()) return r.fail("has no triangles");
        // Starts from a real vertex; starting from zero would stretch the box to the origin for a
        // model that lies away from it.
        m.bounds_min = m.bounds_max = m.vertices[0].position;
        for (const ModelVertex& v : m.vertices) {
            m.bounds_min = {std::min(m.bounds_min.x, v.position.x),
                            std::min(m.bounds_min.y, v.position.y),
                            std::min(m.bounds_min.z, v.position.z)};
            m.bounds_max = {std::max(m.bounds_max.x, v.position.x),
                            std::max(m.bounds_max.y, v.position.y),
                            std::max(m.bounds_max.z, v.position.z)};
        }
        return true;
    }

    // Reads and checks one primitive's arrays, then appends its vertices and triangles to the
    // lists shared by the whole model. `place` and `joint` apply only when the part is not skinned
    // by the file.
    bool add_primitive(const tinygltf::Mesh& mesh, size_t pi, bool skinned, const Mat4& place,
                       int joint) {
        const tinygltf::Primitive& p = mesh.primitives[pi];
        const std::string where = "mesh '" + mesh.name + "' part " + std::to_string(pi);
        // A mode of -1 means unset, for which glTF's default is a triangle list.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return r.fail(where + ": only triangle lists are supported");
        // Gives the accessor index of an attribute, or -1 when the primitive lacks it.
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        std::vector<float> pos, nrm, col, jnt, wgt;
        if (attr("POSITION") < 0) return r.fail(where + ": no POSITION");
        if (!r.floats(attr("POSITION"), 3, pos, where + " POSITION")) return false;
        const size_t count = pos.size() / 3;
        if (attr("NORMAL") >= 0 && !r.floats(attr("NORMAL"), 3, nrm, where + " NORMAL"))
            return false;
        if (int c = attr("COLOR_0"); c >= 0) {
            int comps =
                tinygltf::GetNumComponentsInType(static_cast<uint32_t>(g.accessors[c].type));
            if (comps != 3 && comps != 4) return r.fail(where + " COLOR_0: must be vec3 or vec4");
            if (!r.floats(c, comps, col, where + " COLOR_0")) return false;
            if (comps == 3) {
                std::vector<float> rgba;
                for (size_t i = 0; i < count; ++i)
                    rgba.insert(rgba.end(), {col[i * 3], col[i * 3 + 1], col[i * 3 + 2], 1.0f});
                col.swap(rgba);
            }
        }
        if (skinned) {
            if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0)
                return r.fail(where + ": skinned but has no JOINTS_0 / WEIGHTS_0");
            if (!r.floats(attr("JOINTS_0"), 4, jnt, where + " JOINTS_0") ||
                !r.floats(attr("WEIGHTS_0"), 4, wgt, where + " WEIGHTS_0"))
                return false;
        }
        // The vertex loop indexes these arrays by vertex number without further checks, so each
        // one present must match the positions in count. Normals take 3 floats a vertex, the
        // others 4.
        for (auto* v : {&nrm, &col, &jnt, &wgt})
            if (!v->empty() && v->size() / (v == &nrm ? 3 : 4) != count)
                return r.fail(where + ": attributes have different vertex counts");

        Color base{1, 1, 1, 1};
        float glow = 0;
        if (p.material >= 0 && p.material < static_cast<int>(g.materials.size())) {
            const tinygltf::Material& mat = g.materials[p.material];
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                base = {static_cast<float>(f[0]), static_cast<float>(f[1]),
                        static_cast<float>(f[2]), static_cast<float>(f[3])};
            const auto& e = mat.emissiveFactor;
            // Emission is reduced to one strength, the brightest channel: (0.2, 0.7, 0.1) gives
            // 0.7. Its hue is dropped.
            if (e.size() == 3) glow = static_cast<float>(std::max({e[0], e[1], e[2]}));
        }
        // Indices in the file count from this primitive's own first vertex. If 100 vertices are
        // already stored, its index 5 must become 105.
        const uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (size_t i = 0; i < count; ++i) {
            ModelVertex v;
            Vec3 p3 = mirror(Vec3{pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
            // A part without normals gets straight up for all its vertices.
            Vec3 n3 = nrm.empty() ? Vec3{0, 1, 0}
                                  : mirror(Vec3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
            if (!skinned) {
                p3 = transform_point(place, p3);
                // Normalised again because `place` may contain a scale.
                n3 = normalized(transform_dir(place, n3));
                // Only the first joint slot is set; the weights keep ModelVertex's defaults.
                v.joints[0] = static_cast<uint8_t>(joint);
            } else {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    float j = jnt[i * 4 + k];
                    float w = wgt[i * 4 + k];
                    // The joint number is checked only where the weight counts. Unused slots may
                    // hold anything and are stored as joint 0.
                    if (w > 0 && (j < 0 || j >= static_cast<float>(m.skin_joints.size())))
                        return r.fail(where + ": vertex " + std::to_string(i) + " names joint " +
                                      std::to_string(static_cast<int>(j)) + " beyond the skin's " +
                                      std::to_string(m.skin_joints.size()));
                    v.joints[k] = w > 0 ? static_cast<uint8_t>(j) : 0;
                    v.weights[k] = std::max(w, 0.0f);
                    sum += v.weights[k];
                }
                // Must precede the division below, which would otherwise divide by zero.
                if (sum <= 0)
                    return r.fail(where + ": vertex " + std::to_string(i) + " has no weight");
                // Makes the weights add up to 1, so blending does not shrink or swell the mesh:
                // 0.5 and 0.25 become about 0.667 and 0.333.
                for (float& w : v.weights) w /= sum;
            }
            v.position = p3;
            v.normal = n3;
            Color c = col.empty()
                          ? Color{1, 1, 1, 1}
                          : Color{col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]};
            // glTF multiplies the vertex colour by the material's base colour; either one counts
            // as white when missing.
            v.color = {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a};
            v.emissive = std::clamp(glow, 0.0f, 1.0f);
            m.vertices.push_back(v);
        }
        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
            if (!r.indices(p.indices, idx, where + " indices")) return false;
        } else {
            // Without an index list, each run of three vertices is one triangle.
            for (uint32_t i = 0; i < count; ++i) idx.push_back(i);
        }
        if (idx.size() % 3) return r.fail(where + ": index count is not a multiple of 3");
        for (size_t t = 0; t < idx.size(); t += 3) {
            // Checked before `first` is added; afterwards a bad index could quietly point at
            // vertices of another part.
            for (size_t k = 0; k < 3; ++k)
                if (idx[t + k] >= count)
                    return r.fail(where + ": index " + std::to_string(idx[t + k]) + " beyond its " +
                                  std::to_string(count) + " vertices");
            // Mirroring reverses the winding; swap two corners to keep faces facing out.
            m.indices.insert(m.indices.end(),
                             {first + idx[t], first + idx[t + 2], first + idx[t + 1]});
        }
        return true;
    }

    // Converts each animation to a Clip whose channels refer to nodes by m.nodes index and hold
    // mirrored keys, so that sampled values fit the nodes' own poses.
    bool build_clips() {
        for (const tinygltf::Animation& a : g.animations) {
            Clip clip;
            clip.name = a.name;
            const std::string where = "animation '" + a.name + "'";
            for (const tinygltf::AnimationChannel& c : a.channels) {
                ClipChannel ch;
                if (c.target_path == "translation")
                    ch.path = ClipChannel::Path::Translation;
                else if (c.target_path == "rotation")
                    ch.path = ClipChannel::Path::Rotation;
                else if (c.target_path == "scale")
                    ch.path = ClipChannel::Path::Scale;
                else
                    continue;  // morph weights: not used
                // A channel without a target node carries a negative index and is refused here as
                // well.
                if (c.target_node < 0 || c.target_node >= static_cast<int>(order_of.size()) ||
                    order_of[c.target_node] < 0)
                    return r.fail(where + ": a channel targets a node outside the scene");
                ch.node = order_of[c.target_node];
                if (c.sampler < 0 || c.sampler >= static_cast<int>(a.samplers.size()))
                    return r.fail(where + ": a channel uses a missing sampler");
                const tinygltf::AnimationSampler& s = a.samplers[c.sampler];
                // Rotations are quaternions with four numbers a key; translations and scales have
                // three.
                const int comps = ch.path == ClipChannel::Path::Rotation ? 4 : 3;
                if (!r.floats(s.input, 1, ch.times, where + " key times")) return false;
                std::vector<float> out;
                if (!r.floats(s.output, comps, out, where + " key values")) return false;
                const bool cubic = s.interpolation == "CUBICSPLINE";
                ch.step = s.interpolation == "STEP";
                const size_t keys = ch.times.size();
                // Drops a channel without keys; times.back() further down needs at least one.
                if (keys == 0) continue;
                // Cubic samplers store three entries a key. Four rotation keys need 4 * 4 = 16
                // floats, or 48 when cubic.
                if (out.size() != keys * comps * (cubic ? 3 : 1))
                    return r.fail(where + ": key times and values do not match");
                // For cubic data the value is the middle entry of each triple: rotation key 2
                // starts at float (3 * 2 + 1) * 4 = 28. The tangents are dropped and `step` stays
                // false.
                for (size_t k = 0; k < keys; ++k) {
                    // Cubic keys are (in-tangent, value, out-tangent): keep the values.
                    const float* v = out.data() + (cubic ? (3 * k + 1) : k) * comps;
                    if (ch.path == ClipChannel::Path::Rotation) {
                        Quat q = mirror(Quat{v[0], v[1], v[2], v[3]});
                        ch.values.insert(ch.values.end(), {q.x, q.y, q.z, q.w});
                    } else if (ch.path == ClipChannel::Path::Translation) {
                        // Same mirroring as for node translations: only x changes sign. The scale
                        // keys below stay as they are.
                        ch.values.insert(ch.values.end(), {-v[0], v[1], v[2]});
                    } else {
                        ch.values.insert(ch.values.end(), {v[0], v[1], v[2]});
                    }
                    // Equal neighbouring times are accepted; only a step backwards fails.
                    if (k > 0 && ch.times[k] < ch.times[k - 1])
                        return r.fail(where + ": key times go backwards");
                }
                // Key times never decrease, so the last is the channel's largest, and the clip
                // lasts as long as its longest channel.
                clip.duration = std::max(clip.duration, ch.times.back());
                clip.channels.push_back(std::move(ch));
            }
            m.clips.push_back(std::move(clip));
        }
        return true;
    }
};

}  // namespace

// With duplicate names the first clip wins. The pointer leads into `clips` and is valid only while
// that vector is unchanged.
const Clip* Model::find_clip(const std::string& clip) const {
    for (const Clip& c : clips)
        if (c.name == clip) return &c;
    return nullptr;
}

// Returns the first match in stored order, or -1 when no node has the name.
int Model::find_node(const std::string& node) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == node) return static_cast<int>(i);
    return -1;
}

// Returns a complete model, or nullptr with the reason in `error`. `file` is used only for
// messages and as the model's file name.
std::unique_ptr<Model> load_model_glb(const std::vector<unsigned char>& bytes,
                                      const std::string& file, std::string& error) {
    error.clear();
    tinygltf::TinyGLTF loader;
    // Has to be set before parsing, as the loader calls it while it reads the file.
    loader.SetImageLoader(ignore_images, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    if (bytes.size() < 20) {
        error = file + ": not a glTF binary (too short)";
        return nullptr;
    }
    if (!loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = file + ": not a readable glTF binary: " + (err.empty() ? "unknown error" : err);
        return nullptr;
    }
    auto m = std::make_unique<Model>();
    m->file = file;
    // Reader writes into the caller's `error`, so a failing stage needs no further reporting here.
    Reader r(g, file, error);
    Builder b{g, r, *m, {}, -1};
    // The chain stops at the first stage that fails, and the half-built model is freed on return.
    if (!b.build_nodes() || !b.build_skin() || !b.build_meshes() || !b.build_clips())
        return nullptr;
    return m;
}

std::unique_ptr<Model> load_model_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the model file";
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return load_model_glb(bytes, path, error);
}

// Gives each node's matrix relative to its parent in the unanimated pose, in the order
// node_globals expects.
std::vector<Mat4> rest_locals(const Model& m) {
    std::vector<Mat4> out;
    out.reserve(m.nodes.size());
    for (const ModelNode& n : m.nodes) out.push_back(local_matrix(n));
    return out;
}

// One pass is enough because parents are stored before their children, so g[p] is final when a
// child needs it. `locals` must follow the order of m.nodes.
std::vector<Mat4> node_globals(const Model& m, const std::vector<Mat4>& locals) {
    std::vector<Mat4> g(locals.size());
    for (size_t i = 0; i < locals.size(); ++i) {
        int p = m.nodes[i].parent;
        g[i] = p >= 0 ? g[p] * locals[i] : locals[i];
    }
    return g;
}

// The inverse bind takes a vertex from model space into the joint's space, and the joint's current
// global matrix brings it back out. The result is indexed like skin_joints, which is how vertices
// name their joints.
std::vector<Mat4> skin_matrices(const Model& m, const std::vector<Mat4>& globals) {
    std::vector<Mat4> s(m.skin_joints.size());
    for (size_t k = 0; k < s.size(); ++k) s[k] = globals[m.skin_joints[k]] * m.inverse_bind[k];
    return s;
}

// Blends the positions that the vertex's joints would each give it, by weight. With no skin
// matrices the stored position is already in model space and is returned as it is.
Vec3 skin_point(const ModelVertex& v, const std::vector<Mat4>& skin) {
    if (skin.empty()) return v.position;
    Vec3 p;
    for (int k = 0; k < 4; ++k)
        if (v.weights[k] > 0 && v.joints[k] < skin.size())
            p += transform_point(skin[v.joints[k]], v.position) * v.weights[k];
    return p;
}

ModelLibrary::ModelLibrary(std::string folder) : folder_(std::move(folder)) {}

std::string ModelLibrary::default_folder() {
    // The game's content folder wherever it is installed (platform/game_files.h).
    const std::string content = find_content_dir().dir;
    // If no content folder is found, falls back to a path relative to the working directory.
    return (content.empty() ? std::string("content") : content) + "/models";
}

// Tests by opening the file, so one that exists but cannot be read counts as missing.
bool ModelLibrary::has_file(const std::string& name) const {
    if (name.empty()) return false;
    std::ifstream in(folder_ + "/" + name + ".glb", std::ios::binary);
    return static_cast<bool>(in);
}

// Loads a model on first request and answers from the cache after that. Failures are cached as
// nullptr, so a missing or broken file is read and reported once, not on every call.
const Model* ModelLibrary::get(const std::string& name) {
    if (auto it = models_.find(name); it != models_.end()) return it->second.get();
    std::unique_ptr<Model> m;
    std::string error;
    if (has_file(name)) {
        m = load_model_file(folder_ + "/" + name + ".glb", error);
        // lod_of builds the name of the distant version from this.
        if (m) m->name = name;
    } else {
        error = folder_ + "/" + name + ".glb: no such model (a plain shape stands in)";
    }
    if (!m) {
        errors_[name] = error;
        report_error("model: " + error);
    }
    return (models_[name] = std::move(m)).get();
}

// Finds the "_lod" companion of a skinned model, or nullptr. Answers, including nullptr, are
// remembered by the model's address, so a mismatch is reported once for each model.
const Model* ModelLibrary::lod_of(const Model& model) {
    if (auto it = lods_.find(&model); it != lods_.end()) return it->second;
    const Model* lod = nullptr;
    const std::string name = model.name + "_lod";
    // Having no such file is normal, so it is tested first; get would report it as an error.
    if (model.skinned() && has_file(name)) {
        lod = get(name);
        // The joints must agree in number, order and name, since skin matrices are matched to
        // vertices by position in the list. Otherwise matrices made for one mesh would bend the
        // other wrongly.
        bool same = lod && lod->skin_joints.size() == model.skin_joints.size();
        for (size_t k = 0; same && k < model.skin_joints.size(); ++k)
            same = lod->nodes[lod->skin_joints[k]].name == model.nodes[model.skin_joints[k]].name;
        if (lod && !same) {
            report_error("model: " + lod->file + ": its skin differs from " + model.file +
                         "'s; it is not used as the distant level of detail");
            lod = nullptr;
        }
    }
    return lods_[&model] = lod;
}

// Empty both for a model that loaded and for a name that get has not been asked for yet.
std::string ModelLibrary::error(const std::string& name) const {
    auto it = errors_.find(name);
    return it == errors_.end() ? std::string() : it->second;
}

}  // namespace zd
