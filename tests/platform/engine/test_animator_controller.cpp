// Animator controllers as data: the file format, its refusals, the registry, the start-up load,
// and the cross-fades their transitions ask for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

// Sample controller shared by the parsing, playback and loading tests. It is built so that
// shortcuts show: the default is the second state, Hop plays a clip with another name, Stand
// leaves its fields out, Wait has a length but no clip in the tests below, and two transitions
// answer to Rest. The tests count frames against its numbers, so a change to a speed, length or
// blend means new frame counts there.
constexpr const char* kHopper = R"({
  "name": "Hopper",
  "default": "Stand",
  "states": [
    {"name": "Hop", "clip": "Jump", "speed": 2, "loop": false},
    {"name": "Stand"},
    {"name": "Wait", "length": 0.5}
  ],
  "triggers": ["Go", "Rest"],
  "transitions": [
    {"from": "Hop", "atEnd": true, "to": "Wait", "blend": 0.25},
    {"from": "Wait", "atEnd": true, "to": "Stand"},
    {"from": "*", "trigger": "Go", "to": "Hop", "blend": 0.1},
    {"trigger": "Rest", "to": "Stand"},
    {"from": "Stand", "trigger": "Rest", "to": "Wait"}
  ]
})";

// The five authored transitions end up in two places. The two with "atEnd" are folded into their
// source state as next and nextBlend, while the three with a trigger stay in c.transitions in file
// order.
TEST(AnimatorControllerFile, ReadsStatesTriggersAndTransitions) {
    AnimatorController c;
    ASSERT_EQ(ParseAnimatorController(kHopper, "hopper.json", c), "");
    EXPECT_EQ(c.name, "Hopper");
    EXPECT_EQ(c.defaultState, "Stand");
    ASSERT_EQ(c.states.size(), 3u);
    const AnimatorState& hop = c.states[0];
    EXPECT_EQ(hop.clipName(), "Jump");
    EXPECT_EQ(hop.speed, 2);
    // Comparing with a filled optional tells an authored false from a flag left out, which must
    // stay empty so that the clip's own flag applies.
    EXPECT_EQ(hop.loop, std::optional<bool>(false));
    EXPECT_EQ(hop.next, "Wait");
    EXPECT_EQ(hop.nextBlend, 0.25f);
    EXPECT_EQ(c.states[1].clipName(), "Stand");  // the state's own name
    EXPECT_FALSE(c.states[1].loop.has_value());  // the clip's own flag
    EXPECT_EQ(c.states[2].length, 0.5f);
    EXPECT_EQ(c.states[2].next, "Stand");
    EXPECT_EQ(c.triggers, (std::vector<std::string>{"Go", "Rest"}));
    // Five entries less the two folded into Hop and Wait. The order matters because the first
    // match wins when a trigger fires.
    ASSERT_EQ(c.transitions.size(), 3u);
    EXPECT_EQ(c.transitions[0].from, "");  // "*": any state
    EXPECT_EQ(c.transitions[0].blend, 0.1f);
    EXPECT_EQ(c.transitions[1].from, "");  // no "from": any state
    EXPECT_EQ(c.transitions[2].from, "Stand");
}

// One refused text, with the field path and the wording its message must contain.
struct BadController {
    std::string text;
    const char* field;  // "" when the message names no field
    const char* expected;
};

// Wraps raw JSON for the states in an otherwise valid controller. The rest is pasted straight
// after the states value, so it has to bring its own leading comma, as in , "default": "Z".
std::string Controller(const std::string& states, const std::string& rest = "") {
    return R"({"name": "C", "states": )" + states + rest + "}";
}

