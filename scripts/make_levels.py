#!/usr/bin/env python3
"""Writes data/levels/MapLevel1..15.json: the tracks as planned in the content design.

The JSON files are the content; this script only made their first version, so edit them by hand
freely and rerun it only to start over. Deterministic: the same script writes the same files.
"""
import json
import os
import random

from levels import obstacles as weight_obstacles
from levels import obstacles2
from levels.end_area import dump_end_area, make_end_area

RUN_SPEED = 15.0
SPACING = 6
ORIGIN = -12
LANES = (-2.5, 0.0, 2.5)
MEN = 28  # beauty 39 brings 25; a few more stand beyond reach

FOOD = {  # kind: (type, calo, energy)
    "FoodSizeS": ("FastFood", 5, 5), "FoodSizeM": ("FastFood", 10, 10), "FoodSizeL": ("FastFood", 20, 20),
    "VeggiesSizeS": ("HealthFood", -5, 5), "VeggiesSizeM": ("HealthFood", -10, 5), "VeggiesSizeL": ("HealthFood", -15, 10),
}
LIGHT = {"GlassPlatform", "Hole", "HorizontalBar", "MattressSeries"}  # obstacles that want her thin
SLOT_LENGTH = {"GlassPlatform": 36, "HeavyWall": 36, "Hole": 24, "HorizontalBar": 42, "MattressSeries": 60,
               "SecondFloor": 54, "BedTapTap": 30, "HentaiMan": 24}
# level: (run length, obstacles in order, mud puddles, slopes)
PLAN = {
    1: (480, [], 0, False),
    2: (510, [], 5, False),
    3: (540, [], 4, True),
    4: (555, ["GlassPlatform", "GlassPlatform"], 0, False),
    5: (570, ["HeavyWall", "HeavyWall"], 0, False),
    6: (585, ["Hole", "GlassPlatform"], 0, False),
    7: (600, ["HentaiMan", "HeavyWall", "HentaiMan"], 0, False),
    8: (600, ["HorizontalBar", "HorizontalBar"], 0, False),
    9: (630, ["MattressSeries", "Hole"], 0, False),
    10: (645, ["SecondFloor", "HeavyWall"], 0, False),
    11: (660, ["BedTapTap", "GlassPlatform"], 4, False),
    12: (660, ["HeavyWall", "Hole", "HeavyWall"], 0, True),
    13: (690, ["HorizontalBar", "MattressSeries", "HentaiMan"], 0, False),
    14: (690, ["GlassPlatform", "SecondFloor", "BedTapTap"], 3, True),
    # Thin first (hole, glass, bar), then heavy (second floor, walls); the bed sits in the dip.
    15: (705, ["Hole", "GlassPlatform", "HorizontalBar", "BedTapTap", "SecondFloor", "HeavyWall", "MattressSeries",
               "HentaiMan"], 3, True),
}
# Where the rooms start, for a level too full to spread them evenly: level 15 leaves the ten
# rows between the bar and the second floor that take her from thin to 75.
ROOMS = {15: [70, 108, 158, 356, 446, 510, 556, 626]}


def food(kind, x, z):
    t, calo, energy = FOOD[kind]
    return {"kind": kind, "type": t, "calo": calo, "energy": energy, "x": x, "z": z}


