#!/usr/bin/env python3
"""Lays out the quay, beach and reef levels of the second level menu: the one-off that made their
first layout.

    python3 tools/meshgen/shore_levels.py --overwrite-hand-edits [repository root]

It wrote assets/scenes/Level3Quay.json (build index 5), Level4Beach.json (6) and Level5Reef.json
(7) with their seas under assets/scenes/prefabs. Those files are the source now: designers edit
them by hand, and nothing in the build runs this layout. Running it again puts back the first
layout over their edits, so it asks for --overwrite-hand-edits.

Every level runs under the harbour manager and its panels (scenes/prefabs/harbour_hud.json):

- Quay: a channel between two stone quays, crossed half way by a tidal causeway on which the
  harbour's traffic shuttles from quay to quay; the boat threads between the cars to the ferry
  berth at the head of the channel. A car the boat rams stops and settles for a moment; a quay
  the boat touches ends the run.
- Beach: the boat runs in through a gap in the reef rocks to a sandy beach; there the skipper
  jumps ashore (key 2 or the ASHORE button) and runs up the beach to the flag with the runner's
  buttons and the speed pedal, round the boulders, which end the run when touched.
- Reef: the boat stops at the reef's crest; the skipper gets into the water (key 2 or the WADE
  button) and wades across the lagoon to the islet's flag, steered with the on-screen joystick
  (the mouse on a desktop, a finger on a phone) between coral heads that end the run when
  touched; the launch then comes round to pick the wader up.
"""

import json
import math
import os
import sys

HUD = "scenes/prefabs/harbour_hud.json"
PAINTED = {"asset": "materials/painted.mat"}
FONT = {"asset": "fonts/DejaVuSans-Bold.ttf"}


def mesh(name, material=None):
    return {"type": "MeshRenderer",
            "fields": {"mesh": {"asset": name if "/" in name else "meshes/%s.mesh" % name},
                       "material": material or PAINTED}}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None, active=None,
        layer=None, prefab=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = scale
    if prefab:
        o["prefab"] = prefab
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_collider(size, center=(0, 0, 0), trigger=False):
    f = {"size": list(size), "center": list(center)}
    if trigger:
        f["isTrigger"] = True
    return {"type": "BoxCollider", "fields": f}


def ui_rect(anchor, pivot, pos, size, anchor_max=None):
    return {"type": "UiRect", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                                         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def image(picture, raycast=True, colour=(1, 1, 1, 1)):
    f = {"colour": list(colour), "picture": {"asset": "textures/ui/%s" % picture}}
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(value, size, colour=(1, 1, 1, 1), font=FONT):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": 4, "colour": list(colour),
                                       "font": font, "raycastTarget": False, "wrap": True}}


def label(value, size=15, pos=(0, 0), box=(0, 0), anchor=(0, 0), anchor_max=(1, 1)):
    return obj("Label", components=[ui_rect(anchor, (0.5, 0.5), pos, box, anchor_max), text(value, size)])


def key_hint(value):
    return obj("Key", components=[ui_rect((0.5, 0), (0.5, 1), (0, -2), (90, 20)), text(value, 14, (1, 1, 1, 0.9)),
                                  {"type": "DesktopOnly"}])


def hold_button(name, anchor, pivot, pos, size, picture, target, down, up, caption=None, icon=None, key=None):
    children = []
    if icon:
        children.append(obj("Icon", components=[ui_rect((0.5, 0.5), (0.5, 0.5), (0, 4 if caption else 0),
                                                         (size[0] * 0.55, size[1] * 0.55)), image(icon, False)]))
    if caption:
        children.append(obj("Label", components=[ui_rect((0, 0), (0.5, 0), (0, 6), (0, 22), (1, 0)),
                                                  text(caption, 13)]))
    if key:
        children.append(key_hint(key))
    return obj(name, components=[
        ui_rect(anchor, pivot, pos, size), image(picture),
        {"type": "HoldButton", "fields": {"interactable": True,
                                          "onDown": [{"target": target, "handler": down}],
                                          "onUp": [{"target": target, "handler": up}]}}], children=children)


