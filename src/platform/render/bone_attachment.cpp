/*
 * Places an object on a joint of an animated body. Follow finds the body, picks its skeleton,
 * resolves the joint name and takes that joint's matrix from BonePoses, then writes world position
 * and rotation to the attachment's transform. BonePoses keeps the matrices it has computed until
 * Clear, so attachments on the same body share one pose.
 */
#include "platform/render/bone_attachment.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace rw {

const std::array<mat4, kJointCount>& BonePoses::Of(const Animator* animator, const Skeleton& skeleton) {
    for (const Entry& e : entries_) {
        if (e.animator == animator && e.skeleton == &skeleton) return e.joints;
    }
    // The returned reference points into entries_, so a later call that adds an entry can
    // invalidate it. Use it before asking for another pose.
    entries_.push_back(Entry{animator, &skeleton, {}});
    // Without an animator, or when it has no pose to sample, pose is null and PoseJoints gives the
    // rest pose.
    const ClipPose* pose = animator && animator->SamplePose(scratch_) ? &scratch_ : nullptr;
    PoseJoints(skeleton, pose, entries_.back().joints);
    return entries_.back().joints;
}

void BoneAttachment::OnEnable() { GetRenderWorld().attachments().Add(this, slot_); }
void BoneAttachment::OnDisable() { GetRenderWorld().attachments().Remove(this, slot_); }

SkinnedMeshRenderer* BoneAttachment::followedBody() {
    if (SkinnedMeshRenderer* b = body.Get()) return b;
    // The last body found is kept only while it is active and still shows a body model; otherwise
    // the search below runs again.
    if (SkinnedMeshRenderer* f = found_.Get(); f && f->isActiveAndEnabled() && IsBodyModel(f->model)) return f;
    found_.Reset();
    const Animator* animator = sceneObject().GetComponentInParent<Animator>();
    if (!animator) return nullptr;
    for (SkinnedMeshRenderer* r : animator->sceneObject().GetComponentsInChildren<SkinnedMeshRenderer>()) {
        if (r->enabled() && IsBodyModel(r->model)) {
            found_ = r;
            return r;
        }
    }
    return nullptr;
}

void BoneAttachment::WarnOnce(const std::string& problem) {
    // Follow may fail on every call, so a repeated message is dropped. A successful Follow clears
    // warned_, and the same problem can then be reported again.
    if (warned_ == problem) return;
    warned_ = problem;
    Log::Warning("BoneAttachment on \"" + name() + "\": " + problem);
}

bool BoneAttachment::Follow(BonePoses& poses) {
    SkinnedMeshRenderer* b = followedBody();
    if (!b) {
        WarnOnce("no body model to follow");
        return false;
    }
    const Skeleton& skeleton = HumanSkeleton(IsMaleModel(b->model));
    int j = -1;
    vec3 local = offset;
    // Point names are tried before joint names. A point adds its own offset to the user's, both in
    // the space of the joint that carries it.
    if (const SkeletonPoint* point = skeleton.FindPoint(joint)) {
        j = point->joint;
        local += point->offset;
    } else {
        j = FindHumanJoint(joint);
    }
    if (j < 0) {
        WarnOnce("no joint or point \"" + joint + "\"");
        return false;
    }
    warned_.clear();
    const mat4& jointModel = poses.Of(b->sceneObject().GetComponentInParent<Animator>(), skeleton)[j];
    const Transform& model = b->transform();
    // The position goes through the body's full matrix, so its scale moves the attachment too. The
    // rotation is built from rotations alone, which keeps that scale out of the quaternion.
    transform().SetPosition(vec3(model.localToWorld() * jointModel * vec4(local, 1)));
    transform().SetRotation(glm::normalize(model.rotation() * glm::quat_cast(glm::mat3(jointModel)) * rotation));
    return true;
}

}  // namespace rw
