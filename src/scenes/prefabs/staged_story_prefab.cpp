/*
 * Builds six small story stages, each a root object with a floor, props, extras and a story
 * component whose fields point at the pieces it uses. MakeStagedStory picks a builder by name, and
 * Staged wraps the result and gathers the approach points from the root's direct children.
 * Positions are local to the stage: she comes from negative z towards the origin, and most of the
 * scenery lies beyond it. Some helpers find objects by name prefix or child order, so neither can
 * be changed freely.
 */
#include "scenes/prefabs/staged_story_prefab.h"

#include <array>
#include <cmath>
#include <memory>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "scenes/mesh_parts.h"
#include "stories/fat_dancing_story.h"
#include "stories/love_chair_story.h"
#include "stories/lover_betray_story.h"
#include "stories/poor_lover_story.h"
#include "stories/super_star_story.h"
#include "stories/swimming_pool_story.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;
using rw::vec2;
using rw::vec3;
using rw::vec4;

vec4 Hex(uint32_t rgb, float alpha = 1) { return rw::ColorFromHex(rgb, alpha); }

constexpr float kExtraScale = 0.92f;  // the extras stay a little smaller than her

// Place and yaw, in degrees, are relative to the parent, so whatever moves or turns the parent
// carries the node along.
rw::SceneObject& Node(rw::Transform& parent, const char* name, vec3 position, float yaw = 0) {
    rw::SceneObject& o = rw::SceneObject::Create(name, &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    return o;
}

// Callers name only the fields that differ, in the order declared here; the rest keep these
// defaults. DancerB, for example, gives neither male nor hair and so becomes a man with short
// hair.
struct ExtraLook {
    bool male = true;
    rw::OutfitStyle style = rw::OutfitStyle::Casual;
    uint32_t top = 0x7f97b5, bottom = 0x4a4e5a, shoes = 0x2e2e2e, skin = 0xf2c9a8;
    const char* hair = rw::Models::kHairShort;
    uint32_t hairColor = 0x4a3222;
    rw::OutfitPattern pattern = rw::OutfitPattern::None;
    uint32_t accent = 0xffd54a;
};

// A character of a stage: its animator with its own controller, its body and hair.
rw::Animator& Extra(rw::Transform& parent, const char* name, vec3 position, float yaw, const ExtraLook& look,
                    const char* controller) {
    rw::SceneObject& root = Node(parent, name, position, yaw);
    // The scale sits on the root, so it also applies to whatever is hung on the character later,
    // such as the cloud over the poor lover.
    root.transform().SetLocalScale(vec3(kExtraScale));
    auto& animator = root.AddComponent<rw::Animator>();
    // An unknown controller name is not fatal: the character is still built and returned, only
    // without a controller, and a warning names both.
    if (auto c = rw::AnimatorControllerLibrary::Shared().Find(controller)) {
        animator.SetController(c);
    } else {
        rw::Log::Warning(std::string("No animator controller \"") + controller + "\" for " + name);
    }
    // The body has to remain the first child of the root, because PointInClip takes child 0 for
    // it.
    rw::SceneObject& body = rw::SceneObject::Create("Body", &root.transform());
    auto& mesh = body.AddComponent<rw::SkinnedMeshRenderer>();
    mesh.model = look.male ? rw::Models::kMan : rw::Models::kWoman;
    mesh.blobShadow = 0.45f;
    mesh.look.style = look.style;
    mesh.look.pattern = look.pattern;
    mesh.look.skin = Hex(look.skin);
    mesh.look.top = Hex(look.top);
    mesh.look.bottom = Hex(look.bottom);
    mesh.look.shoes = Hex(look.shoes);
    mesh.look.accent = Hex(look.accent);
    // Hair is a skinned model of its own under the body. It is coloured through its material,
    // whereas the body takes its colours through the look.
    rw::SceneObject& hair = rw::SceneObject::Create("Hair", &body.transform());
    auto& hairMesh = hair.AddComponent<rw::SkinnedMeshRenderer>();
    hairMesh.model = look.hair;
    hairMesh.material.color = Hex(look.hairColor);
    return animator;
}

// A point that follows a joint of an extra (his hand).
rw::SceneObject& Bone(rw::Animator& extra, const char* joint) {
    // The object is a child of the character's root, not of a joint. The attachment component ties
    // it to the joint by name, so things parented to it go along with the hand.
    rw::SceneObject& o = rw::SceneObject::Create(joint, &extra.transform());
    o.AddComponent<rw::BoneAttachment>().joint = joint;
    return o;
}

// Where a point of an extra's skeleton is at `time` of a clip, in the world.
vec3 PointInClip(rw::Animator& extra, const char* clipName, float time, const char* point) {
    // Works out the pose directly from the clip without playing it, so a prop can be placed while
    // the stage is still being built. The extra must already stand in its final place, since the
    // result goes through its body's world matrix.
    const rw::Skeleton& skeleton = rw::HumanSkeleton(true);
    const rw::SkeletonPoint* p = skeleton.FindPoint(point);
    rw::SceneObject* body =
        extra.transform().childCount() > 0 ? &extra.transform().GetChild(0)->sceneObject() : nullptr;
    // With an unknown point name or a character without a body, the answer is the character's own
    // position.
    if (!p || !body) return extra.transform().position();
    std::array<rw::mat4, rw::kJointCount> joints;
    const rw::AnimationClip* clip = rw::AnimationLibrary::Shared().Find(clipName);
    rw::ClipPose pose;
    if (clip) rw::SampleClip(*clip, time, pose);
    // A clip that is not in the library does not stop the calculation; the joints are then posed
    // with no clip pose at all.
    rw::PoseJoints(skeleton, clip ? &pose : nullptr, joints);
    // Read from right to left: the point's offset from its joint, the joint's matrix in the pose,
    // then the body's place in the world, which brings in the stage's position, its yaw and the
    // extra's scale.
    return vec3(body->transform().localToWorld() * joints[p->joint] * vec4(p->offset, 1));
}

// Makes the points of her way onto the stage, named Approach0, Approach1 and so on. The stage
// builders drop the returned list; the nodes live on as children, and Staged finds them again by
// that prefix.
std::vector<rw::Ref<rw::SceneObject>> Approach(rw::Transform& stage, std::initializer_list<vec3> points) {
    std::vector<rw::Ref<rw::SceneObject>> out;
    for (const vec3& p : points) {
        const std::string name = "Approach" + std::to_string(out.size());
        out.emplace_back(&Node(stage, name.c_str(), p));
    }
    return out;
}

// The stage's own floor: a pale pink plinth 0.4 high with a white edge like the road's, its top at the
// stage's origin, so it stands clear of whatever ground lies below.
// Returns the floor's near edge (its least z, the white edge included).
float Floor(rw::Transform& parent, vec2 centre, vec2 size) {
    // The second number of centre and size runs along z. The white box is half a unit larger each
    // way and its top lies at -0.04, just under the pink top at 0, so only a border 0.25 wide is
    // seen.
    Part(parent, PrimitiveMesh::Box, {centre.x, -0.23f, centre.y}, {size.x + 0.5f, 0.38f, size.y + 0.5f}, Hex(0xffffff));
    Part(parent, PrimitiveMesh::Box, {centre.x, -0.2f, centre.y}, {size.x, 0.4f, size.y}, Hex(0xf3d6ec));
    // For the dance stage this is 1.4 - 5.5 - 0.25 = -4.35.
    return centre.y - size.y * 0.5f - 0.25f;
}

// Where she lands when the stage plays on the rank road: a step short of the floor's near edge, the
// floor a hair below her feet so that it and her platform's top do not fight.
rw::SceneObject& Arrival(rw::Transform& stage, float nearEdge) {
    // A near edge at -4.35 puts her at z = -5.35, on the stage's middle line.
    return Node(stage, "Arrival", {0, 0.02f, nearEdge - 1.0f});
}

// Position and yaw are set in world terms after parenting, so the placement means the same
// whatever the parent's own transform is.
rw::SceneObject& StageRoot(const char* name, const StagePlacement& at) {
    rw::SceneObject& root = rw::SceneObject::Create(name, at.parent);
    root.transform().SetPosition(at.position);
    root.transform().SetEulerAngles({0, at.yaw, 0});
    return root;
}

// Coloured bulbs round a disc, lit by themselves.
void Bulbs(rw::Transform& parent, vec3 centre, float radius, int count, float y) {
    const uint32_t colours[] = {0xff5fa2, 0xffd54a, 0x6fe3ff, 0xb98cff};
    for (int i = 0; i < count; ++i) {
        // The first bulb stands towards positive z. With 16 bulbs they are 22.5 degrees apart, and
        // the four colours go round four times, so no two alike meet where the ring closes.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        auto& bulb = Part(parent, PrimitiveMesh::Sphere, centre + vec3(std::sin(a) * radius, y, std::cos(a) * radius),
                          vec3(0.16f), Hex(colours[i % 4]));
        // Unlit material shows the full colour whatever the scene's light, which makes the bulb
        // seem to glow.
        bulb.material.unlit = true;
    }
}