def click_button(name, anchor, pivot, pos, size, picture, target, handler, caption, icon=None, key=None):
    children = []
    if icon:
        children.append(obj("Icon", components=[ui_rect((0, 0.5), (0, 0.5), (10, 2), (size[1] * 0.6, size[1] * 0.6)),
                                                 image(icon, False)]))
    children.append(obj("Label", components=[ui_rect((0, 0), (0.5, 0.5), (size[1] * 0.3, 1), (-size[1] * 0.6, 0),
                                                      (1, 1)), text(caption, 16)]))
    if key:
        children.append(key_hint(key))
    return obj(name, components=[ui_rect(anchor, pivot, pos, size), image(picture),
                                 {"type": "Button", "fields": {"onClick": [{"target": target, "handler": handler}]}}],
               children=children)


def sea(path, wave_height, detail, flow, high, low, depth, foam):
    """A copy of the play scene's sea with this level's waves and colours."""
    with open(os.path.join(path, "assets/scenes/prefabs/sea.json")) as f:
        d = json.load(f)
    surface = d["objects"][1]["components"][0]["fields"]
    surface.update({"waveHeight": wave_height, "detailHeight": detail, "flowSpeed": flow, "colorSurfHigh": high,
                    "colorSurfLow": low, "depthColor": depth, "foamAmt": foam, "hFoamAmt": foam * 1.6})
    return d


def main_camera(sky, position, follow, extra=None, view_children=None):
    """The camera object: sound player and listener, the follow behaviour, and the view itself on a
    child, so a level can switch the view off without silencing the level."""
    comps = [{"type": "AudioListener"},
             {"type": "AudioScript", "fields": {
                 "bgMusic": {"asset": "sounds/music_loop.ogg"}, "buttonClick": {"asset": "sounds/click.wav"},
                 "horn": {"asset": "sounds/horn.wav"}, "Failed": {"asset": "sounds/fail.wav"},
                 "Complete": {"asset": "sounds/complete.wav"}}}, follow]
    if extra:
        comps += extra
    view = obj("View", components=[
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 1500, "depthTextureScale": 0.5}},
        {"type": "Skybox", "fields": {"material": {"asset": "materials/%s.mat" % sky}}}], children=view_children,
        tag="MainCamera")
    return obj("Main Camera", position=position, rotation=(15, 0, 0), components=comps,
               children=[view])


def lights(sun_colour, sun_rotation, fill_colour, sun=1.1, fill=0.45):
    return [obj("Sun", rotation=sun_rotation, components=[{"type": "Light", "fields": {"colour": sun_colour,
                                                                                        "intensity": sun}}]),
            obj("FillLight", rotation=(30, 150, 0),
                components=[{"type": "Light", "fields": {"colour": fill_colour, "intensity": fill}}])]


def boat(position, rotation=(0, 0, 0), tag="Player", anchored=False, variant="boat_fishing"):
    """The player's boat as the harbour levels carry it: drive, course player and finish handler."""
    body = {"mass": 14, "drag": 0.6, "angularDrag": 0.7, "useGravity": True, "constraints": 40}
    if anchored:
        body["isKinematic"] = True
    controls = "Hud/Canvas/Controls"
    comps = [mesh(variant),
             {"type": "RigidBody", "fields": body},
             box_collider((2.4, 1.1, 6.6), (0, 0.05, -0.2)),
             {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/engine_loop.ogg"}, "loop": True,
                                                "playOnAwake": not anchored, "volume": 0.35}},
             {"type": "boat", "fields": {"up": {"ref": controls + "/Forward"}, "down": {"ref": controls + "/Reverse"},
                                         "l": {"ref": controls + "/Left"}, "r": {"ref": controls + "/Right"},
                                         "turnSpeed": 1000, "accellerateSpeed": 1000}},
             {"type": "PlayerScript", "fields": {"gameplaybuttons": {"ref": controls}}},
             {"type": "ShipColliderHandler", "fields": {"boat": {"ref": "Boat"},
                                                         "gm": {"ref": "GameManager", "component": "GameManger"},
                                                         "d1": 0.8}}]
    pivots = obj("CameraPivots", children=[
        obj("Pivot", (0, 1.2, 3), (0, 0, 0), tag="Pivot"),
        obj("PivotRight", (0, 1.2, 0), (0, -90, 0), tag="PivotRight"),
        obj("PivotUp", (0, 9, -7), (0, 0, 0), tag="PivotUp"),
        obj("PivotLeft", (0, 1.2, 0), (0, 90, 0), tag="PivotLeft")])
    children = [pivots]
    if not anchored:
        children.append(obj("BuoyancyPoints", prefab="scenes/prefabs/boat_buoyancy.json"))
    return obj("Boat", position, rotation, tag=tag, components=comps, children=children)


