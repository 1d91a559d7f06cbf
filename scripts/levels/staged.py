"""The staged stories' stages in the end area, and their places in the story lists and on the wheel.

Each staged story has a stage of its own, built by the game from its kind, its place and its heading
(src/scenes/prefabs/staged_story_prefab.h): she stands at the stage's origin when the story begins, facing
its heading, and her walk onto it (the beauty road) comes in along the stage's approach. The stories that
move her themselves (LoverBetrayStory, PoorLoverStory) join the ugly lists: she runs to them from her rank
mark. The others keep her where she is, so they join the beauty lists, whose walk puts her on the stage;
LoveChairStory cannot be set up and is never in an ugly list. The wheel then has a value for every story of
the longer beauty list, and both lists hold one story per value.
"""
import math

# Her walk onto each stage, in the stage's own frame (x right, z ahead), ending where she stands; the same
# points as the game's stage templates.
APPROACH = {
    "FatDancingStory": [(-2.0, -3.5), (-0.8, -1.6), (0, 0)],
    "SwimmingPoolStory": [(2.0, -3.0), (0.8, -1.4), (0, 0)],
    "SuperStarStory": [(-2.0, -3.0), (-0.7, -1.4), (0, 0)],
    "LoveChairStory": [(0.3, -6.0), (0.1, -3.0), (0, 0)],
}


# The heading of her last step onto each stage, in the stage's frame (degrees, positive to +x).
APPROACH_HEADING = {k: math.degrees(math.atan2(-p[0][0], -p[0][1])) for k, p in APPROACH.items()}

STAGE_HEIGHT = 0.4  # the top of a stage's plinth, where she stands, as on the stand-point stages


def _p(x, y, z):
    return [round(x, 2), round(y, 2), round(z, 2)]


def _world(stage, yaw, local):
    """A point of a stage's frame in the world: turned by the stage's heading about the vertical."""
    a = math.radians(yaw)
    x, z = local
    return _p(stage[0] + x * math.cos(a) + z * math.sin(a), STAGE_HEIGHT, stage[2] - x * math.sin(a) + z * math.cos(a))


def fan_point(way_end, side, heading, distance):
    """The place `distance` from the end of a way at `heading` degrees out to the way's side (0 straight
    ahead along +z), as (x, z)."""
    a = math.radians(heading)
    return (round(way_end[0] + side * distance * math.sin(a), 2), round(way_end[2] + distance * math.cos(a), 2))


def _stage(name, kind, at, yaw):
    return {"name": name, "kind": kind, "stage": _p(at[0], STAGE_HEIGHT, at[1]), "yaw": yaw}


def add_staged_stories(area, level, stop, fat=1, thin=-1):
    """Adds the six staged stages to an end area (as make_end_area writes it), the two that move her to the
    ugly lists and the four that do not to the beauty lists, and gives the wheel a sector for each value."""
    s = float(stop)
    # Beauty stages on the fan of her side (fan_point), each turned so that her walk from the end of her
    # way comes in along its approach: the dancers near the camera's final 30 degrees (the story turns the
    # camera to 31), the pool and the superstar's stage at the far end of the sweep. The love chair's story
    # leaves the camera as her walk turned it and throws the bat along -z, so its stage faces back down the
    # road and lies straight back from the end of the thin way, back through the open half of the curtain: she walks
    # there facing it all the way, and the camera turns with her.
    fat_end, thin_end = area["fatWay"][-1], area["thinWay"][-1]

    def on_fan(name, kind, end, side, heading, distance):
        at = fan_point(end, side, heading, distance)
        return _stage(name, kind, at, side * heading - APPROACH_HEADING[kind])

    beauty = {
        fat: [on_fan("fatDancing", "FatDancingStory", fat_end, fat, 36, 24),
              on_fan("fatPool", "SwimmingPoolStory", fat_end, fat, 56, 13)],
        thin: [on_fan("thinSuperStar", "SuperStarStory", thin_end, thin, 50, 14),
               _stage("thinLoveChair", "LoveChairStory", (thin_end[0] - thin * 3, thin_end[2] - 34), 180)],
    }
    # Ugly stages out beside the staircase's stand-point stages, the side changing by level.
    betray_side, poor_side = (fat, thin) if level % 2 else (thin, fat)
    ugly = [_stage("uglyBetray", "LoverBetrayStory", (betray_side * 25, s + 26), 0),
            _stage("uglyPoorLover", "PoorLoverStory", (poor_side * 25, s + 50), 0)]
    area["stories"] = area["stories"] + beauty[fat] + beauty[thin] + ugly

    # Every ugly list gains one of the two, so each shows up on every level; which one varies by level.
    first, second = ("uglyBetray", "uglyPoorLover") if level % 2 else ("uglyPoorLover", "uglyBetray")
    for key, name in (("uglyLowerFat", first), ("uglyUpperThin", first),
                      ("uglyLowerThin", second), ("uglyUpperFat", second)):
        area[key] = area[key] + [name]

    def walk(side, stage):
        start = area["fatWay" if side == fat else "thinWay"][-1]
        points = [_world(stage["stage"], stage["yaw"], p) for p in APPROACH[stage["kind"]]]
        first_point = points[0]
        mid = _p((start[0] + first_point[0]) / 2, 0, (start[2] + first_point[2]) / 2)
        return {"story": stage["name"], "path": [mid] + points}

    area["beautyFat"] = area["beautyFat"] + [walk(fat, st) for st in beauty[fat]]
    area["beautyThin"] = area["beautyThin"] + [walk(thin, st) for st in beauty[thin]]

    # One sector per value across the dial, the stories of a side alternating; rates vary a little by level.
    values = max(len(area["beautyFat"]), len(area["beautyThin"]))
    limit = area["wheel"]["limitedAngle"] - 2
    width = 2 * limit / values
    order = [v for pair in zip(range(0, values, 2), range(1, values, 2)) for v in pair]
    order += [v for v in range(values) if v not in order]
    area["wheel"]["sectors"] = [
        {"from": round(-limit + i * width, 2), "to": round(-limit + (i + 1) * width, 2), "value": v,
         "rate": 1 + (level + v) % 2}
        for i, v in enumerate(order)]
    return area
