// Clips, their loader and the Animator's states, triggers and lengths.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/content_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "support/hostile_json.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace rw {
namespace {

// Checks keyframe animation from the bottom up: sampling a clip's joint and object keys, reading
// clips from JSON into a library, then an Animator that steps through a controller's states and
// plays them. Data flows from JSON or code-built clips into the library, which the Animator looks
// clips up in by name, and out again as a joint pose or as changed part transforms. Expected
// values rest on frames of 1/60 second, so 30 frames are half a second. An Animator needs its
// library and controller set before it is played.
float Yaw(const quat& q) { return QuatToEuler(q).y; }

// A clip whose yaw rises from 0 to 90 degrees and falls back, so it starts and ends in the same
// pose and loops without a jump. The root moves 2 units along z over the same second.
AnimationClip Swing() {
    AnimationClip clip;
    clip.name = "Swing";
    clip.length = 1;
    clip.loop = true;
    clip.AddKey("hips", 0, vec3(0, 0, 0)).AddKey("hips", 0.5f, vec3(0, 90, 0)).AddKey("hips", 1, vec3(0, 0, 0));
    clip.root = {RootKey{0, vec3(0)}, RootKey{1, vec3(0, 0, 2)}};
    return clip;
}

TEST(AnimationClip, SamplesBetweenKeysWrapsLoopsAndHoldsEnds) {
    AnimationClip clip = Swing();
    struct Case {
        float time;
        bool loop;
        float yaw;
    };
    // At 0.25 the time is halfway to the 90-degree key, which gives 45. With looping, 1.25 wraps
    // to 0.25 and -0.25 wraps to 0.75, halfway down again, so both give 45 too. Without looping,
    // 1.25 is clamped to 1, where the last key says 0.
    const Case cases[] = {
        {0.25f, true, 45},  {0.5f, true, 90}, {1.25f, true, 45},  // wraps
        {-0.25f, true, 45}, {1.25f, false, 0},                    // non-looping: clamped to the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Overrides what Swing() set, so the same keys serve both the wrapping and the clamping
        // cases.
        clip.loop = c.loop;
        ClipPose pose = SampleClip(clip, c.time);
        ASSERT_NE(pose.Find("hips"), nullptr);
        EXPECT_NEAR(Yaw(*pose.Find("hips")), c.yaw, 1e-2f);
    }
    clip.loop = false;
    // Halfway between root keys at z = 0 and z = 2.
    EXPECT_NEAR(SampleClip(clip, 0.5f).rootOffset.z, 1, 1e-5f);
    // A joint without keys yields null rather than a zero rotation, so a caller can tell "not
    // animated" from "turned to 0".
    EXPECT_EQ(SampleClip(clip, 0.5f).Find("head"), nullptr);
}

// A part keyed from data and the same keys from code: interpolated between keys (rotation
// spherically), held before the first and after the last; what it does not key is left alone.
class ObjectTrackTest : public test::WorldTest {};

TEST_F(ObjectTrackTest, PoseAPartAndHoldOutsideTheirKeys) {
    AnimationLibrary lib;
    // LoadJson reports problems through its returned text; an empty string means the clip was
    // added.
    ASSERT_EQ(lib.LoadJson(R"({"name": "Pop", "length": 2, "tracks": {}, "objects": {
        "Lid": {"position": [[0.5, 0, 0, 0], [1.5, 2, 4, 0]], "rotation": [[0.5, 0, 0, 0], [1.5, 0, 90, 0]],
                "scale": [[0.5, 1, 1, 1], [1.5, 3, 1, 1]]},
        "Base": {"position": [[0, 0, 1, 0]]},
        "Flap": {"rotation": [[0.5, 0, 170, 0], [1.5, 0, -170, 0]]}}})", "anim/pop.json"), "");
    AnimationClip coded;
    coded.name = "Pop";
    coded.length = 2;
    // The first Lid key leaves out its scale, which has to count as a key of 1: with no key there,
    // the 3 at 1.5 would be held backwards and the case at time 0 would fail.
    coded.AddObjectPose("Lid", 0.5f, vec3(0), vec3(0)).AddObjectPose("Lid", 1.5f, {2, 4, 0}, {0, 90, 0}, {3, 1, 1});
    coded.AddObjectPosition("Base", 0, {0, 1, 0});
    // From 170 to -170 is 20 degrees through 180, but 340 through 0. Interpolating the plain
    // numbers would take the long way and give 0 at the midpoint.
    coded.AddObjectRotation("Flap", 0.5f, {0, 170, 0}).AddObjectRotation("Flap", 1.5f, {0, -170, 0});
    struct Case {
        float time;
        vec3 position, euler, scale;
        float flapYaw;  // the short way round, through 180
    };
    // Time 0 lies before the first Lid key at 0.5, so that key holds. Time 1 is midway between 0.5
    // and 1.5: position (1, 2, 0), yaw 45, and scale x between 1 and 3, which is 2.
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 170},
        {1, {1, 2, 0}, {0, 45, 0}, {2, 1, 1}, 180},
        {9, {2, 4, 0}, {0, 90, 0}, {3, 1, 1}, -170},  // past the clip's end: clamped, the last key holds
    };
    Transform& prop = engine.CreateObject("Prop").transform();
    Transform& lid = engine.CreateObject("Lid", &prop).transform();
    Transform& base = engine.CreateObject("Base", &prop).transform();
    Transform& flap = engine.CreateObject("Flap", &prop).transform();
    // The cast gives both entries one type; a braced list in a range-for cannot be deduced from a
    // mix of const and non-const pointers.
    for (const AnimationClip* clip : {lib.Find("Pop"), static_cast<const AnimationClip*>(&coded)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (clip == &coded ? "code " : "data ") << c.time);
            // Base has position keys alone. Giving its scale and rotation unusual values before
            // each sample exposes code that resets untracked channels to 1 or 0.
            base.SetLocalScale(vec3(2));
            base.SetLocalEulerAngles({0, 30, 0});
            ApplyObjectTracks(*clip, c.time, prop);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(lid.localPosition()[i], c.position[i], 1e-4f);
                EXPECT_NEAR(QuatToEuler(lid.localRotation())[i], c.euler[i], 1e-2f);
                EXPECT_NEAR(lid.localScale()[i], c.scale[i], 1e-4f);
            }
            EXPECT_EQ(base.localPosition(), vec3(0, 1, 0));
            EXPECT_EQ(base.localScale(), vec3(2));
            EXPECT_NEAR(Yaw(base.localRotation()), 30, 1e-3f);
            // A quaternion and its negation are the same rotation, so the dot product may come out
            // as 1 or -1. This also avoids comparing Euler angles at 180, which can equally be
            // read as -180.
            EXPECT_NEAR(std::abs(glm::dot(flap.localRotation(), EulerToQuat({0, c.flapYaw, 0}))), 1, 1e-5f);
        }
    }
}

