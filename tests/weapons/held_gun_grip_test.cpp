// The first-person arms hold the weapon the player carries: in the arms' idle pose the right
// hand's `grip` bone sits on the held gun's grip (the gun model's origin) and points along its
// barrel, for the pistol slot and the rifle slot, and in the knife's idle on the knife's grip,
// along its blade, as the content places the arms and the weapons under the camera.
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

// The slots' template arrays, slot 1 first.
const char* const kSlotWeapons[] = {"melee_weapon", "secondary_weapon", "primary_weapon"};

// Where a weapon template draws its model, from the template's root: the root itself, or the
// child that carries the mesh (the knife's hit box stays on the root where the slot hangs it,
// its blade is drawn in the fist).
Mat4 drawn_model_pose(const json& weapons, const json& template_ref) {
    const std::string name = template_ref.get<std::string>().substr(1);  // "@weapon_knife"
    const json& t = weapons["templates"][name];
    if (t.contains("mesh") || !t.contains("children")) return Mat4{};
    for (const json& c : t["children"])
        if (c.contains("mesh")) return local_of(c);
    return Mat4{};
}

TEST(HeldGunGrip, TheArmsIdleGripBoneHoldsTheKnifeThePistolAndTheRifle) {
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
        // The knife (slot 1) is held in the knife's own idle, the guns in the arms' idle.
        const struct {
            const char* slot;
            const char* clip;
        } held[] = {{"1", "knife_idle"}, {"2", "idle"}, {"3", "idle"}};
        for (const auto& [slot, clip_name] : held) {
            SCOPED_TRACE(std::string("slot ") + slot + ", clip " + clip_name);
            const Clip* clip = model->find_clip(clip_name);
            ASSERT_NE(clip, nullptr);
            std::vector<NodePose> pose = rest_pose(*model);
            sample_clip(*clip, 0, pose);
            const Mat4 bone = local_of(*arms) * node_globals(*model, pose_locals(pose))[grip];
            const Vec3 at = transform_point(bone, {});
            // The bone's axis is its local y (glTF bones point along y).
            const Vec3 along = normalized(transform_point(bone, {0, 1, 0}) - at);
            const Mat4 gun =
                local_of(*hand) *
                pose_matrix(vec(fields, ("vec3_" + std::string(slot)).c_str(), {}),
                            Quat::euler(vec(fields, ("rota3_" + std::string(slot)).c_str(), {}))) *
                drawn_model_pose(weapons, fields[kSlotWeapons[slot[0] - '1']][0]);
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