TEST(AnimatorControllerFile, MalformedFilesAreRefusedWithFileFieldAndExpectation) {
    // Two valid states, so that the cases built on them fail for their default, triggers or
    // transitions and not for their states.
    const std::string two = R"([{"name": "A"}, {"name": "B", "loop": false}])";
    auto with = [&](const std::string& rest) { return Controller(two, rest); };
    // Well-formed JSON that the name alone fills to the cap and the wrapper pushes over it. It has
    // no states either, so the expected message also shows that size is checked before the fields.
    const std::string huge = R"({"name": ")" + std::string(AnimatorControllerLibrary::kMaxFileBytes, 'x') + R"("})";
    // Paths in the field column use the index in the file, counted from 0, so a fault in the
    // second state reads states[1].name. The size and depth limits are written out as text in the
    // expected messages and have to follow the library's constants when those change.
    const BadController cases[] = {
        {"{not json", "", "expected JSON text"},
        {std::string(20, '[') + std::string(20, ']'), "", "nested at most 8 deep"},
        {huge, "", "at most 262144 bytes"},
        {"[]", "(top level)", "an object"},
        {R"({"states": [{"name": "A"}]})", "name", "a non-empty string"},
        {R"({"name": "", "states": [{"name": "A"}]})", "name", "a non-empty string"},
        {R"({"name": "C", "states": []})", "states", "a non-empty array"},
        {R"({"name": "C", "states": [{"name": "A"}], "stats": 1})", "stats",
         "one of the fields name, default, states, triggers, transitions"},
        {Controller("[3]"), "states[0]", "a state object"},
        {Controller(R"([{"clip": "A"}])"), "states[0].name", "a non-empty string"},
        {Controller(R"([{"name": "A"}, {"name": "A"}])"), "states[1].name", "a state name not used before"},
        {Controller(R"([{"name": "A", "speed": -1}])"), "states[0].speed", "a number >= 0"},
        {Controller(R"([{"name": "A", "speed": "fast"}])"), "states[0].speed", "a number >= 0"},
        {Controller(R"([{"name": "A", "loop": 1}])"), "states[0].loop", "true or false"},
        {Controller(R"([{"name": "A", "length": 0}])"), "states[0].length", "above 0"},
        {Controller(R"([{"name": "A", "clip": ""}])"), "states[0].clip", "a non-empty string"},
        {Controller(R"([{"name": "A", "lop": true}])"), "states[0].lop",
         "one of the fields name, clip, speed, loop, length"},
        {with(R"(, "default": "Z")"), "default", "the name of a state"},
        {with(R"(, "triggers": "Go")"), "triggers", "an array of trigger names"},
        {with(R"(, "triggers": ["Go", "Go"])"), "triggers[1]", "a trigger name not used before"},
        {with(R"(, "transitions": {})"), "transitions", "an array of transition objects"},
        {with(R"(, "transitions": [{"from": "A", "to": "Z", "atEnd": true}])"), "transitions[0].to",
         "the name of a state"},
        {with(R"(, "transitions": [{"from": "Z", "to": "A", "atEnd": true}])"), "transitions[0].from",
         "the name of a state, or \"*\""},
        {with(R"(, "transitions": [{"from": "A", "to": "B"}])"), "transitions[0]", "either \"trigger\" or \"atEnd\""},
        {with(R"(, "triggers": ["Go"], "transitions": [{"from": "A", "to": "B", "atEnd": true, "trigger": "Go"}])"),
         "transitions[0]", "either \"trigger\" or \"atEnd\""},
        {with(R"(, "transitions": [{"from": "A", "to": "B", "trigger": "Go"}])"), "transitions[0].trigger",
         "a trigger named in \"triggers\""},
        {with(R"(, "transitions": [{"from": "*", "to": "B", "atEnd": true}])"), "transitions[0].from",
         "a transition at a clip's end"},
        {with(R"(, "transitions": [{"from": "A", "to": "B", "atEnd": false}])"), "transitions[0].atEnd", "true"},
        {with(R"(, "transitions": [{"from": "A", "to": "B", "atEnd": true, "blend": -0.1}])"), "transitions[0].blend",
         "seconds >= 0"},
        {with(R"(, "transitions": [{"from": "A", "to": "B", "atEnd": true}, {"from": "A", "to": "A", "atEnd": true}])"),
         "transitions[1].from", "no other transition at its end"},
        {with(R"(, "transitions": [{"from": "A", "to": "B", "atEnd": true, "exit": 1}])"), "transitions[0].exit",
         "one of the fields"},
    };
    for (const auto& c : cases) {
        // Cut short because the oversized case would otherwise print its whole text with a
        // failure.
        SCOPED_TRACE(c.text.substr(0, 200));
        // A fresh registry for each case, so the size check at the end speaks for this text alone.
        AnimatorControllerLibrary registry;
        const std::string message = registry.LoadJson(c.text, "controllers/bad.json");
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the file's name.
        EXPECT_EQ(message.rfind("controllers/bad.json: ", 0), 0u) << message.substr(0, 300);
        // An empty field string has the terminating zero as its first character, which skips this
        // check for faults in the text as a whole.
        if (*c.field) {
            EXPECT_NE(message.find(std::string("field \"") + c.field + "\": expected"), std::string::npos) << message;
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << message.substr(0, 300);
        // A refusal must leave nothing half registered.
        EXPECT_EQ(registry.size(), 0u);
    }
}

// Clip files are capped the same way.
TEST(AnimatorControllerFile, ClipFilesAreCappedInSizeAndNesting) {
    AnimationLibrary clips;
    // The nesting sits under a member the clip has no use for, which shows that depth is limited
    // for the whole text and not just for the fields that are read.
    const std::string deep = R"({"name": "A", "length": 1, "tracks": {}, "x": )" + std::string(20, '[') +
                             std::string(20, ']') + "}";
    EXPECT_NE(clips.LoadJson(deep, "deep.json").find("deep.json: expected arrays and objects nested at most"),
              std::string::npos);
    const std::string huge = R"({"name": ")" + std::string(AnimationLibrary::kMaxFileBytes, 'x') + R"(", "length": 1,
                               "tracks": {}})";
    EXPECT_NE(clips.LoadJson(huge, "huge.json").find("huge.json: expected a file of at most"), std::string::npos);
    // Brackets inside strings are text, not nesting.
    EXPECT_EQ(clips.LoadJson(R"({"name": ")" + std::string(30, '[') + R"(", "length": 1, "tracks": {}})", "ok.json"), "");
    // Only the last clip went in. The two refused files left nothing behind.
    EXPECT_EQ(clips.size(), 1u);
}

