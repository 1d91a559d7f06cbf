/*
 * Turns the weight-obstacle slots of a level into objects standing on the track. OpenRoadGaps
 * first switches off the road pieces under each gap and returns the gaps widened or narrowed to
 * whole pieces; BuildObstacles then walks the same slots in the same order, so a running index
 * pairs each slot with its gap. Every obstacle is fitted to the road as it was really opened, not
 * to the raw figures of the slot. The parts put on the player are added separately and need her
 * skin and movement set beforehand.
 */
#include "scenes/obstacle_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "player/player_controller.h"
#include "scenes/prefabs/obstacle_prefab.h"
#include "track/auto_set_road_z_pos.h"
#include "track/glass_platform.h"
#include "track/heavy_wall.h"
#include "track/hole_object.h"
#include "track/horizontal_bar.h"
#include "track/obstacle_slot.h"

namespace {

// The run-up inside a room before its obstacle starts, and the landing after it.
constexpr float kLeadIn = 6;

}  // namespace

bool IsWeightObstacle(const std::string& kind) {
    return kind == "GlassPlatform" || kind == "HeavyWall" || kind == "Hole" || kind == "HorizontalBar";
}

// A slot at z 100 with length 30 gives 106 to 124 for glass or a bar; a hole with gap 5 gives 106
// to 111. A heavy wall stands on whole road, so it has no gap.
std::vector<std::pair<float, float>> ObstacleGaps(const ObstacleSlotData& s) {
    if (s.kind == "GlassPlatform" || s.kind == "HorizontalBar") return {{s.z + kLeadIn, s.z + s.length - kLeadIn}};
    if (s.kind == "Hole") return {{s.z + kLeadIn, s.z + kLeadIn + s.hole.gap}};
    return {};
}

std::vector<std::pair<float, float>> OpenRoadGaps(const LevelData& level, TrackBuild& track) {
    std::vector<std::pair<float, float>> open;
    AutoSetRoadZPos* road = track.road.Get();
    if (!road) return open;
    const auto& pieces = road->transform().children();
    const float spacing = level.road.distanceBetween2Roads;
    for (const ObstacleSlotData& slot : level.obstacleSlots) {
        for (auto [from, to] : ObstacleGaps(slot)) {
            // Starts inside out, so that a gap with no piece centre in it leaves lo above hi and
            // falls back to the raw figures below.
            float lo = to, hi = from;
            for (rw::Transform* piece : pieces) {
                const float z = piece->position().z;
                // Only a centre strictly inside counts. With spacing 4 and a gap of 106 to 124,
                // the pieces at 108 to 120 go and the one at 124 stays, so the gap comes back as
                // 106 to 122.
                if (z <= from || z >= to) continue;
                piece->sceneObject().SetActive(false);
                lo = std::min(lo, z - spacing * 0.5f);
                hi = std::max(hi, z + spacing * 0.5f);
            }
            open.emplace_back(lo < hi ? std::pair{lo, hi} : std::pair{from, to});
        }
    }
    return open;
}

ObstacleBuild BuildObstacles(const LevelData& level, TrackBuild& track) {
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    ObstacleBuild out;
    const std::vector<std::pair<float, float>> gaps = OpenRoadGaps(level, track);
    rw::SceneObject* root = track.root.Get();
    rw::Transform* parent = root ? &root->transform() : nullptr;
    const RoadData& road = level.road;
    // Index into gaps, moved on by each slot's own gap count before any slot is skipped; moving it
    // later would hand a slot the gap of another.
    size_t gap = 0;
    for (size_t i = 0; i < level.obstacleSlots.size(); ++i) {
        const ObstacleSlotData& s = level.obstacleSlots[i];
        const size_t gapCount = ObstacleGaps(s).size();
        // A kind without a gap gets the whole slot instead.
        const std::pair<float, float> open = gapCount ? gaps[gap] : std::pair{s.z, s.z + s.length};
        gap += gapCount;
        if (!IsWeightObstacle(s.kind)) continue;
        ObstacleSlot* slot = i < track.obstacleSlots.size() ? track.obstacleSlots[i].Get() : nullptr;
        rw::Ref<rw::SceneObject> revive = slot ? slot->revivePoint : rw::Ref<rw::SceneObject>();
        const RoadSection* section = road.SectionAt(s.z);
        const float width = section ? section->width : 8;
        rw::SceneObject* built = nullptr;
        if (s.kind == "GlassPlatform") {
            // The glass root stands at the start of the opening and takes just its length, unlike
            // the hole and the bar below.
            GlassPlatfom& glass = MakeGlassPlatform(s.glass, width, open.second - open.first, parent);
            glass.revivePoint = revive;
            built = &glass.transform().parent()->sceneObject();
            built->transform().SetLocalPosition({0, road.HeightAt(open.first), open.first});
        } else if (s.kind == "HeavyWall") {
            WallGroup& group = MakeWallGroup(s.wall, width, parent);
            for (auto& e : group.walls) {
                if (HeavyWall* wall = e.wall.Get()) wall->revivePoint = revive;
            }
            built = &group.sceneObject();
            const float z = s.z + kLeadIn;
            built->transform().SetLocalPosition({0, road.HeightAt(z), z});
        } else if (s.kind == "Hole") {
            // The hole's root stays at the slot's start, so the opening is passed relative to it:
            // a slot at 100 open from 106 to 122 passes 6 and 22.
            HoleObject& hole = MakeHole(s.hole, width, open.first - s.z, open.second - s.z, parent);
            hole.revivePoint = revive;
            built = &hole.transform().parent()->sceneObject();
            built->transform().SetLocalPosition({0, road.HeightAt(s.z), s.z});
        } else {
            HorizontalBarController& bar = MakeHorizontalBar(s.bar, width, open.first - s.z, open.second - s.z, parent);
            built = &bar.transform().parent()->sceneObject();
            built->transform().SetLocalPosition({0, road.HeightAt(s.z), s.z});
            // The bar's revive point belongs to its entry collider, which is looked for among the
            // root's direct children.
            for (rw::Transform* child : built->transform().children()) {
                if (auto* entry = child->sceneObject().GetComponent<EnterHorizontalBarCollider>()) entry->revivePoint = revive;
            }
        }
        // The slot's outline was the placeholder for what now stands there.
        if (slot) {
            for (rw::Transform* child : slot->transform().children()) {
                if (child->sceneObject().name() == "Dash") child->sceneObject().SetActive(false);
            }
        }
        out.obstacles.emplace_back(built);
    }
    return out;
}

// Adds a part only where she lacks it, so a repeated call adds nothing and leaves the wiring of
// existing parts alone.
void AddObstacleRunnerParts(PlayerController& player) {
    rw::SceneObject& o = player.sceneObject();
    if (!o.GetComponent<PlayerWalkingOnGlass>()) o.AddComponent<PlayerWalkingOnGlass>().playerController = &player;
    if (!o.GetComponent<PlayerPushWall>()) {
        auto& push = o.AddComponent<PlayerPushWall>();
        push.playerController = &player;
        push.skin = player.skin;
    }
    if (!o.GetComponent<PlayerJumpOnHole>()) {
        auto& jump = o.AddComponent<PlayerJumpOnHole>();
        jump.playerController = &player;
        jump.playerMovement = player.movement;
    }
}
