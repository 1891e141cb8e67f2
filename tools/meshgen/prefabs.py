#!/usr/bin/env python3
"""Lays out the player's boat and the ten levels of the play scene: the one-off that made their first
layout.

    python3 tools/meshgen/prefabs.py --overwrite-hand-edits [repository root] [--play [--calm-sea]]
    python3 tools/meshgen/prefabs.py --shot-scene <level> <file>

The layout wrote assets/scenes/prefabs/boat.json and level01.json .. level10.json, and with --play
the play scene's boat, level includes, start poses, sky boxes, cameras, lights, sea and rod controls
in assets/scenes/Play.json, leaving the rest of that scene as it was. The sea is the water
package's (scenes/prefabs/sea.json), or with --calm-sea a flat textured plane that needs no water
types where the scene is loaded. Those scene files are the source now: designers edit them by hand,
and nothing in the build runs this layout. Running it again puts back the first layout over their
edits (every random choice is seeded per level), so it asks for --overwrite-hand-edits.

--shot-scene writes a copy of the play scene set up for a picture of one level: that level in
place of level 1, the objective panel left closed so the driving controls show, and the level
drawn up to the start so that the boat lies 30 m short of its fishing spot. The window loads it with --scene; the game's pictures in
docs/pictures are taken that way.

The play scene's "Boat" object carries the hull's body and behaviours and includes boat.json,
whose objects become its children in this order: the camera pivots, the fisherman (the rig turns
the boat's second child), the two other vehicle variants (the level controller shows child 2 or
3), the catch zone, the drop point and the group of fish that appears when fishing starts.

Every level is laid out along a straight course from its start pose: the fishing spot lies
ahead, the dolphin patrols a loop from the start round the spot and back, a school of fish swims
ahead to the spot and lights its beacon, rocks crowd the course more and more, fishing boats drift
by, and levels 4, 6, 8 and 10 have a harbour buoy further on. Difficulty grows with the distance,
the number and closeness of the rocks and the dolphin's speed.
"""

import json
import math
import os
import random
import sys

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")] if "--shot-scene" not in sys.argv else []
ROOT = ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), "..", "..")
OUT = os.path.join(ROOT, "assets", "scenes", "prefabs")

PAINTED = {"asset": "materials/painted.mat"}
BOAT = "Boat"  # the play scene's boat, which includes boat.json


def mesh(name, material=None):
    return {"type": "MeshRenderer",
            "fields": {"mesh": {"asset": "meshes/%s.mesh" % name}, "material": material or PAINTED}}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def r3(v):
    return [round(float(x), 3) for x in v]


# ---- The boat ------------------------------------------------------------------------------------
# Geometry shared by the rig and the fish: the fisherman stands amidships facing starboard (+x);
# his rod tip is 2.9 m out and 3.4 m up, so the hook sweeps a circle of 2.9 m round him and hangs
# from 1.9 m (shortest line) to 1.1 m under the water (longest). The fish swim a lane under that
# circle on the starboard side; the catch zone sits over the aft deck where the circle crosses it.

FISHERMAN_POS = [0, 0.6, 0.3]
BEACON_LIFT = 2.6  # metres: the fisherman stands 2.5 m over the water, the cabin roofs less
LANE_X, FAR_X, FISH_Y = 2.9, 6.0, -0.6


def fish_object(name, model, points, speed, value):
    return {
        "name": name, "tag": "Fish",
        "components": [
            mesh(model),
            {"type": "RigidBody", "fields": {"mass": 0.5, "isKinematic": True, "useGravity": False}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.18, "height": 0.7, "direction": 2}},
            {"type": "ScriptFish", "fields": {
                "player": ref("./Fisherman"), "canvas2": ref("Canvas/Gameplay/RodControls"),
                "FISHINGROD": ref("./Fisherman/Rod"), "cube": ref("./DropPoint")}},
            {"type": "Point", "enabled": False, "fields": {
                "Point": value, "Cam": ref("Camera", "Camera"),
                "PointSkin": {"asset": "skins/points.skin"}, "PointSkinShadow": {"asset": "skins/points_shadow.skin"}}},
            {"type": "PathMover", "fields": {
                "path": ref("./Fishes/%sPath" % name, "WaypointPath"), "speed": speed, "loop": True,
                "faceAlongPath": True, "turnRate": 180, "startAtFirstPoint": True}},
        ],
        "_path": {"name": name + "Path", "components": [{"type": "WaypointPath", "fields": {"points": points}}]},
    }


