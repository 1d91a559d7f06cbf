#include "scenes/end_area_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/game_helper.h"
#include "followers/follower_controller.h"
#include "followers/follower_line.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "player/camera_follow.h"
#include "scenes/prefabs/choose_story_hub_prefab.h"
#include "scenes/prefabs/end_area_prefab.h"
#include "scenes/prefabs/follower_prefab.h"
#include "scenes/prefabs/marker_prefab.h"
#include "scenes/prefabs/staged_story_prefab.h"
#include "stories/end_screen_story_controller.h"
#include "stories/fat_beauty_story.h"
#include "stories/fat_on_stage_story.h"
#include "stories/fat_thin_blink.h"
#include "stories/love_confessing_story.h"
#include "stories/stairs_controller.h"
#include "stories/thin_beauty_story.h"

namespace {

using rw::vec3;

constexpr float kTowerManScale = 2.2f;
constexpr float kCurtainWidth = 28;  // scripts/levels/end_area.py routes the ways through its halves

rw::SceneObject& Point(const std::string& name, vec3 at, rw::Transform& parent) {
    rw::SceneObject& p = MakePoint(name, &parent);
    p.transform().SetPosition(at);
    return p;
}

// Turns an object on the ground to look along the horizontal direction to `target`.
void Face(rw::Transform& t, vec3 target) {
    vec3 d = target - t.position();
    d.y = 0;
    if (glm::length(d) < 1e-4f) return;
    t.SetRotation(rw::LookRotation(glm::normalize(d)));
}

// A hidden man at `start`, facing her stand point (the walks only move him, so he kneels or is
// kicked facing her), and his own stand point.
EndScreenFollower StoryMan(const StoryManData& m, int look, vec3 her, rw::Transform& stage) {
    FollowerAnimation& man = MakeStoryMan({.position = vec3(0), .look = look, .suitor = true}, &stage);
    man.transform().SetPosition(m.start);
    Face(man.transform(), her);
    man.sceneObject().SetActive(false);  // the story shows him at his step
    rw::SceneObject& stand = Point("StandPoint", m.standPoint, stage);
    return {&man, &stand};
}

constexpr float kStageFloor = 0.4f;     // a stand-point stage's floor above its object
constexpr float kBelowLanding = 0.02f;  // the stage's floor under her landing on the rank road
constexpr float kArrivalShort = 1.0f;   // she lands this far before the stage's near edge
constexpr float kKickedFlight = 2.2f;   // how far behind his stand point a kicked suitor lands, head included

// Half the side of a stand-point stage: the smallest of the two sizes, or enough for every man to wait,
// stand and (the kicked suitor) land on it.
float StageHalfSize(const StoryStageData& data, bool admirers) {
    float half = data.kind == "FatOnStageStory" || data.kind == "LoveConfessingStory" ? 3.6f : 3.0f;
    auto reach = [&](vec3 p, float beyond) {
        const vec3 d = p - data.stage;
        half = std::max(half, std::max(std::abs(d.x), std::abs(d.z)) + beyond);
    };
    for (const StoryManData& m : data.men) {
        reach(m.start, 0.8f);
        reach(m.standPoint, admirers ? 1.0f : kKickedFlight);
    }
    return half;
}

IStory& MakeStory(const StoryStageData& data, int index, rw::Transform& parent) {
    if (const StoryKindInfo* staged = FindStoryKind(data.kind); staged && staged->staged) {
        StagedStage stage = MakeStagedStory(data.kind, {.position = data.stage, .yaw = data.yaw, .parent = &parent});
        if (stage.story) {
            stage.root->SetName("Story_" + data.name);
            return *stage.story;
        }
    }
    rw::SceneObject& root = rw::SceneObject::Create("Story_" + data.name, &parent);
    root.transform().SetPosition(data.stage);
    const StoryKindInfo* kind = FindStoryKind(data.kind);
    const float half = StageHalfSize(data, kind && kind->admirers);
    MakeStoryStage(half, &root.transform());
    rw::SceneObject& stand = Point("PlayerStandPoint", data.playerStandPoint, root.transform());
    // On the rank road she lands just short of the stage's near edge and walks onto it; the stage
    // sits a hair below her landing so that its floor and her platform's top do not fight.
    rw::SceneObject& arrival = MakePoint("Arrival", &root.transform());
    arrival.transform().SetLocalPosition({0, kStageFloor + kBelowLanding, -half - kArrivalShort});
    const int look = index * 5;
    if (kind && kind->admirers) {
        AdmirerStory* story = nullptr;
        if (data.kind == "FatBeautyStory") story = &root.AddComponent<FatBeautyStory>();
        else story = &root.AddComponent<FatOnStageStory>();
        story->playerStandPoint = &stand;
        story->arrival = &arrival;
        for (size_t i = 0; i < data.men.size(); ++i) {
            story->followers.push_back(StoryMan(data.men[i], look + static_cast<int>(i), data.playerStandPoint, root.transform()));
        }
        return *story;
    }
    SuitorStory* story = nullptr;
    if (data.kind == "ThinBeautyStory") story = &root.AddComponent<ThinBeautyStory>();
    else story = &root.AddComponent<LoveConfessingStory>();
    story->playerStandPoint = &stand;
    story->arrival = &arrival;
    if (!data.men.empty()) {
        EndScreenFollower suitor = StoryMan(data.men.front(), look, data.playerStandPoint, root.transform());
        story->followerAnimation = suitor.follower;
        story->followerStandPoint = suitor.standPoint;
    }
    return *story;
}

std::vector<rw::Ref<rw::SceneObject>> Way(const std::string& name, const std::vector<vec3>& points,
                                          rw::Transform& parent) {
    rw::SceneObject& root = rw::SceneObject::Create(name, &parent);
    std::vector<rw::Ref<rw::SceneObject>> way;
    for (const vec3& p : points) way.emplace_back(&Point("WayPoint", p, root.transform()));
    return way;
}

}  // namespace