// Makes a clip with a single key at time 0, so the arm holds one angle for the whole length. A
// sampled pose then depends on the fade weight alone and not on where the clip stands.
AnimationClip Clip(const char* name, float length, bool loop, float armZ) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    clip.AddKey("upperArm.R", 0, vec3(0, 0, armZ));
    return clip;
}

// Reads the arm's angle in degrees from a pose, folded from 0..360 into -180..180: 350 becomes
// -10. Without the fold, a rounding error just below zero would read as nearly 360 and fail the
// near checks.
float ArmZ(const ClipPose& pose) {
    const quat* q = pose.Find("upperArm.R");
    // A pose without the bone reads as 0, the same angle Stand gives, so the tests first assert
    // that SamplePose returned true.
    if (!q) return 0;
    float z = QuatToEuler(*q).z;
    return z > 180 ? z - 360 : z;
}

// The declaration order of the members matters. The engine has to exist before the animator
// reference is taken from it, and the clip library the animator points to is declared earlier so
// that it outlives the engine.
class ControllerPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Jump holds the arm at 80 degrees and Stand at 0, so a mix of the two reads directly as a
        // weight. There is no clip called Wait.
        clips.Add(Clip("Jump", 0.5f, false, 80));
        clips.Add(Clip("Stand", 1, true, 0));
        ASSERT_EQ(registry.LoadJson(kHopper, "hopper.json"), "");
        animator.SetLibrary(&clips);
    }

    AnimationLibrary clips;
    AnimatorControllerLibrary registry;
    Engine engine;
    Animator& animator = engine.CreateObject("model").AddComponent<Animator>();
};

