/*
 * Assembles the playable character, a display model of her and the camera that follows her.
 * MakePlayer builds a root with movement, trigger body and controller, and under it a Body with
 * the animator and the outfits. MakeStandModel reuses the same outfit, clip and animator helpers
 * without movement or physics. Components are linked once both ends exist, so the controller,
 * which refers to many of the others, is added last. MakeLevelCamera needs a finished player,
 * since it reads her position and reaches the input handler through her movement. Player and
 * camera are also entered in GameHelper when an instance exists.
 */
#include "scenes/prefabs/player_prefab.h"

#include <array>
#include <string>

#include "core/game_helper.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_preset.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_sprite.h"
#include "platform/render/text_style.h"
#include "platform/render/trail_renderer.h"
#include "player/camera_follow.h"
#include "player/input_handler.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "track/jump_mattress.h"
#include "player/player_effect.h"
#include "player/player_jump.h"
#include "player/player_movement.h"
#include "player/player_skin.h"
#include "player/player_trail.h"
#include "player/skin_helper.h"
#include "scenes/skin_catalog.h"

namespace {

using rw::vec3;
using rw::vec4;

// These two counts size the outfit set, 7 * 5 = 35 per model, and bound what is asked of the skin
// catalog. kRanks also sizes the title arrays: raising it without adding strings leaves null
// entries that MakeTitleSprites would pass on.
constexpr int kRanks = 7;
constexpr int kVariants = 5;

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xb5835a gives 181, 131 and 90, about
// 0.71, 0.51 and 0.35.
vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
}

// Titles: rising ranks 1..7 are praised, falling to ranks 0..6 is mocked.
constexpr std::array<const char*, kRanks> kBeautyTitles = {"Cute!",     "Pretty!",   "Lovely!",  "Gorgeous!",
                                                           "Stunning!", "Glamorous!", "Superstar!"};
constexpr std::array<const char*, kRanks> kUglyTitles = {"Ugly!",  "Messy!", "Plain!", "Meh!",
                                                         "Tacky!", "Faded!", "Fallen star!"};

// The one place where title names are formed, such as playerTitle_beauty0. MakeTitleSprites
// registers sprites under these names and MakePlayer lists the same names for the effect, so both
// must go through here.
std::string TitleSprite(const char* kind, int index) {
    return std::string("playerTitle_") + kind + std::to_string(index);
}

void MakeTitleSprites() {
    // Both styles are required; with only one of them present neither set of titles is made.
    const bool styled = rw::TextStyles::Shared().Find("beauty") && rw::TextStyles::Shared().Find("ugly");
    if (!styled) return;  // the atlas still draws the names
    for (int i = 0; i < kRanks; ++i) {
        rw::SpriteFromText(TitleSprite("beauty", i), kBeautyTitles[static_cast<size_t>(i)], "beauty");
        rw::SpriteFromText(TitleSprite("ugly", i), kUglyTitles[static_cast<size_t>(i)], "ugly");
    }
}

// The clips of the player's animation vocabulary; the hentai man's states are not hers.
std::vector<AnimInfo> PlayerAnims() {
    static constexpr std::pair<AnimState, const char*> kTable[] = {
        {AnimState::Idle, "Idle"},
        {AnimState::Thinking, "Thinking"},
        {AnimState::Walking, "Walking"},
        {AnimState::Dancing, "Dancing"},
        {AnimState::Dead, "Dead"},
        {AnimState::Run, "Run"},
        {AnimState::RunExpandHands, "RunExpandHands"},
        {AnimState::Slip, "Slip"},
        {AnimState::Sad, "Sad"},
        {AnimState::Jump, "Jump"},
        {AnimState::FallDown, "FallDown"},
        {AnimState::StandUp, "StandUp"},
        {AnimState::MovingOnGlass, "MovingOnGlass"},
        {AnimState::PushingWall, "PushingWall"},
        {AnimState::StandTop, "StandTop"},
        {AnimState::ButtShaking, "ButtShaking"},
        {AnimState::KickBoyFriend, "KickBoyFriend"},
        {AnimState::Suffering, "Suffering"},
        {AnimState::PoorLover, "PoorLover"},
        {AnimState::JumpFlip, "JumpFlip"},
        {AnimState::PlayerKickHentaiMan, "PlayerKickHentaiMan"},
        {AnimState::Fat2, "Fat2"},
        {AnimState::Fat3, "Fat3"},
        {AnimState::Thin2, "Thin2"},
        {AnimState::Thin3, "Thin3"},
    };
    // Each call returns a fresh list, so a caller can change its own without touching another's.
    std::vector<AnimInfo> anims;
    for (const auto& [state, clip] : kTable) anims.push_back({state, clip});
    return anims;
}

