"""The end of a level: the tower, the rank staircase, the boards, the ways and the story stages.

Every level gets the same shape placed after its stop line, so the end reads the same everywhere:
ten rank marks rising ahead of the stop line at the heights the tower reaches for each score, the
beauty plaza beyond the road's end with the curtain between the fat and the thin way, and one
stage per story. The stories' men and the wheel vary a little by level.
"""

import math

from levels.staged import add_staged_stories, fan_point

THIN = -1  # the thin way and its stories lie on this side of the road (x < 0), the fat way on the other
MARKS = 10
MARK_START = 12  # the first rank mark, units past the stop line
MARK_STEP = 5
PLATFORM = [7, 1, 4]
# The staircase stands in her line, so that she jumps straight ahead to her rank and the camera trailing
# her stays square behind her; the rank marks are spaced so that the arc jumps (from 40 and from 172 up)
# pass over or under every platform.
STAIR_X = 0
CURTAIN_WIDTH = 28  # the game's curtain (src/scenes/end_area_builder.cpp): its frame's posts stand at +-14


def tower_men(score):
    """Men in the tower for an end-line score: the whole number nearest to min(x - 1, 9) * 4.8."""
    return int(min(score - 1, 9) * 4.8 + 0.5)


def mark_height(k):
    """She stands on mark k at the tower's height for score k + 2; the mark is 10 below her feet."""
    return 4 * int((k + 1) * 4.8 + 0.5) - 10


def _p(x, y, z):
    return [round(x, 2), round(y, 2), round(z, 2)]


def _turn(dx, dz, heading):
    """An offset turned by a heading in degrees about the vertical (0 ahead, positive to +x)."""
    a = math.radians(heading)
    return dx * math.cos(a) + dz * math.sin(a), -dx * math.sin(a) + dz * math.cos(a)


def _admirers(name, kind, at, men, facing, heading=0):
    """An admirer stage at `at`; her stand point in its middle, the men's half ring ahead of her as she
    comes in along `heading`."""
    x, z = at
    stand = _p(x, 0.4, z)

    def point(dx, dz):
        tx, tz = _turn(dx, dz, heading)
        return _p(x + tx, 0.4, z + tz)

    group = []
    for i in range(men):
        # A half ring ahead of her, facing her and the camera behind her.
        a = math.pi * (0.15 + 0.7 * i / max(1, men - 1))
        group.append({"start": point((i - men / 2) * 1.5, 4), "standPoint": point(3.2 * math.cos(a) * facing,
                                                                                  3.2 * math.sin(a)), "look": i})
    return {"name": name, "kind": kind, "stage": _p(x, 0, z), "playerStandPoint": stand, "men": group}


def _suitor(name, kind, at, look, heading=0):
    x, z = at

    def point(dz):
        tx, tz = _turn(0, dz, heading)
        return _p(x + tx, 0.4, z + tz)

    return {"name": name, "kind": kind, "stage": _p(x, 0, z), "playerStandPoint": _p(x, 0.4, z),
            "suitor": {"start": point(4), "standPoint": point(1.3), "look": look}}