// A lamp post of a park.
void LampPost(rw::Transform& parent, vec3 at) {
    // The centre's height equals the height scale, which sets the foot of the post on the ground,
    // as a cylinder's scale counts half its height. The post ends at 2.6, inside the lamp's lower
    // part.
    Part(parent, PrimitiveMesh::Cylinder, at + vec3(0, 1.3f, 0), {0.1f, 1.3f, 0.1f}, Hex(0x4a4a5a));
    Part(parent, PrimitiveMesh::Cylinder, at + vec3(0, 0.08f, 0), {0.3f, 0.08f, 0.3f}, Hex(0x4a4a5a));
    auto& lamp = Part(parent, PrimitiveMesh::Sphere, at + vec3(0, 2.72f, 0), vec3(0.36f), Hex(0xfff2b0));
    lamp.material.unlit = true;
}

void Bush(rw::Transform& parent, vec3 at, float size) {
    // The larger ball is 0.9 of its width in height and centred at half of that, so it just
    // touches the ground.
    Part(parent, PrimitiveMesh::Sphere, at + vec3(0, size * 0.45f, 0), vec3(size, size * 0.9f, size), Hex(0x6cbf5a));
    Part(parent, PrimitiveMesh::Sphere, at + vec3(size * 0.35f, size * 0.35f, -size * 0.2f), vec3(size * 0.7f),
         Hex(0x7fd06a));
}

}  // namespace