// The authored "Player" controller, or one of the same states when the registry lacks it.
std::shared_ptr<const rw::AnimatorController> PlayerAnimatorController() {
    // The library's controller is shared between callers, while the fallback below is built anew
    // on each call.
    if (auto shared = rw::AnimatorControllerLibrary::Shared().Find("Player")) return shared;
    auto controller = std::make_shared<rw::AnimatorController>();
    controller->name = "Player";
    controller->defaultState = "Idle";
    // States are named after the clips, so the names in the table above serve as state names here
    // too.
    for (const AnimInfo& info : PlayerAnims()) controller->AddState({.name = info.clipName});
    // The fallback's only transition: standing up leads back to Idle, and the other states have no
    // way out of their own.
    controller->AddTransition({.from = "StandUp", .to = "Idle"});
    return controller;
}

// An empty name skips the lookup and goes straight to the fallback, as does a name with no layer.
// MakePlayer falls back to 9 for the player and 8 for the road.
int LayerOf(const std::string& name, int fallback) {
    const int layer = name.empty() ? -1 : rw::LayerMask::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

// Builds the five variants of one rank as children of body, all from the same woman model and told
// apart by the catalog's look. Every variant exists from the start; changing outfit means
// switching objects on and off, not creating them.
Rank MakeRank(rw::Engine& engine, rw::Transform& body, int rank) {
    const SkinCatalog& catalog = SkinCatalog::Shared();
    Rank r;
    for (int v = 0; v < kVariants; ++v) {
        rw::SceneObject& o = engine.CreateObject("Outfit" + std::to_string(rank) + "." + std::to_string(v), &body);
        auto& mesh = o.AddComponent<rw::SkinnedMeshRenderer>();
        mesh.model = rw::Models::kWoman;
        mesh.blobShadow = 0.55f;
        const SkinLook& look = catalog.Look(rank, v);
        mesh.look.style = look.style;
        mesh.look.pattern = look.pattern;
        mesh.look.top = look.top;
        mesh.look.bottom = look.bottom;
        mesh.look.accent = look.accent;
        mesh.look.shoes = look.shoes;
        // The hair hangs under its outfit, so switching the outfit off hides the hair with it.
        rw::SceneObject& hair = engine.CreateObject("Hair", &o.transform());
        auto& hairMesh = hair.AddComponent<rw::SkinnedMeshRenderer>();
        hairMesh.model = look.hair;
        hairMesh.material.color = look.hairColor;
        auto& skin = o.AddComponent<SkinObject>();
        skin.hair = &hair;
        skin.skinMesh = &mesh;
        // Only the first variant of rank 0 is on in the template; PlayerSkin puts on the stored choice.
        o.SetActive(rank == 0 && v == 0);
        // Variants are added in order, switched off or not, so the position in skins is the
        // variant number.
        r.skins.push_back(&skin);
    }
    return r;
}

}  // namespace

// Returns the colour of the outfit's top. A rank outside 0 to 6 or a variant outside 0 to 4 gives
// white and never reaches the catalog, so SkinColor(7, 0) is white.
rw::vec4 SkinColor(int rank, int variant) {
    if (rank < 0 || rank >= kRanks || variant < 0 || variant >= kVariants) return {1, 1, 1, 1};
    return SkinCatalog::Shared().Look(rank, variant).top;
}