// Both accepted shapes, a single clip object and a "clips" array, add to the same library: one
// clip from the first call and two from the second make three.
TEST(AnimationLibrary, LoadsOneClipOrAList) {
    AnimationLibrary lib;
    EXPECT_EQ(lib.LoadJson(R"({"name": "Idle", "length": 2, "loop": true,
                               "tracks": {"head": [[0, 0, 0, 0], [2, 10, 0, 0]]}})", "idle.json"), "");
    EXPECT_EQ(lib.LoadJson(R"({"clips": [
                                 {"name": "Push", "length": 0.5, "tracks": {}},
                                 {"name": "Wave", "length": 1, "tracks": {"upperArm.R": [[0.5, 0, 0, 120]]},
                                  "root": [[0, 0, 0, 0], [1, 0, 0.1, 0]]}]})", "props.json"), "");
    ASSERT_EQ(lib.size(), 3u);
    const AnimationClip* idle = lib.Find("Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->length, 2);
    EXPECT_TRUE(idle->loop);
    EXPECT_FALSE(lib.Find("Push")->loop);  // loop is optional
    EXPECT_EQ(lib.Find("Wave")->root.size(), 2u);
    // Time 1 is halfway through the 2-second clip, so x is halfway from 0 to 10. If the head were
    // missing, -1 would fail the check instead of a null pointer being dereferenced.
    EXPECT_NEAR(SampleClip(*idle, 1).Find("head") ? QuatToEuler(*SampleClip(*idle, 1).Find("head")).x : -1, 5, 1e-2f);
}

