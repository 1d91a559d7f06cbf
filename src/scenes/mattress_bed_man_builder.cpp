/*
 * Builds the mattress series, second floors, beds and men that a level's obstacle slots carry
 * settings for. Each piece is placed under the track's root at the z its settings give, with its
 * height taken from the road data there, so it follows slopes. The builders wire landing points
 * and triggers into their controllers, and what they make is collected in one MattressBedManBuild.
 * The player must already be in the context, since a mattress series takes her jump component from
 * it.
 */
#include "scenes/mattress_bed_man_builder.h"

#include <algorithm>

#include "core/game_helper.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"
#include "player/player_jump.h"
#include "scenes/prefabs/bed_prefab.h"
#include "scenes/prefabs/hentai_man_prefab.h"
#include "scenes/prefabs/marker_prefab.h"
#include "scenes/prefabs/mattress_prefab.h"
#include "track/auto_set_road_z_pos.h"
#include "track/bed_tap_tap.h"
#include "track/hentai_man.h"
#include "track/jump_mattress.h"
#include "track/obstacle_slot.h"

namespace {

// Makes a trigger volume whose origin is at the middle of its base: the centre is raised by half
// the height, so a box 3 high placed at the road's surface reaches from 0 to 3 above it.
template <class T>
T& Trigger(const char* name, rw::vec3 size, rw::Transform* parent) {
    rw::SceneObject& o = rw::SceneObject::Create(name, parent);
    auto& box = o.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    box.SetCenter({0, size.y * 0.5f, 0});
    return o.AddComponent<T>();
}

rw::SceneObject& Point(const char* name, rw::vec3 at, rw::Transform* parent) {
    rw::SceneObject& p = MakePoint(name, parent);
    p.transform().SetLocalPosition(at);
    return p;
}

// Open water between from and to: the road pieces wholly inside are taken away.
void OpenWater(const TrackBuild& track, float from, float to, float spacing) {
    // A piece's position is its centre, so half the spacing on each side gives its edges. With
    // spacing 6 and water from 101.5 to 128.5, the piece at 108 (105 to 111) goes, while those at
    // 102 (99 to 105) and 126 (123 to 129) stay, as they reach past an end. The pieces are
    // switched off, not destroyed, so the child list stays intact during the loop.
    AutoSetRoadZPos* road = track.road.Get();
    if (!road) return;
    for (rw::Transform* piece : road->transform().children()) {
        const float z = piece->position().z;
        if (z - spacing * 0.5f >= from && z + spacing * 0.5f <= to) piece->sceneObject().SetActive(false);
    }
}

// Lays one chain along the track: trigger, start mattress, landing mattresses, then the ground
// point. The width falls back to 8, the default of a road section, when startZ is beyond the road.
void BuildSeries(const LevelData& level, const MattressSeriesSettings& s, rw::Ref<rw::SceneObject> revive,
                 GameHelper& helper, rw::Transform* t, const TrackBuild& track, MattressBedManBuild& out) {
    const RoadData& road = level.road;
    const RoadSection* section = road.SectionAt(s.startZ);
    const float width = section ? section->width : 8;
    rw::SceneObject& object = rw::SceneObject::Create("MattressSeries", t);
    auto& controller = object.AddComponent<JumpMattressController>();
    if (PlayerController* player = helper.Player()) controller.playerJump = player->GetComponent<PlayerJump>();
    controller.revivePoint = revive;

    auto& detect = Trigger<MattressDetect>("MattressDetect", {width, 3, 1}, t);
    // Three units ahead of the start mattress, so she crosses it first: with startZ 100 the box
    // covers 96.5 to 97.5. The height is read at the trigger's own z, not the mattress's.
    detect.transform().SetLocalPosition({0, road.HeightAt(s.startZ - 3), s.startZ - 3});
    detect.mattressController = &controller;

    MattressJumpAnim& start = MakeMattress({.width = width - 0.8f, .length = 2.2f}, true, t);
    start.transform().SetLocalPosition({0, road.HeightAt(s.startZ), s.startZ});
    // One water level for the whole chain, 3 below the road at the start. Each pillar reaches down
    // to it from its own mattress: on a flat road at 0, y is -0.2 and the depth 2.8. The y of a
    // vec2 here is the z along the road.
    const float waterY = road.HeightAt(s.startZ) - 3;
    for (const rw::vec2& m : s.mattresses) {
        const float y = road.HeightAt(m.y) - 0.2f;
        MattressJumpAnim& landing = MakeMattress({.onPillar = true, .pillarDepth = y - waterY}, false, t);
        landing.transform().SetLocalPosition({m.x, y, m.y});
        controller.jumpTargets.emplace_back(&landing.sceneObject());
    }
    // The ground point must come last, after the mattresses in file order: three mattresses give
    // four targets.
    controller.jumpTargets.emplace_back(&Point("MattressLanding", {s.landX, road.HeightAt(s.landZ), s.landZ}, t));
    // The margin of 1.5 keeps the water clear of the start mattress and the landing point. Heights
    // come from the road data, not the pieces, so HeightAt still answers over the water.
    OpenWater(track, s.startZ + 1.5f, s.landZ - 1.5f, road.distanceBetween2Roads);
    out.mattressSeries.emplace_back(&controller);
}

// Both landings lie jumpLength past the mattress, one on the road and one floorY higher. With
// mattressZ 50, jumpLength 15, floorY 6 and a flat road at 0, they are at z 65, heights 0 and 6.
// The raised floor is level: its height comes from the road under the mattress alone, whatever the
// slope beyond.
void BuildSecondFloor(const LevelData& level, const SecondFloorSettings& s, rw::Transform* t, MattressBedManBuild& out) {
    const RoadData& road = level.road;
    const float y = road.HeightAt(s.mattressZ);
    const RoadSection* section = road.SectionAt(s.floorStartZ);
    const float width = section ? section->width : 8;
    SecondFloorMattress& mattress = MakeSecondFloorMattress(t);
    mattress.transform().SetLocalPosition({0, y, s.mattressZ});
    mattress.minWeightToPass = s.minWeightToPass;
    const float landZ = s.mattressZ + s.jumpLength;
    mattress.firstFloor = &Point("FirstFloor", {0, road.HeightAt(landZ), landZ}, t);
    mattress.secondFloor = &Point("SecondFloorLanding", {0, y + s.floorY, landZ}, t);

    rw::SceneObject& floor =
        MakeSecondFloor({.width = width, .floorY = s.floorY, .floorLength = s.floorEndZ - s.floorStartZ}, t);
    floor.transform().SetLocalPosition({0, y + s.floorY, s.floorStartZ});
    // Up on the floor only: a runner on the ground floor passes under it.
    auto& end = Trigger<EndOfSecondFloor>("EndOfSecondFloor", {width, 3, 1}, t);
    end.transform().SetLocalPosition({0, y + s.floorY, s.floorEndZ - 1});
    // The jump down is as long as the jump up: a floor ending at 95 with jumpLength 15 puts her
    // back on the road at 110, at the road's height there.
    const float backZ = s.floorEndZ + s.jumpLength;
    end.floor1ContinuePos = &Point("Floor1ContinuePos", {0, road.HeightAt(backZ), backZ}, t);
    out.secondFloors.emplace_back(&mattress);
}

}  // namespace

