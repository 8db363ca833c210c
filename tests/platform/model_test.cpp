// The glTF model loader: conversion to the game's left-handed space, skins, clips, and a clear
// error naming the file for every kind of bad file.
#include "platform/render/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/glb_fixture.h"
#include "platform/log.h"

namespace zd {
namespace {

// Builds small GLB files in memory, loads them and checks the resulting model: geometry, node
// order, clips, skinning and error texts. Every test but the last goes through load, which fixes
// the file name to test.glb so that messages can be matched. The skinning tests chain rest_locals,
// node_globals and skin_matrices, then move vertices with skin_point. The last test writes files
// to a temporary directory and reads them through ModelLibrary, by name.
void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

std::unique_ptr<Model> load(const std::vector<unsigned char>& bytes, std::string& error) {
    return load_model_glb(bytes, "test.glb", error);
}

TEST(ModelLoader, StaticPropIsMirroredBakedAndColouredFromItsMaterials) {
    std::string error;
    auto m = load(test::triangle_glb(), error);
    ASSERT_TRUE(m) << error;
    EXPECT_FALSE(m->skinned());
    ASSERT_EQ(m->vertices.size(), 6u);
    ASSERT_EQ(m->indices.size(), 6u);
    // glTF x is mirrored; the node's translation (0.5 along glTF x) is baked in, mirrored too.
    expect_near(m->vertices[0].position, {-0.5f, 0, 0});
    // In glTF this corner is at x = 1 + 0.5 = 1.5. Mirroring only the vertex would give -0.5, and
    // mirroring only the translation 0.5.
    expect_near(m->vertices[1].position, {-1.5f, 0, 0});
    expect_near(m->vertices[0].normal, {0, 0, 1});
    // The winding is flipped with the mirror: corners 1 and 2 trade places.
    EXPECT_EQ(m->indices[0], 0u);
    EXPECT_EQ(m->indices[1], 2u);
    EXPECT_EQ(m->indices[2], 1u);
    // Material colour folds into the vertex colour; the emissive factor into the glow.
    EXPECT_FLOAT_EQ(m->vertices[0].color.r, 1);
    EXPECT_FLOAT_EQ(m->vertices[0].color.g, 0);
    EXPECT_FLOAT_EQ(m->vertices[0].emissive, 0);
    EXPECT_FLOAT_EQ(m->vertices[3].emissive, 1);
    // Non-indexed parts get their own indices after the first part's vertices.
    EXPECT_EQ(m->indices[3], 3u);
    EXPECT_EQ(m->find_node("muzzle"), 1);
    expect_near(m->nodes[1].translation, {-0.25f, 0, 1});
    expect_near(m->bounds_min, {-1.5f, 0, 0});
    // The bounds follow the mirrored vertices, so the largest glTF x (1.5) becomes the smallest
    // here (-1.5).
    expect_near(m->bounds_max, {-0.5f, 3, 0});
}

TEST(ModelLoader, SkinnedStickKeepsItsJointsWeightsAndClipsByName) {
    std::string error;
    auto m = load(test::stick_glb({"idle", "walk"}), error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->skinned());
    ASSERT_EQ(m->skin_joints.size(), 2u);
    // skin_joints holds indices into nodes, so a joint's name takes two lookups.
    EXPECT_EQ(m->nodes[m->skin_joints[0]].name, "hip");
    EXPECT_EQ(m->nodes[m->skin_joints[1]].name, "knee");
    // Parents come before children.
    for (size_t i = 0; i < m->nodes.size(); ++i) EXPECT_LT(m->nodes[i].parent, static_cast<int>(i));
    ASSERT_EQ(m->clips.size(), 2u);
    ASSERT_TRUE(m->find_clip("walk"));
    EXPECT_FLOAT_EQ(m->find_clip("walk")->duration, 1);
    EXPECT_FALSE(m->find_clip("run_0"));
    EXPECT_FLOAT_EQ(m->vertices[2].weights[0], 0.5f);
    EXPECT_FLOAT_EQ(m->vertices[2].weights[1], 0.5f);
}

TEST(ModelLoader, SkinningAtRestLeavesTheBindPoseWhereItIs) {
    std::string error;
    auto m = load(test::stick_glb({"idle"}), error);
    ASSERT_TRUE(m) << error;
    // At rest each joint's global matrix cancels its inverse bind matrix. A vertex that moves here
    // means the two were mirrored differently.
    auto skin = skin_matrices(*m, node_globals(*m, rest_locals(*m)));
    for (const ModelVertex& v : m->vertices) expect_near(skin_point(v, skin), v.position);
}

TEST(ModelLoader, SkinningMatchesAHandComputedBentPose) {
    std::string error;
    auto m = load(test::stick_glb({"idle"}), error);
    ASSERT_TRUE(m) << error;
    // Bend the knee 90 degrees about glTF's z (counter-clockwise seen from glTF +z). In glTF the
    // top corner (0.1, 2, 0) swings to (-1, 1.1, 0); mirrored into the game's space, (1, 1.1, 0).
    std::vector<Mat4> locals = rest_locals(*m);
    int knee = m->find_node("knee");
    // This is a copy, so the loaded model keeps its rest pose.
    ModelNode bent = m->nodes[knee];
    // A quaternion holds the sine and cosine of half the angle, so 90 degrees needs pi / 4.
    const float h = 3.14159265f / 4;
    // The glTF rotation (0, 0, sin 45, cos 45) as the loader converts it.
    bent.rotation = Quat{0, 0, -std::sin(h), std::cos(h)};
    // The local matrix has to be replaced before node_globals runs, because the global matrices
    // are built from it.
    locals[knee] = pose_matrix(bent.translation, bent.rotation, bent.scale);
    auto skin = skin_matrices(*m, node_globals(*m, locals));
    const ModelVertex* top = nullptr;
    for (const ModelVertex& v : m->vertices)
        if (v.position.y > 1.9f && v.position.x < 0) top = &v;  // glTF x = +0.1
    ASSERT_TRUE(top);
    // Relative to the knee at (0, 1, 0) the glTF corner is (0.1, 1), which turns to (-1, 0.1).
    // Adding the knee back gives (-1, 1.1), and the mirror makes x positive.
    expect_near(skin_point(*top, skin), {1, 1.1f, 0});
    // A vertex half on each joint lands halfway between the two joints' answers.
    const ModelVertex* mid = nullptr;
    for (const ModelVertex& v : m->vertices)
        if (std::fabs(v.position.y - 1) < 0.01f && v.position.x < 0) mid = &v;
    ASSERT_TRUE(mid);
    // The hip leaves the vertex at (-0.1, 1, 0) and the knee takes it to (0, 1.1, 0); equal
    // weights give the average.
    expect_near(skin_point(*mid, skin), {-0.05f, 1.05f, 0});
}

// spoil edits the JSON of a valid model in place; expected is a fragment of the message, not the
// whole text.
struct BadModel {
    const char* label;
    std::function<void(nlohmann::json&)> spoil;
    const char* expected;
};

TEST(ModelLoader, BadFilesAreRefusedWithAMessageNamingTheFile) {
    // Each case breaks one aspect of a valid file. The edits pick accessors, meshes and skins by
    // position, so they depend on the order in which stick_glb writes them.
    const std::vector<BadModel> cases = {
        {"index past the vertices", [](nlohmann::json& g) { g["accessors"][2]["count"] = 9999; },
         "reads past the end"},
        {"missing position",
         [](nlohmann::json& g) { g["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
         "no POSITION"},
        {"lines instead of triangles",
         [](nlohmann::json& g) { g["meshes"][0]["primitives"][0]["mode"] = 1; },
         "only triangle lists"},
        {"skin without weights",
         [](nlohmann::json& g) {
             g["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0");
         },
         "no JOINTS_0 / WEIGHTS_0"},
        {"joint index beyond the skin",
         [](nlohmann::json& g) {
             // With one joint left, weights on the second joint point past the list. The matrices
             // go too, so that their count cannot be what gets reported.
             g["skins"][0]["joints"] = {1};
             g["skins"][0].erase("inverseBindMatrices");
         },
         "beyond the skin"},
        {"normals of the wrong type", [](nlohmann::json& g) { g["accessors"][1]["type"] = "VEC2"; },
         "expected 3"},
    };
    for (const BadModel& c : cases) {
        SCOPED_TRACE(c.label);
        test::GlbBuilder b;
        // Rebuild the stick and spoil its JSON before packing.
        std::vector<unsigned char> good = test::stick_glb({"idle"});
        // A GLB has a 12-byte header, then the JSON chunk's little-endian length at byte 12, its
        // type at 16 and its text from 20.
        uint32_t json_len = good[12] | good[13] << 8 | good[14] << 16 | good[15] << 24;
        nlohmann::json g = nlohmann::json::parse(good.begin() + 20, good.begin() + 20 + json_len);
        c.spoil(g);
        // The edited text can have a new length, and GLB chunks must end on a multiple of 4: 101
        // bytes get 3 spaces.
        std::string text = g.dump();
        while (text.size() % 4) text.push_back(' ');
        // Everything after the JSON is carried over unchanged, including the binary chunk's own
        // header.
        std::vector<unsigned char> bin(good.begin() + 20 + json_len, good.end());
        std::vector<unsigned char> bad(good.begin(), good.begin() + 12);
        auto u32 = [&](uint32_t x) {
            for (int i = 0; i < 4; ++i) bad.push_back(static_cast<unsigned char>(x >> (8 * i)));
        };
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);
        bad.insert(bad.end(), text.begin(), text.end());
        bad.insert(bad.end(), bin.begin(), bin.end());
        uint32_t total = static_cast<uint32_t>(bad.size());
        // Bytes 8 to 11 still hold the old total length. They are patched last, once the final
        // size is known.
        for (int i = 0; i < 4; ++i) bad[8 + i] = static_cast<unsigned char>(total >> (8 * i));
        std::string error;
        EXPECT_FALSE(load(bad, error));
        // Finding the prefix at position 0 means the message starts with the file name.
        EXPECT_EQ(error.rfind("test.glb: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(load({'n', 'o', 't'}, error));
    EXPECT_NE(error.find("test.glb: not a glTF binary"), std::string::npos) << error;
    // Unlike the three bytes above, this is long enough to hold a header, and it gets a different
    // message.
    std::vector<unsigned char> junk(64, 'x');
    EXPECT_FALSE(load(junk, error));
    EXPECT_NE(error.find("test.glb: not a readable glTF binary"), std::string::npos) << error;
}

TEST(ModelLibrary, LoadsByNameOnceAndReportsABadFileOnceNamingIt) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("zdays_models_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        auto good = test::stick_glb({"idle"});
        std::ofstream(dir / "stick.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()),
                   static_cast<std::streamsize>(good.size()));
        // The text begins with the GLB magic bytes, so checking those alone would not refuse it.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library reads it.
        std::ofstream(dir / "broken.glb", std::ios::binary) << "glTF but not really a model file";
    }
    std::vector<std::string> errors;
    capture_errors(&errors);
    ModelLibrary lib(dir.string());
    const Model* a = lib.get("stick");
    EXPECT_TRUE(a);
    // The same pointer comes back, so the second call did not build another model.
    EXPECT_EQ(lib.get("stick"), a);
    EXPECT_EQ(a->name, "stick");
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(lib.get("missing"));
    // Failures are remembered too: the repeated call must not log again.
    EXPECT_FALSE(lib.get("missing"));
    EXPECT_FALSE(lib.get("broken"));
    EXPECT_FALSE(lib.get("broken"));
    // Capturing stops before the ASSERT below, which leaves the test on failure and would
    // otherwise leave the log pointing at a dead vector.
    capture_errors(nullptr);
    ASSERT_EQ(errors.size(), 2u) << "each once";
    EXPECT_NE(errors[0].find("missing.glb: no such model"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("broken.glb"), std::string::npos) << errors[1];
    EXPECT_NE(lib.error("broken").find("broken.glb"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zd