def boat_prefab():
    a, b = [LANE_X, FISH_Y, -6], [LANE_X, FISH_Y, 6]
    c, d = [FAR_X, FISH_Y, 6], [FAR_X, FISH_Y, -6]
    fish = [
        fish_object("Snapper", "fish_snapper", [a, b, c, d], 1.6, 25),
        fish_object("Tuna", "fish_tuna", [c, d, a, b], 1.9, 50),
        fish_object("Parrot", "fish_parrot", [[LANE_X, FISH_Y - 0.1, 6], c, d, a], 1.4, 10),
    ]
    # While fishing, a small glowing ring on the deck shows where a hooked fish is landed.
    hint = {"name": "CatchHint", "position": [0, 1.0, -2.5], "scale": [0.2, 0.2, 0.2],
            "components": [mesh("marker_ring", {"asset": "materials/neon.mat"})]}
    fishes = {"name": "Fishes", "active": False,
              "children": [f.pop("_path") for f in fish] + fish + [hint]}

    def pivot(name, pos, yaw):
        return {"name": name, "tag": name, "position": pos, "rotation": [0, yaw, 0]}

    pivots = {"name": "CameraPivots", "children": [
        pivot("Pivot", [0, 1.2, 3], 0),
        pivot("PivotRight", [0, 1.2, 0], -90),
        pivot("PivotUp", [0, 9, -7], 0),
        pivot("PivotLeft", [0, 1.2, 0], 90),
    ]}

    hook = {"name": "Hook", "position": [0, -5, 0], "components": [
        mesh("hook"),
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.8, 1.6, 0.8]}},
        {"type": "HookScript"},
    ]}
    wire = {"name": "Wire", "position": [0, 1.8, 2.6], "scale": [1, 0.5, 1],
            "components": [mesh("wire", {"asset": "materials/fishing_line.mat"})], "children": [hook]}
    rod = {"name": "Rod", "active": False, "position": [0.18, 1.0, 0.3],
           "components": [mesh("rod", {"asset": "materials/fishing_rod.mat"})], "children": [wire]}
    clips = [{"asset": "anim/%s.json" % c} for c in ("action1", "action2", "action6", "emote8")]
    fisherman = {
        "name": "Fisherman", "position": FISHERMAN_POS, "rotation": [0, 90, 0],
        "components": [{"type": "Animation", "fields": {
            "clips": clips, "defaultClip": {"asset": "anim/action2.json"}, "playAutomatically": True}}],
        "children": [
            {"name": "Body", "components": [mesh("fisherman_body")]},
            {"name": "Head", "position": [0, 1.45, 0], "components": [mesh("fisherman_head")]},
            {"name": "ArmL", "position": [-0.3, 1.38, 0], "rotation": [-60, 18, 0], "components": [mesh("fisherman_arm")]},
            {"name": "ArmR", "position": [0.3, 1.38, 0], "rotation": [-60, -12, 0], "components": [mesh("fisherman_arm")]},
            rod,
        ]}

    return {"objects": [
        pivots,
        fisherman,
        {"name": "VariantOne", "active": False, "components": [mesh("boat_speed")]},
        {"name": "VariantTwo", "active": False, "components": [mesh("boat_trawler")]},
        {"name": "CatchZone", "tag": "SmallFishTarget", "position": [0, 1.6, -2.5],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.2, 2.4, 1.8]}}]},
        {"name": "DropPoint", "position": [0, 1.4, -2.5]},
        fishes,
    ]}