// One refused text with what its message has to contain: the path of the offending field, which
// appears there in double quotes, and a piece of the expectation. An empty field skips the path
// check, for text that fails before any field is reached.
struct BadClip {
    const char* text;
    const char* field;
    const char* expected;
};

TEST(AnimationLibrary, BadInputIsRefusedWithFileFieldAndExpectation) {
    // Paths join names with dots and count array entries from 0, so a bad second key is reported
    // as [1]. Time order is judged within one channel: position at 0.5 followed by scale keys at
    // 0.2 and 0.1 blames scale[1], not scale[0]. A clip name repeated inside one file is refused
    // as well.
    const BadClip cases[] = {
        {"not json", "", "JSON"},
        {"[1, 2]", "(top level)", "an object"},
        {R"({"length": 1, "tracks": {}})", "name", "non-empty string"},
        {R"({"name": 3, "length": 1, "tracks": {}})", "name", "non-empty string"},
        {R"({"name": "A", "tracks": {}})", "length", "number of seconds above 0"},
        {R"({"name": "A", "length": -1, "tracks": {}})", "length", "above 0"},
        {R"({"name": "A", "length": 1e300, "tracks": {}})", "length", "above 0"},  // no float holds them
        {R"({"name": "A", "length": 1e-50, "tracks": {}})", "length", "above 0"},
        {R"({"name": "A", "length": 1, "loop": "yes", "tracks": {}})", "loop", "true or false"},
        {R"({"name": "A", "length": 1})", "tracks", "an object of joint name"},
        {R"({"name": "A", "length": 1, "tracks": {"head": []}})", "tracks.head", "non-empty array"},
        {R"({"name": "A", "length": 1, "tracks": {"head": [[0, 1, 2]]}})", "tracks.head[0]", "4 numbers"},
        {R"({"name": "A", "length": 1, "tracks": {"head": [[0, 1, 2, "x"]]}})", "tracks.head[0]", "4 numbers"},
        {R"({"name": "A", "length": 1, "tracks": {"head": [[0, 0, 0, 0], [2, 0, 0, 0]]}})", "tracks.head[1]",
         "time within 0..1"},
        {R"({"name": "A", "length": 1, "tracks": {"head": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}})", "tracks.head[1]",
         "time order"},
        {R"({"name": "A", "length": 1, "tracks": {}, "root": [[0, 0, 0]]})", "root[0]", "4 numbers"},
        {R"({"name": "A", "length": 1, "tracks": {}, "objects": []})", "objects", "an object of part path"},
        {R"({"name": "A", "length": 1, "tracks": {}, "objects": {"Left": {}}})", "objects.Left", "position"},
        {R"({"name": "A", "length": 1, "tracks": {}, "objects": {"Left": {"size": [[0, 1, 1, 1]]}}})",
         "objects.Left.size", "\"position\", \"rotation\" or \"scale\""},
        {R"({"name": "A", "length": 1, "tracks": {}, "objects": {"Left": {"position": [[0.5, 0, 0, 0]],
            "scale": [[0.2, 1, 1, 1], [0.1, 1, 1, 1]]}}})",
         "objects.Left.scale[1]", "time order"},
        {R"({"name": "A", "length": 1, "tracks": {}, "objects": {"Left": {"position": [[2, 0, 0, 0]]}}})",
         "objects.Left.position[0]", "time within 0..1"},
        {R"({"clips": {}})", "clips", "non-empty array"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": {}}, {"name": "B", "length": 1}]})", "clips[1].tracks",
         "an object"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": {}}, {"name": "A", "length": 1, "tracks": {}}]})",
         "clips[1].name", "not used before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new library per case keeps the cases apart. Many share the name "A", so a clip left
        // over from one would make the next fail as a duplicate.
        AnimationLibrary lib;
        std::string message = lib.LoadJson(c.text, "anim/bad.json");
        // Finding the prefix with rfind from position 0 is a starts-with test, so the file path
        // must open the message.
        EXPECT_EQ(message.rfind("anim/bad.json: ", 0), 0u) << message;
        if (*c.field) {
            EXPECT_NE(message.find(std::string("\"") + c.field + "\""), std::string::npos) << message;
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(lib.size(), 0u);  // a bad file adds nothing, not even its good clips
    }
}