const std::vector<std::string>& StagedStoryNames() {
    // Filled on the first call and kept for the whole run, so the returned reference stays valid.
    // A new story needs its name here and a branch in MakeStagedStory as well.
    static const std::vector<std::string> names = {"FatDancingStory", "SwimmingPoolStory", "SuperStarStory",
                                                   "LoveChairStory",  "LoverBetrayStory",  "PoorLoverStory"};
    return names;
}

namespace {
// A template because each builder returns its own story type; the pointer to it is stored in the
// one story field that all stages share.
template <class T>
StagedStage Staged(T& story) {
    StagedStage out;
    out.story = &story;
    out.root = &story.sceneObject();
    // Looks at the root's direct children only and keeps their order, which is the order she walks
    // the points in. Points placed deeper, under a "Stage" node for instance, would not be found.
    for (size_t i = 0; i < out.root->transform().childCount(); ++i) {
        rw::SceneObject& c = out.root->transform().GetChild(i)->sceneObject();
        // Finding the prefix at position 0 means the name starts with it: "Approach2" matches and
        // "Arrival" does not.
        if (c.name().rfind("Approach", 0) == 0) out.approach.emplace_back(&c);
    }
    return out;
}
}  // namespace

// The comparison is exact. A name that matches no branch builds nothing and returns a default
// StagedStage, so callers have to be ready for a result without a stage.
StagedStage MakeStagedStory(const std::string& storyName, const StagePlacement& at) {
    if (storyName == "FatDancingStory") return Staged(MakeFatDancingStage(at));
    if (storyName == "SwimmingPoolStory") return Staged(MakeSwimmingPoolStage(at));
    if (storyName == "SuperStarStory") return Staged(MakeSuperStarStage(at));
    if (storyName == "LoveChairStory") return Staged(MakeLoveChairStage(at));
    if (storyName == "LoverBetrayStory") return Staged(MakeLoverBetrayStage(at));
    if (storyName == "PoorLoverStory") return Staged(MakePoorLoverStage(at));
    return {};
}

// The floor and the dance are centred at x = 1.6, off to one side, while her way in ends at the
// origin. The four dancers are made inside the story's own list, in the order written there.
FatDancingStory& MakeFatDancingStage(const StagePlacement& at) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& root = StageRoot("FatDancingStage", at);
    rw::Transform& t = root.transform();
    const float nearEdge = Floor(t, {1.6f, 1.4f}, {9.5f, 11});
    // A round dance floor with bulbs round it, a mirror ball and two speakers.
    Part(t, PrimitiveMesh::Cylinder, {1.6f, 0.04f, 3.2f}, {6.6f, 0.04f, 6.6f}, Hex(0xd9b8f0));
    Part(t, PrimitiveMesh::Cylinder, {1.6f, 0.1f, 3.2f}, {4.6f, 0.04f, 4.6f}, Hex(0xff9fd0));
    Part(t, PrimitiveMesh::Cylinder, {1.6f, 0.16f, 3.2f}, {2.2f, 0.04f, 2.2f}, Hex(0xfff0fa));
    // A radius of 3.15 puts the bulbs on the lowest disc, between its rim at 3.3 and the middle
    // disc's rim at 2.3.
    Bulbs(t, {1.6f, 0, 3.2f}, 3.15f, 16, 0.14f);
    Part(t, PrimitiveMesh::Cylinder, {1.8f, 4.4f, 4.0f}, {0.03f, 0.6f, 0.03f}, Hex(0xcfcfd8));
    Part(t, PrimitiveMesh::Sphere, {1.8f, 3.7f, 4.0f}, vec3(0.6f), Hex(0xeef0ff));
    for (float side : {-1.0f, 1.0f}) {
        // The two boxes end up at x = -1.8 and x = 5. Their fronts are at z = 5, and the flat
        // balls at 4.98 stick out a little towards her as loudspeaker cones.
        Part(t, PrimitiveMesh::Box, {1.6f + side * 3.4f, 0.75f, 5.4f}, {0.9f, 1.5f, 0.8f}, Hex(0x4a3f5c));
        Part(t, PrimitiveMesh::Sphere, {1.6f + side * 3.4f, 1.0f, 4.98f}, {0.55f, 0.55f, 0.1f}, Hex(0x9a8fb0));
        Part(t, PrimitiveMesh::Sphere, {1.6f + side * 3.4f, 0.45f, 4.98f}, {0.35f, 0.35f, 0.1f}, Hex(0x9a8fb0));
    }
    auto& story = root.AddComponent<FatDancingStory>();
    story.arrival = &Arrival(t, nearEdge);
    // Each entry pairs a dancer's animator with the name of a dance. All four share the
    // "StoryDancer" controller, so that is where a new dance name has to exist.
    story.animsToPlay = {
        {&Extra(t, "DancerA", {0.2f, 0.18f, 2.6f}, 200,
                {.male = false,
                 .style = rw::OutfitStyle::Party,
                 .top = 0x2fb5b0,
                 .bottom = 0x2fb5b0,
                 .shoes = 0xffd54a,
                 .skin = 0xe0ac86,
                 .hair = rw::Models::kHairPonytail,
                 .hairColor = 0x5a3a22},
                "StoryDancer"),
         "Dance_Sway", true},
        {&Extra(t, "DancerB", {2.9f, 0.18f, 2.4f}, 150,
                {.style = rw::OutfitStyle::Casual,
                 .top = 0xf08a3c,
                 .bottom = 0x4d5b8e,
                 .shoes = 0xf0f0f0,
                 .skin = 0xc68a64,
                 .hairColor = 0x1e1e1e},
                "StoryDancer"),
         "Dance_Clap", true},
        {&Extra(t, "DancerC", {1.0f, 0.18f, 4.5f}, 200,
                {.male = false,
                 .style = rw::OutfitStyle::Sporty,
                 .top = 0x8fe3b0,
                 .bottom = 0x3a3f6a,
                 .shoes = 0xffffff,
                 .skin = 0xf2c9a8,
                 .hair = rw::Models::kHairBun,
                 .hairColor = 0x1e1e1e},
                "StoryDancer"),
         "Dance_Cheer", false},
        {&Extra(t, "DancerD", {2.6f, 0.18f, 4.4f}, 180,
                {.style = rw::OutfitStyle::Tracksuit,
                 .top = 0x7a5ab5,
                 .bottom = 0x7a5ab5,
                 .shoes = 0xe6e6e6,
                 .skin = 0x8d5a3c,
                 .hairColor = 0x2b2018},
                "StoryDancer"),
         "Dance_Sway", false},
    };
    // Each approach in the stages ends at the stage's origin. The points hang on the root, where
    // Staged looks for them.
    Approach(t, {{-2.0f, 0, -3.5f}, {-0.8f, 0, -1.6f}, {0, 0, 0}});
    return story;
}

