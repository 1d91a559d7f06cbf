// Attachment points: objects placed on a joint of an animated character, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/log_capture.h"

namespace rw {
namespace {

// Poses animated characters without drawing them and checks that objects attached to a joint end
// up where the skeleton puts it. The fixture's characters share one clip, one controller and one
// library; Make builds a character and Attach hangs a BoneAttachment under an object. RunFrames
// advances the Animators and then places the attachments, so transforms are read only after it.
// The expected places are worked out from the rest skeleton and compared axis by axis within a
// tolerance.
void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class BoneAttachmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The right arm swings out sideways, 90 degrees in one second.
        AnimationClip raise;
        raise.name = "Raise";
        raise.length = 1;
        // The arm's angle grows evenly between the two keys, 90 degrees times the seconds played,
        // and the follow test computes its expected pose from that.
        raise.AddKey("upperArm.R", 0, vec3(0)).AddKey("upperArm.R", 1, vec3(0, 0, 90));
        library.Add(raise);
        // The state names no clip of its own, so it plays the clip that has its name.
        controller->AddState({.name = "Raise"});
    }

    struct Character {
        SceneObject* root;
        Animator* animator;
        SkinnedMeshRenderer* body;
    };
    // A root with the Animator and its body on a child, as the player's body and outfits are built.
    Character Make(const char* model, vec3 at, vec3 euler) {
        Character c;
        c.root = &engine.CreateObject(model);
        c.root->transform().SetPosition(at);
        c.root->transform().SetEulerAngles(euler);
        c.animator = &c.root->AddComponent<Animator>();
        c.animator->SetLibrary(&library);
        c.animator->SetController(controller);
        // The Animator is on the root and not on this object, so the body has to take its pose
        // from a parent.
        c.body = &engine.CreateObject("outfit", &c.root->transform()).AddComponent<SkinnedMeshRenderer>();
        c.body->model = model;
        return c;
    }
    BoneAttachment& Attach(SceneObject& under, const char* joint) {
        auto& a = engine.CreateObject(joint, &under.transform()).AddComponent<BoneAttachment>();
        a.joint = joint;
        return a;
    }

    AnimationLibrary library;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    // Declared last and therefore destroyed first, while the library its Animators point to still
    // exists.
    Engine engine;
};

TEST_F(BoneAttachmentTest, APointFollowsTheAnimatedArmAndCarriesItsChildren) {
    for (const char* model : {Models::kWoman, Models::kMan}) {
        SCOPED_TRACE(model);
        // The root is moved and turned, so a result left in the model's own space would not match.
        Character c = Make(model, {2, 0, 5}, {0, 90, 0});
        BoneAttachment& hand = Attach(*c.root, "hand.R");
        BoneAttachment& crown = Attach(*c.root, "headTop");
        SceneObject& bat = engine.CreateObject("bat", &hand.transform());
        bat.transform().SetLocalPosition({0, -0.1f, 0});

        const Skeleton& sk = HumanSkeleton(IsMaleModel(model));
        const vec3 shoulder = sk.rest[kUpperArmR];
        const vec3 palm = sk.RestPoint(*sk.FindPoint("hand.R"));
        const Transform& root = c.root->transform();
        for (float seconds : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(seconds);
            // Play takes a fraction of the clip, which equals seconds here because the clip is 1
            // second long.
            c.animator->Play("Raise", -1, seconds);
            engine.RunFrames(1);  // the same frame's pose, after the Animator has advanced
            // The frame adds 1/60 second before the pose is read: starting at 0.5 the arm stands
            // at 90 * 0.5167 = 46.5 degrees. The minimum holds it at 90 once the clip has ended.
            const quat arm = EulerToQuat(vec3(0, 0, 90 * std::min(seconds + 1 / 60.0f, 1.0f)));
            // The palm turns about the shoulder, and so do the bat's hanging end and its axes.
            ExpectNear(hand.transform().position(), root.TransformPoint(shoulder + arm * (palm - shoulder)));
            ExpectNear(bat.transform().position(),
                       root.TransformPoint(shoulder + arm * (palm + vec3(0, -0.1f, 0) - shoulder)));
            ExpectNear(bat.transform().up(), root.TransformDirection(arm * kUp));
            // The head does not move with the arm.
            ExpectNear(crown.transform().position(), root.TransformPoint(sk.RestPoint(*sk.FindPoint("headTop"))));
        }
        EXPECT_EQ(crown.followedBody(), c.body);
        c.root->SetActive(false);
    }
}