def manager(time_allowed, objective, delay=4):
    hud = "Hud/Canvas/"
    return obj("GameManager", components=[{"type": "GameManger", "fields": {
        "waitPanel": {"ref": hud + "WaitPanel"}, "gameoverPanel": {"ref": hud + "GameOver"},
        "stageClear": {"ref": hud + "StageClear"}, "pausePanel": {"ref": hud + "PausePanel"},
        "PauseButton": {"ref": hud + "PauseButton"}, "timesUp": {"ref": hud + "TimesUp"}, "delay": delay,
        "timeText": {"ref": hud + "Countdown/Text", "component": "Text"}, "timeAllowed": time_allowed,
        "objectiveText": {"ref": hud + "WaitPanel/Objective", "component": "Text"}, "objective": objective}}])


def person(name, position, rotation, clips, default, tag="Player", components=None, children=None, active=True,
           shirt="painted"):
    """A figure made of the fisherman's parts, animated through the parts' names."""
    mat = {"asset": "materials/%s.mat" % shirt}
    parts = [obj("Body", components=[mesh("fisherman_body", mat)]),
             obj("Head", (0, 1.45, 0), components=[mesh("fisherman_head")]),
             obj("ArmL", (-0.3, 1.38, 0), components=[mesh("fisherman_arm", mat)]),
             obj("ArmR", (0.3, 1.38, 0), components=[mesh("fisherman_arm", mat)])]
    anim = {"type": "Animation", "fields": {"clips": [{"asset": "anim/%s.json" % c} for c in clips],
                                            "defaultClip": {"asset": "anim/%s.json" % default},
                                            "playAutomatically": True}}
    body = [{"type": "RigidBody", "fields": {"mass": 70, "useGravity": False, "isKinematic": True}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}}]
    return obj(name, position, rotation, tag=tag, active=active, components=[anim] + body + (components or []),
               children=parts + (children or []))


def finish(name, position, size=(8, 6, 8)):
    return obj(name, position, tag="TempTag", components=[box_collider(size, (0, 2, 0), True)],
               children=[obj("Flag", components=[mesh("goal_flag")])])


# ---- Quay ------------------------------------------------------------------------------------------

QUAY_X = 22          # quay centres; their faces stand at ±18
DECK = 0.8           # quay deck above the water
FORD = -0.8          # causeway surface under the water
FORD_HALF = 5        # causeway half width along z