// Builds the basin as boxes standing on the floor rather than a hole in it. The float, the boy and
// the splash share one spot, so moving one of them means moving the others' numbers too.
SwimmingPoolStory& MakeSwimmingPoolStage(const StagePlacement& at) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& root = StageRoot("SwimmingPoolStage", at);
    rw::Transform& t = root.transform();
    const float nearEdge = Floor(t, {0, 2}, {9.5f, 11});
    // The pool: a white rim, pale tiles and clear turquoise water.
    const vec4 rim = Hex(0xf4f7fa);
    // The rim encloses an area of 4.4 x 4.8 around z = 4 and is 0.5 high, so the water, which ends
    // at 0.4, stays below its edge.
    Part(t, PrimitiveMesh::Box, {0, 0.25f, 1.43f}, {5.1f, 0.5f, 0.35f}, rim);
    Part(t, PrimitiveMesh::Box, {0, 0.25f, 6.57f}, {5.1f, 0.5f, 0.35f}, rim);
    Part(t, PrimitiveMesh::Box, {-2.38f, 0.25f, 4}, {0.35f, 0.5f, 5.5f}, rim);
    Part(t, PrimitiveMesh::Box, {2.38f, 0.25f, 4}, {0.35f, 0.5f, 5.5f}, rim);
    Part(t, PrimitiveMesh::Box, {0, 0.03f, 4}, {4.4f, 0.06f, 4.8f}, Hex(0x9fe8f4));
    for (int i = 0; i < 3; ++i)
        Part(t, PrimitiveMesh::Box, {0, 0.07f, 2.4f + 1.6f * i}, {4.4f, 0.02f, 0.06f}, Hex(0x5fc8e0));
    // The water box reaches down to the floor and encloses the tiles and their lines, which end at
    // 0.08, so they are seen through it.
    auto& water = Part(t, PrimitiveMesh::Box, {0, 0.2f, 4}, {4.4f, 0.4f, 4.8f}, Hex(0x38c8e0, 0.72f));
    // The alpha of 0.72 in the colour goes together with this flag, which marks the material as
    // see-through.
    water.material.transparent = true;
    // A parasol and a deck chair on the side.
    Part(t, PrimitiveMesh::Cylinder, {3.2f, 1.1f, 2.4f}, {0.07f, 1.1f, 0.07f}, Hex(0xffffff));
    Part(t, PrimitiveMesh::Sphere, {3.2f, 2.2f, 2.4f}, {2.0f, 0.5f, 2.0f}, Hex(0xff6fa8));
    Part(t, PrimitiveMesh::Sphere, {3.2f, 2.26f, 2.4f}, {1.2f, 0.42f, 1.2f}, Hex(0xffffff));
    Part(t, PrimitiveMesh::Box, {-3.2f, 0.35f, 2.8f}, {0.8f, 0.1f, 1.6f}, Hex(0x5fb8ff), {-12, 0, 0});
    Part(t, PrimitiveMesh::Box, {-3.2f, 0.7f, 2.05f}, {0.8f, 0.9f, 0.1f}, Hex(0x5fb8ff), {-25, 0, 0});

    // The float on the water, a ring of pink and white, with the boy standing in it.
    rw::SceneObject& ring = Node(t, "SwimmingFloat", {0.3f, 0.42f, 4.3f});
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12;
        Part(ring.transform(), PrimitiveMesh::Sphere, {std::sin(a) * 0.42f, 0, std::cos(a) * 0.42f},
             {0.34f, 0.24f, 0.34f}, Hex(i % 2 == 0 ? 0xff6fa8 : 0xffffff));
    }
    // Lowered by the ring's own height, his feet are at 0, on the floor of the basin. Top and
    // shoes have the colour of his skin, so he seems to wear only swimming trunks.
    rw::Animator& boy = Extra(ring.transform(), "PoolBoy", {0, -0.42f, 0}, 200,
                              {.style = rw::OutfitStyle::Sporty,
                               .top = 0xe0ac86,
                               .bottom = 0x2f7fd0,
                               .shoes = 0xe0ac86,
                               .skin = 0xe0ac86,
                               .hairColor = 0x7a5a3a},
                              "PoolBoy");
    // Stands over the middle of the ring, a little higher, but as a child of the stage, so it does
    // not follow the ring if that moves.
    rw::SceneObject& splash = Node(t, "Splash", {0.3f, 0.45f, 4.3f});
    auto& fx = splash.AddComponent<rw::ParticleSystem>();
    fx.burstCount = 90;
    fx.duration = 0.15f;
    fx.startLifetime = 1.0f;
    fx.startSpeed = 6.5f;
    fx.startSize = 0.18f;
    fx.endSizeFactor = 0.6f;
    fx.startColor = Hex(0xeafcff);
    fx.endColor = Hex(0x7fdcf0, 0.5f);
    fx.gravityModifier = 1.4f;
    fx.spreadAngle = 35;
    fx.shapeRadius = 0.6f;
    // Kept off until it is wanted; the story holds the object, so switching it on is enough to
    // bring it into play.
    splash.SetActive(false);

    auto& story = root.AddComponent<SwimmingPoolStory>();
    story.arrival = &Arrival(t, nearEdge);
    story.boyAnimator = &boy;
    story.swimmingFloat = &ring;
    story.splash = &splash;
    Approach(t, {{2.0f, 0, -3.0f}, {0.8f, 0, -1.4f}, {0, 0, 0}});
    return story;
}

