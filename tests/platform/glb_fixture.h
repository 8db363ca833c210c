// Tiny glTF binaries built in the test itself, so model tests never depend on the art.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zd::test {

// Builds small GLB files in memory: accessor() and its typed wrappers append numbers to one binary
// chunk and describe them in the JSON, and build() joins both into the byte layout of the format.
// The two fixtures below store each block of data before the JSON that refers to it, because
// meshes, skins and animations need the returned index, and call build() last. One is a static
// prop, the other a skinned stick with one clip for each given name.
class GlbBuilder {
  public:
    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}}};

    // Appends data to the binary chunk and returns the accessor's index.
    int accessor(const void* data, size_t bytes, int count, int component, const char* type,
                 bool normalized = false) {
        while (bin_.size() % 4) bin_.push_back(0);
        // Read after the padding, so each view starts on a multiple of 4: in triangle_glb the
        // first three blocks take 36 + 36 + 6 = 78 bytes and the next starts at 80.
        size_t offset = bin_.size();
        const auto* p = static_cast<const unsigned char*>(data);
        bin_.insert(bin_.end(), p, p + bytes);
        gltf["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        nlohmann::json a = {{"bufferView", gltf["bufferViews"].size() - 1},
                            {"componentType", component},
                            {"count", count},
                            {"type", type}};
        if (normalized) a["normalized"] = true;
        gltf["accessors"].push_back(a);
        return static_cast<int>(gltf["accessors"].size() - 1);
    }
    int floats(const std::vector<float>& v, const char* type, int comps) {
        return accessor(v.data(), v.size() * 4, static_cast<int>(v.size()) / comps, 5126, type);
    }
    int vec3(const std::vector<float>& v) {
        int a = floats(v, "VEC3", 3);
        // POSITION accessors carry bounds.
        std::vector<float> lo(3, 1e9f), hi(3, -1e9f);
        // i % 3 is the axis: the second triangle of triangle_glb gets min (0, 2, 0) and max (1, 3,
        // 0).
        for (size_t i = 0; i < v.size(); ++i)
            lo[i % 3] = std::min(lo[i % 3], v[i]), hi[i % 3] = std::max(hi[i % 3], v[i]);
        gltf["accessors"][a]["min"] = lo;
        gltf["accessors"][a]["max"] = hi;
        return a;
    }
    int indices(const std::vector<uint16_t>& v) {
        return accessor(v.data(), v.size() * 2, static_cast<int>(v.size()), 5123, "SCALAR");
    }

    std::vector<unsigned char> build() {
        // Must wait for the last accessor, since the length is taken from the data stored so far,
        // and must precede dump().
        gltf["buffers"] = {{{"byteLength", bin_.size()}}};
        std::string json = gltf.dump();
        while (json.size() % 4) json.push_back(' ');
        while (bin_.size() % 4) bin_.push_back(0);
        std::vector<unsigned char> out;
        // Lowest byte first, as GLB requires, whatever the machine: 2 becomes 02 00 00 00.
        auto u32 = [&](uint32_t x) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(x >> (8 * i)));
        };
        u32(0x46546C67);  // "glTF"
        u32(2);
        // 12 bytes of file header and 8 before each chunk; the sizes already include the padding
        // above, so this equals the final length of out.
        u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin_.size()));
        u32(static_cast<uint32_t>(json.size()));
        u32(0x4E4F534A);  // JSON
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<uint32_t>(bin_.size()));
        u32(0x004E4942);  // BIN
        out.insert(out.end(), bin_.begin(), bin_.end());
        return out;
    }

  private:
    std::vector<unsigned char> bin_;
};