def quay_level(root):
    objects = [main_camera("sky_cloudy", (0, 5, -84),
                           {"type": "SmoothFollowCS", "fields": {"distance": 14, "height": 5, "heightDamping": 2,
                                                                 "rotationDamping": 3}})]
    objects += lights([0.92, 0.94, 1, 1], (55, 20, 0), [0.7, 0.78, 0.9, 1], 0.95, 0.55)
    objects.append(obj("Sea", prefab="scenes/prefabs/quay_sea.json"))
    b = boat((0, 0, -78))
    objects.append(b)

    quay = []
    # Quays on both sides, 20 m pieces, with a 20 m gap in each where the causeway comes down.
    pieces = [(-70, 20), (-50, 20), (-30, 20), (-15, 10), (15, 10), (30, 20), (50, 20), (70, 20)]
    for side, sx in (("West", -1), ("East", 1)):
        for k, (z, length) in enumerate(pieces):
            quay.append(obj("Quay%s%d" % (side, k + 1), (sx * QUAY_X, DECK, z), (0, 0 if sx > 0 else 180, 0),
                            scale=[1, 1, length / 20], tag="walls",
                            components=[mesh("quay"), box_collider((8, 4.8, 20), (0, -2.4, 0))],
                            children=[obj("Shore", tag="Terrain",
                                          components=[box_collider((8.4, 6, 20.4), (0, -1.8, 0), True)])]))
        # The ground behind the quay, with its road along the channel.
        quay.append(obj("Ground%s" % side, (sx * 52, DECK - 2.5, 0), scale=[52, 5, 170],
                        components=[mesh("primitives/box.mesh", {"asset": "materials/paving.mat"})]))
        for k in range(16):
            quay.append(obj("Road%s%d" % (side, k + 1), (sx * 30, DECK + 0.01, -75 + 10 * k),
                            components=[mesh("road")]))
        # The slipway down to the causeway, across the gap in the quay.
        slope = math.degrees(math.atan2(DECK - FORD, 8))
        quay.append(obj("Slip%s" % side, (sx * QUAY_X, (DECK + FORD) / 2, 0), (slope if sx < 0 else -slope, 90, 0),
                        scale=[1.43, 1, 0.82], components=[mesh("road")]))
        quay.append(obj("SlipBlock%s" % side, (sx * (QUAY_X + 1.5), -2.2, 0), tag="walls",
                        components=[box_collider((5, 4, 2 * FORD_HALF + 10))],
                        children=[obj("Shore", tag="Terrain",
                                      components=[box_collider((5.4, 5, 2 * FORD_HALF + 10.4), (0, 0.2, 0), True)])]))
        quay.append(obj("Crossing%s" % side, (sx * 30, DECK + 0.01, 0), (0, 90, 0), components=[mesh("road")]))
    # The causeway itself: a road under a hand of water, solid for the cars, clear of the boat's keel.
    for k in range(4):
        quay.append(obj("Causeway%d" % (k + 1), (-13.5 + 9 * k, FORD, 0), (0, 90, 0), scale=[1.43, 1, 0.9],
                        components=[mesh("road")]))
    quay.append(obj("CausewayBed", (0, FORD - 0.25, 0), components=[box_collider((36, 0.5, 2 * FORD_HALF))]))
    for k, x in enumerate((-16, 16)):
        quay.append(obj("CausewayBuoy%d" % (k + 1), (x, 0, -FORD_HALF - 2), scale=[0.5, 0.5, 0.5],
                        components=[mesh("destination_buoy")]))
    quay.append(obj("BackQuay", (0, DECK, 84), (0, 90, 0), scale=[1, 1, 1.8], tag="walls",
                    components=[mesh("quay"), box_collider((8, 4.8, 20), (0, -2.4, 0))],
                    children=[obj("Shore", tag="Terrain",
                                  components=[box_collider((8.4, 6, 20.4), (0, -1.8, 0), True)])]))
    quay.append(obj("Ferry", (10, 0, 66), (0, -90, 0), tag="walls", scale=[1.6, 1.6, 1.6],
                    components=[mesh("fisher_boat"), box_collider((2.6, 2, 5.4), (0, 0.5, 0))],
                    children=[obj("Shore", tag="Terrain", components=[box_collider((3, 3, 5.8), (0, 0.5, 0), True)])]))
    quay.append(obj("Berth", (-8, 0, 66), tag="TempTag", components=[box_collider((8, 9, 10), (0, 2.5, 0), True)],
                    children=[obj("Buoy", (-5, 0, 0), components=[mesh("destination_buoy")])]))
    for k, (x, z) in enumerate(((-30, -40), (34, 20), (-32, 45), (36, -55))):
        quay.append(obj("Shed%d" % (k + 1), (x * 1.35, DECK + 2, z), scale=[6, 4, 10],
                        components=[mesh("primitives/box.mesh", {"asset": "materials/shed.mat"})]))
    objects.append(obj("Harbour", children=quay))

    # The navigation mesh: both quay roads, the slipways and the causeway.
    def quad(corners):
        return {"type": "NavMeshSource", "fields": {"vertices": corners, "triangles": [0, 1, 2, 0, 2, 3]}}

    nav = []
    for side, sx in (("West", -1), ("East", 1)):
        x0, x1 = sx * 34, sx * 26
        nav.append(obj("Road%s" % side, components=[quad([[x0, DECK, -80], [x1, DECK, -80], [x1, DECK, 80],
                                                           [x0, DECK, 80]])]))
        a, c = sx * 26, sx * 18
        nav.append(obj("Slip%s" % side, components=[quad([[a, DECK, -FORD_HALF], [c, FORD, -FORD_HALF],
                                                          [c, FORD, FORD_HALF], [a, DECK, FORD_HALF]])]))
    nav.append(obj("Causeway", components=[quad([[-18, FORD, -FORD_HALF], [18, FORD, -FORD_HALF],
                                                 [18, FORD, FORD_HALF], [-18, FORD, FORD_HALF]])]))
    objects.append(obj("NavMesh", children=nav))

    # The traffic: three cars shuttle over the causeway, one runs the length of the east quay.
    loop = [(-32, DECK, -2.5), (32, DECK, -2.5), (32, DECK, 2.5), (-32, DECK, 2.5)]
    traffic = [obj("CrossingLoop", children=[obj("W%d" % (k + 1), p) for k, p in enumerate(loop)]),
               obj("QuayLoop", children=[obj("Q1", (30, DECK, -70)), obj("Q2", (32, DECK, 70)),
                                         obj("Q3", (28, DECK, 70)), obj("Q4", (28, DECK, -70))])]
    cars = [("PoliceCar", "car_police", (-20, FORD, -2.5), 1, "CrossingLoop", 90),
            ("RedCar", "car_red", (24, DECK - 0.5, 2.5), 3, "CrossingLoop", -90),
            ("YellowCar", "car_yellow", (30, DECK, -30), 2, "CrossingLoop", 0),
            ("Van", "car_red", (30, DECK, -40), 1, "QuayLoop", 0)]
    for name, model, p, start, loop_name, yaw in cars:
        traffic.append(obj(name, p, (0, yaw, 0), components=[
            mesh(model),
            {"type": "RigidBody", "fields": {"mass": 30, "drag": 4, "angularDrag": 4, "useGravity": False}},
            box_collider((1.8, 1.4, 4), (0, 0.8, 0)),
            {"type": "NavAgent", "fields": {"speed": 7, "acceleration": 6, "angularSpeed": 180,
                                            "stoppingDistance": 0.5}},
            {"type": "TrafficCarScript", "fields": {"targets": {"ref": "Traffic/" + loop_name}, "i": start}}]))
    objects.append(obj("Traffic", children=traffic))
    # The pilot's pennant rides on whichever craft the player has.
    objects.append(obj("PilotPennant", (0, 0, -78), scale=[0.5, 0.5, 0.5],
                       components=[mesh("goal_flag"), {"type": "TrafficChild"}]))
    objects.append(manager(75, "Take the boat up the harbour to the ferry berth by the yellow buoy. Cross the "
                               "causeway between the cars and keep clear of the quays!"))
    objects.append(obj("Hud", prefab=HUD))
    return {"objects": objects}