// The place of the crown is not typed in but worked out from the boy's clip, so the boy has to be
// built before the cushion. Moving him moves the stand and the crown as well.
SuperStarStory& MakeSuperStarStage(const StagePlacement& at) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& root = StageRoot("SuperStarStage", at);
    rw::Transform& t = root.transform();
    const float nearEdge = Floor(t, {0.8f, 1.5f}, {8.5f, 10});
    // A red carpet to a purple backdrop with gold stars.
    Part(t, PrimitiveMesh::Box, {0, 0.03f, 2.0f}, {1.5f, 0.06f, 7.2f}, Hex(0xd62a4a));
    Part(t, PrimitiveMesh::Box, {0.8f, 1.5f, 5.8f}, {7.0f, 3.0f, 0.3f}, Hex(0x5b3a8c));
    const vec3 stars[] = {{-2.0f, 2.3f, 5.6f}, {-0.8f, 2.7f, 5.6f}, {0.6f, 2.2f, 5.6f},
                          {1.9f, 2.7f, 5.6f},  {3.3f, 2.1f, 5.6f},  {3.6f, 1.0f, 5.6f}};
    // The stars sit at z = 5.6, just clear of the backdrop, whose front is at 5.65; their depth of
    // 0.06 keeps them off it.
    for (const vec3& s : stars) {
        auto& star = Part(t, PrimitiveMesh::Sphere, s, {0.34f, 0.34f, 0.06f}, Hex(0xffd54a));
        star.material.unlit = true;
    }
    for (float side : {-1.0f, 1.0f}) {
        Part(t, PrimitiveMesh::Cylinder, {side * 1.0f, 0.5f, 3.4f}, {0.1f, 0.5f, 0.1f}, Hex(0xe8b83a));
        Part(t, PrimitiveMesh::Sphere, {side * 1.0f, 1.05f, 3.4f}, vec3(0.16f), Hex(0xe8b83a));
    }

    // He stands at 0.06, the top of the carpet. The other girl, at x = 1.5, is beyond the carpet's
    // edge at 0.75 and so stands on the floor at 0.
    rw::Animator& boy = Extra(t, "StarBoy", {0.1f, 0.06f, 1.0f}, 190,
                              {.style = rw::OutfitStyle::Suit,
                               .top = 0x26345a,
                               .bottom = 0x26345a,
                               .shoes = 0x1e1e1e,
                               .skin = 0xf2c9a8,
                               .hairColor = 0x1e1e1e},
                              "StarBoy");
    // The hand point is a live object that follows him, which the story can use to let him hold
    // the crown; the calculation below is for one fixed moment only.
    rw::SceneObject& hand = Bone(boy, "hand.R");
    rw::Animator& girl = Extra(t, "OtherGirl", {1.5f, 0.0f, 2.3f}, 215,
                               {.male = false,
                                .style = rw::OutfitStyle::Glamour,
                                .top = 0xb9a6e8,
                                .bottom = 0xb9a6e8,
                                .shoes = 0xd8d8e8,
                                .skin = 0xf2c9a8,
                                .hair = rw::Models::kHairLong,
                                .hairColor = 0xe8c66a},
                               "StarGirl");

    // The crown waits on a cushion where the boy's hand picks it up.
    const vec3 pick = PointInClip(boy, "Boy_GiveCrown", 2.5f, "hand.R");
    // The parts below are children of the stage, so the world position is turned back into stage
    // space; otherwise a moved or turned stage would shift the stand.
    const vec3 pickLocal = vec3(t.worldToLocal() * vec4(pick, 1));
    // Stand, cushion and crown are stacked down from the hand's height. For a hand at 1.0 the
    // stand reaches 0.88, the cushion fills 0.88 to 0.96, and the crown's base is at 0.96.
    Part(t, PrimitiveMesh::Cylinder, {pickLocal.x, (pickLocal.y - 0.12f) * 0.5f, pickLocal.z},
         {0.3f, (pickLocal.y - 0.12f) * 0.5f, 0.3f}, Hex(0xe8b83a));
    Part(t, PrimitiveMesh::Box, {pickLocal.x, pickLocal.y - 0.08f, pickLocal.z}, {0.4f, 0.08f, 0.4f}, Hex(0xc2185b));
    // The band, the points and the gem are all children of this node, so the crown can be picked
    // up as one piece.
    rw::SceneObject& crown = Node(t, "Crown", pickLocal + vec3(0, -0.04f, 0));
    Part(crown.transform(), PrimitiveMesh::Cylinder, {0, 0.04f, 0}, {0.2f, 0.04f, 0.2f}, Hex(0xffcc33));
    for (int i = 0; i < 5; ++i) {
        // Five points, 72 degrees apart, set at 0.085 so that they rise from just inside the
        // band's rim at 0.1.
        const float a = 6.2831853f * static_cast<float>(i) / 5;
        Part(crown.transform(), PrimitiveMesh::Sphere, {std::sin(a) * 0.085f, 0.11f, std::cos(a) * 0.085f},
             {0.05f, 0.09f, 0.05f}, Hex(0xffd54a));
    }
    auto& gem = Part(crown.transform(), PrimitiveMesh::Sphere, {0, 0.05f, -0.1f}, vec3(0.045f), Hex(0xff3b6b));
    gem.material.unlit = true;

    rw::SceneObject& pose = Node(t, "PlayerRotation", {0, 0, 0});
    auto& story = root.AddComponent<SuperStarStory>();
    story.arrival = &Arrival(t, nearEdge);
    story.boy = &boy;
    // The names here are those of the animation to play on each animator, while the calculation
    // above uses the clip's name in the library, "Boy_GiveCrown". A change to one does not carry
    // over to the other.
    story.boyAnimName = "GiveCrown";
    story.anotherGirl = &girl;
    story.anotherGirlAnimName = "Sulk";
    story.playerRotation = &pose;
    story.boyhand = &hand;
    story.crown = &crown;
    Approach(t, {{-2.0f, 0, -3.0f}, {-0.7f, 0, -1.4f}, {0, 0, 0}});
    return story;
}

