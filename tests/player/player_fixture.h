/*
 * Builds a player and the level services she talks to, so that tests can call her operations and
 * read the effects from recorders. SetUp creates the level object with the store, the sounds, the
 * helper and the recorders; MakeTestPlayer then assembles the player and enters her in the helper,
 * so it has to run after SetUp. The recorders keep what they were told in public vectors and
 * counters, which tests read and clear directly. No ground is made here: a test that needs some
 * calls Road.
 */
#pragma once
// A small level for the player's tests: a level context with recording hubs and followers, the
// sounds, the store, roads on the road layer, and a player assembled from her components as a
// scene would carry them (seven ranks of two outfit variants).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/db_controller.h"
#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_follow.h"
#include "player/input_handler.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "player/player_effect.h"
#include "player/player_jump.h"
#include "player/player_movement.h"
#include "player/player_skin.h"
#include "player/player_trail.h"
#include "support/world.h"

namespace player_test {

// Road boxes carry this layer, SetUp names it "Road" and the movement's mask is built from it; the
// three have to agree for her to find the ground.
inline constexpr int kRoadLayer = 8;

// Takes the place of the level's hubs: an opening appends one word to events, in the order of the
// calls, and shows nothing.
class RecordingHubs : public rw::Component, public ILevelHubs {
public:
    void OpenWinHub() override {
        events.push_back("win");
        // The event is recorded first, so a callback that counts events already finds this one. An
        // empty function is skipped.
        if (onResult) onResult();
    }
    void OpenFailHub() override {
        events.push_back("fail");
        if (onResult) onResult();
    }
    std::function<void()> onResult;  // when a result hub opens
    void OpenReviveHub() override { events.push_back("revive"); }
    bool OpenKeySystem() override {
        events.push_back("keys");
        // The request is recorded whatever the answer, so a test can tell "asked and refused" from
        // "not asked".
        return hasKeySystem;
    }
    // Answers as hasReward says. False drops the callback; true keeps it in rewardClosed, and the
    // test plays the closing of the reward by calling it. A second accepted request replaces the
    // callback of the first.
    bool OpenLevelReward(std::function<void()> onClosed) override {
        events.push_back("reward");
        if (!hasReward) return false;
        rewardClosed = std::move(onClosed);
        return true;
    }
    // Counts the entries equal to the whole word, wherever they stand; a test that cares about the
    // order has to look at events itself.
    int Count(const std::string& what) const { return static_cast<int>(std::count(events.begin(), events.end(), what)); }
    std::vector<std::string> events;
    bool hasKeySystem = false;
    bool hasReward = false;
    // Empty until OpenLevelReward has answered true; calling it before that throws
    // std::bad_function_call.
    std::function<void()> rewardClosed;
};

// Followers that just note which animation was asked for. The flag follow is set by the test
// alone; playing an animation does not change it.
class RecordingFollowers : public rw::Component, public IFollowerGroup {
public:
    bool IsFollow() const override { return follow; }
    void PlayShake() override { events.push_back("shake"); }
    void PlayWalking() override { events.push_back("walking"); }
    bool follow = false;
    std::vector<std::string> events;
};

// Counts the calls, so that a bar broken twice can be told from one broken once.
class RecordingBar : public rw::Component, public IHorizontalBar {
public:
    void DoBreak() override { ++breaks; }
    int breaks = 0;
};

// Listens to the weight and key events.
class EventProbe : public rw::Component {
public:
    void Awake() override {
        EventDispatcher::Register(EventID::UpdateWeight, this, &EventProbe::OnWeight);
        EventDispatcher::Register(EventID::ShowKeyUserHas, this, &EventProbe::OnKey);
        EventDispatcher::Register(EventID::StartFollow, this, &EventProbe::OnFollow);
    }
    // Mirrors Awake call for call, with the same event, object and method. A listener added there
    // needs its removal here, since the dispatcher is handed a raw pointer to this probe.
    void OnDestroy() override {
        EventDispatcher::RemoveListener(EventID::UpdateWeight, this, &EventProbe::OnWeight);
        EventDispatcher::RemoveListener(EventID::ShowKeyUserHas, this, &EventProbe::OnKey);
        EventDispatcher::RemoveListener(EventID::StartFollow, this, &EventProbe::OnFollow);
    }
    // The payload has to hold exactly an int32_t: std::any_cast throws std::bad_any_cast for any
    // other type, even another integer type.
    void OnWeight(const EventPayload& p) { weights.push_back(std::any_cast<int32_t>(p)); }
    void OnKey(const EventPayload&) { ++keys; }
    void OnFollow(const EventPayload&) { ++follows; }
    std::vector<int32_t> weights;
    int keys = 0;
    int follows = 0;
};

// A constant tone of 8000 * 30 = 240000 samples at 8000 per second, which is 30 s for one channel.
// The length matters: a sound started by a test is still playing when the test asks, so isPlaying
// tells whether it was started and not whether it has run out.
inline rw::AudioClipPtr LongClip() {
    auto clip = std::make_shared<rw::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 8000;
    clip->samples.assign(8000 * 30, 0.1f);
    return clip;
}

// The level exists after SetUp, the player only after MakeTestPlayer. Playing and StopSounds
// therefore work at once, while Worn and TapToPlay dereference pointers that are null until there
// is a player.
class PlayerTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::LayerMask::SetLayerName(kRoadLayer, "Road");
        rw::AnimationLibrary::Shared().LoadDirectory(std::string(RUNWAY_DATA_DIR) + "/anim");
        rw::AwakeBatch batch(engine);
        auto& level = engine.CreateObject("Level");
        db = &level.AddComponent<DBController>();
        sound = &level.AddComponent<SoundController>();
        // Just the sounds named here get a clip. A test that checks another sound has to add its
        // name to this list first.
        for (SoundName name : {SoundName::Sound_FoodFat, SoundName::Sound_CollectKey, SoundName::Sound_UpgradeSkin,
                               SoundName::Sound_FallDownFatPlayer, SoundName::Sound_FallDownThin1Player,
                               SoundName::Sound_FallDownThin2Player, SoundName::Sound_FallDownThin3Player,
                               SoundName::Sound_WinGame, SoundName::Sound_FailGame}) {
            sound->sounds.push_back({name, 1.0f, LongClip(), {}});
        }
        for (SoundName name : {SoundName::Music_GB, SoundName::Music_Dance}) sound->musics.push_back({name, 1.0f, LongClip(), {}});
        helper = &level.AddComponent<GameHelper>();
        hubs = &level.AddComponent<RecordingHubs>();
        followers = &level.AddComponent<RecordingFollowers>();
        probe = &level.AddComponent<EventProbe>();
        // The helper is how the player's code reaches the hubs and followers. A test may take one
        // away again, as the slip without followers does.
        helper->hubs = hubs;
        helper->followerGroup = followers;
    }

    // A solid box on the road layer, its top at y = 0 unless given.
    rw::SceneObject& Road(rw::vec3 center, rw::vec3 size) {
        rw::SceneObject& road = engine.CreateObject("Road");
        road.SetLayer(kRoadLayer);
        // The top lies at center.y + size.y / 2: a centre at -0.5 with a height of 1 puts it at 0,
        // the height at which a player is made by default.
        road.transform().SetPosition(center);
        road.AddComponent<rw::BoxCollider>().SetSize(size);
        return road;
    }

    // Builds a root that moves and collides, and below it a body with the animator, the animation
    // table and the outfits. The wiring ends in the helper, where the same object fills three
    // roles. A second call would make a second player and turn the fixture's pointers to her.
    PlayerController& MakeTestPlayer(rw::vec3 at = {0, 0, 0}) {
        rw::AwakeBatch batch(engine);
        rw::SceneObject& root = engine.CreateObject("Player");
        root.transform().SetPosition(at);
        auto& rb = root.AddComponent<rw::Rigidbody>();
        // With no gravity and a kinematic body, the physics does not pull her down by itself;
        // falls are decided by her own components.
        rb.isKinematic = true;
        rb.useGravity = false;
        root.AddComponent<rw::BoxCollider>().SetSize({0.9f, 1.8f, 0.7f});
        input = &root.AddComponent<InputHandler>();
        movement = &root.AddComponent<PlayerMovement>();
        movement->inputHandler = input;
        movement->roadLayer = rw::LayerMask::Layer(kRoadLayer);
        jump = &root.AddComponent<PlayerJump>();

        rw::SceneObject& body = engine.CreateObject("Body", &root.transform());
        animator = &body.AddComponent<rw::Animator>();
        auto controller = std::make_shared<rw::AnimatorController>();
        for (const char* s : {"Idle", "Thinking", "Dancing", "Dead", "RunExpandHands", "Jump", "JumpFlip", "FallDown",
                              "StandUp", "MovingOnGlass", "PushingWall"}) {
            // The name is the link to the animation table below: the table turns an AnimState into
            // a name, and the animator plays the state of that name. A new entry belongs in both
            // lists.
            controller->AddState({.name = s});
        }
        animator->SetController(controller);
        animation = &body.AddComponent<PlayerAnimation>();
        for (const auto& [state, clip] : std::vector<std::pair<AnimState, const char*>>{
                 {AnimState::Idle, "Idle"}, {AnimState::Thinking, "Thinking"}, {AnimState::Dancing, "Dancing"},
                 {AnimState::Dead, "Dead"}, {AnimState::RunExpandHands, "RunExpandHands"}, {AnimState::Jump, "Jump"},
                 {AnimState::JumpFlip, "JumpFlip"}, {AnimState::FallDown, "FallDown"}, {AnimState::StandUp, "StandUp"},
                 {AnimState::MovingOnGlass, "MovingOnGlass"}, {AnimState::PushingWall, "PushingWall"}}) {
            // AnimState::HentaiIdle has to stay out of this table, because
            // AStateWithoutAnEntryPlaysNothing uses it as the state with no entry.
            animation->anims.push_back({state, clip});
        }
        skin = &body.AddComponent<PlayerSkin>();
        // The outfits end at rank 6, but beauty reaches 39 and 39 / 5 = 7. The controller tests
        // depend on that top rank having no outfit.
        for (int rank = 0; rank < 7; ++rank) {
            Rank r;
            for (int v = 0; v < 2; ++v) {
                rw::SceneObject& o = engine.CreateObject("Outfit" + std::to_string(rank) + "." + std::to_string(v), &body.transform());
                auto& mesh = o.AddComponent<rw::SkinnedMeshRenderer>();
                auto& so = o.AddComponent<SkinObject>();
                so.skinMesh = &mesh;
                // One outfit of the fourteen starts active, the first variant of rank 0, so
                // exactly one is worn from the beginning.
                o.SetActive(rank == 0 && v == 0);
                r.skins.push_back(&so);
            }
            skin->skinsByRank.push_back(r);
        }

        fx = &root.AddComponent<PlayerEffect>();
        rw::SceneObject& sparkle = engine.CreateObject("BeautyFx", &root.transform());
        sparkle.SetActive(false);
        rw::SceneObject& burst = engine.CreateObject("BeautyVfx", &root.transform());
        auto& ps = burst.AddComponent<rw::ParticleSystem>();
        ps.playOnAwake = false;
        rw::SceneObject& title = engine.CreateObject("Title", &root.transform());
        // The title's height at rest. The title tests expect it back at -1.5 after a flight and at
        // every restart.
        title.transform().SetLocalPosition({0, -1.5f, 0});
        titleSprite = &title.AddComponent<rw::SpriteRenderer>();
        fx->beautyFx = &sparkle;
        fx->beautyVFX = &ps;
        fx->beautySpriteRender = titleSprite;
        for (int i = 0; i < 7; ++i) {
            // The number is the index in the table and not the rank: reaching rank 1 shows
            // beauty0, rank 2 beauty1 and rank 7 beauty5.
            fx->beautyTitle.push_back("beauty" + std::to_string(i));
            fx->uglyTitle.push_back("ugly" + std::to_string(i));
        }
        auto& trail = root.AddComponent<PlayerTrail>();

        player = &root.AddComponent<PlayerController>();
        player->animation = animation;
        player->skin = skin;
        player->movement = movement;
        player->trail = &trail;
        player->rigidbody = &rb;
        player->fx = fx;
        helper->player = player;
        helper->playerInfo = player;
        helper->flowPlayer = player;
        return *player;
    }

    // False for a stopped sound and also for a sound that has no player, so a check for silence
    // passes for a name that was not set up at all.
    bool Playing(SoundName name) const {
        rw::AudioSource* s = sound->SoundPlayer(name);
        return s && s->isPlaying();
    }
    // Needed between cases, since a 30 s clip of the last case would still be playing at the next
    // check. The musics are left alone.
    void StopSounds() {
        for (auto& s : sound->sounds) sound->StopSound(s.name);
    }
    // Reads the outfit's own active flag, whatever its parents are. Neither index is checked: rank
    // has to be 0 to 6 and variant 0 or 1.
    bool Worn(int rank, int variant = 0) const {
        return skin->skinsByRank[static_cast<size_t>(rank)].skins[static_cast<size_t>(variant)]->sceneObject().activeSelf();
    }
    void Seconds(float s) { engine.RunSeconds(s); }

    // Starts the run as the tap to play does.
    void TapToPlay() {
        player->SetPlayerState(PlayerState::Walking);
        player->EnableFallingEvent();
    }

    rw::Input& Input() { return engine.System<rw::Input>(); }

    // Borrowed pointers to components on the engine's objects. SetUp fills those from db to probe,
    // MakeTestPlayer the others.
    DBController* db = nullptr;
    SoundController* sound = nullptr;
    GameHelper* helper = nullptr;
    RecordingHubs* hubs = nullptr;
    RecordingFollowers* followers = nullptr;
    EventProbe* probe = nullptr;
    PlayerController* player = nullptr;
    InputHandler* input = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerJump* jump = nullptr;
    rw::Animator* animator = nullptr;
    PlayerAnimation* animation = nullptr;
    PlayerSkin* skin = nullptr;
    PlayerEffect* fx = nullptr;
    rw::SpriteRenderer* titleSprite = nullptr;
};

}  // namespace player_test