def shore_buttons(caption):
    """The button that takes the player off the boat, on a canvas of the boat's view (so it goes
    with the view), under the manager's panels."""
    return obj("ShoreButtons", components=[{"type": "Canvas", "fields": {
        "referenceResolution": [800, 480], "matchWidthOrHeight": 0.5, "sortOrder": -1}}], children=[
        click_button("Ashore", (0, 1), (0, 1), (14, -12), (170, 50), "button_green.png", "ModeSwitch",
                     "switchMode.GoAshore", caption, icon="icon_walk.png", key="2")])


# ---- Beach -----------------------------------------------------------------------------------------

SAND = 0.6  # the beach's flat above the waterline


def beach_level(root):
    runner_controls = obj("Controls", components=[{"type": "Canvas", "fields": {
        "referenceResolution": [800, 480], "matchWidthOrHeight": 0.5, "sortOrder": -1}}], children=[
        obj("Deck", components=[ui_rect((0, 0), (0.5, 0), (0, 0), (0, 120), (1, 0)),
                                image("panel_blue.png", True, (1, 1, 1, 0.85))]),
        hold_button("Left", (0, 0), (0, 0), (20, 20), (86, 86), "round_blue.png", "Runner", "Ninja.LeftDown",
                    "Ninja.LeftUp", icon="icon_left.png"),
        hold_button("Right", (0, 0), (0, 0), (120, 20), (86, 86), "round_blue.png", "Runner", "Ninja.RightDown",
                    "Ninja.RightUp", icon="icon_right.png"),
        hold_button("Forward", (1, 0), (1, 0), (-20, 116), (86, 86), "round_green.png", "Runner",
                    "Ninja.ForwardDown", "Ninja.ForwardUp", caption="RUN"),
        hold_button("Backward", (1, 0), (1, 0), (-20, 20), (86, 86), "round_red.png", "Runner",
                    "Ninja.BackwardDown", "Ninja.BackwardUp", caption="BACK"),
        obj("Pedal", components=[ui_rect((1, 0), (1, 0), (-124, 20), (70, 112)), image("pedal.png"),
                                 {"type": "HoldButton", "fields": {
                                     "interactable": True,
                                     "onDown": [{"target": "Runner/Controls/Pedal", "handler": "touchrace.racedown"}],
                                     "onUp": [{"target": "Runner/Controls/Pedal", "handler": "touchrace.raceUp"}]}},
                                 {"type": "touchrace", "fields": {"Camra": {"ref": "Runner/View", "component": "Camera"}}}],
            children=[obj("Label", components=[ui_rect((0, 0), (0.5, 0), (0, 6), (0, 20), (1, 0)),
                                               text("PEDAL", 12, (0.4, 0.2, 0, 1))])]),
        click_button("ToBoat", (0, 1), (0, 1), (14, -12), (150, 50), "button_blue.png", "ModeSwitch",
                     "switchMode.BackToBoat", "BOAT", icon="icon_boat.png", key="1")])
    runner = person("Runner", (0, SAND, 16), (0, 0, 0), ["rider_run", "rider_idle1"], "rider_idle1",
                    active=False, shirt="shirt_red",
                    components=[{"type": "Ninja", "fields": {"objective": {"ref": "Hud/Canvas/WaitPanel"},
                                                             "anim": {"ref": "Runner", "component": "Animation"}}},
                                {"type": "ShipColliderHandler", "fields": {
                                    "boat": {"ref": "Boat"}, "gm": {"ref": "GameManager", "component": "GameManger"}}}],
                    children=[obj("View", (0, 3.2, -7), (16, 0, 0), tag="MainCamera", components=[
                        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 1500}},
                        {"type": "Skybox", "fields": {"material": {"asset": "materials/sky_day.mat"}}}]),
                        runner_controls])
    ashore = shore_buttons("ASHORE")
    objects = [main_camera("sky_day", (0, 5, -66),
                           {"type": "SmoothFollowCS", "fields": {"distance": 14, "height": 5, "heightDamping": 2,
                                                                 "rotationDamping": 3}},
                           view_children=[ashore])]
    objects += lights([1, 0.95, 0.82, 1], (48, -40, 0), [0.6, 0.8, 1, 1], 1.15, 0.5)
    objects.append(obj("Sea", prefab="scenes/prefabs/beach_sea.json"))
    objects.append(boat((0, 0, -60)))
    objects.append(runner)
    shore = [obj("Sand", (0, 0, 10), components=[mesh("beach")]),
             obj("Shallows", (0, -1.4, 30), components=[box_collider((60, 2, 36))]),
             obj("StartPoint", (0, SAND, 16))]
    # Reef rocks either side of the way in; boulders up the beach.
    rocks = [("rock_b", (-17, 0, -4), 20), ("rock_a", (-26, 0, 4), 0), ("rock_c", (-12, 0, -14), 60),
             ("rock_b", (17, 0, -6), -30), ("rock_a", (25, 0, 3), 10), ("rock_c", (12, 0, -16), -50),
             ("rock_a", (-34, 0, -10), 0), ("rock_b", (34, 0, -12), 40)]
    boulders = [("rock_a", (0, SAND - 0.4, 27), 0, 0.6), ("rock_c", (-9, SAND - 0.4, 33), 20, 0.5),
                ("rock_a", (9, SAND - 0.4, 36), 50, 0.55), ("rock_b", (-18, SAND - 0.4, 24), 0, 0.7),
                ("rock_b", (18, SAND - 0.4, 26), 80, 0.7)]
    for k, (m, p, yaw) in enumerate(rocks):
        shore.append(obj("Rock%d" % (k + 1), p, (0, yaw, 0), tag="walls",
                         components=[mesh(m), {"type": "SphereCollider", "fields": {"radius": 2.2}}],
                         children=[obj("Shore", tag="Terrain",
                                       components=[{"type": "SphereCollider", "fields": {"radius": 2.6,
                                                                                         "isTrigger": True}}])]))
    for k, (m, p, yaw, s) in enumerate(boulders):
        shore.append(obj("Boulder%d" % (k + 1), p, (0, yaw, 0), scale=[s, s, s], tag="Terrain",
                         components=[mesh(m), {"type": "SphereCollider", "fields": {"radius": 2.4,
                                                                                    "isTrigger": True}}]))
    for k, (x, z) in enumerate(((-22, 34), (-14, 40), (20, 38), (26, 30), (-28, 28))):
        shore.append(obj("Palm%d" % (k + 1), (x, SAND, z), scale=[0.25, 0.25, 0.25], components=[mesh("island")]))
    shore.append(finish("Flag", (0, SAND, 44)))
    # The dunes at the back close the beach.
    shore.append(obj("Dunes", (0, SAND, 50), tag="Terrain", components=[box_collider((60, 4, 2), (0, 1, 0), True)]))
    objects.append(obj("Beach", children=shore))
    objects.append(obj("ModeSwitch", components=[{"type": "switchMode", "fields": {
        "boat": {"ref": "Boat"}, "boatCamera": {"ref": "Main Camera/View"}, "player": {"ref": "Runner"},
        "playerStartPos": {"ref": "Beach/StartPoint"}, "boatControls": {"ref": "Hud/Canvas/Controls"}}}]))
    objects.append(manager(90, "Run the boat in through the gap in the rocks, jump ashore (ASHORE, or key 2) and "
                               "race up the beach to the flag. Hold RUN to speed up, the pedal for a burst, and "
                               "steer round the boulders!"))
    objects.append(obj("Hud", prefab=HUD))
    return {"objects": objects}