// This is the one stage that sets no arrival, so the near edge returned by Floor is not kept. The
// bench stands at the origin, where her way in ends, and the small theatre faces it from z = 4.
LoveChairStory& MakeLoveChairStage(const StagePlacement& at) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& root = StageRoot("LoveChairStage", at);
    rw::Transform& t = root.transform();
    Floor(t, {0.8f, 1.2f}, {7, 9.5f});
    // The love chair: a pink bench for two.
    Part(t, PrimitiveMesh::Box, {-0.35f, 0.36f, -0.08f}, {1.9f, 0.18f, 0.7f}, Hex(0xff7fb0));
    for (float x : {-1.2f, 0.5f}) {
        for (float z : {-0.35f, 0.2f})
            Part(t, PrimitiveMesh::Cylinder, {x, 0.14f, z}, {0.07f, 0.14f, 0.07f}, Hex(0xe8b83a));
    }
    // Heart-shaped arms at its ends.
    for (float x : {-1.38f, 0.68f}) {
        Part(t, PrimitiveMesh::Sphere, {x, 0.88f, -0.2f}, {0.16f, 0.36f, 0.36f}, Hex(0xff4f8f), {45, 0, 0});
        Part(t, PrimitiveMesh::Sphere, {x, 0.88f, 0.12f}, {0.16f, 0.36f, 0.36f}, Hex(0xff4f8f), {-45, 0, 0});
        Part(t, PrimitiveMesh::Box, {x, 0.62f, -0.04f}, {0.12f, 0.42f, 0.22f}, Hex(0xff4f8f));
    }
    // The bat on the bench beside her.
    rw::SceneObject& bat = Node(t, "BaseballBat", {0.45f, 0.5f, -0.05f});
    Part(bat.transform(), PrimitiveMesh::Cylinder, {0, 0, 0}, {0.08f, 0.42f, 0.08f}, Hex(0xb5835a), {0, 0, 80});

    // The little stage in front: a lilac frame, a red curtain with a shadow on it, a target behind.
    const vec4 frame = Hex(0xc9a8f0);
    Part(t, PrimitiveMesh::Box, {0, 0.15f, 4.35f}, {2.9f, 0.3f, 1.4f}, frame);
    for (float side : {-1.0f, 1.0f})
        Part(t, PrimitiveMesh::Box, {side * 1.28f, 1.5f, 4.0f}, {0.26f, 3.0f, 0.26f}, frame);
    Part(t, PrimitiveMesh::Box, {0, 3.0f, 4.0f}, {2.82f, 0.36f, 0.3f}, frame);
    const float rings[] = {1.3f, 0.95f, 0.6f, 0.28f};
    // The discs are turned upright to face the bench. Each smaller one lies 0.02 nearer, from 4.7
    // down to 4.64, so it shows in front of the larger one instead of being hidden in it.
    for (int i = 0; i < 4; ++i) {
        Part(t, PrimitiveMesh::Cylinder, {0, 1.55f, 4.7f - 0.02f * i}, {rings[i], 0.02f, rings[i]},
             Hex(i % 2 == 0 ? 0xe53950 : 0xffffff), {90, 0, 0});
    }
    rw::SceneObject& curtainObject = Node(t, "Curtain", {0, 0.3f, 4.0f});
    curtainObject.transform().SetLocalScale({1.16f, 1.07f, 1});
    auto& curtain = curtainObject.AddComponent<rw::SkinnedMeshRenderer>();
    curtain.model = rw::Models::kCurtain;
    curtain.material.color = Hex(0xc2185b);
    // A flat, half-dark capsule 0.07 in front of the curtain as seen from the bench, so that it
    // looks like a shadow cast on the cloth.
    auto& shadow = Part(t, PrimitiveMesh::Capsule, {0.15f, 1.45f, 3.93f}, {0.5f, 0.48f, 0.02f}, Hex(0x3a1030, 0.75f));
    shadow.material.transparent = true;
    // Lies straight ahead of the origin at the curtain's depth, so looking at it from the bench
    // faces her to the theatre.
    rw::SceneObject& lookAt = Node(t, "PlayerLookAt", {0, 0, 4.0f});

    // He stands at the left half of the bench, facing the curtain, which leaves x = 0 free for her
    // and the bat at 0.45 on her other side.
    rw::Animator& boy = Extra(t, "ChairBoy", {-0.72f, 0, 0}, 0,
                              {.style = rw::OutfitStyle::Casual,
                               .top = 0x4fb3a8,
                               .bottom = 0xcfc4a8,
                               .shoes = 0x7a6a5a,
                               .skin = 0xf2c9a8,
                               .hairColor = 0x7a5a3a},
                              "ChairBoy");

    auto& story = root.AddComponent<LoveChairStory>();
    story.curtain = &curtain;
    story.shadowOnCurtain = &shadow;
    story.baseballBat = &bat;
    story.boy = &boy;
    story.playerLookAt = &lookAt;
    Approach(t, {{0.3f, 0, -6.0f}, {0.1f, 0, -3.0f}, {0, 0, 0}});
    return story;
}