// The position in the result is the rank. The outfits become children of body, so each call adds
// another full set to it.
std::vector<Rank> MakeOutfits(rw::Transform& body) {
    rw::Engine& engine = rw::Engine::Current();
    std::vector<Rank> ranks;
    for (int rank = 0; rank < kRanks; ++rank) ranks.push_back(MakeRank(engine, body, rank));
    return ranks;
}

StandModel MakeStandModel(rw::vec3 position) {
    rw::Engine& engine = rw::Engine::Current();
    // Declared ahead of the first object, so the batch stays open until every field below is set
    // and the function returns.
    rw::AwakeBatch batch(engine);
    StandModel model;
    rw::SceneObject& root = engine.CreateObject("StandModel");
    root.transform().SetPosition(position);
    auto& animator = root.AddComponent<rw::Animator>();
    animator.SetController(PlayerAnimatorController());
    auto& animation = root.AddComponent<PlayerAnimation>();
    animation.anims = PlayerAnims();
    model.root = &root;
    model.animation = &animation;
    model.outfits = MakeOutfits(root.transform());
    // The shop dresses the model; no outfit is on until it does.
    for (Rank& rank : model.outfits) {
        for (auto& skin : rank.skins) {
            // MakeRank leaves variant 0 of rank 0 switched on; this loop is what turns it off for
            // the shop. Entries whose reference gives null are passed over.
            if (SkinObject* s = skin.Get()) s->sceneObject().SetActive(false);
        }
    }
    return model;
}