TEST(AnimationLibrary, HostileFilesAreRefusedWithFileAndProblem) {
    // The size handed over is one byte above the content limit, so the oversized text has to be
    // refused by that limit.
    for (const auto& c : test::HostileJsonTexts("name", ContentJsonLimits{}.maxBytes + 1)) {
        SCOPED_TRACE(c.name);
        // Content has tighter caps than the parser and says them.
        const std::string problem = c.name.rfind("deep", 0) == 0 ? "nested at most"
                                    : c.name == "too large"      ? "a file of at most"
                                                                 : c.problem;
        AnimationLibrary lib;
        const std::string message = lib.LoadJson(c.text, "anim/bad.json");
        // Messages are cut to 200 characters when printed, so a failure on a huge input does not
        // flood the test output.
        EXPECT_EQ(message.rfind("anim/bad.json: ", 0), 0u) << message.substr(0, 200);
        EXPECT_NE(message.find(problem), std::string::npos) << message.substr(0, 200);
        EXPECT_EQ(lib.size(), 0u);
    }
    test::TempDir dir("rw_anim");
    const auto fifo = dir / "clip.json";
    // Opening a named pipe for reading normally blocks until something opens it for writing. The
    // loader has to refuse it by file type; if it simply opened the path, this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    AnimationLibrary lib;
    EXPECT_EQ(lib.LoadFile(fifo.string()), fifo.string() + ": expected a readable file (not a regular file)");
}