// A one-triangle static prop facing glTF +z (counter-clockwise seen from +z), red, with a second
// glowing triangle and a node named "muzzle".
inline std::vector<unsigned char> triangle_glb() {
    GlbBuilder b;
    int pos = b.vec3({0, 0, 0, 1, 0, 0, 0, 1, 0});
    int nrm = b.vec3({0, 0, 1, 0, 0, 1, 0, 0, 1});
    int idx = b.indices({0, 1, 2});
    // These vertices get no index list below, so they are drawn in stored order.
    int pos2 = b.vec3({0, 2, 0, 1, 2, 0, 0, 3, 0});
    b.gltf["materials"] = {
        {{"name", "red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
        {{"name", "glow"}, {"emissiveFactor", {1, 1, 0.5}}}};
    b.gltf["meshes"] = {
        {{"name", "tri"},
         {"primitives",
          {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}}},
            {"indices", idx},
            {"material", 0}},
           {{"attributes", {{"POSITION", pos2}, {"NORMAL", nrm}}}, {"material", 1}}}}}};
    b.gltf["nodes"] = {{{"name", "prop"}, {"mesh", 0}, {"translation", {0.5, 0, 0}}},
                       {{"name", "muzzle"}, {"translation", {0.25, 0, 1}}}};
    b.gltf["scenes"] = {{{"nodes", {0, 1}}}};
    b.gltf["scene"] = 0;
    return b.build();
}

// A two-joint stick, 2 m tall: "hip" at the origin, "knee" 1 m up; vertices at heights 0, 1 and 2
// weighted to the hip, half and half, and the knee. Each clip turns the knee about glTF's z by its
// own angle (clip k of `clips`: 10 + 10 k degrees at its end), over one second.
inline std::vector<unsigned char> stick_glb(const std::vector<std::string>& clips) {
    GlbBuilder b;
    std::vector<float> pos, nrm, w;
    std::vector<uint8_t> j;
    for (int level = 0; level < 3; ++level)
        for (float x : {-0.1f, 0.1f}) {
            pos.insert(pos.end(), {x, static_cast<float>(level), 0});
            nrm.insert(nrm.end(), {0, 0, 1});
            // The knee's share is 0, 0.5 and 1 at levels 0, 1 and 2; the hip gets the rest, so the
            // weights sum to 1.
            float top = level * 0.5f;
            // Places in the skin's joint list, 0 for hip and 1 for knee, not node numbers.
            j.insert(j.end(), {0, 1, 0, 0});
            w.insert(w.end(), {1 - top, top, 0, 0});
        }
    int p = b.vec3(pos);
    int n = b.vec3(nrm);
    int jt = b.accessor(j.data(), j.size(), 6, 5121, "VEC4");
    int wt = b.floats(w, "VEC4", 4);
    int idx = b.indices({0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4});
    // Stored column by column; the knee's -1 undoes its rest height of 1 m, so the unturned stick
    // keeps its shape.
    std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    int ib = b.floats(ibm, "MAT4", 16);
    b.gltf["meshes"] = {
        {{"name", "stick"},
         {"primitives",
          {{{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"JOINTS_0", jt}, {"WEIGHTS_0", wt}}},
            {"indices", idx}}}}}};
    // Children, joints and channel targets refer to places in this list: hip is 1, knee 2, body 3.
    b.gltf["nodes"] = {{{"name", "Armature"}, {"children", {1, 3}}},
                       {{"name", "hip"}, {"children", {2}}},
                       {{"name", "knee"}, {"translation", {0, 1, 0}}},
                       {{"name", "body"}, {"mesh", 0}, {"skin", 0}}};
    b.gltf["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ib}}};
    b.gltf["scenes"] = {{{"nodes", {0}}}};
    b.gltf["scene"] = 0;
    int times = b.floats({0, 1}, "SCALAR", 1);
    for (size_t k = 0; k < clips.size(); ++k) {
        // A quaternion takes half the angle, hence 360 and not 180: clip 9 turns 100 degrees, so
        // half is 50 degrees in radians.
        float half = (10 + 10 * static_cast<float>(k)) * 3.14159265f / 360;
        int rot = b.floats({0, 0, 0, 1, 0, 0, std::sin(half), std::cos(half)}, "VEC4", 4);
        b.gltf["animations"].push_back(
            {{"name", clips[k]},
             {"samplers", {{{"input", times}, {"output", rot}, {"interpolation", "LINEAR"}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}});
    }
    return b.build();
}

}  // namespace zd::test