PlayerController& MakePlayer(const PlayerPrefabOptions& options) {
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    MakeTitleSprites();

    rw::SceneObject& root = engine.CreateObject("Player");
    root.SetTag("Player");
    root.SetLayer(LayerOf(options.playerLayerName, 9));
    root.transform().SetPosition(options.position);

    auto& rb = root.AddComponent<rw::Rigidbody>();
    rb.isKinematic = true;  // the movement places her; the body only makes trigger contacts count
    rb.useGravity = false;
    rb.constraints = rw::RigidbodyConstraints::FreezeRotation;
    // With a height of 1.8 and a centre at 0.9 the box stands on the root's origin, which is
    // therefore at her feet.
    auto& box = root.AddComponent<rw::BoxCollider>();
    box.SetSize({0.9f, 1.8f, 0.7f});
    box.SetCenter({0, 0.9f, 0});

    auto& input = root.AddComponent<InputHandler>();
    auto& movement = root.AddComponent<PlayerMovement>();
    // MakeLevelCamera later follows this reference to give the input handler its camera.
    movement.inputHandler = &input;
    const int road = LayerOf(options.roadLayerName, 8);
    movement.roadLayer = rw::LayerMask::Layer(road);
    movement.distancePlayerToRoad = options.distancePlayerToRoad;
    movement.playerRaycastOffset = options.playerRaycastOffset;
    movement.rotateMovementMaxAngel = options.rotateMovementMaxAngel;
    movement.rotateMovementSpeed = options.rotateMovementSpeed;
    root.AddComponent<PlayerJump>();
    root.AddComponent<PlayerJumpTo2ndFloor>();

    // The body: model, outfits and animation.
    rw::SceneObject& body = engine.CreateObject("Body", &root.transform());
    body.SetLayer(root.layer());
    auto& animator = body.AddComponent<rw::Animator>();
    animator.SetController(PlayerAnimatorController());
    auto& animation = body.AddComponent<PlayerAnimation>();
    animation.anims = PlayerAnims();
    auto& skin = body.AddComponent<PlayerSkin>();
    skin.skinsByRank = MakeOutfits(body.transform());
    // The body hangs from her hips on a hinge along the run, so it leans as she steers.
    auto& bodyRb = body.AddComponent<rw::Rigidbody>();
    bodyRb.mass = 1;
    bodyRb.angularDrag = 2;
    // Freezing x and y leaves only the turn about z, the same axis the hinge uses.
    bodyRb.constraints = rw::RigidbodyConstraints::FreezeRotationX | rw::RigidbodyConstraints::FreezeRotationY;
    // The hinge ties the body to the kinematic root at a height of 1. Its spring pulls towards 0,
    // upright, the damper calms the swing, and the limits stop the lean at 8 to either side.
    auto& hinge = body.AddComponent<rw::HingeJoint>();
    hinge.connectedBody = &rb;
    hinge.anchor = {0, 1.0f, 0};
    hinge.axis = {0, 0, 1};
    hinge.useSpring = true;
    hinge.spring = {.spring = 150, .damper = 12, .targetPosition = 0};
    hinge.useLimits = true;
    hinge.limits = {.min = -8, .max = 8};
    auto& helper = body.AddComponent<SkinHelper>();
    // Takes the outfits already built for PlayerSkin, so it must come after they are assigned.
    // Calling MakeOutfits again would put a second set on the body.
    helper.skinByRank = skin.skinsByRank;
    helper.player = &skin;
    // The movement was added before the body existed, so this link can only be made here.
    movement.rotateBody = &body;

    // Special bones: a bat in her right hand (hidden until a story shows it), and her head.
    rw::SceneObject& bat = engine.CreateObject("Bat", &body.transform());
    auto& batBone = bat.AddComponent<rw::BoneAttachment>();
    batBone.joint = "hand.R";
    // The mesh sits on its own child so that its scale and offset stay apart from the object
    // attached to the hand. A cylinder is 2 high, so the bat is 0.9 long and runs from -0.75 to
    // 0.15 along the holder's y.
    rw::SceneObject& batMesh = engine.CreateObject("BatMesh", &bat.transform());
    auto& batRenderer = batMesh.AddComponent<rw::MeshRenderer>();
    batRenderer.mesh = rw::PrimitiveMesh::Cylinder;
    batRenderer.material.color = Hex(0xb5835a);
    batMesh.transform().SetLocalScale({0.08f, 0.45f, 0.08f});
    batMesh.transform().SetLocalPosition({0, -0.3f, 0});
    bat.SetActive(false);
    rw::SceneObject& head = engine.CreateObject("Head", &body.transform());
    head.AddComponent<rw::BoneAttachment>().joint = "headTop";
    // The order counts for code that picks by index: the bat is 0, the head 1.
    animation.specialBones = {&bat, &head};

    // Effects: the sparkle while a rank is reached, its burst, the flying title.
    auto& fx = root.AddComponent<PlayerEffect>();
    rw::SceneObject& sparkle = engine.CreateObject("BeautyFx", &root.transform());
    sparkle.transform().SetLocalPosition({0, 1.0f, 0});
    auto& sparkleParticles = sparkle.AddComponent<rw::ParticleSystem>();
    // The preset is optional. The settings after it must stay after it, or ApplyTo could overwrite
    // them.
    if (const rw::ParticlePreset* preset = rw::ParticlePresets::Shared().Find("rank_sparkle")) preset->ApplyTo(sparkleParticles);
    sparkleParticles.loop = true;
    sparkleParticles.rateOverTime = 14;
    sparkleParticles.localSpace = true;
    sparkle.SetActive(false);
    rw::SceneObject& burst = engine.CreateObject("BeautyVfx", &root.transform());
    burst.transform().SetLocalPosition({0, 1.2f, 0});
    auto& burstParticles = burst.AddComponent<rw::ParticleSystem>();
    if (const rw::ParticlePreset* preset = rw::ParticlePresets::Shared().Find("rank_sparkle")) preset->ApplyTo(burstParticles);
    // Unlike the sparkle, this object stays active, so playing on awake has to be off or the burst
    // would go off at the start.
    burstParticles.playOnAwake = false;
    rw::SceneObject& titleHolder = engine.CreateObject("TitleHolder", &root.transform());
    // The scale applies to everything under the holder: the 6.0 by 1.6 title shows at most 2.7 by
    // 0.72, and its rest offset of -1.5 becomes -0.675.
    titleHolder.transform().SetLocalScale(vec3(0.45f));
    rw::SceneObject& title = engine.CreateObject("BeautyTitle", &titleHolder.transform());
    title.transform().SetLocalPosition({0, -1.5f, 0});  // rests hidden below her feet
    auto& titleSprite = title.AddComponent<rw::SpriteRenderer>();
    titleSprite.size = {6.0f, 1.6f};
    titleSprite.preserveAspect = true;
    // Zero alpha keeps the title invisible at rest, besides its place below her feet.
    titleSprite.color = {1, 1, 1, 0};
    fx.beautyFx = &sparkle;
    fx.beautyVFX = &burstParticles;
    fx.beautySpriteRender = &titleSprite;
    // Fills both lists by index. The names go in even when MakeTitleSprites made no sprites for
    // them.
    for (int i = 0; i < kRanks; ++i) {
        fx.beautyTitle.push_back(TitleSprite("beauty", i));
        fx.uglyTitle.push_back(TitleSprite("ugly", i));
    }

    // Trail: shown on the jump onto her rank.
    auto& trail = root.AddComponent<PlayerTrail>();
    rw::SceneObject& trailObject = engine.CreateObject("Trail", &root.transform());
    auto& trailRenderer = trailObject.AddComponent<rw::TrailRenderer>();
    trailRenderer.startColor = {1, 0.6f, 0.85f, 0.9f};
    trailRenderer.startWidth = 0.4f;
    trailObject.SetActive(false);
    trail.trailTrans = &trailObject;

    // Added last because it refers to the animation, skin, movement, trail, body and effect made
    // above.
    auto& controller = root.AddComponent<PlayerController>();
    controller.animation = &animation;
    controller.skin = &skin;
    controller.movement = &movement;
    controller.info = options.info;
    controller.trail = &trail;
    controller.rigidbody = &rb;
    controller.fx = &fx;
    controller.state = options.state;

    // The same controller fills three fields of the level helper. Without an instance the player
    // is still complete, but nothing registers her there.
    if (GameHelper* level = GameHelper::Instance()) {
        level->player = &controller;
        level->playerInfo = &controller;
        level->flowPlayer = &controller;
    }
    return controller;
}