def boat_components(with_floaters):
    """The hull's own body and behaviours, on the play scene's "Boat" object. On the water
    package's sea the hull rides the waves on buoyancy points (boat_buoyancy.json); the flat
    floaters are for the calm stand-in sea only."""
    # Four buoyancy points at the hull's corners share the boat's weight (their lift does not
    # scale with mass: 14 kg needs 3.5 g from each, which they give 0.5 m under the water). Set
    # 0.8 m under the boat's origin, they float it with the deck 0.8 m clear of the calm water,
    # high enough to ride over the drawn waves. Pitch and roll are frozen, so they only carry the
    # boat and damp its bob.
    floaters = [{"type": "Floater", "fields": {
        "waterLevel": 0, "floatHeight": 0.2, "buoyancyCentreOffset": [x, -0.8, z], "bounceDamp": 1.3}}
        for x in (-1.0, 1.0) for z in (-2.5, 2.5)]
    return [
            {"type": "MeshRenderer", "fields": {"enabled": False, "mesh": {"asset": "meshes/boat_fishing.mesh"},
                                                "material": PAINTED}},
            {"type": "RigidBody", "fields": {"mass": 14, "drag": 0.6, "angularDrag": 0.7, "useGravity": True,
                                             "constraints": 8 | 32}},
            {"type": "BoxCollider", "fields": {"size": [2.4, 1.1, 6.6], "center": [0, 0.05, -0.2]}},
            {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/engine_loop.ogg"}, "loop": True,
                                               "playOnAwake": False, "volume": 0.5}},
            {"type": "boat", "fields": {
                "up": ref("Canvas/Gameplay/Controls/Forward"), "down": ref("Canvas/Gameplay/Controls/Reverse"),
                "l": ref("Canvas/Gameplay/Controls/Left"), "r": ref("Canvas/Gameplay/Controls/Right"),
                "turnSpeed": 1000, "accellerateSpeed": 1000}},
            {"type": "Player", "fields": {
                "time": 4, "BlackBg": ref("Canvas/BlackBg", "Image"),
                "Fishingrod": ref("Boat/Fisherman/Rod"), "BoatCanvas": ref("Canvas/Gameplay/Controls"),
                "FishingRodCanvas": ref("Canvas/Gameplay/RodControls"), "fishingwire": ref("Boat/Fisherman/Rod/Wire"),
                "fishes": ref("Boat/Fishes"), "_MainScript": ref("GameController", "MainScript")}},
    ] + (floaters if with_floaters else [])


# ---- The levels ----------------------------------------------------------------------------------

# level: distance to the spot (m), heading of the course (degrees), rocks, closest rock to the
# course line (m), dolphin speed (m/s) and lane offset (m), distance to the harbour buoy (or None).
LEVELS = {
    1: dict(spot=60, heading=0, rocks=3, channel=16, dolphin=3.0, lane=9, dest=None),
    2: dict(spot=75, heading=20, rocks=5, channel=14, dolphin=3.5, lane=8.5, dest=None),
    3: dict(spot=90, heading=-25, rocks=6, channel=12, dolphin=4.0, lane=8, dest=None),
    4: dict(spot=100, heading=40, rocks=7, channel=11, dolphin=4.5, lane=7.5, dest=165),
    5: dict(spot=115, heading=-40, rocks=8, channel=10, dolphin=5.0, lane=7, dest=None),
    6: dict(spot=125, heading=60, rocks=9, channel=9, dolphin=5.5, lane=6.5, dest=190),
    7: dict(spot=140, heading=-60, rocks=10, channel=8, dolphin=6.0, lane=6, dest=None),
    8: dict(spot=150, heading=90, rocks=11, channel=7, dolphin=6.5, lane=5.5, dest=215),
    9: dict(spot=165, heading=-90, rocks=12, channel=6.5, dolphin=7.0, lane=5, dest=None),
    10: dict(spot=180, heading=135, rocks=14, channel=6, dolphin=8.0, lane=5, dest=245),
}
SPOT_RADIUS = 5.0      # the ring of floats and the fishing zone
DOLPHIN_RING = SPOT_RADIUS + 9  # radius of the dolphin's turn round the spot


class Frame:
    """A level's own axes: origin at the start, z along the course, x to starboard."""

    def __init__(self, origin, heading):
        self.o = origin
        self.h = math.radians(heading)

    def at(self, lateral, along, y=0.0):
        s, c = math.sin(self.h), math.cos(self.h)
        return [self.o[0] + lateral * c + along * s, y, self.o[2] - lateral * s + along * c]