TEST_F(BoneAttachmentTest, JointsTakeAnOffsetAndABodyCanBeNamed) {
    Character c = Make(Models::kWoman, {0, 0, 0}, {0, 0, 0});
    c.animator->speed = 0;  // the rest pose
    c.body->transform().SetLocalPosition({1, 0, 0});  // the model is drawn where its renderer is
    BoneAttachment& elbow = Attach(*c.root, "lowerArm.R");
    // The offset is not turned by the attachment's own rotation: the expected place is straight
    // below the joint by 0.2, while the 30 degrees show only in the up axis.
    elbow.offset = {0, -0.2f, 0};
    elbow.rotation = EulerToQuat({0, 0, 30});
    // An object elsewhere in the scene, told which body to follow.
    SceneObject& elsewhere = engine.CreateObject("elsewhere");
    elsewhere.transform().SetPosition({5, 5, 5});
    BoneAttachment& head = Attach(elsewhere, "head");
    // Nothing above this object has an Animator, so the body must be named; the object's own place
    // at (5, 5, 5) then has no effect.
    head.body = c.body;
    engine.RunFrames(1);

    const Skeleton& sk = HumanSkeleton(false);
    ExpectNear(elbow.transform().position(), vec3(1, 0, 0) + sk.rest[kLowerArmR] + vec3(0, -0.2f, 0), 1e-3f);
    ExpectNear(elbow.transform().up(), EulerToQuat({0, 0, 30}) * kUp, 1e-3f);
    ExpectNear(head.transform().position(), vec3(1, 0, 0) + sk.rest[kHead]);
}

TEST_F(BoneAttachmentTest, AnOutfitChangeIsFollowedAndBadNamesWarnOnce) {
    Character c = Make(Models::kWoman, {0, 0, 0}, {0, 0, 0});
    auto& other = engine.CreateObject("outfit2", &c.root->transform()).AddComponent<SkinnedMeshRenderer>();
    other.transform().SetLocalPosition({0, 0, 3});
    // With one outfit active at a time, the attachment has a single body to choose, and the offset
    // of 3 in z shows which one it took.
    other.sceneObject().SetActive(false);
    BoneAttachment& head = Attach(*c.root, "head");
    engine.RunFrames(1);
    EXPECT_NEAR(head.transform().position().z, 0, 1e-5f);

    c.body->sceneObject().SetActive(false);
    other.sceneObject().SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(head.followedBody(), &other);
    EXPECT_NEAR(head.transform().position().z, 3, 1e-5f);

    test::LogCapture log;
    head.joint = "tail";
    // An unknown joint leaves the transform alone, so the place set here must survive the frames.
    head.transform().SetPosition({9, 9, 9});
    engine.RunFrames(3);
    ExpectNear(head.transform().position(), {9, 9, 9});  // stays put
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.Has("no joint or point \"tail\""));

    BoneAttachment& loose = Attach(engine.CreateObject("nobody"), "head");  // no Animator above it
    engine.RunFrames(2);
    EXPECT_EQ(loose.followedBody(), nullptr);
    EXPECT_TRUE(log.Has("no body model to follow"));
    // The bad joint has now been through five frames and the missing body through two, yet each
    // has warned only once.
    EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(BoneAttachmentTest, OnlyBodiesWithAnEnabledAttachmentArePosed) {
    std::vector<Character> crowd;
    for (int i = 0; i < 20; ++i) crowd.push_back(Make(i % 2 ? Models::kMan : Models::kWoman, {i, 0, 0}, {0, 0, 0}));
    RenderWorld& world = engine.System<RenderWorld>();
    engine.RunFrames(1);
    EXPECT_EQ(world.posedBodies(), 0u);

    Attach(*crowd[3].root, "hand.R");
    Attach(*crowd[3].root, "headTop");  // the same body: posed once
    BoneAttachment& bat = Attach(*crowd[8].root, "hand.L");
    engine.RunFrames(1);
    // Three attachments, but only two different bodies out of twenty. The count is for the latest
    // frame, which is why it can fall to 1 below.
    EXPECT_EQ(world.posedBodies(), 2u);

    bat.SetEnabled(false);
    // Read before the arm pose changes, to compare with the place after a frame in which the
    // attachment is off.
    const vec3 held = bat.transform().position();
    crowd[8].animator->Play("Raise", -1, 1);
    engine.RunFrames(1);
    EXPECT_EQ(world.posedBodies(), 1u);
    ExpectNear(bat.transform().position(), held);  // a disabled point stays where it was
}

}  // namespace
}  // namespace rw