TEST_F(ControllerPlayTest, AnAnimatorIsGivenItsControllerByName) {
    ASSERT_TRUE(animator.SetControllerByName("Hopper", &registry));
    // The name lookup also starts the controller: a current state is set before any frame has run.
    EXPECT_EQ(animator.currentState(), "Stand");  // the file's default, not its first state
    EXPECT_EQ(animator.controller(), registry.Find("Hopper"));

    test::LogCapture log;
    // An unknown name is reported by the return value and in the log, and the animator goes on
    // with what it had.
    EXPECT_FALSE(animator.SetControllerByName("Nobody", &registry));
    EXPECT_TRUE(log.Has("no animator controller \"Nobody\""));
    EXPECT_EQ(animator.controller(), registry.Find("Hopper"));  // kept

    // Replacing a controller leaves the Animators that play the old one alone.
    auto old = animator.controller();
    auto other = std::make_shared<AnimatorController>();
    other->name = "Hopper";
    other->AddState({.name = "Stand"});
    // Adding under a name already taken replaces the entry, so the size stays 1. A directory load
    // treats a second file with the same name as an error instead.
    registry.Add(other);
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.Find("Hopper"), other);
    EXPECT_EQ(animator.controller(), old);
}

TEST_F(ControllerPlayTest, TriggersAndClipEndsMoveThroughTheAuthoredStates) {
    animator.SetControllerByName("Hopper", &registry);
    animator.SetTrigger("Rest");  // the first transition that matches wins: any state -> Stand
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Stand");

    animator.SetTrigger("Go");
    // Triggers are acted on when a frame runs, so the state is read after one frame and not right
    // after SetTrigger.
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Hop");
    engine.RunFrames(14);  // 0.25 s at speed 2: the 0.5 s clip is over
    EXPECT_EQ(animator.currentState(), "Wait");
    // Frames last 1/60 s, so 30 of them make up the 0.5 s that Wait gives as its length. Its end
    // then leads to Stand, as the file says.
    engine.RunFrames(30);  // a state with its own length and no clip
    EXPECT_EQ(animator.currentState(), "Stand");
}

TEST_F(ControllerPlayTest, ABlendedTransitionMixesThePoseOverItsTime) {
    animator.SetControllerByName("Hopper", &registry);
    animator.Play("Hop", -1, 0);
    engine.RunFrames(15);  // Hop ends; Wait (no clip: the rest pose) fades in over 0.25 s
    ASSERT_EQ(animator.currentState(), "Wait");
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Wait");  // the state changes at once
    ClipPose pose;
    ASSERT_TRUE(animator.SamplePose(pose));
    // Within 1 degree of 80 means the new state weighs at most 1/80 so far.
    EXPECT_NEAR(ArmZ(pose), 80, 1);  // Hop still all but whole
    engine.RunFrames(8);            // about half the fade
    ASSERT_TRUE(animator.SamplePose(pose));
    // Eight frames are 0.133 s, and 0.133 / 0.25 gives a weight of about 0.53, or an arm near 37
    // degrees. One frame adds about 0.067, so the tolerance of 0.02 notices a fade that is a
    // single frame off.
    EXPECT_NEAR(animator.blendWeight(), 8 / 60.0f / 0.25f, 0.02f);
    EXPECT_NEAR(ArmZ(pose), 80 * (1 - animator.blendWeight()), 1);
    engine.RunFrames(8);
    // Sixteen frames are 0.267 s, past the 0.25 s fade. The weight stops at exactly 1 and does not
    // run over.
    EXPECT_EQ(animator.blendWeight(), 1);
    EXPECT_FALSE(animator.SamplePose(pose));  // Wait has no clip data: the renderer's rest pose

    // CrossFade from code; Play cuts a fade short.
    animator.Play("Hop", -1, 0);
    animator.CrossFade("Stand", 0.5f);
    engine.RunFrames(15);
    ASSERT_TRUE(animator.SamplePose(pose));
    // 15 frames are 0.25 s, half of the 0.5 s fade from 80 to 0 degrees.
    EXPECT_NEAR(ArmZ(pose), 40, 2);
    animator.Play("Hop");
    // No frame has run since Play, so the weight and the pose below must have jumped at once.
    EXPECT_EQ(animator.blendWeight(), 1);
    ASSERT_TRUE(animator.SamplePose(pose));
    EXPECT_NEAR(ArmZ(pose), 80, 1e-2f);
}

