// The first-person arms hold the gun the player carries: in the arms' idle pose the right hand's
// `grip` bone sits on the held gun's grip (the gun model's origin) and points along its barrel,
// for the pistol slot and the rifle slot, as the content places the arms and the guns under the
// camera.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/animator.h"
#include "platform/render/model.h"

namespace zd {
namespace {

using nlohmann::json;

json read_scene(const std::string& file) {
    std::ifstream in(std::string(ZDAYS_CONTENT_DIR) + "/scenes/" + file);
    return json::parse(in, nullptr, false);
}

Vec3 vec(const json& o, const char* key, Vec3 fallback) {
    if (!o.contains(key)) return fallback;
    const json& a = o[key];
    return Vec3{a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

const json* child(const json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const json& c : o["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

Mat4 local_of(const json& o) {
    return pose_matrix(vec(o, "position", {}), Quat::euler(vec(o, "rotation", {})),
                       vec(o, "scale", {1, 1, 1}));
}

TEST(HeldGunGrip, TheArmsIdleGripBoneHoldsThePistolAndTheRifle) {
    json player = read_scene("player.json"), weapons = read_scene("weapons.json");
    ASSERT_FALSE(player.is_discarded());
    ASSERT_FALSE(weapons.is_discarded());
    const json* cam = nullptr;
    for (const json& o : player["objects"])
        if (o.value("name", "") == "Player")
            if (const json* anchor = child(o, "anchor")) cam = child(*anchor, "cam");
    ASSERT_NE(cam, nullptr);
    const json* arms = nullptr;
    for (const json& c : (*cam)["children"])
        if (c.contains("skinned") && c.contains("animator") &&
            c["animator"].value("rig", "") == "player_arms")
            arms = &c;
    ASSERT_NE(arms, nullptr) << "no skinned arms under the camera";
    const json* hand = child(*cam, "hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE((*arms)["skinned"].value("fit_height", true))
        << "the arms keep their own size, or the grip moves";
    json fields;
    for (const json& o : weapons["objects"])
        if (o.value("name", "") == "inventory") fields = o["behaviours"][0]["fields"];
    ASSERT_TRUE(fields.is_object());

    // Every skin the player can wear shares the rig, so each must hold the gun the same way.
    ModelLibrary lib;
    for (int skin = 0; skin < 5; ++skin) {
        const std::string name = "arms_skin_" + std::to_string(skin);
        SCOPED_TRACE(name);
        const Model* model = lib.get(name);
        ASSERT_NE(model, nullptr) << lib.error(name);
        const int grip = model->find_node("grip");
        ASSERT_GE(grip, 0);
        const Clip* idle = model->find_clip("idle");
        ASSERT_NE(idle, nullptr);
        std::vector<NodePose> pose = rest_pose(*model);
        sample_clip(*idle, 0, pose);
        const Mat4 bone = local_of(*arms) * node_globals(*model, pose_locals(pose))[grip];
        const Vec3 at = transform_point(bone, {});
        // The bone's axis is its local y (glTF bones point along y).
        const Vec3 along = normalized(transform_point(bone, {0, 1, 0}) - at);

        for (const char* slot : {"2", "3"}) {
            SCOPED_TRACE(std::string("slot ") + slot);
            const Mat4 gun =
                local_of(*hand) *
                pose_matrix(vec(fields, ("vec3_" + std::string(slot)).c_str(), {}),
                            Quat::euler(vec(fields, ("rota3_" + std::string(slot)).c_str(), {})));
            const Vec3 origin = transform_point(gun, {});
            const Vec3 barrel = normalized(transform_point(gun, {0, 0, 1}) - origin);
            EXPECT_LT(length(at - origin), 0.01f)
                << "grip bone at (" << at.x << ", " << at.y << ", " << at.z
                << "), the gun's grip at (" << origin.x << ", " << origin.y << ", " << origin.z
                << ")";
            EXPECT_GT(dot(along, barrel), 0.995f)
                << "the hand points " << along.x << ", " << along.y << ", " << along.z;
        }
    }
}

}  // namespace
}  // namespace zd
