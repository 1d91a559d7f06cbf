#pragma once
// The props of a level's end: the rank staircase's platforms, the board that rises to her rank,
// the prize on the top mark, the curtain between the fat and the thin way, the blinking FAT and
// THIN signs, the stories' stages and the plaza they stand on. All in the road's look: lilac and
// pink with white edges.
#include <string>

#include "platform/engine/math.h"

namespace rw {
class Animator;
class SceneObject;
class Transform;
}  // namespace rw
class FatThinBlink;

// A platform of the staircase, its top `height` above its object (she stands there), with the
// score it stands for written on its front. `size` is the slab's.
rw::SceneObject& MakeRankPlatform(int score, rw::vec3 size, float height, rw::Transform* parent);

// The board beside the staircase: its top edge is its object's place, `size` hangs below it.
rw::SceneObject& MakeRankBoard(rw::vec3 size, rw::Transform* parent);

// A golden crown on a pedestal, standing on its object's place.
rw::SceneObject& MakeWinPrize(rw::Transform* parent);

// A frame with two drapes, the parts "Left" and "Right"; its Animator plays "Closed", "Left"
// (the left drape opens, for the thin way) and "Right" (the right drape, for the fat way).
rw::Animator& MakeCurtain(float width, float height, rw::Transform* parent);

// The FAT and THIN signs, each a lit and an unlit board on a post, blinking in turn.
FatThinBlink& MakeFatThinSigns(rw::vec3 fatAt, rw::vec3 thinAt, float interval, rw::Transform* parent);

// A round stage of radius r, its floor 0.4 above its object.
rw::SceneObject& MakeStoryStage(float radius, rw::Transform* parent);

// The ground of the end beyond the road: a lilac floor with a white rim, its top at the object.
rw::SceneObject& MakePlaza(rw::vec2 size, rw::Transform* parent);

// The animator controller of MakeCurtain, registered once under "Curtain".
void RegisterCurtainAnimation();
