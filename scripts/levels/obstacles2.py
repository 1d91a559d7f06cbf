"""The settings of the mattress series, second-floor, bed and hentai-man slots of a level file.

Each is laid out inside its slot's room (z .. z + length), as the level reader would lay it out
for a slot without settings, but written down so that a designer can move things by hand.
"""

LANE = 2.5


def mattress_series(z, length):
    # A start mattress, landing mattresses about 12 apart that swing across the lanes, and the
    # ground at the far end of the room: she must steer in the air onto each one.
    start, land = z + 4, z + length - 4
    count = max(1, int((land - start) / 12) - 1)
    step = (land - start) / (count + 1)
    lanes = (0.0, -LANE, LANE)
    mattresses = [{"x": lanes[(i + 1) % 3], "z": round(start + step * (i + 1), 1)} for i in range(count)]
    return {"startZ": start, "mattresses": mattresses, "landZ": land}


def second_floor(z, length):
    jump = 15
    mattress = z + 3
    floor_start = mattress + jump - 4
    floor_end = max(floor_start + 8, z + length - jump - 2)
    return {"mattressZ": mattress, "floorStartZ": floor_start, "floorEndZ": floor_end, "floorY": 6,
            "minWeightToPass": 75}


def bed(z, length):
    # About 6 to 8 taps a second fill the 800 bar within the limit; 3 a second never do.
    return {"z": z + 4, "endZ": z + length - 4, "plusAmount": 70, "minusAmount": 40, "timeOffset": 0.2,
            "timeToLose": 4.5}


def hentai_man(z, length):
    return {"x": 0.0, "z": min(z + length, z + 16), "moveSpeed": 4, "noticeDistance": 14}


SETTINGS = {"MattressSeries": ("mattressSeries", mattress_series), "SecondFloor": ("secondFloor", second_floor),
            "BedTapTap": ("bed", bed), "HentaiMan": ("hentaiMan", hentai_man)}


def add_settings(slots):
    """Writes each slot's settings into it (slots of other kinds are left as they are)."""
    for slot in slots:
        if slot["kind"] in SETTINGS:
            key, make = SETTINGS[slot["kind"]]
            slot[key] = make(slot["z"], slot["length"])
    return slots
