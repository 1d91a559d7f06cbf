/*
 * Assembles the men out of engine objects: a root with an animator and behaviour components, and
 * clothed bodies with hair beneath it. A man of the road gets the whole wardrobe with one outfit
 * switched on and can move, while a man of the end gets a single fixed outfit and only his
 * animation. Both draw on the same colour tables and the same body builder, and take a shared
 * animator controller or a bare one in its place. The group builder makes one road man per
 * position, keeps his parts in parallel lists and hands the finished controller to the scene's
 * GameHelper.
 */
#include "scenes/prefabs/follower_prefab.h"

#include <array>
#include <memory>
#include <string>

#include "core/game_helper.h"
#include "followers/follower.h"
#include "followers/follower_animation.h"
#include "followers/follower_controller.h"
#include "followers/follower_movement.h"
#include "followers/follower_skin.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace {

using rw::vec4;

// Splits 0xRRGGBB into its three bytes and divides each by 255, with alpha fixed at 1: 0x8a8f98
// gives 138, 143 and 152, so about 0.54, 0.56 and 0.60.
vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
}

struct ManCloth {
    // Serves twice: as the name of the cloth's scene object and as the name of its entry in
    // FollowerSkin.
    const char* name;
    rw::OutfitStyle style;
    unsigned top, bottom, shoes;
};

// Everyday clothes in muted colours, so she stays the most saturated figure on the road.
constexpr std::array<ManCloth, 8> kCloths = {{
    {"GreyHoodie", rw::OutfitStyle::Tracksuit, 0x8a8f98, 0x596273, 0xe6e6e6},
    {"DenimTee", rw::OutfitStyle::Casual, 0xd9d4c7, 0x56688a, 0x7a6a5a},
    {"OliveTee", rw::OutfitStyle::Casual, 0x8a9a6a, 0x5a5048, 0x3c3c3c},
    {"BlueShirt", rw::OutfitStyle::Casual, 0x7f97b5, 0x4a4e5a, 0x2e2e2e},
    {"BrickTee", rw::OutfitStyle::Casual, 0xb07a6a, 0x4d5b6e, 0xdedede},
    {"NavyTracksuit", rw::OutfitStyle::Tracksuit, 0x4b5a78, 0x4b5a78, 0xd8d8d8},
    {"KhakiShorts", rw::OutfitStyle::Sporty, 0xcfc4a8, 0x9a8c6c, 0x8c8c8c},
    {"GreySuit", rw::OutfitStyle::Suit, 0x6e7077, 0x6e7077, 0x2a2a2a},
}};
// Both tables are read with an index taken modulo their length, so a `look` of any size lands on
// an entry.
constexpr std::array<unsigned, 4> kSkinTones = {0xf2c9a8, 0xe0ac86, 0xc68a64, 0x8d5a3c};
constexpr std::array<unsigned, 4> kHairColors = {0x4a3222, 0x2b2018, 0x7a5a3a, 0x1e1e1e};

// The clip names have to match the states SharedOrBare adds, because the bare controller knows no
// others.
std::vector<FollowAnimInfo> FollowerAnims() {
    return {{FollowAnimState::Walking, "Walking"},
            {FollowAnimState::Kneel, "Kneel"},
            {FollowAnimState::Shake, "Shake"},
            {FollowAnimState::Support, "Support"},
            {FollowAnimState::IsKickedByTheGirl, "IsKickedByTheGirl"}};
}

// A story's man asks for the same states; his Support is a plea to her.
std::vector<FollowAnimInfo> StoryManAnims() {
    // Starts from the follower's list and renames one clip, so a state added there reaches the
    // story's men too. "Plead" must equal the name StoryManAnimatorController passes as `support`.
    std::vector<FollowAnimInfo> anims = FollowerAnims();
    for (FollowAnimInfo& a : anims) {
        if (a.state == FollowAnimState::Support) a.clipName = "Plead";
    }
    return anims;
}

// The shared controller `name`, or, without the content, one that knows only the states' names.
std::shared_ptr<const rw::AnimatorController> SharedOrBare(const char* name, const char* support) {
    // The library's controller wins; the bare one is built anew on each call that finds nothing.
    if (auto shared = rw::AnimatorControllerLibrary::Shared().Find(name)) return shared;
    auto controller = std::make_shared<rw::AnimatorController>();
    controller->name = name;
    controller->defaultState = "Walking";
    // `support` is the one name that differs between the two controllers. The states get no motion
    // here, just names that a request can find.
    for (const char* state : {"Walking", "Kneel", "Shake", support, "IsKickedByTheGirl"}) {
        controller->AddState({.name = state});
    }
    return controller;
}

std::shared_ptr<const rw::AnimatorController> StoryManAnimatorController() { return SharedOrBare("StoryMan", "Plead"); }

std::shared_ptr<const rw::AnimatorController> FollowerAnimatorController() { return SharedOrBare("Follower", "Support"); }