// The scenery and the pair hang under a "Stage" node that starts switched off, while the arrival
// and the approach points hang on the root. She can therefore be led in while the scene itself is
// still hidden.
LoverBetrayStory& MakeLoverBetrayStage(const StagePlacement& at) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& root = StageRoot("LoverBetrayStage", at);
    rw::Transform& t = root.transform();
    rw::SceneObject& stage = Node(t, "Stage", {0, 0, 0});
    rw::Transform& s = stage.transform();
    // Measured inside the stage node but used for the arrival under the root. That works only
    // because the node sits at the root's origin without a turn or scale.
    const float nearEdge = Floor(s, {0, 5}, {8.5f, 17});
    // A little park: grass, a path, a lamp post, a bench and bushes.
    Part(s, PrimitiveMesh::Cylinder, {0, 0.04f, 6.5f}, {8.0f, 0.04f, 9.0f}, Hex(0x9bd87a));
    Part(s, PrimitiveMesh::Box, {0, 0.1f, 6.5f}, {1.4f, 0.04f, 8.5f}, Hex(0xf0dcc0));
    LampPost(s, {1.9f, 0, 3.6f});
    Part(s, PrimitiveMesh::Box, {-2.2f, 0.45f, 4.6f}, {1.6f, 0.1f, 0.5f}, Hex(0xb5835a));
    Part(s, PrimitiveMesh::Box, {-2.2f, 0.75f, 4.85f}, {1.6f, 0.45f, 0.08f}, Hex(0xb5835a));
    for (float x : {-2.85f, -1.55f}) Part(s, PrimitiveMesh::Box, {x, 0.2f, 4.6f}, {0.08f, 0.4f, 0.45f}, Hex(0x4a4a5a));
    Bush(s, {-2.8f, 0, 7.4f}, 1.1f);
    Bush(s, {2.6f, 0, 7.9f}, 1.3f);
    Bush(s, {-2.4f, 0, 10.5f}, 1.2f);

    // The pair, arm in arm, their backs to her.
    rw::SceneObject& pair = Node(s, "LoverAndOther", {0, 0, 4.6f});
    rw::Animator& lover = Extra(pair.transform(), "Lover", {-0.3f, 0, 0}, 0,
                                {.style = rw::OutfitStyle::Suit,
                                 .top = 0x3d5a99,
                                 .bottom = 0x2e3a55,
                                 .shoes = 0x3a2a20,
                                 .skin = 0xe0ac86,
                                 .hairColor = 0x2b2018},
                                "BetrayLover");
    rw::Animator& girl = Extra(pair.transform(), "OtherGirl", {0.3f, 0, 0}, 0,
                               {.male = false,
                                .style = rw::OutfitStyle::Party,
                                .top = 0xe03a5a,
                                .bottom = 0xe03a5a,
                                .shoes = 0x1e1e1e,
                                .skin = 0xf2c9a8,
                                .hair = rw::Models::kHairLong,
                                .hairColor = 0x1e1e1e},
                               "BetrayGirl");
    // She stops 2.3 behind the pair, who are at z = 4.6.
    rw::SceneObject& destination = Node(s, "PlayerDestination", {0, 0, 2.3f});
    // The pair has 7.9 to go from 4.6 to 12.5, which is still on the floor, as that ends at 13.5
    // without its border.
    rw::SceneObject& away = Node(s, "FinalPosLoverAndOther", {0, 0, 12.5f});
    // Only the scenery is switched off; the root with the story component stays on. It is done
    // after everything has been built under the node.
    stage.SetActive(false);

    auto& story = root.AddComponent<LoverBetrayStory>();
    story.arrival = &Arrival(t, nearEdge);
    story.storyObject = &stage;
    story.playerDestination = &destination;
    story.lover = &lover;
    story.theOtherGirl = &girl;
    story.loverAndOtherTransform = &pair;
    story.finalPos_loverAndOther = &away;
    Approach(t, {{-1.8f, 0, -3.0f}, {-0.6f, 0, -1.4f}, {0, 0, 0}});
    return story;
}