# ---- Reef ------------------------------------------------------------------------------------------

FLAT = -0.45  # the reef flat under the lagoon


def reef_level(root):
    knob_anchor = (0.13, 0.14)
    # The joystick goes with the wader: it shows once the skipper is in the water.
    joystick = obj("Joystick", components=[{"type": "Canvas", "fields": {
        "referenceResolution": [800, 480], "matchWidthOrHeight": 0.5, "sortOrder": -1}}], children=[
        obj("Deck", components=[ui_rect((0, 0), (0, 0), (0, 0), (250, 160)),
                                image("panel_blue.png", True, (1, 1, 1, 0.8))]),
        obj("Base", components=[ui_rect(knob_anchor, (0.5, 0.5), (0, 0), (120, 120)),
                                image("joystick_base.png", False)]),
        obj("Knob", components=[ui_rect(knob_anchor, (0.5, 0.5), (0, 0), (64, 64)), image("joystick_knob.png"),
                                {"type": "PlayerJoyStickMouse", "fields": {
                                    "MainCamera": {"ref": "Wader/View"}, "playerSpeed": 4, "maxJoyDelta": 0.05}},
                                {"type": "DesktopOnly"}]),
        obj("TouchKnob", components=[ui_rect(knob_anchor, (0.5, 0.5), (0, 0), (64, 64)), image("joystick_knob.png"),
                                     {"type": "PlayerJoyStick", "fields": {
                                         "MainCamera": {"ref": "Wader/View"}, "playerSpeed": 3, "maxJoyDelta": 0.05}},
                                     {"type": "PhoneOnly"}]),
        obj("Hint", components=[ui_rect((1, 0), (1, 0), (-10, 10), (240, 110)),
                                image("panel_blue.png", True, (1, 1, 1, 0.8))],
            children=[obj("Label", components=[ui_rect((0, 0), (0.5, 0.5), (0, 0), (-24, -20), (1, 1)),
                                               text("Drag the knob: up to wade on, sideways to turn, "
                                                    "pull it low to step back.", 15)])]),
        click_button("ToBoat", (0, 1), (0, 1), (14, -12), (150, 50), "button_blue.png", "ModeSwitch",
                     "switchMode.BackToBoat", "BOAT", icon="icon_boat.png", key="1")])
    view = obj("View", (0, 4, -9), (15, 0, 0), tag="MainCamera", components=[
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 1500}},
        {"type": "Skybox", "fields": {"material": {"asset": "materials/sky_sunset.mat"}}},
        # Its own lower band, where the joystick is, already keeps drags from swinging the view.
        {"type": "SmoothFollowOld", "fields": {"distance": 9, "height": 4, "heightDamping": 2, "rotationDamping": 3,
                                               "FirstHeightVal": 2.5}}])
    # Ahead of the boat in the scene, so that while it wades its pivot is the one the cameras find.
    wader = person("Wader", (0, FLAT, -34), (0, 0, 0), ["rider_idle1", "rider_idle_1", "rider_run", "rider_runF",
                                                         "rider_walk"], "rider_idle1", shirt="shirt_yellow",
                   active=False,
                   components=[{"type": "ShipColliderHandler", "fields": {
                       "boat": {"ref": "Boat"}, "gm": {"ref": "GameManager", "component": "GameManger"}}}],
                   children=[obj("Pivot", (0, 1.4, 2), tag="Pivot"), view, joystick])
    cam = main_camera("sky_sunset", (4, 5, -56),
                      {"type": "SmoothFollowCS", "fields": {"distance": 12, "height": 5, "heightDamping": 2,
                                                            "rotationDamping": 3}},
                      view_children=[shore_buttons("WADE")])
    objects = [cam]
    objects += lights([1, 0.86, 0.7, 1], (30, 60, 0), [0.55, 0.7, 1, 1], 1.05, 0.5)
    objects.append(obj("Sea", prefab="scenes/prefabs/reef_sea.json"))
    objects.append(wader)
    # Not the player's tag: the joystick steers whatever carries it, and that is the wader.
    objects.append(boat((4, 0, -44), (0, 0, 0), tag="Untagged"))
    reef = [obj("Flat", (0, FLAT - 1, 0), scale=[120, 2, 140],
                components=[mesh("primitives/box.mesh", {"asset": "materials/reef_sand.mat"})]),
            obj("StartPoint", (0, FLAT, -34))]
    # The crest of the reef: rocks too close together for the boat, with room for a wader between.
    for k in range(16):
        x = -27.2 + 3.4 * k + 1.7
        reef.append(obj("Crest%d" % (k + 1), (x, -0.6, -31), (0, k * 61 % 360, 0), scale=[0.35, 0.3, 0.35],
                        tag="walls", components=[mesh("rock_%s" % "abc"[k % 3]),
                                                 {"type": "SphereCollider", "fields": {"radius": 3.0}}]))
    corals = [(-3, -22, "coral_pink"), (4, -16, "coral_orange"), (-6, -8, "coral_purple"), (2, -2, "coral_pink"),
              (8, 4, "coral_purple"), (-4, 8, "coral_orange"), (5, 14, "coral_pink"), (-8, 18, "coral_purple"),
              (0, 22, "coral_orange"), (10, 24, "coral_pink"), (-12, 0, "coral_pink"), (12, -10, "coral_orange"),
              (-14, -20, "coral_purple"), (15, 12, "coral_purple"), (-16, 26, "coral_orange")]
    for k, (x, z, m) in enumerate(corals):
        reef.append(obj("Coral%d" % (k + 1), (x, FLAT, z), (0, k * 47 % 360, 0), tag="Terrain",
                        components=[mesh(m), {"type": "SphereCollider", "fields": {"radius": 1.1,
                                                                                   "isTrigger": True}}]))
    reef.append(obj("Islet", (0, -3.2, 44), scale=[0.7, 0.6, 0.7], components=[mesh("island")]))
    reef.append(finish("Goal", (0, FLAT, 33), size=(10, 6, 4)))
    reef.append(obj("Launch", (-40, 0, 30), (0, 90, 0), components=[mesh("fisher_boat"),
                                                                     {"type": "SetAquiraim", "fields": {"speed": 9}}]))
    reef.append(obj("LaunchStop", (-6, 0, 31), tag="NK3"))
    # The lagoon's sides: a wader who strays out to the deep water is lost.
    for k, p in enumerate(((-30, 0, 0), (30, 0, 0))):
        reef.append(obj("Rim%d" % (k + 1), p, tag="Terrain", components=[box_collider((2, 6, 120), (0, 0, 0), True)]))
    objects.append(obj("Reef", children=reef))
    objects.append(obj("ModeSwitch", components=[{"type": "switchMode", "fields": {
        "boat": {"ref": "Boat"}, "boatCamera": {"ref": "Main Camera/View"}, "player": {"ref": "Wader"},
        "playerStartPos": {"ref": "Reef/StartPoint"}, "boatControls": {"ref": "Hud/Canvas/Controls"}}}]))
    objects.append(manager(70, "The boat cannot cross the reef: get into the water (WADE, or key 2) and wade across "
                               "the lagoon to the flag on the islet. Drag the joystick to walk and turn, and keep "
                               "clear of the coral!"))
    objects.append(obj("Hud", prefab=HUD))
    return {"objects": objects}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--overwrite-hand-edits" not in sys.argv:
        sys.exit("The level files are edited by hand now; --overwrite-hand-edits puts back the first layout.")
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..")
    scenes = os.path.join(root, "assets/scenes")
    write(os.path.join(scenes, "prefabs/quay_sea.json"),
          sea(root, 0.3, 0.1, 0.1, [0.32, 0.6, 0.58, 1], [0.08, 0.3, 0.32, 1], [0.05, 0.22, 0.25, 1], 0.12))
    write(os.path.join(scenes, "prefabs/beach_sea.json"),
          sea(root, 0.5, 0.18, 0.2, [0.3, 0.85, 0.85, 1], [0.05, 0.5, 0.62, 1], [0.03, 0.36, 0.55, 1], 0.45))
    write(os.path.join(scenes, "prefabs/reef_sea.json"),
          sea(root, 0.15, 0.06, 0.08, [0.45, 0.95, 0.88, 1], [0.12, 0.7, 0.72, 1], [0.08, 0.55, 0.6, 1], 0.1))
    write(os.path.join(scenes, "Level3Quay.json"), quay_level(root))
    write(os.path.join(scenes, "Level4Beach.json"), beach_level(root))
    write(os.path.join(scenes, "Level5Reef.json"), reef_level(root))


if __name__ == "__main__":
    main()