// Goes through the slots in file order and builds by the settings present, not by the kind's name.
// The batch lives until the return, so it spans all the objects made and wired here.
MattressBedManBuild BuildMattressBedAndMan(const LevelData& level, const TrackBuild& track, GameHelper& helper,
                                           rw::Transform* hudRoot) {
    rw::Engine& engine = rw::Engine::Current();
    rw::AwakeBatch batch(engine);
    MattressBedManBuild out;
    rw::Transform* t = track.root ? &track.root->transform() : nullptr;
    const RoadData& road = level.road;
    for (size_t i = 0; i < level.obstacleSlots.size(); ++i) {
        const ObstacleSlotData& slot = level.obstacleSlots[i];
        // Rooms are matched to slots by index, so the track must keep the file's order. A slot
        // without a room is still built, but its mattress series gets an empty revive point.
        ObstacleSlot* room = i < track.obstacleSlots.size() ? track.obstacleSlots[i].Get() : nullptr;
        const bool mine = slot.mattressSeries || slot.secondFloor || slot.bed || slot.hentaiMan;
        if (!mine) continue;
        if (room) {
            // Built now: the room's outline goes.
            for (rw::Transform* child : room->transform().children()) {
                if (child->sceneObject().name() == "Dash") child->sceneObject().SetActive(false);
            }
        }
        // Taken where the slot starts and used for the bed and the man; the other two builders
        // look up the width at their own z.
        const RoadSection* section = road.SectionAt(slot.z);
        const float width = section ? section->width : 8;
        if (slot.mattressSeries) {
            BuildSeries(level, *slot.mattressSeries, room ? room->revivePoint : rw::Ref<rw::SceneObject>(), helper, t,
                        track, out);
        }
        if (slot.secondFloor) BuildSecondFloor(level, *slot.secondFloor, t, out);
        if (slot.bed) {
            const BedSettings& b = *slot.bed;
            BedController& bed = MakeBed({.roadWidth = width}, b.endZ - b.z, t);
            bed.transform().SetLocalPosition({0, road.HeightAt(b.z), b.z});
            out.beds.emplace_back(&bed);
            // One panel serves the whole level and takes its tap values from the first bed; later
            // beds add no other. Without a HUD root there is none, and the context's
            // bedTapTapController is left as it was.
            if (!out.tapPanel && hudRoot) {
                BedTapTapController& panel = MakeBedTapPanel({.plusAmount = b.plusAmount,
                                                              .minusAmount = b.minusAmount,
                                                              .timeOffset = b.timeOffset,
                                                              .timeToLose = b.timeToLose},
                                                             *hudRoot);
                out.tapPanel = &panel;
                helper.bedTapTapController = &panel;
            }
        }
        if (slot.hentaiMan) {
            const HentaiManSettings& h = *slot.hentaiMan;
            HentaiManController& man =
                MakeHentaiMan({.moveSpeed = h.moveSpeed, .noticeDistance = h.noticeDistance, .roadWidth = width}, t);
            man.transform().SetLocalPosition({h.x, road.HeightAt(h.z), h.z});
            out.hentaiMen.emplace_back(&man);
        }
    }
    return out;
}
