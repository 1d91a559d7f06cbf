// The authored clips: every animation state of the player, the hentai man, the men and the
// story extras has one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/animation.h"

namespace rw {
namespace {

TEST(AnimClipsTest, EveryStateHasAWellFormedClip) {
    AnimationLibrary library;
    std::vector<std::string> errors;
    library.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim", &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const char* states[] = {
        // AnimState
        "Idle", "Thinking", "Walking", "Dancing", "Dead", "Run", "RunExpandHands", "Slip", "Sad", "Jump",
        "FallDown", "StandUp", "MovingOnGlass", "PushingWall", "StandTop", "ButtShaking", "KickBoyFriend",
        "Suffering", "PoorLover", "JumpFlip", "HentaiIdle", "HentaiWasHit", "HentaiShowSuck",
        "PlayerKickHentaiMan", "Fat2", "Fat3", "Thin2", "Thin3",
        // FollowAnimState (Walking is shared)
        "Kneel", "Shake", "Support", "IsKickedByTheGirl",
        // the extras of the staged stories
        "NewBoyIdle", "Thin3_Idle", "StandWithLover", "Boy_PoorIdle", "WalkingWithLover",
    };
    for (const char* name : states) {
        const AnimationClip* clip = library.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0) << name;
        for (const JointTrack& t : clip->tracks) {
            bool known = false;
            for (const char* j : kHumanoidJoints) known = known || t.joint == j;
            EXPECT_TRUE(known) << name << " names joint " << t.joint;
        }
        // A loop ends where it starts, so it plays without a jump.
        if (clip->loop) {
            for (const JointTrack& t : clip->tracks) {
                const quat a = t.keys.front().rotation, b = t.keys.back().rotation;
                EXPECT_GT(std::abs(glm::dot(a, b)), 0.9999f) << name << " " << t.joint;
            }
        }
    }
}

}  // namespace
}  // namespace rw