// A man's body in cloth `c` with short hair under `parent`.
rw::SkinnedMeshRenderer& DressedMan(rw::Engine& engine, rw::Transform& parent, const ManCloth& c, vec4 skinTone,
                                    vec4 hairColor) {
    rw::SceneObject& cloth = engine.CreateObject(c.name, &parent);
    auto& mesh = cloth.AddComponent<rw::SkinnedMeshRenderer>();
    mesh.model = rw::Models::kMan;
    mesh.blobShadow = 0.45f;
    mesh.look.style = c.style;
    mesh.look.skin = skinTone;
    mesh.look.top = Hex(c.top);
    mesh.look.bottom = Hex(c.bottom);
    mesh.look.shoes = Hex(c.shoes);
    // ManCloth has no accent of its own, so the accent repeats the colour of the bottom.
    mesh.look.accent = Hex(c.bottom);
    // The hair hangs under the cloth, not under the man, so it belongs to that outfit and goes on
    // and off with it. A man with eight outfits therefore has eight hair objects.
    rw::SceneObject& hair = engine.CreateObject("Hair", &cloth.transform());
    hair.AddComponent<rw::SkinnedMeshRenderer>().model = rw::Models::kHairShort;
    hair.GetComponent<rw::SkinnedMeshRenderer>()->material.color = hairColor;
    return mesh;
}

}  // namespace

Follower& MakeFollower(const FollowerPrefabOptions& options) {
    const int look = options.look;
    rw::Engine& engine = rw::Engine::Current();
    // The batch lives until the function returns, so it spans the creation of every component and
    // the filling of their fields.
    rw::AwakeBatch batch(engine);
    rw::SceneObject& root = engine.CreateObject("Follower");
    root.transform().SetPosition(options.position);
    root.transform().SetLocalScale(rw::vec3(options.scale));

    root.AddComponent<rw::Animator>().SetController(FollowerAnimatorController());
    auto& animation = root.AddComponent<FollowerAnimation>();
    animation.anims = FollowerAnims();
    auto& movement = root.AddComponent<FollowerMovement>();
    movement.speed = options.speed;
    auto& skin = root.AddComponent<FollowerSkin>();
    // Skin changes with each look and hair with every second one, so eight looks in a row give
    // eight different pairs. Look 5 takes skin 5 % 4 = 1 and hair 5 / 2 = 2; look 8 repeats look
    // 0.
    const vec4 skinTone = Hex(kSkinTones[static_cast<size_t>(look) % kSkinTones.size()]);
    const vec4 hairColor = Hex(kHairColors[static_cast<size_t>(look / 2) % kHairColors.size()]);
    for (size_t i = 0; i < kCloths.size(); ++i) {
        const ManCloth& c = kCloths[i];
        rw::SkinnedMeshRenderer& mesh = DressedMan(engine, root.transform(), c, skinTone, hairColor);
        rw::SceneObject& cloth = mesh.sceneObject();
        cloth.SetActive(i == 0);  // FollowerSkin puts on a random one before the first frame
        // Entries follow the order of kCloths, and the pointers refer to objects that live in the
        // scene under this man.
        skin.clothSkins.push_back({c.name, &cloth, &mesh});
    }
    auto& follower = root.AddComponent<Follower>();
    follower.followerMovement = &movement;
    return follower;
}

FollowerAnimation& MakeStoryMan(const FollowerPrefabOptions& options, rw::Transform* parent) {
    const int look = options.look;
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    rw::SceneObject& root = engine.CreateObject("StoryMan", parent);
    // Local to `parent`, unlike MakeFollower, which sets a world position on an object without a
    // parent.
    root.transform().SetLocalPosition(options.position);
    root.transform().SetLocalScale(rw::vec3(options.scale));
    // The controller and the list of clips below must be chosen by the same flag: the bare
    // "Follower" controller has no "Plead" state, and the bare "StoryMan" has no "Support".
    root.AddComponent<rw::Animator>().SetController(options.suitor ? StoryManAnimatorController()
                                                                   : FollowerAnimatorController());
    auto& animation = root.AddComponent<FollowerAnimation>();
    animation.anims = options.suitor ? StoryManAnims() : FollowerAnims();
    // Steps through the outfits by three. As 3 and 8 share no factor, eight looks in a row wear
    // eight different outfits: looks 0, 1, 2 and 3 take entries 1, 4, 7 and 2.
    const ManCloth& c = kCloths[static_cast<size_t>(look * 3 + 1) % kCloths.size()];
    DressedMan(engine, root.transform(), c, Hex(kSkinTones[static_cast<size_t>(look) % kSkinTones.size()]),
               Hex(kHairColors[static_cast<size_t>(look / 2 + 1) % kHairColors.size()]));
    return animation;
}

FollowerController& MakeFollowerGroup(const FollowerGroupOptions& options) {
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    rw::SceneObject& root = engine.CreateObject("Followers");
    auto& controller = root.AddComponent<FollowerController>();
    for (const rw::vec3& position : options.positions) {
        // The look is the number of men already in the list, so the men count 0, 1, 2 and so on in
        // joining order.
        Follower& man = MakeFollower({.position = position, .speed = options.speed, .look = static_cast<int>(controller.followers.size())});
        // The three lists grow together, so one index means the same man in each of them. No
        // positions leave all three empty.
        controller.followers.push_back(&man);
        controller.followerSkins.push_back(man.GetComponent<FollowerSkin>());
        controller.followerAnimations.push_back(man.GetComponent<FollowerAnimation>());
    }
    // The GameHelper has to exist before this call to learn of the group. Both of its fields point
    // to the same controller.
    if (GameHelper* level = GameHelper::Instance()) {
        level->follower = &controller;
        level->followerGroup = &controller;
    }
    return controller;
}
