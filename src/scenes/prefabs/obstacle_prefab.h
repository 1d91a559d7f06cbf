#pragma once
// The object templates of the weight obstacles: the glass floor, a group of heavy walls, a hole's
// edge and the horizontal bar over water. Each is built at its parent's origin, along +z, on a
// road of the given width whose pieces have been taken away where the obstacle needs a gap.
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "scenes/level_file.h"

class GlassPlatfom;
class WallGroup;
class HoleObject;
class HorizontalBarController;

// The glass floor covering [0, length] along z.
GlassPlatfom& MakeGlassPlatform(const GlassSettings& settings, float width, float length, rw::Transform* parent);
// Walls standing across the road at the origin, faces towards -z.
WallGroup& MakeWallGroup(const WallSettings& settings, float width, rw::Transform* parent);
// The edge trigger at the origin; the gap runs from gapStart to gapEnd (local z).
HoleObject& MakeHole(const HoleSettings& settings, float width, float gapStart, float gapEnd, rw::Transform* parent);
// The entry marker at the origin, the bar over [barStart, barEnd] (local z).
HorizontalBarController& MakeHorizontalBar(const BarSettings& settings, float width, float barStart, float barEnd,
                                           rw::Transform* parent);