def make_end_area(level, stop):
    s = float(stop)
    marks = [_p(STAIR_X, mark_height(k), s + MARK_START + MARK_STEP * k) for k in range(MARKS)]
    top = marks[-1]
    final = _p(0, 0, s + 72)
    # The curtain, far enough beyond her landing that the camera is back behind her, square to the way,
    # by the time it passes the frame.
    plaza = s + 90
    # Through the middle of the open half of the curtain (its drape lifted), then out to her side,
    # where she stops to look over her side's stages.
    way = lambda side: [_p(side * 4, 0, s + 79), _p(side * CURTAIN_WIDTH / 4, 0, plaza), _p(side * 9, 0, s + 96),
                        _p(side * 11, 0, s + 101)]
    fat, thin = -THIN, THIN
    men = 3 + level % 3  # three to five admirers

    def fan(side, heading, distance):
        """A stage seen from the end of her way: `heading` degrees out to her side from straight ahead,
        `distance` away. The camera's look over the stages sweeps from ahead out to 55 degrees and settles
        at 30, so her side's stages lie along that sweep, near and far in turn so they do not hide each
        other."""
        return fan_point(way(side)[-1], side, heading, distance)

    stories = [
        # The beauty stages of the stand-point stories, on the fan of her side: one near and straight
        # ahead, one far, between the staged ones (scripts/levels/staged.py).
        _admirers("fatPlaza", "FatBeautyStory", fan(fat, 14, 27), men, fat, fat * 14),
        _admirers("fatStage", "FatOnStageStory", fan(fat, 0, 13), men + 1, fat),
        _suitor("thinPlaza", "ThinBeautyStory", fan(thin, 24, 24), level, thin * 24),
        _suitor("thinConfession", "LoveConfessingStory", fan(thin, 0, 13), level + 3),
        # The ugly stages wait on the ground by the staircase; the end line brings the one that plays
        # up to the rank she reached, just ahead of her platform.
        _admirers("uglyLowerFatStage", "FatOnStageStory", (STAIR_X + 16, s + 22), 2, fat),
        _suitor("uglyLowerThinStage", "LoveConfessingStory", (-14, s + 22), level + 1),
        _admirers("uglyUpperFatStage", "FatBeautyStory", (STAIR_X + 16, s + 44), 3, fat),
        _suitor("uglyUpperThinStage", "ThinBeautyStory", (-14, s + 44), level + 2),
    ]

    def walk(side, story):
        # Straight out from the end of her way, stopping short of her stand point: the story walks her on.
        st = next(x for x in stories if x["name"] == story)["playerStandPoint"]
        start = way(side)[-1]
        dx, dz = st[0] - start[0], st[2] - start[2]
        length = math.hypot(dx, dz)
        short = (length - 4) / length
        mid = _p(start[0] + dx * short / 2, 0, start[2] + dz * short / 2)
        return {"story": story, "path": [start, mid, _p(start[0] + dx * short, 0.4, start[2] + dz * short)]}

    # Four sectors across the dial, alternating the two stories of each side.
    rates = [(1, 1, 1, 1), (2, 1, 1, 2), (1, 2, 2, 1)][level % 3]
    sectors = [{"from": -48, "to": -24, "value": 0, "rate": rates[0]},
               {"from": -24, "to": 0, "value": 1, "rate": rates[1]},
               {"from": 0, "to": 24, "value": 0, "rate": rates[2]},
               {"from": 24, "to": 48, "value": 1, "rate": rates[3]}]

    return add_staged_stories({
        "towerParent": _p(-8, 0, s + 4),  # the men run up from ahead of her, beside the road
        "towerMan": [0, 0, 0],
        "rankMarks": marks,
        "platformSize": PLATFORM,
        "loseEndScreen": _p(STAIR_X + PLATFORM[0] / 2 + 0.8, -46, s + MARK_START + MARK_STEP * (MARKS - 1) / 2),
        "winEndScreen": _p(top[0], top[1] + 10, top[2]),
        "finalPosition": final,
        "curtain": _p(0, 0, plaza),
        "fatWay": way(fat),
        "thinWay": way(thin),
        "fatSign": _p(fat * CURTAIN_WIDTH / 2, 10.5, plaza),  # over the frame's posts, clear of her walks
        "thinSign": _p(thin * CURTAIN_WIDTH / 2, 10.5, plaza),
        "signInterval": 0.5,
        "stories": stories,
        "uglyLowerFat": ["uglyLowerFatStage"],
        "uglyLowerThin": ["uglyLowerThinStage"],
        "uglyUpperFat": ["uglyUpperFatStage"],
        "uglyUpperThin": ["uglyUpperThinStage"],
        "beautyFat": [walk(fat, "fatPlaza"), walk(fat, "fatStage")],
        "beautyThin": [walk(thin, "thinPlaza"), walk(thin, "thinConfession")],
        "wheel": {"limitedAngle": 50, "rotatingSpeed": 1.5, "sectors": sectors},
    }, level, stop, fat=fat, thin=thin)


def dump_end_area(area, indent="  "):
    """The end area as JSON text, one field per line and one list item per line."""
    import json
    inner = indent + "  "
    lines = ["{"]
    keys = list(area)
    for i, key in enumerate(keys):
        value = area[key]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(value, list) and value and isinstance(value[0], dict):
            lines.append(f'{inner}"{key}": [')
            for j, item in enumerate(value):
                lines.append(inner + "  " + json.dumps(item) + ("," if j + 1 < len(value) else ""))
            lines.append(inner + "]" + comma)
        else:
            lines.append(f'{inner}"{key}": ' + json.dumps(value) + comma)
    lines.append(indent + "}")
    return "\n".join(lines)