def make(level):
    run, obstacles, muds, slopes = PLAN[level]
    rnd = random.Random(level * 7919)
    stop = float(run)
    success = stop + 36
    road_end = success + 42
    start_z = ORIGIN - SPACING / 2
    total = road_end - start_z
    total = SPACING * int(-(-total // SPACING))

    blocked = []  # (from, to) where no rows go
    sections, slope_list = [], []
    if slopes:
        down_at = SPACING * round((stop * 0.45 - start_z) / SPACING) + start_z
        flat = [(down_at - start_z, 0.0, 0.0), (30, 0.0, -6.0), (60, -6.0, -6.0), (30, -6.0, 0.0)]
        used = sum(f[0] for f in flat)
        flat.append((total - used, 0.0, 0.0))
        z = start_z
        for length, y, y_end in flat:
            section = {"length": length}
            if y != 0 or y_end != 0:
                section["y"] = y
            if y_end != y:
                section["yEnd"] = y_end
                direction = "Down" if y_end < y else "Up"
                path = [{"z": z + d, "y": round(y + (y_end - y) * d / length, 2)} for d in range(6, int(length) + 1, 6)]
                slope_list.append({"z": z + 0.5, "dir": direction, "path": path})
                blocked.append((z - 6, z + length + 6))
            sections.append(section)
            z += length
    else:
        sections.append({"length": total})

    # Obstacle rooms spread over the run, each with a revive point just past it.
    slots, revives = [], []
    if obstacles:
        first, last = 110.0, stop - 70
        step = (last - first) / max(1, len(obstacles))
        for i, kind in enumerate(obstacles):
            if level in ROOMS:
                z = ROOMS[level][i]
                for a, b in blocked:
                    assert z >= b or z + SLOT_LENGTH[kind] <= a, f"level {level}: the {kind} room overlaps"
            else:
                z = round(first + step * i + step * 0.3)
            for a, b in blocked:  # keep rooms off the slopes
                if z < b and z + SLOT_LENGTH[kind] > a:
                    z = round(b + 4)
            slots.append({"kind": kind, "z": z, "length": SLOT_LENGTH[kind]})
            revives.append({"z": z + SLOT_LENGTH[kind] + 6})
            margin = 10 if len(obstacles) < 5 else 5
            # No row on the revive point just past the room: she would come back onto it.
            blocked.append((z - margin, z + SLOT_LENGTH[kind] + max(margin, 8)))

    weight_obstacles.add_settings(level, slots)
    obstacles2.add_settings(slots)

    def free(z):
        return all(not (a <= z <= b) for a, b in blocked) and 24 <= z <= stop - 20

    def wants_light(z):
        nxt = [s for s in slots if s["z"] > z]
        return bool(nxt) and nxt[0]["kind"] in LIGHT

    row_step = 14 if len(obstacles) < 5 else 10
    rows = [z for z in range(30, int(stop) - 20, row_step) if free(z)]
    pickups = []
    lip_rows = set(rows[i] for i in range(len(rows)) if i % 4 != 3)  # most rows carry a lipstick
    gold = set(rnd.sample(sorted(lip_rows), 6))
    lip_total = 0
    for i, z in enumerate(rows):
        lanes = list(LANES)
        lip_lane = lanes[(i + level) % 3]
        others = [x for x in lanes if x != lip_lane]
        if z in lip_rows:
            value = 2 if z in gold else 1
            pickups.append({"kind": "Lipstick", "beauty": value, "x": lip_lane, "z": z})
            lip_total += value
        else:
            others = lanes
        light = wants_light(z)
        size = "SML"[min(2, (i + level) % 3)]
        # What lies ahead sets the sizes: the choice that suits it is the big one.
        heavy_kind, thin_kind = weight_obstacles.row_food(z, slots, size)
        pickups.append(food(heavy_kind, others[0], z))
        pickups.append(food(thin_kind, others[-1], z))
        if len(others) == 3:
            pickups.append(food(thin_kind if light else heavy_kind, others[1], z))
    # Lipstick between rows until it is worth 40 beauty.
    extra = [z + row_step // 2 for z in rows if free(z + row_step // 2)]
    order = extra[::2] + extra[1::2]  # every other gap first, the rest when more is needed
    for k, z in enumerate(order):
        if lip_total >= 40:
            break
        pickups.append({"kind": "Lipstick", "beauty": 1, "x": LANES[(k + level) % 3], "z": z})
        lip_total += 1
    # A track crowded with obstacles has fewer gaps: gold tubes make up the rest.
    for p in pickups:
        if lip_total >= 40:
            break
        if p["kind"] == "Lipstick" and p["beauty"] == 1:
            p["beauty"] = 2
            lip_total += 1
    # Enough of it within reach of a runner who also eats for every obstacle: where her weight
    # costs her the lipstick of some rows, lone tubes between rows turn gold.
    lone = [p for p in pickups if p["kind"] == "Lipstick" and p["beauty"] == 1
            and not any(q["z"] == p["z"] and q["kind"] != "Lipstick" for q in pickups)]
    while weight_obstacles.reachable_beauty(pickups, slots) < 40 and lone:
        lone.pop(0)["beauty"] = 2
    # Keys: one on odd levels, two on even ones, in the middle between rows.
    key_spots = [z for z in extra if all(abs(p["z"] - z) > 3 or p["x"] != 0 for p in pickups)] or extra
    for j in range(1 if level % 2 else 2):
        z = key_spots[(j * 2 + 1) * len(key_spots) // 4]
        pickups.append({"kind": "Key", "type": "Key", "calo": 0, "energy": 0, "x": 0.0, "z": z})
    # Mud on a lane that row leaves empty, halfway between rows.
    mud_spots = [z for z in extra if all(abs(p["z"] - z) > 3 for p in pickups)]
    for j in range(min(muds, len(mud_spots))):
        z = mud_spots[(j + 1) * len(mud_spots) // (muds + 1)]
        pickups.append({"kind": "Mud", "x": LANES[(j + level) % 3], "z": z})
    pickups.sort(key=lambda p: (p["z"], p["x"]))

    # The men wait at the roadside, each a little past where her lipstick could first bring
    # him (man i joins at beauty 15 + i), off the obstacle rooms, alternating sides.
    reach = []  # z at which the lipstick so far first reaches each beauty
    total_beauty = 0
    for p in pickups:
        if p["kind"] == "Lipstick":
            total_beauty += p["beauty"]
            while len(reach) < total_beauty:
                reach.append(p["z"])
    men = []
    rooms = [(s["z"] - 6, s["z"] + s["length"] + 6) for s in slots]
    for i in range(MEN):
        z = float(reach[min(14 + i, len(reach) - 1)] + 8 + (i % 3) * 2)
        z = min(z, stop - 12)
        for a, b in rooms:
            if a <= z <= b:
                z = b + (i % 4) * 1.5
        z = min(z, stop - 12)
        side = -1 if i % 2 == 0 else 1
        x = side * (3.1 + 0.3 * (i % 3))
        men.append({"x": round(x, 2), "z": round(z, 1)})

    doc = {
        "level": level,
        "player": {"start": [0, 0, 0], "energy": 0, "weight": 25, "beauty": 0, "state": "Idle"},
        "flow": {"showTutorial": level == 1},
        "road": {"zAxisOrigin": ORIGIN, "distanceBetween2Roads": SPACING, "width": 8, "sections": sections},
        "deadZone": {"y": -14},
        "slopes": slope_list,
        "pickups": pickups,
        "obstacleSlots": slots,
        "revivePoints": revives,
        "followers": {"speed": 3, "followFromStart": True, "men": men},
        "stopLine": {"z": stop},
        "successLine": {"z": success},
        "endArea": make_end_area(level, stop),
    }
    return doc


# Objects whose list is written one item per line, by the list's field.
NESTED_LISTS = {"followers": "men", "road": "sections"}


def dump(doc):
    # One pickup, path point or section per line: easy to read and to diff.
    lines = ["{"]
    keys = list(doc)
    for i, key in enumerate(keys):
        value = doc[key]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(value, list) and value:
            lines.append(f'  "{key}": [')
            for j, item in enumerate(value):
                lines.append("    " + json.dumps(item) + ("," if j + 1 < len(value) else ""))
            lines.append("  ]" + comma)
        elif key == "endArea":
            lines.append(f'  "{key}": ' + dump_end_area(value) + comma)
        elif key in NESTED_LISTS:
            # An object whose one list gets a line per item too.
            group = dict(value)
            items = group.pop(NESTED_LISTS[key])
            head = json.dumps(group)[:-1]
            lines.append(f'  "{key}": {head}, "{NESTED_LISTS[key]}": [')
            for j, item in enumerate(items):
                lines.append("    " + json.dumps(item) + ("," if j + 1 < len(items) else ""))
            lines.append("  ]}" + comma)
        else:
            lines.append(f'  "{key}": ' + json.dumps(value) + comma)
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "data", "levels")
    os.makedirs(out, exist_ok=True)
    for level in PLAN:
        with open(os.path.join(out, f"MapLevel{level}.json"), "w") as f:
            f.write(dump(make(level)))


if __name__ == "__main__":
    main()
