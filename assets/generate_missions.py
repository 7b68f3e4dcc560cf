#!/usr/bin/env python3
"""Writes missions.json, the layout of the fifteen missions, from the road places below:

    python3 assets/generate_missions.py

The town is a 5 x 5 grid of two-way roads 120 m apart (game/scenes/city_map.h); a road is
named by its two crossings (ix, iz) -> (ix, iz), ix and iz from 0 to 4, and a place on it
by the metres travelled from the first crossing. Traffic keeps right: the truck starts in
the driving lane (2.25 m right of the centre line); trailers wait and deliveries are made
on the shoulder (6.75 m right), facing the way of travel, so the truck can pass a
trailer, pull in ahead of it and back straight onto its hitch.

Rules the places keep (the scene tests check them):
  - trailers between 30 and 75 m along their road: room behind them for rigs turning in,
    room ahead to line up and reverse, and to pull out again before the next crossing;
  - delivery places between 52 and 74 m: room to pull in straight and to pull out after;
  - one trailer per shoulder in a mission, and none on the delivery shoulder.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPACING = 120.0
ORIGIN = -240.0
DRIVE_LANE = 2.25
SHOULDER = 6.75
HITCH_HEIGHT = 1.40  # a trailer's kingpin standing on its legs, plus a little to settle
SPAWN_HEIGHT = 0.15

# mission: (unused), spawn, [(trailer road, unused) x 3], delivery; limits and rewards
# come from time_limit() and reward() below.
# A road place is ((ax, az), (bx, bz), along).
MISSIONS = [
    ((3, 0), ((2, 1), (2, 2), 40),
     [(((2, 2), (2, 3), 55), 600), (((2, 2), (3, 2), 45), 800), (((2, 2), (1, 2), 60), 1000)],
     ((2, 3), (3, 3), 62)),
    ((2, 55), ((2, 3), (3, 3), 80),
     [(((3, 3), (3, 2), 40), 700), (((3, 3), (4, 3), 50), 950), (((3, 3), (3, 4), 45), 1200)],
     ((4, 1), (3, 1), 60)),
    ((2, 50), ((4, 1), (3, 1), 80),
     [(((3, 1), (3, 0), 45), 800), (((3, 1), (2, 1), 55), 1000), (((3, 1), (3, 2), 40), 1300)],
     ((1, 0), (1, 1), 60)),
    ((2, 45), ((1, 0), (1, 1), 80),
     [(((1, 1), (0, 1), 45), 900), (((1, 1), (1, 2), 50), 1150), (((1, 1), (2, 1), 35), 1400)],
     ((0, 3), (1, 3), 64)),
    ((2, 40), ((0, 3), (1, 3), 80),
     [(((1, 3), (1, 4), 40), 1000), (((1, 3), (1, 2), 55), 1250), (((1, 3), (2, 3), 45), 1550)],
     ((3, 4), (3, 3), 58)),
    ((2, 35), ((3, 4), (3, 3), 80),
     [(((3, 3), (2, 3), 50), 1100), (((3, 3), (4, 3), 40), 1400), (((3, 3), (3, 2), 60), 1700)],
     ((4, 0), (3, 0), 66)),
    ((2, 30), ((4, 0), (3, 0), 80),
     [(((3, 0), (3, 1), 45), 1200), (((3, 0), (2, 0), 50), 1500), (((2, 0), (2, 1), 40), 1850)],
     ((0, 1), (0, 2), 60)),
    ((2, 25), ((0, 1), (0, 2), 80),
     [(((0, 2), (1, 2), 55), 1300), (((0, 2), (0, 3), 45), 1600), (((1, 2), (1, 3), 40), 2000)],
     ((3, 2), (4, 2), 62)),
    ((2, 20), ((3, 2), (4, 2), 80),
     [(((4, 2), (4, 3), 45), 1400), (((4, 2), (4, 1), 50), 1750), (((3, 2), (3, 1), 70), 2150)],
     ((1, 4), (0, 4), 58)),
    ((2, 15), ((1, 4), (0, 4), 80),
     [(((0, 4), (0, 3), 50), 1500), (((1, 4), (1, 3), 35), 1900), (((2, 4), (2, 3), 60), 2300)],
     ((2, 0), (3, 0), 64)),
    ((2, 10), ((2, 0), (3, 0), 80),
     [(((3, 0), (3, 1), 40), 1600), (((3, 0), (4, 0), 50), 2000), (((2, 1), (3, 1), 45), 2450)],
     ((0, 2), (0, 1), 62)),
    ((2, 5), ((0, 2), (0, 1), 80),
     [(((0, 1), (1, 1), 50), 1700), (((0, 1), (0, 0), 45), 2150), (((1, 2), (1, 1), 55), 2600)],
     ((4, 3), (4, 4), 60)),
    ((2, 0), ((4, 3), (4, 4), 80),
     [(((4, 4), (3, 4), 40), 1800), (((3, 3), (3, 4), 65), 2300), (((3, 4), (3, 3), 35), 2750)],
     ((1, 1), (0, 1), 56)),
    ((1, 55), ((1, 1), (0, 1), 80),
     [(((0, 1), (0, 2), 40), 1900), (((0, 1), (0, 0), 55), 2450), (((1, 2), (0, 2), 50), 2900)],
     ((4, 2), (4, 1), 60)),
    ((1, 50), ((4, 2), (4, 1), 80),
     [(((4, 1), (3, 1), 45), 2000), (((4, 1), (4, 0), 40), 2600), (((3, 2), (2, 2), 60), 3100)],
     ((1, 3), (1, 4), 66)),
]


# Road metres from each trailer's hitch to its mission's delivery place, as the
# autopilot's planner routes them (driving lane, no turning back; game/autopilot). Re-measure
# after moving a place: the scene tests check these against the planner.
TOW = [
    (123, 586, 349),
    (365, 357, 593),
    (362, 350, 603),
    (366, 359, 612),
    (365, 586, 358),
    (719, 493, 471),
    (489, 486, 374),
    (373, 602, 487),
    (617, 833, 693),
    (738, 633, 488),
    (624, 852, 617),
    (734, 977, 727),
    (730, 704, 617),
    (607, 828, 828),
    (617, 853, 362),
]


def reward(mission, tow):
    """Coins for a tow: by the metres towed, and a twentieth more for every level."""
    return int(round((150 + 2.2 * tow) * (1 + 0.05 * mission) / 50.0)) * 50


# Game seconds the autopilot takes from the hitch to the delivery, per trailer, with the
# trailer forced (its trailerChoice) and time to spare: the slowest of three runs set off
# 0, 23 and 47 s after the mission starts, so the lights and the traffic it meets differ
# (they change a tow by up to 40 s). Re-measure after moving a place
# or changing how the rigs drive; tests/scenes/mission_layout_test.cpp holds the same
# figures and checks the limits against them.
AUTOPILOT_TOW_SECONDS = [
    (39.3, 125.4, 76.4),
    (65.6, 52.3, 75.6),
    (58.7, 68.3, 123.4),
    (57.6, 71.8, 113.3),
    (57.8, 103.6, 73.3),
    (106.6, 73.3, 95.0),
    (94.8, 73.4, 131.1),
    (95.4, 120.6, 83.8),
    (90.4, 150.8, 130.1),
    (88.3, 151.4, 109.6),
    (116.4, 141.9, 120.4),
    (135.4, 116.0, 142.5),
    (128.8, 117.8, 147.1),
    (130.3, 127.5, 148.1),
    (133.3, 140.0, 63.0),
]

# A person's pace: half as slow again as the autopilot, and 40 s for the mistakes of
# lining up, backing and pulling into the bay that the autopilot never makes.
PERSON_FACTOR = 1.5
PERSON_EXTRA = 40.0


def time_limit(mission):
    """Time for the slowest tow of the mission (any trailer may be chosen): the
    autopilot's time for it times a factor that falls evenly from 2.4 on the first level
    to 2.0 on the last, so the levels ask for steadier driving as they go, but never less
    than a person's pace; rounded up to whole seconds. A countdown minute lasts 59
    seconds, so the limit is written in those minutes."""
    slowest = max(AUTOPILOT_TOW_SECONDS[mission])
    factor = 2.4 - 0.4 * mission / (len(MISSIONS) - 1)
    seconds = math.ceil(max(factor * slowest, PERSON_FACTOR * slowest + PERSON_EXTRA))
    return seconds // 59, seconds % 59


def node(ix, iz):
    return (ORIGIN + SPACING * ix, ORIGIN + SPACING * iz)


def place(road, offset, height):
    (ax, az), (bx, bz), along = road
    a, b = node(ax, az), node(bx, bz)
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    d = ((b[0] - a[0]) / length, (b[1] - a[1]) / length)
    right = (d[1], -d[0])
    x = a[0] + d[0] * along + right[0] * offset
    z = a[1] + d[1] * along + right[1] * offset
    heading = math.degrees(math.atan2(d[0], d[1])) % 360.0
    return {"position": [round(x, 2), height, round(z, 2)], "heading": round(heading, 1)}


def main():
    missions = []
    for number, (_, spawn, trailers, delivery) in enumerate(MISSIONS):
        minutes, seconds = time_limit(number)
        entry = {
            "timeLimit": {"minutes": minutes, "seconds": seconds},
            "truckSpawn": place(spawn, DRIVE_LANE, SPAWN_HEIGHT),
            "trailers": [],
            "delivery": place(delivery, SHOULDER, 0.0),
        }
        for slot, (road, _) in enumerate(trailers):
            t = place(road, SHOULDER, HITCH_HEIGHT)
            t["reward"] = reward(number, TOW[number][slot])
            entry["trailers"].append(t)
        missions.append(entry)
    doc = {
        "about": "Mission layout: time limit, truck spawn, three trailer start points with "
                 "rewards, delivery place. Written by generate_missions.py.",
        "missions": missions,
    }
    with open(os.path.join(HERE, "missions.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
