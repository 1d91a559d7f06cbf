"""The weight obstacles of the level generator: their per-scene values in the slot objects and
the weight each wants her to arrive with, from which the food rows before it are chosen.

Other obstacle kinds add their wishes with register_wish(kind, low, high) and their values with
register_settings(kind, field, function); a kind with no wish leaves the rows as they are.
"""

LANES = (-2.5, 0.0, 2.5)
WALL_LANES = (-2.67, 0.0, 2.67)

# kind: (lowest, highest) weight wanted on arrival.
WISHES = {
    "GlassPlatform": (0, 45),   # cracks above 50, shatters above 80
    "HeavyWall": (40, 100),     # heavy enough for the lightest wall with weight to spare
    "Hole": (0, 10),            # clears at 10 or less
    "HorizontalBar": (0, 65),   # dies at 75 or more
    "SecondFloor": (75, 100),   # 75 or more goes up to the second floor
}
LIGHT = {"GlassPlatform", "Hole", "HorizontalBar"}

# The numbers of each wall group, by level and by the group's place among the level's walls, and
# the weight a push step takes: she walks while she pushes, so a step of 10 keeps the heaviest
# push within the wall's room (5 steps, 2.5 s, 25 units at the walking speed).
WALL_NUMBERS = {
    5: [[30, 40, 50], [30, 40, 50]],  # a runner who ate no burger cannot push even the lightest
    12: [[30, 40, 50], [5, 10, 20]],  # the second comes soon after the hole: she is thin again
}
DEFAULT_WALLS = [20, 30, 50]
WALL_STEP = {12: [10, 5]}
WALKING_SPEED = 10.0
LEAD_IN = 6


def register_wish(kind, low, high, light=None):
    WISHES[kind] = (low, high)
    if light is None:
        light = high <= 65
    if light:
        LIGHT.add(kind)
    else:
        LIGHT.discard(kind)


def wish(kind):
    return WISHES.get(kind)


def _glass(level, index):
    return {"weightToStartBreaking": 50, "weightToFall": 80, "spawnBreakingFxInterval": 0.5}


def _walls(level, index):
    groups = WALL_NUMBERS.get(level, [DEFAULT_WALLS])
    numbers = groups[min(index, len(groups) - 1)]
    # The lightest wall moves from lane to lane, so she has to look.
    shift = (level + index) % 3
    numbers = numbers[shift:] + numbers[:shift]
    steps = WALL_STEP.get(level, [10])
    step = steps[min(index, len(steps) - 1)]
    return {"walls": [{"x": x, "weight": n} for x, n in zip(WALL_LANES, numbers)],
            "decreasedWeight": step, "timeBetweenDecrease": 0.5}


def push_length(settings):
    """How far she walks pushing the heaviest wall of a group, from its room's start."""
    heaviest = max(w["weight"] for w in settings["walls"])
    steps = -(-heaviest // settings["decreasedWeight"])
    return LEAD_IN + steps * settings["timeBetweenDecrease"] * WALKING_SPEED


def _hole(level, index):
    return {"maxWeightToPass": 10, "jumpForce": 3, "jumpDuration": 0.7, "gap": 12}


def _bar(level, index):
    return {"fragments": 8}


# kind: (the slot's field, its values by level and place among the level's slots of that kind)
SETTINGS = {"GlassPlatform": ("glass", _glass), "HeavyWall": ("heavyWall", _walls), "Hole": ("hole", _hole),
            "HorizontalBar": ("horizontalBar", _bar)}


def register_settings(kind, key, function):
    SETTINGS[kind] = (key, function)


def add_settings(level, slots):
    """Writes each slot's per-scene values into it; index counts the slots of its kind."""
    seen = {}
    for slot in slots:
        kind = slot["kind"]
        index = seen.get(kind, 0)
        seen[kind] = index + 1
        if kind in SETTINGS:
            key, make = SETTINGS[kind]
            slot[key] = make(level, index)
        if kind == "HeavyWall":
            assert push_length(slot["heavyWall"]) <= slot["length"], f"level {level}: the push runs past the wall's room"
    return slots


def next_slot(slots, z):
    ahead = [s for s in slots if s["z"] > z]
    return min(ahead, key=lambda s: s["z"]) if ahead else None


def row_food(z, slots, size):
    """The fast food and the veggies of the row at z: (heavy kind, thin kind).

    The row's size letter (S, M, L) applies where nothing ahead asks for a weight. Before an
    obstacle that wants her light the veggies are the big choice and the burgers still tempt;
    before one that wants her heavy the burgers are the big choice.
    """
    nxt = next_slot(slots, z)
    w = wish(nxt["kind"]) if nxt else None
    if w is None:
        return "FoodSize" + size, "VeggiesSize" + size
    low, high = w
    if high <= 15:
        return "FoodSizeS", "VeggiesSizeL"  # a stray fry on the way costs her little
    if high <= 65:
        return "FoodSizeM", "VeggiesSizeM" if size != "L" else "VeggiesSizeL"
    if low >= 40:
        return "FoodSizeL", "VeggiesSizeS"
    return "FoodSize" + size, "VeggiesSize" + size


def limits(slots):
    """The weight each slot lets through, (z, lowest, highest, wall costs), in track order."""
    out = []
    for s in slots:
        kind = s["kind"]
        if kind == "GlassPlatform":
            out.append((s["z"], 0, s["glass"]["weightToStartBreaking"], None))
        elif kind == "Hole":
            out.append((s["z"], 0, s["hole"]["maxWeightToPass"], None))
        elif kind == "HorizontalBar":
            out.append((s["z"], 0, 74, None))
        elif kind == "SecondFloor":
            out.append((s["z"], s["secondFloor"]["minWeightToPass"], 100, None))
        elif kind == "HeavyWall":
            step = s["heavyWall"]["decreasedWeight"]
            costs = [-(-w["weight"] // step) * step for w in s["heavyWall"]["walls"]]
            out.append((s["z"], min(costs), 100, costs))
    return sorted(out)


def reachable_beauty(pickups, slots, start_weight=25):
    """The most lipstick a runner takes who meets every obstacle's weight: one thing a row."""
    rows = {}
    for p in pickups:
        if p["kind"] in ("Lipstick", "FoodSizeS", "FoodSizeM", "FoodSizeL", "VeggiesSizeS", "VeggiesSizeM",
                         "VeggiesSizeL"):
            rows.setdefault(p["z"], []).append(p)
    events = [(z, 0, ps) for z, ps in rows.items()] + [(lim[0], 1, lim) for lim in limits(slots)]
    best = {start_weight: 0}  # weight: most beauty so far
    for z, is_limit, item in sorted(events, key=lambda e: (e[0], e[1])):
        nxt = {}

        def keep(w, b):
            w = max(0, min(100, w))
            if nxt.get(w, -1) < b:
                nxt[w] = b
        for w, b in best.items():
            if is_limit:
                _, low, high, costs = item
                if low <= w <= high:
                    for c in costs or [0]:
                        if c <= w:
                            keep(w - c, b)
            else:
                keep(w, b)
                for p in item:
                    if p["kind"] == "Lipstick":
                        keep(w, b + p["beauty"])
                    else:
                        keep(w + p["calo"], b)
        best = nxt
    return max(best.values()) if best else 0