// Arranged like the betrayal: scenery and lover under a hidden "Stage" node, and the arrival and
// approach on the root. The near edge is shared between the two in the same way, so the node must
// stay at the root's origin.
PoorLoverStory& MakePoorLoverStage(const StagePlacement& at) {
    rw::AwakeBatch batch(rw::Engine::Current());
    rw::SceneObject& root = StageRoot("PoorLoverStage", at);
    rw::Transform& t = root.transform();
    rw::SceneObject& stage = Node(t, "Stage", {0, 0, 0});
    rw::Transform& s = stage.transform();
    const float nearEdge = Floor(s, {0.4f, 2.5f}, {7.5f, 11.5f});
    // His corner: a cardboard box home, a tin can, a puddle.
    Part(s, PrimitiveMesh::Box, {2.6f, 0.45f, 5.2f}, {1.3f, 0.9f, 1.1f}, Hex(0xb08556), {0, -12, 0});
    Part(s, PrimitiveMesh::Box, {2.15f, 0.95f, 4.8f}, {0.7f, 0.05f, 0.5f}, Hex(0x9a7046), {20, -12, 30});
    Part(s, PrimitiveMesh::Cylinder, {1.5f, 0.1f, 3.6f}, {0.16f, 0.1f, 0.16f}, Hex(0x9aa0a8));
    Part(s, PrimitiveMesh::Cylinder, {-1.2f, 0.03f, 3.2f}, {1.4f, 0.03f, 0.9f}, Hex(0x6f8fb0));

    // Turned 180 degrees to face the way she comes from. The flower and the cloud are hung on him
    // in different ways below.
    rw::Animator& lover = Extra(s, "PoorLover", {0, 0, 2.1f}, 180,
                                {.style = rw::OutfitStyle::Tracksuit,
                                 .top = 0x9a9a8e,
                                 .bottom = 0x6b6255,
                                 .shoes = 0x5a4a3a,
                                 .skin = 0xf2c9a8,
                                 .hairColor = 0x7a5a3a,
                                 .pattern = rw::OutfitPattern::Dots,
                                 .accent = 0x7a7a70},
                                "PoorLoverBoy");
    // A wilted flower in his hand, and a little rain cloud over his head that goes where he goes.
    rw::SceneObject& hand = Bone(lover, "hand.R");
    // The stem and the bloom are children of the hand point and so move with his gestures, at
    // offsets measured from the hand.
    Part(hand.transform(), PrimitiveMesh::Cylinder, {0, 0.12f, 0.02f}, {0.02f, 0.16f, 0.02f}, Hex(0x6a8a3a),
         {20, 0, 0});
    Part(hand.transform(), PrimitiveMesh::Sphere, {0, 0.26f, 0.1f}, {0.1f, 0.07f, 0.1f}, Hex(0xa08a5a));
    for (const vec3& c : {vec3(-0.22f, 2.55f, 0), vec3(0.05f, 2.65f, 0.05f), vec3(0.28f, 2.55f, 0)}) {
        // The cloud hangs on his root and not on a joint, so it goes with him when he is moved.
        // His scale of 0.92 applies here too: a height of 2.55 becomes about 2.35 above his feet.
        Part(lover.transform(), PrimitiveMesh::Sphere, c, vec3(0.42f, 0.32f, 0.36f), Hex(0x8a8f9a));
    }
    for (float x : {-0.2f, 0.0f, 0.22f}) {
        // The small term in x staggers the drops, from 2.04 on the left to about 2.17 on the
        // right, so that they do not hang in a level row.
        Part(lover.transform(), PrimitiveMesh::Capsule, {x, 2.1f + x * 0.3f, 0}, {0.025f, 0.06f, 0.025f},
             Hex(0x7fb8e8));
    }
    // Her place is 0.95 in front of him on the same line, between the origin and his spot at 2.1.
    rw::SceneObject& girlPosition = Node(s, "GirlPosition", {0, 0, 1.15f});
    // His last place is 5.4 behind where he starts and short of the floor's far end at 8.25.
    rw::SceneObject& boyFinal = Node(s, "BoyFinalPos", {0, 0, 7.5f});
    // Everything in the scene, including the lover and what he carries, is out of sight until the
    // story's storyObject is switched on.
    stage.SetActive(false);

    auto& story = root.AddComponent<PoorLoverStory>();
    story.arrival = &Arrival(t, nearEdge);
    story.storyObject = &stage;
    story.girlPosition = &girlPosition;
    story.loverAnimation = &lover;
    story.boyFinalPos = &boyFinal;
    Approach(t, {{1.8f, 0, -3.0f}, {0.6f, 0, -1.4f}, {0, 0, 0}});
    return story;
}