def arc_points(frame, centre_along, radius, count, from_angle, to_angle, y):
    """Points on a circle round a point of the course; angle 0 is straight ahead, +90 to starboard."""
    pts = []
    for i in range(count):
        a = math.radians(from_angle + (to_angle - from_angle) * i / (count - 1))
        pts.append(frame.at(radius * math.sin(a), centre_along + radius * math.cos(a), y))
    return pts


def level_prefab(n):
    L = LEVELS[n]
    rnd = random.Random(1000 + n)
    # Only one level is shown at a time, so they all start at the world's origin.
    f = Frame([0, 0, 0], L["heading"])
    yaw = L["heading"]
    spot = f.at(0, L["spot"])
    objects = []

    # A rock behind the start closes the harbour mouth, and on the levels without a harbour a reef
    # lies across the course past the spot: a boat that overshoots at speed strikes it.
    if not L["dest"]:
        objects.append({"name": "Reef", "tag": "Rock1", "position": r3(f.at(0, L["spot"] + 40, 0)),
                        "rotation": [0, yaw + 90, 0],
                        "components": [mesh("rock_b"), {"type": "MeshCollider", "fields": {"mesh": {"asset": "meshes/rock_b.mesh"}}}]})
    objects.append({"name": "Breakwater", "tag": "Rock1", "position": r3(f.at(0, -16, 0)), "rotation": [0, yaw + 90, 0],
                    "components": [mesh("rock_b"), {"type": "MeshCollider", "fields": {"mesh": {"asset": "meshes/rock_b.mesh"}}}]})

    # The fishing spot: the ring of floats the guide arrow points at, the zone to hold, the beacon
    # that lights up when the school gets there, and the school's goal under it.
    # The floats ride a little high, so the drawn waves do not swallow the ring.
    objects.append({"name": "Marker", "tag": "ring", "position": r3(f.at(0, L["spot"], 0.45)),
                    "components": [mesh("marker_ring")]})
    objects.append({"name": "BoatTarget", "tag": "BoatTarget", "position": r3(spot), "rotation": [0, yaw, 0],
                    "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 4, 10]}}]})
    # The beacon hovers over the spot, its lowest ring above the cabin roofs and the fisherman's
    # hat: the boat comes to a stop inside it, and a beacon standing on the water would have its
    # rings and beam cut through the hull.
    objects.append({"name": "NeonTarget", "tag": "Beacon", "active": False,
                    "position": r3(f.at(0, L["spot"], BEACON_LIFT)),
                    "components": [mesh("neon_beacon", {"asset": "materials/neon.mat"}), {"type": "Rotate"}]})
    objects.append({"name": "FishTarget", "tag": "FishTarget", "position": r3(f.at(0, L["spot"], -4)),
                    "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 2, 6]}}]})
    objects.append({"name": "GuideArrow", "position": r3(f.at(-4.5, 14, 3.2)), "rotation": [0, yaw, 0],
                    "components": [mesh("guide_arrow"), {"type": "Arrow"}]})

    # The school: three fish that swim ahead down to the spot and light the beacon there.
    prefix = "Levels/Level%d" % n
    school = []
    for i, (lat, model) in enumerate([(-1.5, "fish_parrot"), (0, "fish_snapper"), (1.5, "fish_parrot")]):
        pts = [r3(f.at(lat, 12 + 3 * i, -1.6)), r3(f.at(lat * 0.5, L["spot"] * 0.6, -2.2)), r3(f.at(0, L["spot"], -4))]
        name = "School%d" % (i + 1)
        school.append({"name": name + "Path", "components": [{"type": "WaypointPath", "fields": {"points": pts}}]})
        school.append({"name": name, "tag": "Fish", "components": [
            mesh(model),
            {"type": "RigidBody", "fields": {"mass": 0.5, "isKinematic": True, "useGravity": False}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.18, "height": 0.6, "direction": 2}},
            {"type": "ScriptFish", "fields": {
                "NeonTarget": ref("./NeonTarget"), "arrow": ref("./GuideArrow"),
                "player": ref(BOAT + "/Fisherman"), "canvas2": ref("Canvas/Gameplay/RodControls"),
                "FISHINGROD": ref(BOAT + "/Fisherman/Rod"), "cube": ref(BOAT + "/DropPoint")}},
            {"type": "PathMover", "fields": {"path": ref("./%sPath" % name, "WaypointPath"),
                                             "speed": 4.0 + 0.3 * i + 0.1 * n, "loop": False,
                                             "faceAlongPath": True, "turnRate": 120}},
        ]})
    objects.extend(school)

    # The dolphin: out ahead on the starboard lane, round the spot, home down the port lane and
    # round behind the start, and out again. It keeps a lane's width off the start line, so a
    # player still reading the objective is not caught before setting off; a boat that strays
    # off the course into a lane meets it.
    # It turns round the spot the long way, ahead of it, so it never crosses the boat's approach.
    lane = L["lane"]
    loop_r = DOLPHIN_RING
    pts = [f.at(lane, 25), f.at(lane, L["spot"] - loop_r)]
    pts += arc_points(f, L["spot"], loop_r, 8, 135, -135, 0)
    pts += [f.at(-lane - 1, L["spot"] - loop_r), f.at(-lane - 1, 25), f.at(-lane - 1, -8), f.at(lane, -8)]
    objects.append({"name": "DolphinPath", "components": [{"type": "WaypointPath", "fields": {"points": [r3(p) for p in pts]}}]})
    objects.append({"name": "Dolphin", "tag": "Enemy", "components": [
        mesh("dolphin"),
        {"type": "RigidBody", "fields": {"mass": 20, "isKinematic": True, "useGravity": False}},
        {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.5, "height": 2.6, "direction": 2}},
        {"type": "PathMover", "fields": {"path": ref("./DolphinPath", "WaypointPath"), "speed": L["dolphin"],
                                         "loop": True, "faceAlongPath": True, "turnRate": 90}},
    ]})

    # Rocks: either side of the course, nearer to it the harder the level, never on the course
    # itself, in a dolphin lane, or on the spot or the harbour.
    rocks = []
    keep_clear = [(0, L["spot"], SPOT_RADIUS + 6), (0, 0, 10), (0, L["spot"] + 40, 8)]
    if L["dest"]:
        keep_clear.append((0, L["dest"], 12))
    tries = 0
    while len(rocks) < L["rocks"] and tries < 2000:
        tries += 1
        side = rnd.choice((-1, 1))
        lat = side * rnd.uniform(L["channel"], L["channel"] + 14)
        along = rnd.uniform(10, (L["dest"] or L["spot"]) + 15)
        if abs(abs(lat) - lane) < 3 or abs(abs(lat) - (lane + 1)) < 3:
            continue
        if any(math.hypot(lat - x, along - z) < r for x, z, r in keep_clear):
            continue
        if abs(math.hypot(lat, along - L["spot"]) - DOLPHIN_RING) < 3:
            continue
        if any(math.hypot(lat - x, along - z) < 7 for x, z, _ in rocks):
            continue
        rocks.append((lat, along, rnd.choice(("rock_a", "rock_b", "rock_c"))))
    for i, (lat, along, model) in enumerate(rocks):
        objects.append({"name": "Rock%d" % (i + 1), "tag": "Rock1", "position": r3(f.at(lat, along, 0)),
                        "rotation": [0, round(rnd.uniform(0, 360), 1), 0],
                        "components": [mesh(model), {"type": "MeshCollider", "fields": {"mesh": {"asset": "meshes/%s.mesh" % model}}}]})

    # Fishing boats drift along the world's +z; they are put on the side of the course they drift
    # away from, so they never cross it.
    right_z = -math.sin(f.h)
    away = 1 if right_z >= 0 else -1
    for i in range(2 if n < 6 else 3):
        lat = away * (26 + 9 * i)
        pos = f.at(lat, 20 + 45 * i, 0)
        objects.append({"name": "FishingBoat%d" % (i + 1), "position": r3(pos), "rotation": [0, round(rnd.uniform(0, 360)), 0],
                        "components": [
                            mesh("fisher_boat"),
                            {"type": "RigidBody", "fields": {"mass": 1, "drag": 0.5, "angularDrag": 0.9, "constraints": 8 | 16 | 32}},
                            {"type": "BoxCollider", "fields": {"size": [2, 1, 5]}},
                            {"type": "Floater", "fields": {"waterLevel": 0, "floatHeight": 0.5,
                                                           "buoyancyCentreOffset": [0, -0.3, 0], "bounceDamp": 0.4}},
                            {"type": "FisherBoat", "fields": {"force": 40}}]})

    # Floating crates and barrels from someone's deck cargo, bobbing near the course.
    for i in range(3 + n // 3):
        model = "crate" if i % 2 == 0 else "barrel"
        lat = rnd.choice((-1, 1)) * rnd.uniform(5, 11)
        along = rnd.uniform(20, L["spot"] - 12)
        tilt = [rnd.uniform(-10, 10), rnd.uniform(0, 360), rnd.uniform(-10, 10)]
        if model == "crate":
            # Crates ride the waves on buoyancy points of their own.
            objects.append({"name": "Flotsam%d" % (i + 1), "position": r3(f.at(lat, along, 0.35)),
                            "rotation": tilt, "prefab": "scenes/prefabs/floating_prop.json"})
        else:
            objects.append({"name": "Flotsam%d" % (i + 1), "position": r3(f.at(lat, along, 0.35)),
                            "rotation": tilt, "components": [mesh(model)]})

    # An island off to one side of the spot, for a sense of place.
    isle_side = -away
    objects.append({"name": "Island", "position": r3(f.at(isle_side * 55, L["spot"] * 0.7, 0)),
                    "rotation": [0, round(rnd.uniform(0, 360)), 0], "components": [mesh("island")]})

    # The harbour of the destination levels: a buoy to hold at, further along the course.
    if L["dest"]:
        dest = f.at(0, L["dest"])
        objects.append({"name": "Level4Destination", "tag": "Level4Destination", "position": r3(dest),
                        "rotation": [0, yaw, 0],
                        "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [12, 4, 12]}}],
                        "children": [
                            {"name": "BuoyPort", "position": [-6, 0, 0], "components": [mesh("destination_buoy")]},
                            {"name": "BuoyStarboard", "position": [6, 0, 0], "components": [mesh("destination_buoy")]}]})
    return {"objects": objects}


# ---- The play scene -------------------------------------------------------------------------------

def rect(anchor, pivot, pos, size):
    return {"type": "UiRect", "fields": {"anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
                                         "anchoredPosition": pos, "sizeDelta": size}}


def label(text, size):
    return {"name": "Label", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                      "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": text, "fontSize": size, "alignment": 4, "colour": [1, 1, 1, 1],
                                    "wrap": True, "raycastTarget": False}}]}


