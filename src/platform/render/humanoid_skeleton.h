#pragma once
// The skeleton of the procedural characters (SkinnedMeshRenderer's body models): the humanoid
// joints, their parents and rest positions, named points on the bones, and posing it from a
// sampled clip. No GL here: the renderer skins with it and the engine places objects on it.
// Model units: feet at y = 0, facing +z; at rest every joint is unrotated, so a joint's space is
// the model's axes moved to the joint.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/math.h"

namespace rw {

inline constexpr int kJointCount = 13;  // in the order of kHumanoidJoints
static_assert(std::size(kHumanoidJoints) == kJointCount);
enum HumanJoint {
    kHips, kSpine, kChest, kNeck, kHead, kUpperArmL, kUpperArmR, kLowerArmL, kLowerArmR,
    kUpperLegL, kUpperLegR, kLowerLegL, kLowerLegR
};

// A named place on a bone: offset in the joint's space, model units.
struct SkeletonPoint {
    std::string name{};
    int joint = kHips;
    vec3 offset{0};
};

struct Skeleton {
    std::array<int, kJointCount> parent{};
    std::array<vec3, kJointCount> rest{};  // joint positions in model space
    // "hand.L" and "hand.R" (the middle of the palm, at the end of the forearm) and "headTop"
    // (the crown of the head); the body mesh is built around them.
    std::vector<SkeletonPoint> points{};

    const SkeletonPoint* FindPoint(std::string_view name) const;
    // A point's position at rest, in model space.
    vec3 RestPoint(const SkeletonPoint& point) const { return rest[point.joint] + point.offset; }
};

// Index of a kHumanoidJoints name, or -1.
int FindHumanJoint(std::string_view name);

const Skeleton& HumanSkeleton(bool male);
bool IsBodyModel(const std::string& model);
bool IsMaleModel(const std::string& model);

// Each joint's model matrix for a pose (nullptr: the rest pose).
void PoseJoints(const Skeleton& skeleton, const ClipPose* pose, std::array<mat4, kJointCount>& jointModel);
// Skinning matrices for a pose (nullptr: the rest pose), and the joints' model matrices if asked.
void PoseSkeleton(const Skeleton& skeleton, const ClipPose* pose, std::array<mat4, kJointCount>& skin,
                  std::array<mat4, kJointCount>* jointModel = nullptr);

}  // namespace rw