// Files are taken in name order, which decides both the order of the errors and which of two
// controllers with one name is kept.
TEST(AnimatorControllerLibrary, DirectoryLoadKeepsGoodFilesAndLogsBadOnes) {
    test::TempDir dir("rw_controllers");
    test::WriteFile(dir / "a.json", kHopper);
    test::WriteFile(dir / "b.json", R"({"name": "Broken", "states": [{"name": 1}]})");
    test::WriteFile(dir / "c.json", R"({"name": "Hopper", "states": [{"name": "Stand"}]})");
    // Neither loaded nor reported: the two errors counted below belong to b.json and c.json.
    test::WriteFile(dir / "readme.txt", "not a controller");

    test::LogCapture log;
    AnimatorControllerLibrary registry;
    std::vector<std::string> errors;
    EXPECT_EQ(registry.LoadDirectory(dir.path(), &errors), 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("b.json: field \"states[0].name\": expected a non-empty string"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("c.json: field \"name\""), std::string::npos) << errors[1];
    // The message for a name used twice also names the file that had it first.
    EXPECT_NE(errors[1].find("a.json"), std::string::npos) << errors[1];
    EXPECT_EQ(registry.Find("Hopper")->states.size(), 3u);  // the first file's

    std::vector<std::string> missing;
    // A missing directory counts as one error and loads nothing. It does not throw.
    EXPECT_EQ(registry.LoadDirectory(dir / "nowhere", &missing), 0);
    EXPECT_EQ(missing.size(), 1u);
    // The two refused files and the missing directory. Errors go to the log as well as to the
    // caller's list.
    EXPECT_EQ(log.errors().size(), 3u);
}

// Clips are read from anim and controllers from anim/controllers, and the controllers' states are
// then checked against the clips that were found.
TEST(AnimatorControllerLibrary, StartUpLoadsClipsAndControllersAndWarnsOfMissingClips) {
    test::TempDir content("rw_content");
    std::filesystem::create_directories(content / "anim/controllers");
    test::WriteFile(content / "anim/moves.json", R"({"clips": [{"name": "Jump", "length": 0.5, "tracks": {}},
                                                              {"name": "Stand", "length": 1, "tracks": {}}]})");
    test::WriteFile(content / "anim/controllers/hopper.json", kHopper);
    // Valid as a file, but Gone has neither a clip nor a length of its own. Wait in the hopper
    // file has no clip either, yet its length spares it the warning.
    test::WriteFile(content / "anim/controllers/lost.json", R"({"name": "Lost", "states": [{"name": "Gone"}]})");
    test::WriteFile(content / "anim/controllers/bad.json", R"({"name": "Bad", "states": [{"name": "A"}], "x": 1})");

    test::LogCapture log;
    const AnimationContent loaded = LoadAnimationContent(content.path());
    EXPECT_EQ(loaded.clips, 2);
    // Hopper and Lost. A missing clip is only a warning, so Lost still counts as loaded, while
    // bad.json is refused for its unknown field.
    EXPECT_EQ(loaded.controllers, 2);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("bad.json: field \"x\""), std::string::npos) << loaded.errors[0];
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_EQ(loaded.warnings[0], "animator controller \"Lost\": state \"Gone\" has no clip \"Gone\"");
    EXPECT_EQ(log.errors(), loaded.errors);
    EXPECT_EQ(log.warnings(), loaded.warnings);

    // The shared registry and library are what Animators use by default.
    Engine engine;
    Animator& animator = engine.CreateObject("model").AddComponent<Animator>();
    ASSERT_TRUE(animator.SetControllerByName("Hopper"));
    EXPECT_EQ(animator.clipLength("Jump"), 0.5f);

    // The shared library and registry live on after this test, so they are emptied to keep these
    // clips and controllers out of later tests in the same process.
    AnimationLibrary::Shared().Clear();
    AnimatorControllerLibrary::Shared().Clear();
}

}  // namespace
}  // namespace rw