def hold_button(name, anchor, pivot, pos, picture, text, target, down, up, size=86, font=18):
    return {"name": name, "components": [
        rect(anchor, pivot, pos, [size, size]),
        {"type": "Image", "fields": {"colour": [1, 1, 1, 1], "picture": {"asset": "textures/ui/%s.png" % picture}}},
        {"type": "HoldButton", "fields": {"interactable": True,
                                          "onDown": [{"target": target, "handler": down}],
                                          "onUp": [{"target": target, "handler": up}]}}],
        "children": [label(text, font)]}


def rod_controls():
    """The rod panel: let out and reel in on the right thumb, turn the fisherman on the left."""
    return {"name": "RodControls", "active": False, "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                      "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}],
        "children": [
            hold_button("Longer", [1, 0], [1, 0], [-20, 116], "round_green", "LINE +", "Boat",
                        "Player.ScaleBigDown", "Player.ScaleBigUp", font=16),
            hold_button("Shorter", [1, 0], [1, 0], [-20, 20], "round_red", "REEL", "Boat",
                        "Player.ScaleSamllDown", "Player.ScaleSamllUp", font=16),
            hold_button("TurnLeft", [0, 0], [0, 0], [20, 20], "round_blue", "<", "Boat",
                        "Player.RotateLeftDown", "Player.RotateLeftUp", font=34),
            hold_button("TurnRight", [0, 0], [0, 0], [120, 20], "round_blue", ">", "Boat",
                        "Player.RotateRightDown", "Player.RotateRightUp", font=34),
            {"name": "Hint", "components": [
                {"type": "UiRect", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                              "anchoredPosition": [0, -120], "sizeDelta": [560, 60]}},
                {"type": "Text", "fields": {"text": "Let the line out to hook a fish, then reel it in and swing "
                                                    "it over the glowing ring on the deck",
                                            "fontSize": 18, "alignment": 4, "colour": [1, 1, 1, 1],
                                            "wrap": True, "raycastTarget": False}}]},
        ]}


