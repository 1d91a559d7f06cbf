// The authored clips and controllers: every animation state of the player, the hentai man, the
// men and the story extras has a clip, and the models' controllers name exactly their states.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/engine.h"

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

TEST(AnimClipsTest, TheModelsControllersPlayTheirStatesWithTheirOwnClips) {
    AnimationLibrary library;
    AnimatorControllerLibrary registry;
    std::vector<std::string> errors;
    library.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim", &errors);
    // Every controller file loads.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(RUNWAY_DATA_DIR) + "/anim/controllers")) {
        files += entry.path().extension() == ".json";
    }
    EXPECT_EQ(registry.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim/controllers", &errors), files);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> missing = registry.MissingClips(library);
    EXPECT_TRUE(missing.empty()) << missing.front();

    struct Model {
        const char* controller;
        std::vector<std::string> states;  // in the order of the game's enumeration
    };
    const Model models[] = {
        {"Player",
         {"Idle", "Thinking", "Walking", "Dancing", "Dead", "Run", "RunExpandHands", "Slip", "Sad", "Jump", "FallDown",
          "StandUp", "MovingOnGlass", "PushingWall", "StandTop", "ButtShaking", "KickBoyFriend", "Suffering",
          "PoorLover", "JumpFlip", "HentaiIdle", "HentaiWasHit", "HentaiShowSuck", "PlayerKickHentaiMan", "Fat2",
          "Fat3", "Thin2", "Thin3"}},
        {"Follower", {"Walking", "Kneel", "Shake", "Support", "IsKickedByTheGirl"}},
        {"HentaiMan", {"HentaiIdle", "HentaiShowSuck", "HentaiWasHit"}},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.controller);
        auto c = registry.Find(m.controller);
        ASSERT_NE(c, nullptr);
        std::vector<std::string> names;
        for (const AnimatorState& s : c->states) {
            names.push_back(s.name);
            EXPECT_EQ(s.clipName(), s.name);  // the game names a state and its clip alike
            EXPECT_EQ(s.speed, 1);
        }
        std::vector<std::string> sorted = names, expected = m.states;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }

    // A clip the game does not follow with a request of its own ends in a standing pose; a fall,
    // a death, a jump in flight and a knocked-over man hold their last frame until the next request.
    Engine engine;
    Animator& player = engine.CreateObject("player").AddComponent<Animator>();
    player.SetLibrary(&library);
    player.SetController(registry.Find("Player"));
    EXPECT_EQ(player.currentState(), "Idle");
    struct End {
        const char* state;
        const char* after;
    };
    const End ends[] = {
        {"StandUp", "Idle"}, {"Slip", "Idle"}, {"KickBoyFriend", "Idle"}, {"PlayerKickHentaiMan", "Idle"},
        {"Jump", "Jump"}, {"JumpFlip", "JumpFlip"}, {"FallDown", "FallDown"}, {"Dead", "Dead"},
        {"HentaiWasHit", "HentaiWasHit"},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.state);
        player.Play(e.state, -1, 0);
        engine.RunSeconds(player.GetCurrentStateInfo().length + 0.1f);
        EXPECT_EQ(player.currentState(), e.after);
    }
    Animator& man = engine.CreateObject("man").AddComponent<Animator>();
    man.SetLibrary(&library);
    man.SetController(registry.Find("Follower"));
    EXPECT_EQ(man.currentState(), "Walking");
    man.Play("IsKickedByTheGirl");
    engine.RunSeconds(3);
    EXPECT_EQ(man.currentState(), "IsKickedByTheGirl");
    EXPECT_EQ(man.GetCurrentStateInfo().normalizedTime, 1);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The extras of the staged stories: each has a controller of its own whose states are the names
// the stories play, each with a clip, and they stand, dance or sit without a request.
TEST(AnimClipsTest, TheStoryExtrasControllersHaveTheStatesTheStoriesPlay) {
    AnimationLibrary library;
    AnimatorControllerLibrary registry;
    library.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim");
    registry.LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim/controllers");
    struct Extra {
        const char* controller;
        std::vector<std::string> states;  // the first is the one it starts in
    };
    const Extra extras[] = {
        {"StoryDancer", {"Dance_Sway", "Dance_Clap", "Dance_Cheer"}},
        {"PoolBoy", {"NewBoyIdle", "Fat3"}},
        {"StarBoy", {"Thin3_Idle", "GiveCrown"}},
        {"StarGirl", {"Pose", "Sulk"}},
        {"ChairBoy", {"Wait", "Thin2"}},
        {"BetrayLover", {"StandWithLover", "WalkingWithLover"}},
        {"BetrayGirl", {"StandWithLover", "WalkingWithLover"}},
        {"PoorLoverBoy", {"Boy_PoorIdle", "PoorLover"}},
    };
    Engine engine;
    for (const Extra& e : extras) {
        SCOPED_TRACE(e.controller);
        auto c = registry.Find(e.controller);
        ASSERT_NE(c, nullptr);
        Animator& a = engine.CreateObject(e.controller).AddComponent<Animator>();
        a.SetLibrary(&library);
        a.SetController(c);
        EXPECT_EQ(a.currentState(), e.states.front());
        for (const std::string& state : e.states) {
            ASSERT_NE(c->FindState(state), nullptr) << state;
            const AnimationClip* clip = library.Find(c->FindState(state)->clipName());
            ASSERT_NE(clip, nullptr) << state;
            for (const JointTrack& t : clip->tracks) {
                bool known = false;
                for (const char* j : kHumanoidJoints) known = known || t.joint == j;
                EXPECT_TRUE(known) << state << " names joint " << t.joint;
            }
            if (clip->loop) {
                for (const JointTrack& t : clip->tracks) {
                    EXPECT_GT(std::abs(glm::dot(t.keys.front().rotation, t.keys.back().rotation)), 0.9999f)
                        << state << " " << t.joint;
                }
            }
        }
    }
}

}  // namespace
}  // namespace rw
