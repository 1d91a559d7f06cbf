/*
 * Turns level data into the objects of a track under one root and returns pointers to them in a
 * TrackBuild. The road comes first, followed by water, dead zone, start and revive points,
 * obstacle slots, slopes with their paths, pickups and the two finish lines. Heights along the
 * road mostly come from RoadData::HeightAt, so objects follow its slopes. Revive points have to
 * precede the obstacle slots, which link to them.
 */
#include "scenes/track_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "scenes/prefabs/marker_prefab.h"
#include "scenes/prefabs/pickup_prefab.h"
#include "scenes/prefabs/road_prefab.h"
#include "track/auto_set_road_z_pos.h"
#include "track/env_dead_zone.h"
#include "track/obstacle_slot.h"
#include "track/road_up_down_collider.h"
#include "track/stop_line.h"
#include "track/success_line.h"

namespace {

// Lays each section as a row of equal pieces. The layout component spaces all pieces evenly from
// one origin, so section lengths should be whole multiples of the spacing, which must not be zero;
// otherwise heights and final z values drift apart.
void BuildRoad(const RoadData& data, rw::Transform& track, TrackBuild& out) {
    rw::SceneObject& roadObject = rw::SceneObject::Create("Road", &track);
    auto& layout = roadObject.AddComponent<AutoSetRoadZPos>();
    layout.zAxisOrigin = data.zAxisOrigin;
    layout.distanceBetween2Roads = data.distanceBetween2Roads;
    out.road = &layout;

    const float spacing = data.distanceBetween2Roads;
    float from = data.StartZ();
    int index = 0;
    for (const RoadSection& s : data.sections) {
        const int pieces = static_cast<int>(std::lround(s.length / spacing));
        const float tilt = std::atan2(s.yEnd - s.y, s.length);  // radians; up the road is positive
        // A tilted slab must be longer to cover the same stretch of z. A section 60 long that
        // rises 45 has a cosine of 0.8, so at spacing 6 its slabs are 7.5 long.
        const float slabLength = spacing / std::cos(tilt);
        for (int i = 0; i < pieces; ++i, ++index) {
            RoadPieceLook look;
            look.width = s.width;
            look.length = slabLength;
            look.pink = index % 2 == 1;
            rw::SceneObject& piece = MakeRoadPiece(look, &roadObject.transform());
            // The middle of the piece. It is used here just to read the height, and z itself is
            // left at 0 for the layout to fill in.
            const float z = from + spacing * (i + 0.5f);
            piece.transform().SetLocalPosition({0, data.HeightAt(z), 0});
            // A positive turn about X dips the far end, so a rising road needs the negative angle.
            if (tilt != 0) piece.transform().SetLocalEulerAngles({-glm::degrees(tilt), 0, 0});
        }
        from += s.length;
    }
    layout.CM_ArrageRoad();  // z of every piece, from the origin at the spacing
}

}  // namespace

TrackBuild BuildTrack(const LevelData& level) {
    rw::Engine& engine = rw::Engine::Current();
    // Fields and references first, then every Awake, as a copied template does.
    rw::AwakeBatch batch(engine);
    TrackBuild out;
    rw::SceneObject& track = rw::SceneObject::Create("Track");
    out.root = &track;
    rw::Transform* t = &track.transform();
    BuildRoad(level.road, *t, out);

    const RoadData& road = level.road;
    float widest = 0;
    for (const auto& s : road.sections) widest = std::max(widest, s.width);
    const float startZ = road.StartZ(), endZ = road.EndZ(), length = endZ - startZ;
    const float midZ = (startZ + endZ) * 0.5f;
    // Reads the first section unchecked, so the level needs at least one. Both ends of each
    // section count, because a slope may have its low point at either.
    float lowest = road.sections.front().y;
    for (const auto& s : road.sections) lowest = std::min({lowest, s.y, s.yEnd});

    // Lies 3 below the lowest road point and reaches 200 past both ends of the track.
    MakeWater({0, lowest - 3, midZ}, 400, length + 400, t);
    EnvDeadZone& deadZone = MakeDeadZone({widest + 200, 2, length + 200}, t);
    deadZone.transform().SetLocalPosition({0, level.deadZoneY, midZ});
    out.deadZone = &deadZone;

    rw::SceneObject& start = MakePoint("StartPoint", t);
    start.transform().SetLocalPosition(level.player.start);
    out.startPoint = &start;

    for (const RevivePointData& r : level.revivePoints) {
        rw::SceneObject& p = MakePoint("RevivePoint", t);
        p.transform().SetLocalPosition({r.x, road.HeightAt(r.z), r.z});
        out.revivePoints.emplace_back(&p);
    }

    for (const ObstacleSlotData& s : level.obstacleSlots) {
        const RoadSection* section = road.SectionAt(s.z);
        ObstacleSlot& slot = MakeObstacleSlot(s.kind, s.length, section ? section->width : widest, t);
        slot.transform().SetLocalPosition({0, road.HeightAt(s.z), s.z});
        // The nearest revive point past its room.
        const float end = s.z + s.length;
        // Index of the closest revive point at or past the slot's end, or -1. A slot at z 40 with
        // length 20 ends at 60; of points at 50, 60 and 90 it takes 60. The index also fits
        // out.revivePoints, which was filled in the same order. With none past the end, the slot's
        // link stays as it was made.
        int best = -1;
        for (size_t i = 0; i < level.revivePoints.size(); ++i) {
            const float z = level.revivePoints[i].z;
            if (z >= end && (best < 0 || z < level.revivePoints[best].z)) best = static_cast<int>(i);
        }
        if (best >= 0) slot.revivePoint = out.revivePoints[best];
        out.obstacleSlots.emplace_back(&slot);
    }

    for (const SlopeData& s : level.slopes) {
        const RoadSection* section = road.SectionAt(s.z);
        RoadUpDownCollider& slope = MakeSlopeTrigger(section ? section->width : widest, t);
        slope.transform().SetLocalPosition({0, road.HeightAt(s.z), s.z});
        slope.dir = s.dir;
        // Hangs from the track, not from the slope trigger, so the path's y and z are track
        // coordinates and do not shift with the trigger.
        rw::SceneObject& pathObject = MakePoint("Path", t);
        for (const PathPointData& p : s.path) {
            rw::SceneObject& point = MakePoint("PathPoint", &pathObject.transform());
            point.transform().SetLocalPosition({0, p.y, p.z});
            slope.path.emplace_back(&point);
        }
        // Stored once the path is complete; paths and slopes grow together, so equal indices
        // belong together.
        out.paths.push_back(slope.path);
        out.slopes.emplace_back(&slope);
    }

    rw::SceneObject& pickups = rw::SceneObject::Create("Pickups", t);
    out.pickups.reserve(level.pickups.size());
    for (const PickupData& p : level.pickups) {
        rw::SceneObject& pickup = MakePickup(p, &pickups.transform());
        // The pickup's own y is a height above the road: 1 over a road at height 2 puts it at 3.
        pickup.transform().SetLocalPosition({p.place.x, road.HeightAt(p.place.z) + p.place.y, p.place.z});
        out.pickups.emplace_back(&pickup);
    }

    // Both lines take the widest section's width, so they span the road wherever they are placed.
    StopLine& stop = MakeStopLine(widest, t);
    stop.transform().SetLocalPosition({0, road.HeightAt(level.stopLineZ), level.stopLineZ});
    out.stopLine = &stop;
    SuccessLine& success = MakeSuccessLine(widest, t);
    success.transform().SetLocalPosition({0, road.HeightAt(level.successLineZ), level.successLineZ});
    out.successLine = &success;
    return out;
}