def gameplay_group(canvas):
    """The canvas's group of driving and rod controls, made round its "Controls" on the first run."""
    kids = canvas["children"]
    for o in kids:
        if o.get("name") == "Gameplay":
            return o
    controls = by_name(kids, "Controls")
    group = {"name": "Gameplay", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                      "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}],
        "children": [controls]}
    at = kids.index(controls)
    canvas["children"] = [c for c in kids if c["name"] not in ("Controls", "RodControls")]
    canvas["children"].insert(at, group)
    return group


def by_name(items, name):
    for o in items:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def patch_play(path):
    with open(path) as f:
        play = json.load(f)
    objs = play["objects"]

    # The boat: its hull's body and behaviours here, its parts from boat.json.
    boat = by_name(objs, "Boat")
    boat["tag"] = "Player"
    calm = "--calm-sea" in sys.argv
    boat["components"] = boat_components(calm)
    boat["prefab"] = "scenes/prefabs/boat.json"
    boat.pop("children", None)
    if not calm:
        # The hull's buoyancy points come after boat.json's parts, so the rig's child indices hold.
        boat["children"] = [{"name": "BuoyancyPoints", "prefab": "scenes/prefabs/boat_buoyancy.json"}]

    # Levels and their start poses; only level 1 is shown until the controller picks one.
    levels = by_name(objs, "Levels")
    levels["children"] = [{"name": "Level%d" % n, "active": n == 1, "prefab": "scenes/prefabs/level%02d.json" % n}
                          for n in LEVELS]
    starts = by_name(objs, "StartPoints")
    starts["children"] = [{"name": "Start%d" % n, "position": [0, 0, 0], "rotation": [0, LEVELS[n]["heading"], 0]}
                          for n in LEVELS]

    ctrl = by_name(objs, "GameController")
    main = [c for c in ctrl["components"] if c["type"] == "MainScript"][0]
    main["fields"]["skyboxes"] = [{"asset": "materials/sky_%s.mat" % s} for s in ("day", "sunset", "cloudy", "night")]
    main["fields"]["FishingRod"] = {"asset": "materials/fishing_rod.mat"}

    # The play camera chases the boat's pivots; it starts behind the first level's start.
    cam = by_name(objs, "Camera")
    cam["tag"] = "MainCamera"
    cam["position"] = [0, 4.7, -8]
    cam["rotation"] = [15, 0, 0]
    comps = [c for c in cam["components"] if c["type"] != "SmoothFollowCS"]
    comps.append({"type": "SmoothFollowCS", "fields": {"distance": 14, "height": 5, "heightDamping": 2,
                                                          "rotationDamping": 3}})
    cam["components"] = comps
    for c in comps:
        if c["type"] == "Camera":
            c["fields"]["farClip"] = 1500
            # The water's depth tint needs no finer depth than half the screen.
            c["fields"]["depthTextureScale"] = 0.5

    # A warm sun high over the starboard quarter and a cool fill from the other side, so the
    # shaded faces of the models keep their colours.
    sun = by_name(objs, "Sun")
    sun["rotation"] = [50, -30, 0]
    sun["components"] = [{"type": "Light", "fields": {"colour": [1, 0.96, 0.88, 1], "intensity": 1.1}}]
    objs[:] = [o for o in objs if o.get("name") not in ("FillLight", "Sea")]
    objs.insert(objs.index(sun) + 1, {"name": "FillLight", "rotation": [30, 150, 0], "components": [
        {"type": "Light", "fields": {"colour": [0.6, 0.75, 1, 1], "intensity": 0.45}}]})
    if "--calm-sea" not in sys.argv:
        sea = {"name": "Sea", "prefab": "scenes/prefabs/sea.json"}
    else:
        # A calm sea 3 km across on the water's layer; the boats float on it with their floaters,
        # so its collider is only a trigger that pushes nothing.
        sea = {"name": "Sea", "layer": 4, "scale": [300, 1, 300], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": {"asset": "primitives/plane.mesh"},
                                                "material": {"asset": "materials/sea_flat.mat"}}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 0.2, 10], "center": [0, -0.1, 0]}}]}
    objs.insert(objs.index(sun) + 2, sea)

    # Driving buttons bound to the boat, and the rod panel, both in one group: the level clock runs
    # while the group is shown, whichever of the two panels is up.
    canvas = by_name(objs, "Canvas")
    gameplay = gameplay_group(canvas)
    controls = by_name(gameplay["children"], "Controls")
    for name, down, up in (("Forward", "ForwardDown", "ForwardUp"), ("Reverse", "BackwardDown", "BackwardUp"),
                           ("Left", "LeftDown", "LeftUp"), ("Right", "RightDown", "RightUp")):
        button = by_name(controls["children"], name)
        for c in button["components"]:
            if c["type"] == "HoldButton":
                c["fields"]["onDown"] = [{"target": "Boat", "handler": "boat." + down}]
                c["fields"]["onUp"] = [{"target": "Boat", "handler": "boat." + up}]
    gameplay["children"] = [controls, rod_controls()]
    main["fields"]["Gameplaybuttons"] = ref("Canvas/Gameplay")

    # The ad manager moves itself out of the scene as the scene wakes, and the object after it
    # would be passed over: it goes last.
    ads = by_name(objs, "AdManager")
    objs.remove(ads)
    objs.append(ads)
    ads["comment"] = "kept last: it leaves the scene while the scene wakes, and the object after it would not wake"

    with open(path + ".tmp", "w") as f:
        f.write(json.dumps(play, indent=1) + "\n")
    os.replace(path + ".tmp", path)