// The prefixes a_, b_ and c_ fix the order the test relies on. Directory iteration has no
// guaranteed order, so the loader must order the files itself for a_walk.json to win and for the
// errors to come out as b, then c.
TEST(AnimationLibrary, DirectoryLoadKeepsGoodFilesAndLogsBadOnes) {
    test::TempDir dir("rw_anim");
    test::WriteFile(dir / "a_walk.json", R"({"name": "Walk", "length": 1, "loop": true, "tracks": {}})");
    test::WriteFile(dir / "b_broken.json", R"({"name": "Broken", "length": "long", "tracks": {}})");
    test::WriteFile(dir / "c_again.json", R"({"name": "Walk", "length": 2, "tracks": {}})");
    test::WriteFile(dir / "notes.txt", "not a clip");

    test::LogCapture log;
    AnimationLibrary lib;
    std::vector<std::string> errors;
    EXPECT_EQ(lib.LoadDirectory(dir.path().string(), &errors), 1);
    std::vector<std::string> missing;
    // A directory that does not exist is reported as one error with a count of 0.
    EXPECT_EQ(lib.LoadDirectory((dir / "nowhere").string(), &missing), 0);
    auto logged = log.errors();

    // The first file to use a name keeps it: length 1 from a_walk.json, not 2 from c_again.json.
    // This differs from AnimationLibrary::Add, which replaces a clip of the same name.
    EXPECT_EQ(lib.Find("Walk")->length, 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("b_broken.json: field \"length\": expected a number"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("c_again.json"), std::string::npos) << errors[1];
    // The duplicate's message names both files, so an author can find the clip it collides with.
    EXPECT_NE(errors[1].find("a_walk.json"), std::string::npos) << errors[1];
    ASSERT_EQ(missing.size(), 1u);
    // Two errors from the first directory and one from the missing one: problems are logged as
    // well as handed back. The .txt file is passed over without an error.
    EXPECT_EQ(logged.size(), 3u);
}

TEST(AnimationLibrary, ShippedClipsLoadCleanly) {
    const std::string dir = std::string(RUNWAY_DATA_DIR) + "/anim";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no " << dir;
    AnimationLibrary lib;
    std::vector<std::string> errors;
    lib.LoadDirectory(dir, &errors);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---------------------------------------------------------------- Animator

class AnimatorTest : public test::WorldTest {
protected:
    // Fills the library before the Animator is given it. The clips are Swing (1 second, looping),
    // Jump (0.5, not looping) and Idle (2, looping); there is deliberately no clip called "Push".
    void SetUp() override {
        library.Add(Swing());
        AnimationClip jump;
        jump.name = "Jump";
        jump.length = 0.5f;
        library.Add(jump);
        AnimationClip idle;
        idle.name = "Idle";
        idle.length = 2;
        idle.loop = true;
        library.Add(idle);

        auto c = std::make_shared<AnimatorController>();
        // A state that names no clip plays the one that shares its name, as Idle and Jump do. Fall
        // borrows Jump's clip but has no next state, so it holds at the end where Jump moves on to
        // Idle. Push finds no clip and falls back on its own length. An empty "from" lets Hop fire
        // from any state.
        c->AddState({.name = "Idle"})
            .AddState({.name = "Run", .clip = "Swing", .speed = 2})
            .AddState({.name = "Jump", .next = "Idle"})
            .AddState({.name = "Fall", .clip = "Jump", .loop = false})
            .AddState({.name = "Push", .loop = false, .length = 0.75f})
            .AddTransition({.trigger = "SwitchNext", .from = "Run", .to = "Fall"})
            .AddTransition({.trigger = "Hop", .from = "", .to = "Jump"});
        controller = c;
        animator.SetLibrary(&library);
        animator.SetController(controller);
    }

    AnimationLibrary library;
    std::shared_ptr<const AnimatorController> controller;
    // Runs while the fixture is being constructed, after the base that supplies the engine and
    // before SetUp, so the component exists before it has a library or controller.
    Animator& animator = engine.CreateObject("model").AddComponent<Animator>();
};

// A prop: a curtain whose two halves slide apart in "Left" and "Right", played like a character.
TEST_F(AnimatorTest, AClipsObjectTracksMoveTheNamedPartsOfAProp) {
    AnimationLibrary props;
    const std::string error = props.LoadJson(R"({"clips": [
        {"name": "CurtainLeft", "length": 1, "tracks": {}, "objects": {
            "Left": {"position": [[0, -1, 0, 0], [1, -4, 0, 0]]},
            "Right": {"position": [[0, 1, 0, 0], [1, 2, 0, 0]], "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}}},
        {"name": "CurtainRight", "length": 1, "tracks": {}, "objects": {
            "Left": {"position": [[0, -1, 0, 0], [1, -2, 0, 0]]},
            "Right/Tassel": {"position": [[0, 0, 0, 0], [1, 0, 5, 0]]}}}]})",
                                             "anim/curtain.json");
    ASSERT_EQ(error, "");
    auto c = std::make_shared<AnimatorController>();
    // Closed has a length but no clip, so it can run without touching the halves.
    c->AddState({.name = "Closed", .length = 1}).AddState({.name = "Left", .clip = "CurtainLeft"});
    c->AddState({.name = "Right", .clip = "CurtainRight"});

    SceneObject& curtain = engine.CreateObject("Curtain");
    SceneObject& left = engine.CreateObject("Left", &curtain.transform());
    SceneObject& right = engine.CreateObject("Right", &curtain.transform());
    SceneObject& tassel = engine.CreateObject("Tassel", &right.transform());
    left.transform().SetLocalPosition(vec3(-1, 0, 0));
    right.transform().SetLocalPosition(vec3(1, 0, 0));
    Animator& anim = curtain.AddComponent<Animator>();
    anim.SetLibrary(&props);
    anim.SetController(c);

    engine.RunFrames(30);  // closed: a state without object tracks leaves the parts alone
    EXPECT_EQ(left.transform().localPosition(), vec3(-1, 0, 0));

    anim.Play("Left");
    engine.RunFrames(30);
    // Half a second into a 1-second clip, halfway from -1 to -4.
    EXPECT_NEAR(left.transform().localPosition().x, -2.5f, 1e-3f);
    engine.RunFrames(60);  // held on the last key
    EXPECT_NEAR(left.transform().localPosition().x, -4, 1e-4f);
    EXPECT_NEAR(right.transform().localPosition().x, 2, 1e-4f);
    EXPECT_NEAR(Yaw(right.transform().localRotation()), 90, 1e-2f);

    // Left now follows the new clip from -1 to -2. Right has no keys of its own here, since
    // "Right/Tassel" addresses its child, so it keeps the x = 2 that the previous clip gave it.
    anim.Play("Right");  // a grandchild by its path; an untracked part stays where it was
    engine.RunFrames(60);
    EXPECT_NEAR(left.transform().localPosition().x, -2, 1e-4f);
    EXPECT_NEAR(tassel.transform().localPosition().y, 5, 1e-4f);
    EXPECT_NEAR(right.transform().localPosition().x, 2, 1e-4f);

    // A path that names no part is skipped.
    AnimationClip stray;
    stray.AddObjectPosition("Nobody", 0, vec3(1));
    stray.AddObjectPosition("", 0, vec3(0, 3, 0));  // "" is the object itself
    ApplyObjectTracks(stray, 0, curtain.transform());
    EXPECT_EQ(curtain.transform().localPosition(), vec3(0, 3, 0));
}

// A squash played once: the part follows the clip's scale, and when the state moves on to one
// without tracks the part stays as it was left.
TEST_F(AnimatorTest, AStateThatEndsLeavesItsPartAsItLastPosedIt) {
    AnimationLibrary props;
    AnimationClip push;
    push.name = "Push";
    push.length = 1;
    // Scale y shrinks from 1 to 0 in one second while x and z stay at 1.
    push.AddObjectScale("Cushion", 0, vec3(1)).AddObjectScale("Cushion", 1, {1, 0, 1});
    props.Add(push);
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Idle", .loop = true, .length = 1}).AddState({.name = "Push", .next = "Idle"});
    SceneObject& prop = engine.CreateObject("Prop");
    Transform& part = engine.CreateObject("Cushion", &prop.transform()).transform();
    Animator& anim = prop.AddComponent<Animator>();
    anim.SetLibrary(&props);
    anim.SetController(c);
    // Any scale other than 1 would do: it shows that Idle, which has no tracks, does not write a
    // default into the part.
    part.SetLocalScale(vec3(2));
    engine.RunFrames(3);
    EXPECT_EQ(part.localScale(), vec3(2));

    anim.Play("Push", -1, 0);
    engine.RunFrames(30);
    EXPECT_NEAR(part.localScale().y, 0.5f, 1e-3f);
    // Scale is written as a whole vector, so x goes from the 2 set above to the clip's 1.
    EXPECT_NEAR(part.localScale().x, 1, 1e-4f);
    // Push ends after 30 of these 40 frames, and Idle runs for the rest.
    engine.RunFrames(40);
    EXPECT_EQ(anim.currentState(), "Idle");
    const vec3 left = part.localScale();
    // The bound leaves room for the last pose to come from the frame before the end: at 59/60 of
    // the clip, y is still about 0.017.
    EXPECT_LT(left.y, 0.05f);
    engine.RunFrames(10);
    EXPECT_EQ(part.localScale(), left);
}

TEST_F(AnimatorTest, PlayKeepsTimeOfTheSameStateUnlessTimeIsGiven) {
    EXPECT_EQ(animator.currentState(), "Idle");  // the first state is the default
    engine.RunFrames(30);
    // Half a second of the 2-second Idle clip.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.25f, 1e-4f);
    animator.Play("Idle");
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.25f, 1e-4f);
    animator.Play("Idle", -1, 0);
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0);
    // The last argument is a fraction of the state, not seconds: 0.5 of 2 seconds puts the clip
    // time at 1.
    animator.Play("Idle", 0, 0.5f);
    EXPECT_NEAR(animator.clipTime(), 1, 1e-5f);

    // A different state starts from 0, even though Idle was at 0.5 and no time is given.
    animator.Play("Run");
    engine.RunFrames(15);  // state speed 2: half a second of clip per quarter second
    AnimatorStateInfo info = animator.GetCurrentStateInfo();
    EXPECT_EQ(info.name, "Run");
    EXPECT_TRUE(info.loop);  // from the clip
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    ClipPose pose;
    ASSERT_TRUE(animator.SamplePose(pose));
    EXPECT_NEAR(Yaw(*pose.Find("hips")), 90, 1e-2f);

    animator.speed = 0.5f;
    engine.RunFrames(60);  // one second x 2 x 0.5: one more loop
    // The Animator's speed multiplies the state's. normalizedTime keeps counting whole loops
    // instead of wrapping, so one more loop takes it from 0.5 to 1.5.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 1.5f, 1e-3f);

    // An unknown state name leaves the current state playing.
    animator.Play("Nowhere");
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(AnimatorTest, NonLoopingStateHoldsAndExitTransitionMovesOn) {
    animator.Play("Fall");
    engine.RunFrames(60);
    AnimatorStateInfo info = animator.GetCurrentStateInfo();
    EXPECT_EQ(info.name, "Fall");
    EXPECT_FALSE(info.loop);  // the state overrides nothing here: the clip does not loop
    // One second has passed on a half-second clip, yet the time stops at exactly 1 rather than
    // reaching 2, because the state does not loop.
    EXPECT_EQ(info.normalizedTime, 1);
    EXPECT_EQ(animator.clipTime(), 0.5f);

    animator.Play("Jump");
    // Half a second is 30 frames: after 29 the state is still playing, and the 30th takes it to
    // its next state.
    engine.RunFrames(29);
    EXPECT_EQ(animator.currentState(), "Jump");
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggersTakeTheirTransitionAtTheNextAdvance) {
    animator.SetTrigger("SwitchNext");  // only from Run: stays set
    engine.RunFrames(2);
    EXPECT_EQ(animator.currentState(), "Idle");
    // The trigger set while in Idle is still pending, so the first frame in Run uses it and goes
    // to Fall.
    animator.Play("Run");
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Fall");

    animator.SetTrigger("Hop");  // from any state
    // Resetting before the next frame withdraws the trigger, so the state stays Fall.
    animator.ResetTrigger("Hop");
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Fall");
    animator.SetTrigger("Hop");
    // SetTrigger just records the request; the state does not change until a frame advances the
    // Animator.
    EXPECT_EQ(animator.currentState(), "Fall");
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Jump");

    animator.SetTrigger("Unknown");  // a warning, nothing else
    engine.RunFrames(1);
    EXPECT_EQ(animator.currentState(), "Jump");
}

// clipLength accepts a clip's name or a state's. Swing is a clip with no state of that name, Push
// is a state with no clip, and Dance is neither, which gives 0.
TEST_F(AnimatorTest, LengthsComeFromClipsOrTheState) {
    EXPECT_EQ(animator.clipLength("Swing"), 1);
    EXPECT_EQ(animator.clipLength("Jump"), 0.5f);
    EXPECT_EQ(animator.clipLength("Push"), 0.75f);  // no clip data: the state's own length
    EXPECT_EQ(animator.clipLength("Dance"), 0);
    animator.Play("Push");
    EXPECT_EQ(animator.GetCurrentStateInfo().length, 0.75f);
    EXPECT_EQ(animator.currentClip(), nullptr);
    ClipPose pose;
    // Without a clip there is nothing to pose, so SamplePose reports false and the caller must not
    // rely on the pose. The state still has a length to run for.
    EXPECT_FALSE(animator.SamplePose(pose));
}

// The Animator must look its clip up again after the library changes. A clip pointer or length
// kept from the moment of Play would miss the added Push, the replaced Idle and the cleared
// library.
TEST_F(AnimatorTest, APlayingStateSeesClipsAddedReplacedOrClearedLater) {
    animator.Play("Push");
    ASSERT_EQ(animator.currentClip(), nullptr);
    AnimationClip push;
    push.name = "Push";
    push.length = 0.4f;
    library.Add(push);
    ASSERT_NE(animator.currentClip(), nullptr);
    EXPECT_EQ(animator.currentClip()->length, 0.4f);

    animator.Play("Idle");
    EXPECT_EQ(animator.GetCurrentStateInfo().length, 2);
    AnimationClip longer;
    longer.name = "Idle";
    longer.length = 3;
    longer.loop = true;
    library.Add(longer);  // replaces the clip in place
    EXPECT_EQ(animator.GetCurrentStateInfo().length, 3);

    library.Clear();
    EXPECT_EQ(animator.currentClip(), nullptr);
    // Idle sets no length of its own, so losing its clip leaves 0, whereas Push would fall back on
    // 0.75.
    EXPECT_EQ(animator.GetCurrentStateInfo().length, 0);
}

TEST_F(AnimatorTest, StandsStillWhenDisabledOrPaused) {
    animator.SetEnabled(false);
    engine.RunFrames(10);
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0);
    animator.SetEnabled(true);
    // The Animator is enabled again here, so the stopped game clock alone must hold it at 0.
    Time::SetTimeScale(0);
    engine.RunFrames(10);
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0);
    animator.unscaledTime = true;
    engine.RunFrames(12);
    // Twelve frames of real time are 0.2 seconds, a tenth of the 2-second clip. The ten paused
    // frames are not made up for; counting them would give about 0.18.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace rw