CameraFollow& MakeLevelCamera(PlayerController& player, const LevelCameraOptions& options) {
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    rw::SceneObject& rig = engine.CreateObject("CameraRig");
    // The rig starts at the player's position and the camera hangs under it at a local offset, so
    // moving the rig carries the view along.
    rig.transform().SetPosition(player.transform().position());
    rw::SceneObject& cameraObject = engine.CreateObject("Main Camera", &rig.transform());
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<rw::Camera>();
    camera.fieldOfView = 50;
    camera.farClipPlane = 400;
    // The same values go into defaultView below, so the camera starts out in the default view.
    cameraObject.transform().SetLocalPosition(options.defaultPos);
    cameraObject.transform().SetLocalEulerAngles(options.defaultEuler);

    // Two components of the same type sit on the rig and differ only in their values. A lookup by
    // type cannot tell them apart; CameraFollow holds a separate reference to each.
    auto& defaultView = rig.AddComponent<DownRoadCamera>();
    defaultView.cameraTran = &cameraObject;
    defaultView.camPos = options.defaultPos;
    defaultView.camEulerRot = options.defaultEuler;
    auto& downView = rig.AddComponent<DownRoadCamera>();
    downView.cameraTran = &cameraObject;
    downView.camPos = options.roadDownPos;
    downView.camEulerRot = options.roadDownEuler;

    auto& follow = rig.AddComponent<CameraFollow>();
    follow.target = &player.sceneObject();
    follow.timeDelta = options.timeDelta;
    follow.defaultCamera = &defaultView;
    follow.roadDownCamera = &downView;
    // The camera does not exist yet when MakePlayer runs, so the input handler gets it here. A
    // player without movement or input is left as she is.
    if (PlayerMovement* movement = player.Movement()) {
        if (InputHandler* input = movement->inputHandler.Get()) input->camera = &camera;
    }
    if (GameHelper* level = GameHelper::Instance()) {
        level->cameraFollow = &follow;
        level->levelCamera = &follow;
    }
    return follow;
}
