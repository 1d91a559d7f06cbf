#pragma once
// BoneAttachment: a point that follows a joint of an animated character, so that an object
// parented under it (a bat in her hand, a crown on her head) moves with the animation.
//
//   auto& hand = engine.CreateObject("Hand", &body.transform()).AddComponent<BoneAttachment>();
//   hand.joint = "hand.R";
//   engine.CreateObject("Bat", &hand.transform());   // placed in the hand's space
//
// Every frame after LateUpdate (where Animators advance) and before drawing, the render world
// puts each enabled attachment's object on its joint of the body's current pose: world position
// and rotation (its local scale is kept). A body's skeleton is posed on the CPU once a frame, and
// only when an attachment follows it; headless runs pose nothing else.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/humanoid_skeleton.h"

namespace rw {

class Animator;
class SkinnedMeshRenderer;

// The joint model matrices of one frame, computed once per body.
class BonePoses {
public:
    void Clear() { entries_.clear(); }
    const std::array<mat4, kJointCount>& Of(const Animator* animator, const Skeleton& skeleton);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const Animator* animator;
        const Skeleton* skeleton;
        std::array<mat4, kJointCount> joints;
    };
    std::vector<Entry> entries_;
    ClipPose scratch_;
};

class BoneAttachment : public Component {
public:
    // A joint of kHumanoidJoints ("head", "lowerArm.R") or a point of the skeleton ("hand.L",
    // "hand.R", "headTop").
    std::string joint = "head";
    vec3 offset{0};              // in the joint's space, model units, added to a point's own
    quat rotation{1, 0, 0, 0};   // in the joint's space
    // The body followed: its skeleton, pose (the Animator on it or above it, as the renderer
    // takes) and placement. Empty: the first active body model under the nearest Animator above
    // the attachment, looked up again when that one is switched off (an outfit change).
    Ref<SkinnedMeshRenderer> body;

    // The body followed now; nullptr when there is none (the attachment then stays put).
    SkinnedMeshRenderer* followedBody();
    // Puts the object on its joint now; false (and a warning, once) when it cannot.
    bool Follow(BonePoses& poses);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    void WarnOnce(const std::string& problem);

    int slot_ = -1;
    Ref<SkinnedMeshRenderer> found_;
    std::string warned_;
};

}  // namespace rw
