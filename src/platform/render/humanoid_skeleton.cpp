/*
 * Builds the two body skeletons and turns a sampled clip pose into matrices. PoseJoints walks the
 * parent chain to get each joint's place in model space, and PoseSkeleton goes on from there to
 * the matrices that deform the mesh. Names resolve either to a joint index or to a named point
 * that hangs on a joint.
 */
#include "platform/render/humanoid_skeleton.h"

#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/skinned_mesh_renderer.h"

namespace rw {
namespace {

Skeleton MakeSkeleton(bool male) {
    Skeleton s;
    const float k = male ? 1.06f : 1.0f;    // men are a little taller
    const float sh = male ? 0.215f : 0.19f;  // shoulder half width
    // Listed in HumanJoint order. Every parent has a lower index than its child, and PoseJoints
    // depends on that.
    s.parent = {-1, kHips, kSpine, kChest, kNeck, kChest, kChest, kUpperArmL, kUpperArmR, kHips, kHips, kUpperLegL, kUpperLegR};
    s.rest[kHips] = vec3(0, 0.95f, 0) * k;
    s.rest[kSpine] = vec3(0, 1.05f, 0) * k;
    s.rest[kChest] = vec3(0, 1.25f, 0) * k;
    s.rest[kNeck] = vec3(0, 1.45f, 0) * k;
    s.rest[kHead] = vec3(0, 1.55f, 0) * k;
    // k scales only the height here; the sideways distance comes from sh, which already differs
    // between the two bodies.
    s.rest[kUpperArmL] = vec3(-sh, 1.41f * k, 0);
    s.rest[kUpperArmR] = vec3(sh, 1.41f * k, 0);
    s.rest[kLowerArmL] = vec3(-sh - 0.025f, 1.13f * k, 0);
    s.rest[kLowerArmR] = vec3(sh + 0.025f, 1.13f * k, 0);
    s.rest[kUpperLegL] = vec3(-0.09f, 0.90f * k, 0);
    s.rest[kUpperLegR] = vec3(0.09f, 0.90f * k, 0);
    s.rest[kLowerLegL] = vec3(-0.09f, 0.48f * k, 0);
    s.rest[kLowerLegR] = vec3(0.09f, 0.48f * k, 0);
    // The forearm reaches on along the upper arm's line to the wrist; the palm hangs below it.
    for (auto [name, upper, lower] : {std::tuple{"hand.L", kUpperArmL, kLowerArmL}, std::tuple{"hand.R", kUpperArmR, kLowerArmR}}) {
        // The upper arm drops 0.28 (times k), so this factor makes the forearm drop 0.25 along the
        // same line. For the woman the wrist is about (-0.022, -0.25, 0) from the left elbow, and
        // the palm point lies 0.045 lower.
        const vec3 wrist = (s.rest[lower] - s.rest[upper]) * (0.25f / 0.28f);
        s.points.push_back({name, lower, wrist + vec3(0, -0.045f, 0)});
    }
    s.points.push_back({"headTop", kHead, vec3(0, 0.075f + (male ? 0.118f : 0.12f), 0.005f)});
    return s;
}

}  // namespace

const SkeletonPoint* Skeleton::FindPoint(std::string_view name) const {
    for (const auto& p : points) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

int FindHumanJoint(std::string_view name) {
    for (int j = 0; j < kJointCount; ++j) {
        if (name == kHumanoidJoints[j]) return j;
    }
    return -1;
}

const Skeleton& HumanSkeleton(bool male) {
    // Both are built on the first call and live until the program ends, so their addresses stay
    // fixed; BonePoses uses the address as part of its key.
    static const Skeleton woman = MakeSkeleton(false);
    static const Skeleton man = MakeSkeleton(true);
    return male ? man : woman;
}

bool IsBodyModel(const std::string& model) { return model == Models::kWoman || model == Models::kMan; }
bool IsMaleModel(const std::string& model) { return model == Models::kMan; }

void PoseJoints(const Skeleton& sk, const ClipPose* pose, std::array<mat4, kJointCount>& model) {
    for (int j = 0; j < kJointCount; ++j) {
        quat r(1, 0, 0, 0);
        if (pose) {
            // A joint the clip does not animate keeps the identity rotation, as at rest.
            if (const quat* q = pose->Find(kHumanoidJoints[j])) r = *q;
        }
        // Rest positions are in model space, so the parent's is subtracted to get the bone's own
        // offset: the woman's spine is 1.05 - 0.95 = 0.10 above her hips.
        vec3 offset = sk.parent[j] < 0 ? sk.rest[j] : sk.rest[j] - sk.rest[sk.parent[j]];
        // Added to the hips alone; the other joints inherit it through their parents' matrices.
        if (j == kHips && pose) offset += pose->rootOffset;
        mat4 local = glm::translate(mat4(1), offset) * glm::mat4_cast(r);
        // Reads the parent's finished matrix, which is why parents must come first in the joint
        // order.
        model[j] = sk.parent[j] < 0 ? local : model[sk.parent[j]] * local;
    }
}

void PoseSkeleton(const Skeleton& sk, const ClipPose* pose, std::array<mat4, kJointCount>& skin,
                  std::array<mat4, kJointCount>* jointModelOut) {
    std::array<mat4, kJointCount> model;
    PoseJoints(sk, pose, model);
    // Mesh vertices are in model space, so the rest position is taken off first to bring them into
    // the joint's space, then the pose is applied. At rest the two cancel out to the identity.
    for (int j = 0; j < kJointCount; ++j) skin[j] = model[j] * glm::translate(mat4(1), -sk.rest[j]);
    if (jointModelOut) *jointModelOut = model;
}

}  // namespace rw