EndAreaBuild BuildEndArea(const LevelData& level, GameHelper& helper, FollowerController& followers) {
    EndAreaBuild out;
    const EndAreaData& a = level.endArea;
    if (!a.present) return out;
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    rw::SceneObject& root = engine.CreateObject("EndArea");
    rw::Transform& t = root.transform();

    // The ground beyond the road: from the staircase's foot to behind the last stage.
    float far = level.road.EndZ(), side = 12;
    for (const auto& s : a.stories) {
        far = std::max(far, s.stage.z + 10);
        side = std::max(side, std::abs(s.stage.x) + 8);
    }
    const float near = level.road.EndZ() - 1;
    rw::SceneObject& plaza = MakePlaza({side * 2, far - near}, &t);
    plaza.transform().SetPosition({0, level.road.HeightAt(level.road.EndZ()), (near + far) * 0.5f});

    // The end line.
    auto& line = engine.CreateObject("FollowerLine", &t).AddComponent<FollowerLine>();
    rw::SceneObject& towerParent = Point("Tower", a.towerParent, t);
    line.parent = &towerParent;
    const vec3 manAt = a.towerMan;
    auto looks = std::make_shared<int>(0);  // each copy dressed differently: a varied tower
    line.manTemplate = rw::Prefab("TowerMan", [manAt, looks](rw::Transform* parent) -> rw::SceneObject& {
        // Tall enough to carry the man above, 4 units up: the tower reads as one column.
        FollowerAnimation& man = MakeStoryMan({.position = manAt, .scale = kTowerManScale, .look = (*looks)++ % 16}, parent);
        return man.sceneObject();
    });
    // While the tower grows the camera stands well back behind her and a little aside, looking up the
    // column (the rig trails her climb); while she flies the arc it looks down from behind onto the
    // plaza she lands on, from the far side of the way she will take, so its look leans her way. When
    // the end line loses it comes round in front of her, low, to show her face.
    auto view = [&](vec3 from, vec3 at) -> DownRoadCamera& {
        auto& v = line.sceneObject().AddComponent<DownRoadCamera>();
        v.camPos = from;
        v.camEulerRot = rw::QuatToEuler(rw::LookRotation(glm::normalize(at - from)));
        return v;
    };
    line.towerView = &view({-8, 6, -40}, {0, 12, 0});
    line.towerViewSeconds = 0.5f;
    const float thin = a.thinWay.empty() ? -1.0f : (a.thinWay.back().x < 0 ? -1.0f : 1.0f);
    line.arcViewThin = &view({thin * 5, 10, -16}, {thin * 3, -14, 10});
    line.arcViewFat = &view({-thin * 5, 10, -16}, {-thin * 3, -14, 10});
    line.arcViewSeconds = 0.4f;
    line.arcFollowRate = 20;
    auto& fail = line.sceneObject().AddComponent<OrbitCamera>();
    fail.camPos = {3.5f, 5.0f, 6.5f};
    fail.lookAt = {0, 2.2f, 0};
    fail.rise = 2;  // over the stop line's posts
    line.failView = &fail;
    line.failViewSeconds = 0.8f;
    rw::SceneObject& marks = engine.CreateObject("RankMarks", &t);
    line.rankTransParent = &marks;
    auto& stairs = engine.CreateObject("Staircase", &t).AddComponent<StairsController>();
    for (size_t k = 0; k < a.rankMarks.size(); ++k) {
        rw::SceneObject& mark = Point("RankMark" + std::to_string(k), a.rankMarks[k], marks.transform());
        line.rankTrans.emplace_back(&mark);
        // She lands 10 above the mark; the platform's top is there. It moves away upwards from
        // its place under the mark.
        rw::SceneObject& platform = MakeRankPlatform(static_cast<int>(k) + 2, a.platformSize, 10, &mark.transform());
        stairs.stairsPlatforms.emplace_back(&platform);
    }
    float markFrom = a.rankMarks.front().z, markTo = a.rankMarks.back().z, top = 0;
    for (const vec3& m : a.rankMarks) top = std::max(top, m.y + 10);
    rw::SceneObject& board = MakeRankBoard({0.4f, 40, markTo - markFrom + a.platformSize.z + 2}, &t);
    board.transform().SetPosition(a.loseEndScreen);
    line.loseEndScreen = &board;
    rw::SceneObject& prize = MakeWinPrize(&t);
    prize.transform().SetPosition(a.winEndScreen);
    line.winEndScreen = &prize;
    line.finalPosition = &Point("FinalPosition", a.finalPosition, t);
    (void)top;

    // The stories and their controller.
    auto& controller = engine.CreateObject("EndScreenStories", &t).AddComponent<EndScreenStoryController>();
    controller.weightStartFat = level.player.weightStartFat;
    controller.stairsController = &stairs;
    // Wide, so that her way through the open half keeps the camera well clear of the other drape and
    // of the frame's post.
    rw::Animator& curtain = MakeCurtain(kCurtainWidth, 9, &t);
    curtain.transform().SetPosition(a.curtain);
    controller.leftRightCurtain = &curtain;
    controller.fatWay = Way("FatWay", a.fatWay, t);
    controller.thinWay = Way("ThinWay", a.thinWay, t);
    MakeFatThinSigns(a.fatSign, a.thinSign, a.signInterval, &t);

    rw::SceneObject& stages = engine.CreateObject("Stories", &t);
    std::vector<std::pair<std::string, IStory*>> byName;
    helper.endStories.clear();
    for (size_t i = 0; i < a.stories.size(); ++i) {
        IStory& story = MakeStory(a.stories[i], static_cast<int>(i), stages.transform());
        byName.emplace_back(a.stories[i].name, &story);
        helper.endStories.emplace_back(&story);
    }
    auto find = [&](const std::string& name) -> IStory* {
        for (auto& [n, s] : byName) {
            if (n == name) return s;
        }
        return nullptr;
    };
    auto ugly = [&](const std::vector<std::string>& names, std::vector<rw::Ref<IStory>>& list) {
        for (const auto& n : names) list.emplace_back(find(n));
    };
    ugly(a.uglyLowerFat, controller.uglyLowerFatStories);
    ugly(a.uglyLowerThin, controller.uglyLowerThinStories);
    ugly(a.uglyUpperFat, controller.uglyUpperFatStories);
    ugly(a.uglyUpperThin, controller.uglyUpperThinStories);
    auto beauty = [&](const char* name, const std::vector<BeautyStoryData>& entries, std::vector<Story>& list) {
        for (const auto& e : entries) {
            Story s;
            s.story = find(e.story);
            s.pathTransforms = Way(name, e.path, t);
            list.push_back(std::move(s));
        }
    };
    beauty("BeautyFatPath", a.beautyFat, controller.beautyFatStories);
    beauty("BeautyThinPath", a.beautyThin, controller.beautyThinStories);
    line._storyController = &controller;

    // The wheel.
    ChooseStoryHubOptions wheel;
    wheel.limitedAngle = a.wheel.limitedAngle;
    wheel.rotatingSpeed = a.wheel.rotatingSpeed;
    std::vector<int> values;
    for (const WheelSectorData& s : a.wheel.sectors) {
        wheel.selectorValues.push_back({{s.from, s.to}, s.value, s.rate});
        values.push_back(s.value);
    }
    ChooseStoryHub& hub = MakeChooseStoryHub(wheel, &helper);

    helper.storyController = &controller;
    helper.shooseStoryHub = &hub;
    followers.followerLine = &line;

    // The reader refuses what would break these; a builder change that did would show here.
    for (const auto& p : line.Problems()) rw::Log::Error(level.source + ": " + p);
    for (const auto& p : controller.Problems(values)) rw::Log::Error(level.source + ": " + p);
    for (const auto& p : hub.Problems(static_cast<int>(std::min(a.beautyFat.size(), a.beautyThin.size())))) {
        rw::Log::Error(level.source + ": " + p);
    }
    out.line = &line;
    out.stories = &controller;
    out.wheel = &hub;
    return out;
}