def shot_scene(level, out):
    with open(os.path.join(ROOT, "assets", "scenes", "Play.json")) as f:
        play = json.load(f)
    objs = play["objects"]
    main = [c for c in by_name(objs, "GameController")["components"] if c["type"] == "MainScript"][0]["fields"]
    main.pop("Objective", None)
    group = 0 if level <= 5 else 1 if level <= 7 else 2 if level <= 9 else 3
    for key in ("Objectives", "Positions"):
        main[key][0], main[key][level - 1] = main[key][level - 1], main[key][0]
    main["skyboxes"][0] = main["skyboxes"][group]
    for c in by_name(objs, "Levels")["children"]:
        c["active"] = c["name"] == "Level%d" % level
    # The level moves rather than the boat: the sea is laid out round the camera where it starts.
    L = LEVELS[level]
    shown = by_name(by_name(objs, "Levels")["children"], "Level%d" % level)
    shown["position"] = r3(Frame([0, 0, 0], L["heading"]).at(0, 30 - L["spot"]))
    with open(out, "w") as f:
        f.write(json.dumps(play, indent=1) + "\n")


def write(name, data):
    path = os.path.join(OUT, name)
    text = json.dumps(data, indent=1)
    with open(path + ".tmp", "w") as f:
        f.write(text + "\n")
    os.replace(path + ".tmp", path)


def main():
    if "--shot-scene" in sys.argv:
        i = sys.argv.index("--shot-scene")
        shot_scene(int(sys.argv[i + 1]), sys.argv[i + 2])
        return
    if "--overwrite-hand-edits" not in sys.argv:
        sys.exit("prefabs.py: the boat and level scene files are edited by hand now; "
                 "--overwrite-hand-edits puts the first layout back over those edits")
    os.makedirs(OUT, exist_ok=True)
    write("boat.json", boat_prefab())
    for n in LEVELS:
        write("level%02d.json" % n, level_prefab(n))
    if "--play" in sys.argv:
        patch_play(os.path.join(ROOT, "assets", "scenes", "Play.json"))


if __name__ == "__main__":
    main()
