#!/usr/bin/env python3
"""Writes the level scenes (Ingame1, Ingame2) and the prefabs they are built of.

The game never runs this; it is how the level data is authored. Run it from
anywhere after changing the layout, then commit the script and its output:

    python3 tools/gen_levels.py

Standard library only. Output is deterministic (fixed seeds), so a re-run
without edits leaves the files unchanged. A level's characters come from
tools/gen_characters.py as prefabs/characters/Population<N>.json; each joins its
set-up here when it exists.

Layers: 0 city, 5 interface, 8 player, 9 weapon (drawn by the weapon camera
only), 11 map icons (mini-map camera only); 10 and 18 belong to the characters'
hit zones and the replay bullet.
"""

import json
import math
import os
import random

import missions
from content import (ASSETS, ROOT, comp, obj, placement, r3, rifle_list,  # noqa: E402
                     write_json)

LEVELS = 15

# Layers. 10 and 18 are the characters' hit zones; the weapon camera draws
# only the weapon layer and the mini-map camera also sees the map icons.
LAYER_DEFAULT = 0
LAYER_UI = 5
LAYER_PLAYER = 8
LAYER_WEAPON = 9
LAYER_MAPICON = 11
LAYER_REPLAY = 18
ALL_LAYERS = -1


def mask(*layers):
    m = 0
    for layer in layers:
        m |= 1 << layer
    return m


def mask_except(*layers):
    m = 0xFFFFFFFF
    for layer in layers:
        m &= ~(1 << layer)
    return m - (1 << 32) if m >= 1 << 31 else m


# ---------------------------------------------------------------- helpers


def inst(prefab, name=None, pos=None, rot=None, scale=None, overrides=None, active=None,
         comps=None, children=None):
    e = {"prefab": prefab}
    if name is not None:
        e["name"] = name
    if active is not None:
        e["active"] = active
    t = placement(pos, rot, scale)
    if t:
        e["transform"] = t
    if overrides:
        e["overrides"] = overrides
    if comps:
        e["components"] = comps
    if children:
        e["children"] = children
    return e


def rgba(r, g, b, a=1.0):
    return [round(r, 3), round(g, 3), round(b, 3), round(a, 3)]


def mesh(primitive, color, material=None):
    c = comp("MeshRenderer", primitive=primitive, color=color)
    if material:
        c["material"] = material
    return c


def part(name, primitive, pos, size, color, rot=None, collider=False, material=None,
         walkable=False, layer=None):
    """A visible primitive of unit size scaled to `size` metres."""
    comps = [mesh(primitive, color, material)]
    if collider:
        comps.append(comp("BoxCollider", size=[1, 1, 1]))
    if walkable:
        comps.append(comp("NavWalkable"))
    return obj(name, pos=pos, rot=rot, scale=size, comps=comps, layer=layer)


# ---------------------------------------------------------------- palette

DAY, NIGHT = "day", "night"

FACADES = ["#C9B79C", "#B5654A", "#D8CFC0", "#8E9AA6", "#C98F5A", "#A7A08E", "#E0C9A6",
           "#7F8C8D", "#B9A58A", "#9C6B55"]
ROOF = "#5E5A57"
GLASS_DAY = "#3B4A5C"
GLASS_DARK = "#1A2130"
ASPHALT = "#3C3E42"
SIDEWALK = "#A9A49B"
KERB = "#D3CFC6"
MARKING = "#E8E4D8"
GRASS = "#6F8F4E"
CAR_COLOURS = ["#B8322E", "#2F5D9E", "#E6E2DA", "#2B2B2E", "#D9A23A", "#4E7D5B", "#8A8F96"]

MAT_WINDOW_LIT = "window_lit"
MAT_LAMP = "lamp_lit"
MAT_HEADLIGHT = "headlight"
MAT_TAILLIGHT = "taillight"
MAT_FLASH = "flash"
MAT_BRASS = "brass"
MAT_SHADOW = "contact_shadow"
MAT_TRAIL = "trail"
MAT_DUST = "dust"
MINIMAP = "minimap"
CAMERA_RIG = "PlayerCamera"
WEAPON_RIG = "PlayerWeapon"


# ---------------------------------------------------------------- city prefabs

BUILDINGS = {
    # name: (width x, depth z, storeys)
    "Shop": (14, 12, 2),
    "Block": (16, 16, 5),
    "Office": (18, 14, 8),
    "Tower": (14, 14, 12),
    "Slab": (24, 12, 7),
}
STOREY = 3.0


def building_prefab(kind, look):
    w, d, storeys = BUILDINGS[kind]
    h = storeys * STOREY
    lit = look == NIGHT
    glass = "#D99A45" if lit else GLASS_DAY
    glass_mat = MAT_WINDOW_LIT if lit else None
    children = [
        obj("Body", pos=[0, h / 2, 0], scale=[w, h, d],
            comps=[mesh("box", "#C9B79C"), comp("BoxCollider", size=[1, 1, 1])]),
    ]
    # Window bands wrap all four faces; pillars cut them into windows.
    for s in range(storeys):
        y = s * STOREY + 1.6
        if kind == "Shop" and s == 0:
            children.append(part("Shopfront", "box", [0, 1.5, 0], [w + 0.12, 2.4, d + 0.12],
                                 glass, material=glass_mat))
            continue
        children.append(part("Windows%d" % (s + 1), "box", [0, y, 0],
                             [w + 0.1, 1.5, d + 0.1], glass, material=glass_mat))
    # Pillars stand out of two opposite faces, one box on each: a single box
    # through the building would be drawn across its depth, inside, unseen.
    cols = 3 if w >= 16 else 2
    for i in range(cols):
        x = -w / 2 + w * (i + 1) / (cols + 1)
        for side, sz in (("N", 1), ("S", -1)):
            children.append(part("PillarX%d%s" % (i + 1, side), "box", [x, h / 2, sz * d / 2],
                                 [0.9, h, 0.2], "#C9B79C"))
    rows = 3 if d >= 16 else 2
    for i in range(rows):
        z = -d / 2 + d * (i + 1) / (rows + 1)
        for side, sx in (("E", 1), ("W", -1)):
            children.append(part("PillarZ%d%s" % (i + 1, side), "box", [sx * w / 2, h / 2, z],
                                 [0.2, h, 0.9], "#C9B79C"))
    # Rooftop: parapet cap, a stair hut and a water tank or air unit.
    children.append(part("Roof", "box", [0, h + 0.25, 0], [w + 0.4, 0.5, d + 0.4], ROOF,
                         collider=True))
    children.append(part("StairHut", "box", [w * 0.25, h + 1.5, -d * 0.2], [3, 2.5, 3],
                         "#8B857D"))
    if storeys >= 7:
        children.append(part("Tank", "cylinder", [-w * 0.25, h + 1.8, d * 0.2], [2.4, 1.5, 2.4],
                             "#6B5E55"))
    else:
        children.append(part("AirUnit", "box", [-w * 0.2, h + 1.0, d * 0.15], [2.2, 1.0, 1.6],
                             "#9DA3A8"))
    name = "City/" + kind + ("Night" if lit else "")
    return name, obj(kind, children=children)


def car_prefab(look):
    lit = look == NIGHT
    c = [
        part("Body", "box", [0, 0.75, 0], [1.8, 0.7, 4.2], "#B8322E", collider=True),
        part("Cabin", "box", [0, 1.35, -0.2], [1.6, 0.6, 2.2], GLASS_DARK),
    ]
    for i, z in enumerate([1.35, -1.35]):
        c.append(part("Wheels%d" % (i + 1), "cylinder", [0, 0.38, z], [0.76, 0.95, 0.76],
                      "#1C1C1E", rot=[0, 0, 90]))
    head = "#FFF4D0" if lit else "#D8D8D0"
    tail = "#FF3B30" if lit else "#8E1F1A"
    c.append(part("HeadlightL", "box", [-0.6, 0.85, 2.11], [0.4, 0.18, 0.05], head,
                  material=MAT_HEADLIGHT if lit else None))
    c.append(part("HeadlightR", "box", [0.6, 0.85, 2.11], [0.4, 0.18, 0.05], head,
                  material=MAT_HEADLIGHT if lit else None))
    c.append(part("Taillights", "box", [0, 0.9, -2.11], [1.5, 0.14, 0.05], tail,
                  material=MAT_TAILLIGHT if lit else None))
    return "City/Car" + ("Night" if lit else ""), obj("Car", children=c)


def streetlight_prefab(look):
    lit = look == NIGHT
    c = [
        part("Pole", "cylinder", [0, 3.5, 0], [0.18, 3.5, 0.18], "#3A3D42"),
        part("Arm", "box", [0, 6.9, 0.7], [0.12, 0.12, 1.5], "#3A3D42"),
        part("Lamp", "box", [0, 6.8, 1.35], [0.5, 0.15, 0.7], "#FFE3A3" if lit else "#C8C4B8",
             material=MAT_LAMP if lit else None),
    ]
    return "City/Streetlight" + ("Night" if lit else ""), obj("Streetlight", children=c)


def crate_prefab():
    return "City/Crate", obj("Crate", children=[
        part("Box", "box", [0, 0.6, 0], [1.2, 1.2, 1.2], "#9C7443", collider=True),
        part("Band", "box", [0, 0.6, 0], [1.24, 0.16, 1.24], "#6E4F2C"),
    ])


def barrier_prefab():
    return "City/Barrier", obj("Barrier", children=[
        part("Base", "box", [0, 0.3, 0], [0.7, 0.6, 3.0], "#B9B4AA", collider=True),
        part("Top", "box", [0, 0.85, 0], [0.3, 0.5, 3.0], "#B9B4AA", collider=True),
        part("Stripe", "box", [0, 0.62, 0], [0.72, 0.12, 3.02], "#D9482B"),
    ])


def tree_prefab():
    return "City/Tree", obj("Tree", children=[
        part("Trunk", "cylinder", [0, 1.5, 0], [0.35, 1.5, 0.35], "#6B4A2E", collider=True),
        part("Crown", "sphere", [0, 4.0, 0], [3.2, 3.0, 3.2], "#5E8A3E"),
    ])



# ---------------------------------------------------------------- traffic

MAT_BEAM = "headlight_beam"
MAT_SIREN_RED = "siren_red"
MAT_SIREN_BLUE = "siren_blue"
VEHICLE_KINDS = 11

# kind: body colour, length, width, body height, cabin (length, height, offset z),
# engine sounds, horns, speed factor (vehicles move factor * 0.01 m per physics step)
VEHICLES = {
    1: dict(kind="hatchback", colour="#C23B2E", length=3.7, width=1.7, body=0.65,
            cabin=(2.0, 0.6, -0.35), engine=["engine_loop_small"], horns=["horn_high"],
            speed=18),
    2: dict(kind="saloon", colour="#2F5D9E", length=4.6, width=1.8, body=0.62,
            cabin=(2.3, 0.58, -0.2), engine=["engine_loop", "engine_loop_small"],
            horns=["horn", "horn_high"], speed=20),
    3: dict(kind="taxi", colour="#E8B820", length=4.6, width=1.8, body=0.62,
            cabin=(2.3, 0.58, -0.2), engine=["engine_loop"], horns=["horn", "horn_high"],
            speed=20),
    4: dict(kind="van", colour="#E6E2DA", length=5.0, width=2.0, body=1.9,
            cabin=None, engine=["engine_loop", "engine_loop_heavy"], horns=["horn"],
            speed=16),
    5: dict(kind="pickup", colour="#4E7D5B", length=5.2, width=1.9, body=0.75,
            cabin=(1.8, 0.7, 0.6), engine=["engine_loop_heavy"], horns=["horn"], speed=17),
    6: dict(kind="bus", colour="#D9532F", length=11.0, width=2.5, body=2.8,
            cabin=None, engine=["engine_loop_heavy"], horns=["horn_truck"], speed=13),
    7: dict(kind="lorry", colour="#8A8F96", length=9.0, width=2.4, body=1.0,
            cabin=None, engine=["engine_loop_heavy"], horns=["horn_truck"], speed=14),
    8: dict(kind="police", colour="#F2F2F0", length=4.8, width=1.85, body=0.64,
            cabin=(2.3, 0.6, -0.2), engine=["engine_loop"], horns=["horn", "horn_high"],
            speed=22),
    9: dict(kind="suv", colour="#2B2B2E", length=4.8, width=1.95, body=0.9,
            cabin=(2.8, 0.7, -0.3), engine=["engine_loop", "engine_loop_heavy"],
            horns=["horn"], speed=19),
    10: dict(kind="ambulance", colour="#F4F4F2", length=5.6, width=2.1, body=2.2,
             cabin=None, engine=["engine_loop_heavy"], horns=["horn", "horn_truck"], speed=18),
    11: dict(kind="sports", colour="#D9A23A", length=4.4, width=1.9, body=0.5,
             cabin=(1.7, 0.45, -0.3), engine=["engine_loop_small"], horns=["horn_high"],
             speed=24),
}


def vehicle_prefab(n):
    """A vehicle from primitives, driving along its +z: body, glass, wheels, day
    lamps, the night lights (`Nighmodeset`), its engine and horn, and one box
    collider over the whole that stops bullets."""
    v = VEHICLES[n]
    L, W, B, colour = v["length"], v["width"], v["body"], v["colour"]
    clearance = 0.32
    kids = []
    tall = v["cabin"] is None
    if v["kind"] == "lorry":
        # Cab in front, box trailer behind.
        cab_l = 2.2
        kids.append(part("Cab", "box", [0, clearance + 1.1, L / 2 - cab_l / 2],
                         [W, 2.2, cab_l], "#B8322E"))
        kids.append(part("Windscreen", "box", [0, clearance + 1.55, L / 2 + 0.01],
                         [W - 0.3, 0.8, 0.05], GLASS_DARK))
        kids.append(part("Trailer", "box", [0, clearance + 1.5, -cab_l / 2 + 0.05],
                         [W, 3.0, L - cab_l - 0.2], colour))
        top = clearance + 3.0
    elif tall:
        kids.append(part("Body", "box", [0, clearance + B / 2, 0], [W, B, L], colour))
        kids.append(part("Windscreen", "box", [0, clearance + B * 0.72, L / 2 + 0.01],
                         [W - 0.2, B * 0.35, 0.05], GLASS_DARK))
        rows = int(L // 1.6) if v["kind"] == "bus" else 2
        for side, x in (("L", -W / 2 - 0.01), ("R", W / 2 + 0.01)):
            for i in range(rows):
                z = -L / 2 + (i + 0.5) * L / rows
                if v["kind"] != "bus" and z < 0:
                    continue
                kids.append(part("Window%s%d" % (side, i + 1), "box",
                                 [x, clearance + B * 0.7, z], [0.04, B * 0.3, L / rows * 0.8],
                                 GLASS_DARK))
        top = clearance + B
        if v["kind"] == "ambulance":
            for side, x in (("L", -W / 2 - 0.015), ("R", W / 2 + 0.015)):
                kids.append(part("Stripe" + side, "box", [x, clearance + B * 0.4, 0],
                                 [0.03, 0.25, L * 0.95], "#C8302A"))
                kids.append(part("Cross" + side, "box", [x, clearance + B * 0.62, -L * 0.2],
                                 [0.03, 0.5, 0.16], "#C8302A"))
    else:
        cab_l, cab_h, cab_z = v["cabin"]
        kids.append(part("Body", "box", [0, clearance + B / 2, 0], [W, B, L], colour))
        kids.append(part("Cabin", "box", [0, clearance + B + cab_h / 2, cab_z],
                         [W - 0.2, cab_h, cab_l], colour))
        kids.append(part("Glass", "box", [0, clearance + B + cab_h * 0.5, cab_z],
                         [W - 0.16, cab_h * 0.7, cab_l - 0.3], GLASS_DARK))
        top = clearance + B + cab_h
        if v["kind"] == "pickup":
            kids.append(part("Bed", "box", [0, clearance + B + 0.2, -L / 2 + 0.9],
                             [W - 0.1, 0.4, 1.8], "#3C5F47"))
        if v["kind"] == "taxi":
            kids.append(part("Sign", "box", [0, top + 0.12, cab_z], [0.6, 0.22, 0.25],
                             "#FFF4D0", material=MAT_HEADLIGHT))
            kids.append(part("Checks", "box", [0, clearance + B * 0.5, 0],
                             [W + 0.02, 0.12, L * 0.7], "#1C1C1E"))
        if v["kind"] == "police":
            kids.append(part("Doors", "box", [0, clearance + B * 0.55, 0],
                             [W + 0.02, B * 0.5, L * 0.45], "#1E3A7A"))
            kids.append(part("SirenRed", "box", [-0.3, top + 0.1, cab_z], [0.5, 0.16, 0.3],
                             "#FF2A1F", material=MAT_SIREN_RED))
            kids.append(part("SirenBlue", "box", [0.3, top + 0.1, cab_z], [0.5, 0.16, 0.3],
                             "#2A5CFF", material=MAT_SIREN_BLUE))
        if v["kind"] == "sports":
            kids.append(part("Spoiler", "box", [0, clearance + B + 0.25, -L / 2 + 0.2],
                             [W - 0.2, 0.06, 0.35], "#1C1C1E"))
    # Wheels: two axles, three for the long ones.
    axles = [L / 2 - 0.85, -L / 2 + 0.85]
    if L > 8:
        axles.append(-L / 2 + 2.1)
    for i, z in enumerate(axles):
        for side, x in (("L", -W / 2 + 0.12), ("R", W / 2 - 0.12)):
            kids.append(part("Wheel%s%d" % (side, i + 1), "cylinder", [x, 0.38, z],
                             [0.76, 0.13, 0.76], "#1C1C1E", rot=[0, 0, 90]))
    front, back = L / 2 + 0.02, -L / 2 - 0.02
    lamp_y = clearance + min(0.45, B * 0.5)
    for side, x in (("L", -W / 2 + 0.35), ("R", W / 2 - 0.35)):
        kids.append(part("Headlight" + side, "box", [x, lamp_y, front], [0.36, 0.16, 0.04],
                         "#D8D8D0"))
        kids.append(part("Taillight" + side, "box", [x, lamp_y, back], [0.3, 0.14, 0.04],
                         "#8E1F1A"))
    # Night: glowing lamps and pools of light on the road ahead.
    night = []
    for side, x in (("L", -W / 2 + 0.35), ("R", W / 2 - 0.35)):
        night.append(part("Lamp" + side, "box", [x, lamp_y, front + 0.01], [0.4, 0.19, 0.04],
                          "#FFF4D0", material=MAT_HEADLIGHT))
        night.append(part("Tail" + side, "box", [x, lamp_y, back - 0.01], [0.34, 0.17, 0.04],
                          "#FF3B30", material=MAT_TAILLIGHT))
        night.append(part("Beam" + side, "box", [x * 0.8, 0.03, front + 4.5],
                          [1.6, 0.01, 8.0], "#FFF4D0", material=MAT_BEAM))
    kids.append(obj("Nightlights", active=False, children=night))
    # A soft dark patch under the body sets it on the road.
    kids.append(part("Shadow", "cylinder", [0, 0.02, 0], [W * 1.25, 0.005, L * 1.08],
                     [0, 0, 0, 0.42], material=MAT_SHADOW))
    kids.append(obj("Engine", pos=[0, 0.8, L / 3], comps=[
        comp("AudioSource", loop=True, playOnAwake=False, volume=0.55, minDistance=6.0)]))
    kids.append(obj("Horn", pos=[0, 0.9, L / 2], comps=[
        comp("AudioSource", loop=False, playOnAwake=False, volume=0.8, minDistance=10.0)]))
    return "Prefabs/AI_Moving_Vehicle%d" % n, obj("AI_Moving_Vehicle%d" % n, comps=[
        comp("Rigidbody", mass=1200, isKinematic=True, useGravity=False),
        comp("BoxCollider", size=r3([W, top - 0.1, L]), center=r3([0, 0.1 + (top - 0.1) / 2, 0])),
        comp("Vehiclemove", Speedofvehicle=v["speed"], Allaudiosources=["./Engine", "./Horn"],
             Vehiclesound=v["engine"], Hornsounds=v["horns"], IsIdle=False,
             Nighmodeset="./Nightlights"),
    ], children=kids)


# Lanes per level: (name, start (x, z), heading in degrees, length); vehicles keep
# right. A reset trigger at each lane's end sends vehicles back to its start.
TRAFFIC = {
    2: [("Street0East", (-112, 2.0), 90, 228), ("Street0West", (112, -2.0), 270, 228),
        ("AvenueWestNorth", (-58.0, -50), 0, 280), ("AvenueWestSouth", (-62.0, 230), 180, 280)],
    # Level 3's walkers keep to the sidewalks of avenue 60, in full view.
    3: [("Street0East", (-112, 2.0), 90, 228), ("Street0West", (112, -2.0), 270, 228),
        ("AvenueEastNorth", (62.0, -50), 0, 280), ("AvenueEastSouth", (58.0, 230), 180, 280)],
}
VEHICLES_PER_LANE = {2: [3, 3, 2, 2], 3: [2, 2, 3, 3]}
for _level, (_lanes, _counts) in missions.TRAFFIC.items():
    TRAFFIC[_level], VEHICLES_PER_LANE[_level] = _lanes, _counts


def traffic(level):
    """The level's vehicle spawner, its spawn points, track starts and resets."""
    lanes = TRAFFIC.get(level)
    if not lanes:
        return obj("Vehicles")
    tracks, resets, spawns = [], [], []
    for k, ((name, (x, z), heading, length), count) in enumerate(
            zip(lanes, VEHICLES_PER_LANE[level])):
        rad = math.radians(heading)
        dx, dz = math.sin(rad), math.cos(rad)
        tracks.append(obj("Track%d" % (k + 1), pos=[x, 0, z], rot=[0, heading, 0],
                          comps=[comp("Pointsgizmos")]))
        end = (x + dx * length, z + dz * length)
        resets.append(obj("Resettrigger%d" % (k + 1), pos=[end[0], 1.5, end[1]],
                          rot=[0, heading, 0], tag="Resettrigger",
                          comps=[comp("BoxCollider", isTrigger=True, size=[3.5, 3, 2])]))
        gap = length / count
        for i in range(count):
            d = 6 + i * gap
            spawns.append(obj("%s%d" % (name, i + 1), pos=[x + dx * d, 0, z + dz * d],
                              rot=[0, heading, 0], comps=[comp("Pointsgizmos",
                                                               colr=rgba(1, 0.6, 0))]))
    return obj("Vehicles", comps=[
        comp("Vehicleshandler",
             Trackpoints=["Levels/Level%d/Vehicles/Tracks/%s" % (level, t["name"])
                          for t in tracks],
             points=["Levels/Level%d/Vehicles/Spawnpoints/%s" % (level, p["name"])
                     for p in spawns]),
    ], children=[obj("Tracks", children=tracks), obj("Spawnpoints", children=spawns),
                 obj("Resets", children=resets)])

# ---------------------------------------------------------------- effects

def effect_prefabs():
    out = {}

    def fx(name, children, delay, comp_type="Disableit", audio=None):
        comps = [comp(comp_type, **({"Timedelay": delay} if comp_type == "Disableit"
                                      else {"destroyAfter": delay}))]
        if audio:
            comps.append(comp("AudioSource", clip=audio, playOnAwake=True, spatialBlend=1.0,
                              volume=0.9))
        out["Effects/" + name] = obj(name, comps=comps, children=children)

    def bullet(name, color, length):
        fx(name, [part("Tracer", "capsule", [0, 0, 0], [0.05, length / 2, 0.05], color,
                       rot=[90, 0, 0], material=MAT_FLASH)], 2.0, "DestroyAfter")

    # The shooters' bullet: it hurts the player and is only ever switched off, so
    # its pool reuses it.
    out["Effects/BulletRifle"] = obj("BulletRifle", comps=[
        comp("Projectile", Speed=120.0, Damage=16.0, Damagemessage="DamagePlayer"),
    ], children=[part("Tracer", "capsule", [0, 0, -0.6], [0.06, 0.6, 0.06], "#FFD27A",
                      rot=[90, 0, 0], material=MAT_FLASH)])
    bullet("BulletShotgun", "#FFB36B", 0.3)
    bullet("BulletSmg", "#FFE09A", 0.4)
    bullet("BulletSniper", "#FFF1C2", 1.0)
    fx("MuzzleFlash", [
        part("Flash", "sphere", [0, 0, 0.1], [0.25, 0.25, 0.45], "#FFD27A", material=MAT_FLASH),
        part("Spark", "box", [0, 0, 0.25], [0.05, 0.05, 0.4], "#FFF1C2", material=MAT_FLASH),
    ], 0.08, "Disableit")
    fx("HitEffect", [
        # A see-through puff: up close in the replay a solid one hides the body.
        part("Puff", "sphere", [0, 0, 0], [0.3, 0.3, 0.3], rgba(0.71, 0.64, 0.54, 0.45),
             material=MAT_DUST),
        part("Spark", "sphere", [0, 0, 0], [0.12, 0.12, 0.12], "#FFD27A", material=MAT_FLASH),
    ], 0.5, "Disableit")
    for i in (1, 2):
        fx("Grenade%d" % i, [
            part("Shell", "sphere", [0, 0, 0], [0.14, 0.18, 0.14],
                 "#4E5B3A" if i == 1 else "#3A3F47"),
            part("Pin", "box", [0, 0.11, 0], [0.03, 0.05, 0.03], "#B0B0B0"),
        ], 4.0, "DestroyAfter")
    for i in (1, 2):
        size = 5.0 if i == 1 else 7.0
        fx("Explosion%d" % i, [
            part("Fireball", "sphere", [0, size / 3, 0], [size, size * 0.8, size], "#FF8A2A",
                 material=MAT_FLASH),
            part("Core", "sphere", [0, size / 3, 0], [size * 0.55, size * 0.5, size * 0.55],
                 "#FFE39A", material=MAT_FLASH),
            part("Smoke", "sphere", [0, size * 0.7, 0], [size * 1.1, size * 0.6, size * 1.1],
                 "#3B3734"),
        ], 1.2, "Disableit", audio="explosion")
        # Pooled blasts hurt a player standing close.
        out["Effects/Explosion%d" % i]["components"].append(comp("Checkexplosion"))
    return out


POOL_KINDS = [
    ("BulletRifle", "Effects/BulletRifle"),
    ("Bulletshotgun", "Effects/BulletShotgun"),
    ("Bulletsmg", "Effects/BulletSmg"),
    ("Bulletsniper", "Effects/BulletSniper"),
    ("Muzzleflsheffect", "Effects/MuzzleFlash"),
    ("Hiteffect", "Effects/HitEffect"),
    ("Granade1", "Effects/Grenade1"),
    ("Grande2", "Effects/Grenade2"),
    ("Expolosion1", "Effects/Explosion1"),
    ("Expolosion2", "Effects/Explosion2"),
]


# ---------------------------------------------------------------- the HUD

REF_W, REF_H = 1920, 1080

ANCHORS = {
    "bl": ([0, 0], [0, 0]), "bc": ([0.5, 0], [0.5, 0]), "br": ([1, 0], [1, 0]),
    "ml": ([0, 0.5], [0, 0.5]), "c": ([0.5, 0.5], [0.5, 0.5]), "mr": ([1, 0.5], [1, 0.5]),
    "tl": ([0, 1], [0, 1]), "tc": ([0.5, 1], [0.5, 1]), "tr": ([1, 1], [1, 1]),
    "fill": ([0, 0], [1, 1]),
}

AMBER = rgba(1.0, 0.71, 0.16)
AMBER_DARK = rgba(0.78, 0.5, 0.06)
CARD = rgba(0.07, 0.08, 0.11, 0.78)
CARD_SOLID = rgba(0.07, 0.08, 0.11, 0.92)
WHITE = rgba(1, 1, 1)
SOFT_WHITE = rgba(1, 1, 1, 0.85)
DIM = rgba(1, 1, 1, 0.55)
CONTROL = rgba(0.1, 0.11, 0.14, 0.62)
RED = rgba(0.86, 0.16, 0.14)
GREEN = rgba(0.3, 0.82, 0.36)

UIC = "."  # the HUD root carries UIcontrol


def rect(anchor="c", pos=(0, 0), size=(100, 100), pivot=None):
    amin, amax = ANCHORS[anchor]
    if pivot is None:
        pivot = amin if anchor != "fill" else [0.5, 0.5]
    return comp("RectTransform", anchorMin=amin, anchorMax=amax, pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def ui(name, anchor="c", pos=(0, 0), size=(100, 100), pivot=None, comps=None, children=None,
       active=None):
    return obj(name, layer=LAYER_UI, active=active,
               comps=[rect(anchor, pos, size, pivot)] + (comps or []), children=children)


def image(sprite="white", color=WHITE, raycast=False, **extra):
    c = comp("Image", sprite=sprite, color=color, raycastTarget=raycast)
    c.update(extra)
    return c


def text(value, size=40, color=WHITE, align="MiddleCenter", bold=True):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align,
                fontStyle="Bold" if bold else "Normal", raycastTarget=False)


def label(name, value, size=40, anchor="fill", pos=(0, 0), box=(0, 0), color=WHITE,
          align="MiddleCenter", bold=True, active=None):
    return ui(name, anchor, pos, box, comps=[text(value, size, color, align, bold)],
              active=active)


def call(operation, target=UIC, component="UIcontrol"):
    return {"target": target, "component": component, "operation": operation}


def button(name, anchor, pos, size, operation, caption=None, icon=None, color=CONTROL,
           caption_size=34, sprite="button", target=UIC, component="UIcontrol", pivot=None,
           active=None):
    children = []
    if icon:
        s = min(size) * 0.5
        children.append(ui("Icon", "c", (0, 12 if caption else 0), (s, s),
                           comps=[image(icon, WHITE)]))
    if caption:
        children.append(label("Label", caption, caption_size,
                              pos=(0, -min(size) * 0.28 if icon else 0)
                              if icon else (0, 0), anchor="c" if icon else "fill",
                              box=(size[0], 48) if icon else (0, 0)))
    return ui(name, anchor, pos, size, pivot=pivot, active=active,
              comps=[image(sprite, color, raycast=True),
                     comp("Button", onClick=[call(operation, target, component)])],
              children=children)


def hold_button(name, anchor, pos, size, down, up, caption, icon=None, color=CONTROL,
                caption_size=34, pivot=None):
    """A control that acts while held: pointer down and pointer up each run a handler."""
    children = []
    if icon:
        s = min(size) * 0.46
        children.append(ui("Icon", "c", (0, 14), (s, s), comps=[image(icon, WHITE)]))
    children.append(label("Label", caption, caption_size, anchor="c",
                          pos=(0, -min(size) * 0.27 if icon else 0), box=(size[0], 50)))
    return ui(name, anchor, pos, size, pivot=pivot,
              comps=[image("button", color, raycast=True),
                     comp("EventTrigger", triggers=[
                         {"eventID": "PointerDown", "callback": [call(down)]},
                         {"eventID": "PointerUp", "callback": [call(up)]}])],
              children=children)


FILLED_IMAGE = "UI/FilledImage"


def filled_image_prefab():
    return FILLED_IMAGE, obj("FilledImage", layer=LAYER_UI, comps=[
        rect("fill", (0, 0), (0, 0)), image("white", WHITE)])


def filled(name, anchor, pos, size, sprite, color, pivot=None, **fill):
    """A filled image (bars, countdown rings): an instance of a plain image
    prefab with its fill set by overrides."""
    fields = {"sprite": sprite, "color": color, "imageType": "Filled"}
    fields.update(fill)
    r = rect(anchor, pos, size, pivot)
    del r["type"]
    return inst(FILLED_IMAGE, name=name, overrides=[
        {"path": ".", "component": "RectTransform", "fields": r},
        {"path": ".", "component": "Image", "fields": fields},
    ])


def card(name, anchor, pos, size, children, color=CARD, pivot=None, active=None, comps=None):
    return ui(name, anchor, pos, size, pivot=pivot, active=active,
              comps=[image("panel", color)] + (comps or []), children=children)


def slider(path, anchor, pos, size, vertical, operation, lo, hi, value, whole=False,
           pivot=None, target=UIC, component="UIcontrol", handle=120, extra=None):
    """`path` is the slider's path from the prefab root; its last part is its name."""
    name = path.rsplit("/", 1)[-1]
    w, h = size
    direction = "BottomToTop" if vertical else "LeftToRight"
    # A narrow track across the middle; the handle spans the track's full breadth
    # (the slider moves its anchors along the length, so only its length is set).
    track = (-w * 0.64, 0) if vertical else (0, -h * 0.64)
    bg = ui(name + "Background", "fill", (0, 0), track,
            comps=[image("button", rgba(1, 1, 1, 0.22), raycast=True)])
    fill = ui("Fill Area", "fill", (0, 0), track, children=[
        ui("Fill", "fill", (0, 0), (0, 0), comps=[image("button", AMBER)]),
    ])
    length = handle * 0.6
    handle_area = ui("Handle Slide Area", "fill", (0, 0),
                     (0, -length) if vertical else (-length, 0), children=[
        ui("Handle", "c", (0, 0), (0, length) if vertical else (length, 0),
           comps=[image("button", WHITE, raycast=True)]),
    ])
    comps = [comp("Slider", minValue=lo, maxValue=hi, wholeNumbers=whole, value=value,
                  direction=direction, fillRect="./" + path + "/Fill Area/Fill",
                  handleRect="./" + path + "/Handle Slide Area/Handle",
                  onValueChanged=[call(operation, target, component)])]
    if extra:
        comps += extra
    return ui(name, anchor, pos, size, pivot=pivot, comps=comps,
              children=[bg, fill, handle_area])


def level_tables():
    """The per-level tables of the level controller (entry i is level i + 1, rewards
    by level number). They live in the scene, the widget wiring in the HUD prefab."""
    # Levels 1 to 3 here, the rest from the missions.
    objectives = [
        "Eliminate the gunmen patrolling the market street.",
        "Take out the lookouts in the streets before they raise the alarm.",
        "Stop the bomber before he reaches the crowd.",
    ]
    causes = ["AN ENEMY ESCAPED!", "THE ALARM WAS RAISED!", "THE BOMBER WAS NOT STOPPED!"]
    for level, (objective, cause) in sorted(missions.TEXTS.items()):
        assert level == len(objectives) + 1, "mission texts must follow on from level 3"
        objectives.append(objective)
        causes.append(cause)
    assert len(objectives) == LEVELS
    timers = [90 + round(150 * i / (LEVELS - 1) / 5) * 5 for i in range(LEVELS)]
    health = [100 + 10 * i for i in range(LEVELS)]
    rewards = [0] + [500 + 150 * i for i in range(LEVELS)]
    return {"Levelobjectives": objectives, "AllLevelCausetexts": causes, "Timervalues": timers,
            "LevelHealthvalues": health, "LevelRewardvalues": rewards}


# Level 1's instruction panels, in the order the tutorial shows them by number:
# (title, hint, where, arrow). "look" and "done" sit above the crosshair; "left"
# above the joystick; "right" left of the fire group, clear of every button.
TUTORIAL_PANELS = [
    ("LOOK AROUND", "Drag anywhere on the screen", "centre", ""),
    ("MOVE", "Touch the joystick", "left", "\u2193"),
    ("FIRE", "Tap the fire button", "right", "\u2198"),
    ("AIM", "Tap ZOOM to look down the sights", "right", "\u2192"),
    ("STOP AIMING", "Tap ZOOM again", "right", "\u2192"),
    ("TAKE COVER", "Tap CROUCH", "right", "\u2198"),
    ("STAND UP", "Tap CROUCH again", "right", "\u2198"),
    ("JUMP", "Tap JUMP", "right", "\u2198"),
    ("ALL SET", "Gunmen on the market street: take them out", "centre", ""),
]
TUTORIAL_SPOTS = {
    "centre": ("c", (0, 220), (1000, 140), (0.5, 0.5)),
    "left": ("bl", (100, 430), (820, 140), (0, 0)),
    "right": ("br", (-580, 400), (820, 140), (1, 0)),
}


def tutorial_panels():
    """The tutorial on its panel holder. The holder is authored active: the
    tutorial switches it off as the scene loads, and the level controller
    opens it again on level 1."""
    panels = []
    for i, (title, hint, where, arrow) in enumerate(TUTORIAL_PANELS):
        anchor, pos, size, pivot = TUTORIAL_SPOTS[where]
        text_w = size[0] - (130 if arrow else 40)
        # The arrow sits at the end nearer its control: left above the joystick.
        arrow_left = where == "left"
        x = 130 if arrow and arrow_left else 20
        kids = [
            label("Title", title, 40, anchor="tl", pos=(x, -14), box=(text_w, 56),
                  color=AMBER),
            label("Hint", hint, 30, anchor="bl", pos=(x, 16), box=(text_w, 50),
                  color=SOFT_WHITE, bold=False),
        ]
        if arrow:
            kids.append(label("Arrow", arrow, 84, anchor="ml" if arrow_left else "mr",
                              pos=(20 if arrow_left else -20, 0), box=(100, 120)))
        # The last panel steps aside once the level is under way.
        comps = [comp("Disableit", Timedelay=6.0)] if i == len(TUTORIAL_PANELS) - 1 else None
        panels.append(card("Panel%d" % i, anchor, pos, size, kids, pivot=pivot, active=False,
                           comps=comps))
    controls = "./Allcontrols/"
    return ui("Tutorialobj", "fill", (0, 0), (0, 0), comps=[
        comp("Tutorial", Pausebtn=controls + "Pause", Joystickbtn=controls + "Joystick",
             Shootbtn=controls + "Fire", Zoombtn=controls + "Zoom",
             Crouchbtn=controls + "Crouch", Jumpbtn=controls + "Jump",
             Alltutorialtexts=["./Tutorialobj/Panel%d" % i for i in range(len(panels))]),
    ], children=panels)


CAPTION_LINES = 3


def captions_panel():
    """Sound captions at the bottom centre, between the joystick and the fire
    cluster at every aspect ratio and above the banner advert; the newest line
    is the lowest. Hidden until a caption comes."""
    # 480 wide: clear of crouch at 140 % on a 4:3 screen.
    lines = [ui("Line%d" % i, "bc", (0, 100 + 60 * (CAPTION_LINES - 1 - i)), (480, 54),
                pivot=(0.5, 0), active=False,
                comps=[image("panel", rgba(0.05, 0.06, 0.08, 0.78))],
                children=[label("Text", "", 28)])
             for i in range(CAPTION_LINES)]
    return ui("Captions", "fill", (0, 0), (0, 0), children=lines)


# The touch controls a player can resize, and which fade while a controller is used.
TOUCH_CONTROLS = ["./Allcontrols/" + n for n in (
    "Joystick", "Fire", "Zoom", "Crouch", "Jump", "ZoomSlider", "Pause")]

# The rows of the controls page, in the order of the game's control settings
# (game/controls/Controlsettings.cpp, whose table a test holds this list to):
# a caption and whether the row is an on/off switch or a value stepped up and
# down. A new setting adds its row here and to that table.
CONTROL_ROWS = [
    ("LOOK SPEED", "steps"),
    ("SCOPED LOOK SPEED", "steps"),
    ("INVERT LOOK", "switch"),
    ("LEFT-HANDED", "switch"),
    ("BUTTON SIZE", "steps"),
    ("BUTTON OPACITY", "steps"),
    ("ZOOM KEY TOGGLES", "switch"),
    ("REDUCED MOTION", "switch"),
    ("COLOUR-BLIND MARKERS", "switch"),
    ("CAPTIONS", "switch"),
    ("TEXT SIZE", "steps"),
]
CONTROL_COLUMNS, CONTROL_ROW_W, CONTROL_ROW_PITCH, CONTROL_KEY = 3, 500, 180, 120


def controls_page(name, click, button_color=rgba(0.16, 0.18, 0.24, 1.0)):
    """The controls page: a card of rows, three to a line (a caption over a
    switch, or over a lower and a raise key around the value), with DONE at
    the top; four lines of rows still fit a 21:9 screen and three columns a
    4:3 one. `click(operation, argument)` gives the press handler on the
    scene's Controlspanel."""
    lines = (len(CONTROL_ROWS) + CONTROL_COLUMNS - 1) // CONTROL_COLUMNS
    top, gap = 150, 30
    width = CONTROL_COLUMNS * CONTROL_ROW_W + (CONTROL_COLUMNS - 1) * gap + 80
    height = top + lines * CONTROL_ROW_PITCH + 20

    def key(kid, anchor, x, size, operation, argument, caption, caption_size=56,
            color=button_color, caption_color=WHITE):
        return ui(kid, anchor, (x, 0), (size, CONTROL_KEY), pivot=(0.5, 0),
                  comps=[image("button", color, raycast=True),
                         comp("Button", onClick=[click(operation, argument)])],
                  children=[label("Label" if caption else "Value", caption, caption_size,
                                  color=caption_color)])

    rows = []
    for i, (caption, kind) in enumerate(CONTROL_ROWS):
        line, column = divmod(i, CONTROL_COLUMNS)
        x = (column - (CONTROL_COLUMNS - 1) / 2) * (CONTROL_ROW_W + gap)
        kids = [label("Caption", caption, 30, anchor="tc", pos=(0, 0),
                      box=(CONTROL_ROW_W, 44), color=SOFT_WHITE)]
        if kind == "switch":
            kids.append(key("Switch", "bc", 0, 400, "Togglesetting", i, "", 40))
        else:
            kids += [
                key("Lower", "bc", -140, CONTROL_KEY, "Lowersetting", i, "-"),
                ui("Value", "bc", (0, 15), (160, 90), pivot=(0.5, 0),
                   comps=[text("", 40, WHITE, "MiddleCenter")]),
                key("Raise", "bc", 140, CONTROL_KEY, "Raisesetting", i, "+"),
            ]
        rows.append(ui("Row%d" % i, "tc", (x, -top - CONTROL_ROW_PITCH * line),
                       (CONTROL_ROW_W, CONTROL_KEY + 50), pivot=(0.5, 1), children=kids))
    done = ui("Donebutton", "tr", (-40, -25), (280, CONTROL_KEY), pivot=(1, 1),
              comps=[image("button", AMBER, raycast=True),
                     comp("Button", onClick=[click("Closecontrols", None)])],
              children=[label("Label", "DONE", 44, color=rgba(0.08, 0.07, 0.05))])
    return ui(name, "fill", (0, 0), (0, 0), active=False,
              comps=[image("white", rgba(0, 0, 0, 0.6), raycast=True)], children=[
        # Opaque (the plain button picture, not the see-through card): the
        # panel it opens over must not show through its rows.
        ui("Card", "c", (0, 0), (width, height),
           comps=[image("button", rgba(0.07, 0.08, 0.11, 1.0))], children=[
            label("Title", "CONTROLS", 56, anchor="tc", pos=(0, -30), box=(800, 90)),
        ] + rows + [done]),
    ])


def controls_values(page):
    """The value texts of a controls page at `page`, in the order of the rows."""
    return ["%s/Card/Row%d/%s" % (page, i, "Switch/Value" if kind == "switch" else "Value")
            for i, (_, kind) in enumerate(CONTROL_ROWS)]


def hud_click(operation, argument):
    c = call(operation, UIC, "Controlspanel")
    if argument is not None:
        c["argument"] = argument
    return c


def hud_prefab():
    """The level's heads-up display and panels; its root carries the level controller."""
    controls = ui("Allcontrols", "fill", (0, 0), (0, 0), children=[
        # Bottom left: the joystick. Its pivot sits at the bottom-right corner
        # (the joystick maths relies on it).
        ui("Joystick", "bl", (420, 80), (320, 320), pivot=(1, 0),
           comps=[image("joystick_base", rgba(1, 1, 1, 0.8), raycast=True),
                  comp("Virtualjoystick", Joystickimage="./Allcontrols/Joystick/JoystickKnob")],
           children=[ui("JoystickKnob", "c", (0, 0), (150, 150),
                        comps=[image("joystick_knob", rgba(1, 1, 1, 0.95))])]),
        # Bottom right: fire, zoom toggle above it, crouch and jump beside it;
        # far enough apart that each can grow to 140 % about its centre.
        hold_button("Fire", "br", (-70, 70), (260, 260), "Shootnow", "Stopshootnow", "FIRE",
                    icon="crosshair", color=rgba(0.86, 0.24, 0.16, 0.85), caption_size=40,
                    pivot=(1, 0)),
        button("Zoom", "br", (-165, 410), (140, 140), "CheckZoomstatus", caption="ZOOM",
               icon="circle", pivot=(1, 0), caption_size=26),
        button("Crouch", "br", (-415, 70), (140, 140), "CheckCrouchStatus", caption="CROUCH",
               pivot=(1, 0), caption_size=26),
        hold_button("Jump", "br", (-415, 270), (140, 140), "CheckJumpfunc", "DisableJumpe",
                    "JUMP", pivot=(1, 0), caption_size=26),
        # Right edge: the scope's zoom slider, clear of the zoom button and the
        # kills card on a wide screen too.
        slider("Allcontrols/ZoomSlider", "mr", (-10, 120), (120, 360), True, "CheckZoomSlidervalue", 0, 1,
               0, pivot=(1, 0.5)),
        # Top left: pause with the mini-map under it, the health bar beside.
        button("Pause", "tl", (40, -40), (120, 120), "Showpauseset", pivot=(0, 1)),
    ])
    # The pause button has no picture of its own: two bars.
    pause = controls["children"][-1]
    pause["children"] = [
        ui("BarL", "c", (-14, 0), (16, 52), comps=[image("white", WHITE)]),
        ui("BarR", "c", (14, 0), (16, 52), comps=[image("white", WHITE)]),
    ]
    health = card("HealthBar", "tl", (190, -62), (440, 52), pivot=(0, 1), children=[
        filled("HealthFill", "fill", (0, 0), (-12, -12), "health_bar", GREEN,
               fillMethod="Horizontal", fillOrigin=0, fillAmount=1.0),
        label("HealthLabel", "HEALTH", 24, color=SOFT_WHITE),
    ])
    # Clear of the objective card on a 4:3 screen, and of the largest joystick
    # on a 21:9 one.
    minimap = card("Minimap", "tl", (40, -210), (260, 260), pivot=(0, 1), children=[
        ui("MapView", "fill", (0, 0), (-16, -16),
           comps=[comp("RawImage", renderTexture=MINIMAP, color=WHITE, raycastTarget=False)]),
        ui("MapPlayer", "c", (0, 0), (26, 26), comps=[image("star", AMBER)]),
    ])
    timer = card("TimerCard", "tc", (0, -30), (260, 96), pivot=(0.5, 1), children=[
        label("Timertext", "1:00", 60),
    ])
    objective = card("ObjectiveCard", "tc", (0, -140), (1100, 58), pivot=(0.5, 1), children=[
        label("Objectivetext", "", 28, color=SOFT_WHITE, bold=False),
    ])
    kills = card("KillsCard", "tr", (-40, -40), (300, 100), pivot=(1, 1), children=[
        ui("KillsIcon", "ml", (24, 0), (64, 64), pivot=(0, 0.5),
           comps=[image("crosshair", AMBER)]),
        ui("Targettext", "fill", (50, 0), (-100, 0), comps=[text("0 / 0", 54)]),
    ])
    controls["children"] += [health, minimap, timer, objective, kills]

    crosshair = ui("Crosshair", "c", (0, 0), (120, 120), comps=[image("crosshair", WHITE)])
    # Shown and hidden by its image alone (the rifle switches it), centred at
    # the picture's native size so the vignette covers the screen.
    scope = ui("Sniperscope", "c", (0, 0), (2560, 1080),
               comps=[image("scope", WHITE, enabled=False)])
    # A shot through the scope lights its rim, never the reticle's centre.
    scope_flash = ui("Scopeflash", "c", (0, 0), (1080, 1080), active=False,
                     comps=[image("scope_flash", WHITE), comp("Disableit", Timedelay=0.07)])
    # Inside the controls, behind every button: it goes with them when the
    # final-kill replay or an end panel hides the controls.
    controls["children"].insert(0, scope)
    controls["children"].insert(1, scope_flash)
    headshot = card("Headshot", "c", (0, 220), (560, 110), active=False,
                    comps=[comp("Disableit", Timedelay=1.5)],
                    children=[label("HeadshotText", "HEADSHOT!", 64, color=AMBER)])
    cause = card("Causetext", "c", (0, 120), (1200, 110), active=False,
                 children=[label("CauseLabel", "", 44)])
    chopper = card("ChopperAlert", "tc", (0, -220), (820, 80), active=False, pivot=(0.5, 1),
                   children=[label("ChopperText", "HELICOPTER INCOMING!", 40, color=AMBER)])
    captions = captions_panel()
    # Over the scope and the crosshair alike; the image is shown only while it flashes.
    marker = ui("Hitmarker", "c", (0, 0), (110, 110), comps=[
        image("hitmarker", WHITE, enabled=False),
        comp("AudioSource", volume=0.8),
        comp("Hitmarker", Markerimage={"object": "./Hitmarker", "component": "Image"},
             Source={"object": "./Hitmarker", "component": "AudioSource"},
             Hitsound="hit_tick", Killsound="kill_confirm")])
    hit = ui("HitOverlay", "fill", (0, 0), (0, 0), active=False,
             comps=[image("vignette", rgba(0.8, 0.05, 0.05, 0.45)),
                    comp("Disableit", Timedelay=0.6)])

    # The end panel, shared by level complete and level fail.
    def stat(name, caption, y, value_name, icon=None):
        kids = [label("Caption", caption, 34, anchor="ml", pos=(40, 0), box=(360, 60),
                      color=DIM, align="MiddleLeft"),
                ui(value_name, "mr", (-40, 0), (220, 60), pivot=(1, 0.5),
                   comps=[text("0", 44, WHITE, "MiddleRight")])]
        if icon:
            kids.append(ui("Coin", "mr", (-270, 0), (52, 52), pivot=(1, 0.5),
                           comps=[image(icon, WHITE)]))
        return ui(name, "tc", (0, y), (780, 70), pivot=(0.5, 1), children=kids)

    end_panel = ui("Levelcompleteset", "fill", (0, 0), (0, 0), active=False,
                   comps=[image("white", rgba(0, 0, 0, 0.55), raycast=True)], children=[
        card("Card", "c", (0, 0), (900, 760), color=CARD_SOLID, children=[
            # Written by the level controller: complete or failed, and why.
            label("Title", "MISSION REPORT", 56, anchor="tc", pos=(0, -30), box=(820, 80)),
            label("Cause", "", 32, anchor="tc", pos=(0, -100), box=(820, 50), color=AMBER),
            stat("KillsRow", "KILLS", -150, "Totalkills"),
            stat("HeadshotsRow", "HEADSHOTS", -230, "Totalheadshots"),
            stat("RewardRow", "REWARD", -310, "Totalreward", icon="coin"),
            stat("CoinsRow", "COINS", -390, "Totalcoinstext", icon="coin"),
            button("Nextbutton", "bc", (0, 170), (460, 130), "Gotohomenow", caption="NEXT",
                   color=AMBER, caption_size=48, pivot=(0.5, 0)),
            button("Replaybutton", "bc", (-340, 170), (180, 130), "Playreplay",
                   caption="REPLAY", caption_size=30, pivot=(0.5, 0), component="Replayoffer",
                   color=rgba(0.16, 0.18, 0.24, 0.95)),
            button("Watchvideo", "bc", (0, 40), (460, 120), "WatchvideGetReward",
                   caption="WATCH VIDEO  +1000", caption_size=30, pivot=(0.5, 0),
                   icon=None, color=rgba(0.16, 0.18, 0.24, 0.95)),
        ]),
    ])
    pause_panel = ui("Pauseset", "fill", (0, 0), (0, 0), active=False,
                     comps=[image("white", rgba(0, 0, 0, 0.55), raycast=True)], children=[
        card("Card", "c", (0, 0), (860, 760), color=CARD_SOLID, children=[
            label("Title", "PAUSED", 60, anchor="tc", pos=(0, -40), box=(760, 90)),
            button("Controlsbutton", "tc", (0, -370), (420, 120), "Opencontrols",
                   caption="CONTROLS", caption_size=36, pivot=(0.5, 1),
                   component="Controlspanel", color=rgba(0.16, 0.18, 0.24, 0.95)),
            label("SensitivityCaption", "LOOK SENSITIVITY", 30, anchor="tc", pos=(0, -160),
                  box=(760, 50), color=DIM),
            slider("Pauseset/Card/SensitivitySlider", "tc", (0, -220), (640, 120), False,
                   "CheckSlidervaluefunc", 0, 10, 5, pivot=(0.5, 1),
                   target="./Pauseset/Card/SensitivitySlider", component="Checkslidervalue",
                   extra=[comp("Checkslidervalue",
                               _Slidervalue="./Pauseset/Card/SensitivitySlider")]),
            button("Resumebutton", "bc", (-180, 60), (320, 130), "Hidepauseset",
                   caption="RESUME", color=AMBER, caption_size=44, pivot=(0.5, 0)),
            button("Homebutton", "bc", (180, 60), (320, 130), "Gotohomenow", caption="HOME",
                   caption_size=44, pivot=(0.5, 0), color=rgba(0.16, 0.18, 0.24, 0.95)),
        ]),
        # Over the card, and closed with the pause panel.
        controls_page("Controlsset", hud_click),
    ])
    resume_page = ui("Resumepageset", "fill", (0, 0), (0, 0), active=False,
                     comps=[image("white", rgba(0, 0, 0, 0.6), raycast=True)], children=[
        card("Card", "c", (0, 0), (820, 680), color=CARD_SOLID, children=[
            label("Title", "CONTINUE?", 60, anchor="tc", pos=(0, -40), box=(760, 90)),
            ui("Countdown", "c", (0, 40), (260, 260), children=[
                ui("Ring", "fill", (0, 0), (0, 0),
                   comps=[image("circle", rgba(1, 1, 1, 0.14))]),
                filled("Resumefillimg", "fill", (0, 0), (0, 0), "circle", AMBER,
                       fillMethod="Radial360", fillOrigin=2, fillAmount=1.0,
                       fillClockwise=False),
            ]),
            button("Watchvideobutton", "bc", (0, 60), (520, 130), "Watchvideobuttonclicked",
                   caption="WATCH VIDEO TO CONTINUE", caption_size=30, color=AMBER,
                   pivot=(0.5, 0)),
        ]),
    ])
    tutorial = tutorial_panels()
    loading = ui("Loadingset", "fill", (0, 0), (0, 0), active=False,
                 comps=[image("white", rgba(0.04, 0.05, 0.07, 1.0), raycast=True)], children=[
        label("Loadingtext", "LOADING...", 40, anchor="bc", pos=(0, 140), box=(1600, 80),
              color=SOFT_WHITE, bold=False),
        label("LoadingTitle", "VANTAGE", 110, anchor="c", pos=(0, 60), box=(1200, 160),
              color=AMBER),
    ])
    audio = obj("Audio", children=[
        obj("Ambience", comps=[comp("AudioSource", clip="ambience", loop=True, volume=0.35)]),
        obj("Othersounds", comps=[comp("AudioSource", volume=0.9)]),
    ])

    loading_texts = [
        "Breathe out slowly before you take the shot.",
        "Headshots end a fight at once and count for your report.",
        "Zoom in with the slider on the right for distant targets.",
        "Never hit a civilian: one innocent ends the mission.",
        "Crouch behind the wall when the shooters fire back.",
        "Better rifles pay off: check the armoury between missions.",
    ]
    control = comp(
        "UIcontrol",
        Crosshair="./Crosshair",
        Sniperscope="./Allcontrols/Sniperscope",
        # One scope picture per rifle, from the rifle list.
        Allsniperscopes=[r["scope"] for r in rifle_list()],
        Targettext="./Allcontrols/KillsCard/Targettext",
        Timertext="./Allcontrols/TimerCard/Timertext",
        LevelObjectivetext="./Allcontrols/ObjectiveCard/Objectivetext",
        Levelcausetext="./Causetext/CauseLabel",
        Causetextobj="./Causetext",
        Healthvalue="./Allcontrols/HealthBar/HealthFill",
        Hiteffect="./HitOverlay",
        # Light, medium and heavy: a red vignette, a rounded wash, a full wash.
        Bloodlevel1="vignette",
        Bloodlevel2="panel",
        Bloodlevel3="white",
        Headshotobj="./Headshot",
        Chopperalertmessageobj="./ChopperAlert",
        Mapset="./Allcontrols/Minimap",
        Allcontrols="./Allcontrols",
        _Zoomslider="./Allcontrols/ZoomSlider",
        Scopeflashobj="./Allcontrols/Scopeflash",
        Levelcompleteset="./Levelcompleteset",
        Totalkills="./Levelcompleteset/Card/KillsRow/Totalkills",
        Totalheadshots="./Levelcompleteset/Card/HeadshotsRow/Totalheadshots",
        Totalreward="./Levelcompleteset/Card/RewardRow/Totalreward",
        Totalcoinstext="./Levelcompleteset/Card/CoinsRow/Totalcoinstext",
        Nextbuttontext="./Levelcompleteset/Card/Nextbutton/Label",
        Endheadingtext="./Levelcompleteset/Card/Title",
        Endcausetext="./Levelcompleteset/Card/Cause",
        Pauseset="./Pauseset",
        Resumepageset="./Resumepageset",
        Resumefillimg="./Resumepageset/Card/Countdown/Resumefillimg",
        Loadingset="./Loadingset",
        Loadingtext="./Loadingset/Loadingtext",
        RandomLoadingtexts=loading_texts,
        Tutorialobj="./Tutorialobj",
        Ambiencesource="./Audio/Ambience",
        Othersoundsource="./Audio/Othersounds",
        Othersoundclips=["zoom_out", "zoom_in", "level_complete", "level_fail", "ui_click",
                         "crouch", "stand"],
    )
    root = obj("Canvas", layer=LAYER_UI, comps=[
        comp("Canvas", sortingOrder=0),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize",
             referenceResolution=[REF_W, REF_H], screenMatchMode="MatchWidthOrHeight",
             matchWidthOrHeight=0.5),
        comp("UiRaycaster"),
        control,
        comp("Captions", Lines=["./Captions/Line%d" % i for i in range(CAPTION_LINES)],
             Duration=3.0, Hornnearby=40.0),
        comp("Desktopcontrols", Fadeobjects=TOUCH_CONTROLS),
        comp("Pausebackkey"),
        # The zoom slider keeps its size: it is long enough for any thumb, and
        # a longer one meets the kills card on a wide screen.
        comp("Controlslayout", Mirrored="./Allcontrols",
             Mirroredpanels=["./Tutorialobj/Panel%d" % i for i in range(len(TUTORIAL_PANELS))],
             Sized=[c for c in TOUCH_CONTROLS if not c.endswith("ZoomSlider")]),
        comp("Controlspanel", Panel="./Pauseset/Controlsset",
             Valuetexts=controls_values("./Pauseset/Controlsset")),
        comp("Replayoffer", Button="./Levelcompleteset/Card/Replaybutton"),
    ], children=[crosshair, hit, controls, captions, marker, headshot, cause, chopper, tutorial,
                 end_panel, pause_panel, resume_page, loading, audio])
    return root


# ---------------------------------------------------------------- the player

# Every rifle of assets/data/rifles.json, by rifle index.
RIFLE_LIST = rifle_list()
RIFLES = [r["name"] for r in RIFLE_LIST]
RIFLE_DAMAGE = [r["damage"] for r in RIFLE_LIST]
SNIPERS = {r["name"] for r in RIFLE_LIST if r["kind"] == "sniper"}


def rifle(name):
    """A rifle of tools/gen_rifles.py, wired to the player's cameras."""
    cam = "./CameraRig/MainCamera"
    controller = "genericShooter" if name in SNIPERS else "GenericShooter_Assault"
    return inst("rifles/" + name, active=False, overrides=[
        {"path": ".", "component": controller, "fields": {
            "Cam": {"object": cam, "component": "Camera"},
            "weaponcamera": {"object": cam + "/WeaponCamera", "component": "Camera"},
            "player": ".", "weaponRoot": cam + "/WeaponRoot"}},
        {"path": ".", "component": "weaponSway", "fields": {"myCamera": cam}},
    ])


def final_bullet():
    """The final-kill replay's bullet on the layer its probe and the rifles' rays skip."""
    cam = "./CameraRig/MainCamera"
    bullet = "./Finalset/Bullet"
    return comp("Finalbullet",
                Bulletobj={"object": bullet, "component": "Rigidbody"},
                Maincamera={"object": cam, "component": "Camera"},
                Weaponcamera={"object": cam + "/WeaponCamera", "component": "Camera"},
                Followcamera={"object": bullet + "/Followcamera", "component": "Camera"},
                Bullettransform=bullet + "/BulletModel",
                Allanimators=[{"object": cam + "/WeaponRoot", "component": "Animator"}],
                Clips=["rifle_shot", "land"],
                Source={"object": bullet, "component": "AudioSource"},
                Allweapons=["./Finalset/Weapons/%sModel" % n for n in RIFLES],
                Trail=bullet + "/Trail")


def player_prefab():
    weapon_root = obj("WeaponRoot", layer=LAYER_WEAPON,
                      comps=[comp("Animator", controller=WEAPON_RIG)],
                      children=[rifle(n) for n in RIFLES])
    main_camera = obj("MainCamera", tag="MainCamera", layer=LAYER_PLAYER, pos=[0, 0, 0], comps=[
        comp("Camera", fieldOfView=60, nearClipPlane=0.2, farClipPlane=900,
             cullingMask=mask_except(LAYER_WEAPON, LAYER_MAPICON, LAYER_UI), depth=0,
             clearFlags="skybox"),
        comp("CameraControllesAssaults", _minYAngle=-60, _maxYAngle=30, _targetZoomVal=40),
        comp("AudioListener"),
    ], children=[
        obj("WeaponCamera", layer=LAYER_PLAYER, comps=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=10,
                 cullingMask=mask(LAYER_WEAPON), depth=1, clearFlags="depth"),
        ]),
        weapon_root,
    ])
    camera_rig = obj("CameraRig", pos=[0, 1.6, 0], layer=LAYER_PLAYER, comps=[
        comp("Animator", controller=CAMERA_RIG),
    ], children=[main_camera])
    map_camera = obj("MapCamera", pos=[0, 70, 0], rot=[90, 0, 0], layer=LAYER_PLAYER, comps=[
        comp("Camera", fieldOfView=60, nearClipPlane=1, farClipPlane=200,
             cullingMask=mask_except(LAYER_WEAPON, LAYER_UI, LAYER_PLAYER), depth=-1,
             clearFlags="solidColor", backgroundColor=rgba(0.16, 0.17, 0.2),
             targetTexture=MINIMAP, frameInterval=2),
    ])
    map_icon = obj("Mapset", rot=[90, 0, 0], layer=LAYER_MAPICON, children=[
        part("Arrow", "box", [0, 0, 0], [4, 0.2, 6], "#FFB529", layer=LAYER_MAPICON),
        part("Tip", "box", [0, 0, 3.5], [2, 0.2, 2], "#FFE3A3", layer=LAYER_MAPICON),
    ])
    final_rig = obj("Finalset", active=False, layer=LAYER_PLAYER, children=[
        obj("Bullet", pos=[0, 1.6, 0.5], layer=LAYER_REPLAY, comps=[
            comp("Rigidbody", mass=0.02, isKinematic=True, useGravity=False),
            comp("SphereCollider", radius=0.05, isTrigger=True),
            comp("AudioSource", volume=1.0, playOnAwake=False),
            final_bullet(),
        ], children=[
            # A slim brass round, copper-tipped, about 8 mm across and 4 cm long.
            obj("BulletModel", layer=LAYER_REPLAY, children=[
                part("Case", "cylinder", [0, 0, -0.004], [0.008, 0.012, 0.008], "#D9A441",
                     rot=[90, 0, 0], material=MAT_BRASS, layer=LAYER_REPLAY),
                part("Tip", "sphere", [0, 0, 0.01], [0.0078, 0.0078, 0.02], "#C2703C",
                     material=MAT_BRASS, layer=LAYER_REPLAY),
            ]),
            # Stretched with the bullet's speed by the replay.
            part("Trail", "cylinder", [0, 0, -0.5], [0.0025, 0.5, 0.0025], "#E8ECF4",
                 rot=[90, 0, 0], material=MAT_TRAIL, layer=LAYER_REPLAY),
            # Close behind and beside the round, so it reads in the frame.
            obj("Followcamera", pos=[0.12, 0.045, -0.32], comps=[
                comp("Camera", fieldOfView=40, nearClipPlane=0.02, farClipPlane=900, depth=2,
                     cullingMask=mask_except(LAYER_MAPICON, LAYER_UI)),
            ]),
        ]),
        obj("Weapons", pos=[0.2, 1.45, 0.3], children=[
            inst("rifles/%sModel" % n, name=n + "Model", active=False) for n in RIFLES]),
    ])
    return obj("Player", tag="Player", layer=LAYER_PLAYER, comps=[
        comp("CharacterController", center=[0, 0.9, 0], radius=0.4, height=1.8),
        # What enemy bullets strike: a trigger, so neither the body's own mover
        # nor the rifles' rays meet it.
        comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.4, height=1.8, isTrigger=True),
        comp("playercontroller",
             mycamera="./CameraRig/MainCamera",
             weaponRoot="./CameraRig/MainCamera/WeaponRoot",
             Playercamanim="./CameraRig",
             Allguns=["./CameraRig/MainCamera/WeaponRoot/" + n for n in RIFLES],
             WeaponDamagevalues=RIFLE_DAMAGE,
             MapCamera="./MapCamera",
             Mapset="./Mapset",
             Finalset="./Finalset",
             myAudioSource="./Footsteps",
             Hurtsoundsource="./Hurt",
             footSounds=["footstep"],
             Jumpsounds=["land"],
             Hurtsounds=["hurt"],
             mb_AutoMove=False),
    ], children=[
        camera_rig,
        obj("Footsteps", comps=[comp("AudioSource", volume=0.6)]),
        obj("Hurt", comps=[comp("AudioSource", volume=0.9)]),
        map_camera,
        map_icon,
        final_rig,
    ])


# ---------------------------------------------------------------- the city

# Streets run along z (avenues at x = -60, 0, 60) and along x (at z = 0, 60, 120, 180).
AVENUES_X = [-60, 0, 60]
STREETS_Z = [0, 60, 120, 180]
ROAD_W = 12
CITY_X = (-120, 120)
CITY_Z = (-60, 240)

# Vantage roofs at the south edge, all facing north (+z) down the city.
# name: (x, z, storeys, width, depth)
VANTAGES = [
    ("VantageWest", -16, -16, 9, 14, 16),
    ("VantageCentre", 14, -17, 11, 14, 14),
    ("VantageEast", 46, -16, 8, 14, 16),
    ("VantageFar", -76, -16, 10, 14, 16),
    ("VantageTower", 76, -18, 12, 14, 14),
]


def spans(lo, hi, roads):
    cuts = [lo] + [v for r in roads for v in (r - ROAD_W / 2, r + ROAD_W / 2)] + [hi]
    return [(cuts[i], cuts[i + 1]) for i in range(0, len(cuts), 2)]


def vantage_building(name, x, z, storeys, w, d, look):
    h = storeys * STOREY
    lit = look == NIGHT
    glass = "#D99A45" if lit else GLASS_DAY
    glass_mat = MAT_WINDOW_LIT if lit else None
    kids = [obj("Body", pos=[0, h / 2, 0], scale=[w, h, d],
                comps=[mesh("box", "#B9A58A"), comp("BoxCollider", size=[1, 1, 1])])]
    for s in range(storeys):
        kids.append(part("Windows%d" % (s + 1), "box", [0, s * STOREY + 1.6, 0],
                         [w + 0.1, 1.5, d + 0.1], glass, material=glass_mat))
    for i in range(2):
        xx = -w / 2 + w * (i + 1) / 3
        zz = -d / 2 + d * (i + 1) / 3
        for side, sign in (("N", 1), ("S", -1)):
            kids.append(part("PillarX%d%s" % (i + 1, side), "box", [xx, h / 2, sign * d / 2],
                             [0.9, h, 0.2], "#B9A58A"))
        for side, sign in (("E", 1), ("W", -1)):
            kids.append(part("PillarZ%d%s" % (i + 1, side), "box", [sign * w / 2, h / 2, zz],
                             [0.2, h, 0.9], "#B9A58A"))
    kids.append(part("Roof", "box", [0, h + 0.1, 0], [w, 0.2, d], "#6A6560", collider=True))
    # A low, thin wall to aim over: the eye, 1.6 m up, clears it looking 40 degrees down.
    t = 0.25
    for side, pos, size in [("N", [0, h + 0.45, d / 2 - t / 2], [w, 0.5, t]),
                            ("S", [0, h + 0.45, -d / 2 + t / 2], [w, 0.5, t]),
                            ("W", [-w / 2 + t / 2, h + 0.45, 0], [t, 0.5, d]),
                            ("E", [w / 2 - t / 2, h + 0.45, 0], [t, 0.5, d])]:
        kids.append(part("Parapet" + side, "box", pos, size, "#8B857D", collider=True))
    # Invisible walls along the parapets, taller than any jump: the player stays
    # on the roof. Shots and the replay bullet pass through them.
    bounds = []
    wall_h = 3.0
    for side, pos, size in [("N", [0, h + 0.2 + wall_h / 2, d / 2 - t / 2], [w, wall_h, t]),
                            ("S", [0, h + 0.2 + wall_h / 2, -d / 2 + t / 2], [w, wall_h, t]),
                            ("W", [-w / 2 + t / 2, h + 0.2 + wall_h / 2, 0], [t, wall_h, d]),
                            ("E", [w / 2 - t / 2, h + 0.2 + wall_h / 2, 0], [t, wall_h, d])]:
        bounds.append(obj("Bound" + side, pos=pos, scale=size, comps=[
            comp("BoxCollider", size=[1, 1, 1], raycastTarget=False)]))
    kids.append(obj("Bounds", children=bounds))
    kids.append(part("StairHut", "box", [-w / 2 + 2.5, h + 1.4, -d / 2 + 2.5], [3.5, 2.6, 3.5],
                     "#8B857D", collider=True))
    kids.append(inst("City/Crate", name="RoofCrate", pos=[w / 2 - 2, h + 0.2, -d / 2 + 2]))
    return obj(name, pos=[x, 0, z], children=kids)


def city(look, seed):
    rnd = random.Random(seed)
    suffix = "Night" if look == NIGHT else ""
    kids = []
    x0, x1 = CITY_X
    z0, z1 = CITY_Z
    # Walkable ground under the city, roads on it, block slabs raised as kerbs;
    # the land beyond is only looked at. Roads and slabs cover all of the
    # ground but a rim, and the ground covers the land under the city: only
    # the rim and the land around are drawn, as what is drawn to be hidden
    # costs a software rasteriser nearly what is seen.
    gx0, gx1, gz0, gz1 = x0 - 6, x1 + 6, z0 - 6, z1 + 6
    kids.append(obj("Ground", pos=[(gx0 + gx1) / 2, -0.5, (gz0 + gz1) / 2],
                    scale=[gx1 - gx0, 1, gz1 - gz0],
                    comps=[comp("BoxCollider", size=[1, 1, 1]), comp("NavWalkable")]))
    ground = SIDEWALK if look == DAY else "#3A3F4C"
    rim = 6
    kids.append(obj("GroundRim", children=[
        part("RimS", "box", [(gx0 + gx1) / 2, -0.5, gz0 + rim / 2], [gx1 - gx0, 1, rim], ground),
        part("RimN", "box", [(gx0 + gx1) / 2, -0.5, gz1 - rim / 2], [gx1 - gx0, 1, rim], ground),
        part("RimW", "box", [gx0 + rim / 2, -0.5, (gz0 + gz1) / 2], [rim, 1, gz1 - gz0 - 2 * rim],
             ground),
        part("RimE", "box", [gx1 - rim / 2, -0.5, (gz0 + gz1) / 2], [rim, 1, gz1 - gz0 - 2 * rim],
             ground)]))
    lx0, lx1, lz0, lz1 = -700, 700, 90 - 700, 90 + 700
    land = GRASS if look == DAY else "#2E3A2A"
    kids.append(obj("Land", children=[
        part("LandW", "box", [(lx0 + gx0) / 2, -0.53, (lz0 + lz1) / 2], [gx0 - lx0, 1, lz1 - lz0],
             land),
        part("LandE", "box", [(gx1 + lx1) / 2, -0.53, (lz0 + lz1) / 2], [lx1 - gx1, 1, lz1 - lz0],
             land),
        part("LandS", "box", [(gx0 + gx1) / 2, -0.53, (lz0 + gz0) / 2], [gx1 - gx0, 1, gz0 - lz0],
             land),
        part("LandN", "box", [(gx0 + gx1) / 2, -0.53, (gz1 + lz1) / 2], [gx1 - gx0, 1, lz1 - gz1],
             land)]))
    roads = []
    for ax in AVENUES_X:
        roads.append(part("Avenue%+d" % ax, "box", [ax, 0.01, (z0 + z1) / 2],
                          [ROAD_W, 0.02, z1 - z0 + 12], ASPHALT, collider=True, walkable=True))
    for sz in STREETS_Z:
        roads.append(part("Street%+d" % sz, "box", [0, 0.012, sz], [x1 - x0 + 12, 0.02, ROAD_W],
                          ASPHALT, collider=True, walkable=True))
    # Lane markings: dashes down the middle of each avenue within sight.
    for ax in AVENUES_X:
        for zz in range(z0 + 6, z1, 10):
            if any(abs(zz - sz) < ROAD_W / 2 + 1 for sz in STREETS_Z):
                continue
            roads.append(part("Dash", "box", [ax, 0.03, zz], [0.25, 0.02, 3.0], MARKING))
    for sz in STREETS_Z:
        for ax in AVENUES_X:
            # Zebra crossing on the north side of each crossroads.
            for i in range(5):
                roads.append(part("Zebra", "box", [ax - 4 + i * 2, 0.03, sz + ROAD_W / 2 + 1.5],
                                  [1.0, 0.02, 2.5], MARKING))
    kids.append(obj("Roads", children=roads))

    blocks = []
    vantage_blocks = []
    bi = 0
    for (bx0, bx1) in spans(x0, x1, AVENUES_X):
        for (bz0, bz1) in spans(z0, z1, STREETS_Z):
            bi += 1
            cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
            w, d = bx1 - bx0, bz1 - bz0
            bkids = [
                part("Sidewalk", "box", [0, 0.09, 0], [w, 0.18, d], SIDEWALK, collider=True,
                     walkable=True),
                part("KerbN", "box", [0, 0.1, d / 2 - 0.15], [w, 0.2, 0.3], KERB),
                part("KerbS", "box", [0, 0.1, -d / 2 + 0.15], [w, 0.2, 0.3], KERB),
                part("KerbW", "box", [-w / 2 + 0.15, 0.1, 0], [0.3, 0.2, d], KERB),
                part("KerbE", "box", [w / 2 - 0.15, 0.1, 0], [0.3, 0.2, d], KERB),
            ]
            south = bz1 <= 0
            if not south:
                # Four lots; each gets a building, some keep a plaza with trees.
                lots = [(-w / 4, -d / 4), (w / 4, -d / 4), (-w / 4, d / 4), (w / 4, d / 4)]
                for li, (lx, lz) in enumerate(lots):
                    if rnd.random() < 0.18 and cz < 150:
                        bkids.append(inst("City/Tree", name="Tree",
                                          pos=[lx + rnd.uniform(-3, 3), 0.18,
                                               lz + rnd.uniform(-3, 3)]))
                        continue
                    # Low in front of the vantage roofs so the streets stay in sight,
                    # tall at the back for a skyline.
                    if cz < 60:
                        kinds = ["Shop", "Shop", "Block"]
                    elif cz < 120:
                        kinds = ["Shop", "Block", "Office"]
                    else:
                        kinds = ["Tower", "Office", "Slab", "Block"]
                    kind = rnd.choice(kinds)
                    bw, bd, _ = BUILDINGS[kind]
                    turn = rnd.choice([0, 90]) if kind == "Slab" else rnd.choice([0, 90, 180, 270])
                    prefab = "City/" + kind + (suffix if look == DAY or rnd.random() < 0.65
                                               else "")
                    facade = rnd.choice(FACADES)
                    over = [{"path": p, "component": "MeshRenderer", "fields": {"color": facade}}
                            for p in ["Body"] + pillar_paths(kind)]
                    bkids.append(inst(prefab, name=kind, pos=[lx, 0.18, lz], rot=[0, turn, 0],
                                      overrides=over))
                # Street furniture along the kerbs.
                for sx in (-w / 2 + 1.2, w / 2 - 1.2):
                    bkids.append(inst("City/Streetlight" + suffix, name="Streetlight",
                                      pos=[sx, 0.18, rnd.uniform(-d / 3, d / 3)],
                                      rot=[0, 90 if sx < 0 else -90, 0]))
            else:
                vantage_blocks.append((bx0, bx1, bz0, bz1))
            blocks.append(obj("Block%d" % bi, pos=[cx, 0, cz], children=bkids))
    kids.append(obj("Blocks", children=blocks))

    # The vantage buildings on the south edge.
    kids.append(obj("Vantages", children=[
        vantage_building(n, x, z, s, w, d, look) for (n, x, z, s, w, d) in VANTAGES]))

    # Parked cars along the avenues, cover in the streets.
    cars = []
    for ax in AVENUES_X:
        for side in (-1, 1):
            zz = 12.0
            while zz < 175:
                zz += rnd.uniform(14, 32)
                if any(abs(zz - sz) < ROAD_W / 2 + 3 for sz in STREETS_Z):
                    continue
                colour = rnd.choice(CAR_COLOURS)
                cars.append(inst("City/Car" + suffix, name="Car",
                                 pos=[ax + side * (ROAD_W / 2 - 1.3), 0, zz],
                                 rot=[0, 0 if side > 0 else 180, 0],
                                 overrides=[{"path": "Body", "component": "MeshRenderer",
                                             "fields": {"color": colour}}]))
    kids.append(obj("ParkedCars", children=cars))
    cover = []
    for i in range(22):
        ax = rnd.choice(AVENUES_X)
        sz = rnd.choice(STREETS_Z[:3])
        px = ax + rnd.uniform(-4, 4)
        pz = sz + rnd.choice([-1, 1]) * rnd.uniform(ROAD_W / 2 + 4, 22)
        if rnd.random() < 0.5:
            cover.append(inst("City/Crate", name="Crate", pos=[px, 0, pz],
                              rot=[0, rnd.uniform(0, 90), 0]))
            if rnd.random() < 0.5:
                cover.append(inst("City/Crate", name="Crate", pos=[px + 0.2, 1.2, pz + 0.1],
                                  rot=[0, rnd.uniform(0, 90), 0]))
        else:
            cover.append(inst("City/Barrier", name="Barrier", pos=[px, 0, pz],
                              rot=[0, rnd.choice([0, 90]) + rnd.uniform(-10, 10), 0]))
    kids.append(obj("Cover", children=cover))

    # Hills of low boxes far away give the skyline depth through the fog.
    skyline = []
    for i in range(26):
        ang = i / 26 * math.tau
        dist = rnd.uniform(330, 420)
        hh = rnd.uniform(25, 70)
        ww = rnd.uniform(25, 45)
        skyline.append(part("Far", "box", [math.sin(ang) * dist, hh / 2, 90 + math.cos(ang) * dist],
                            [ww, hh, ww], "#8C8F99" if look == DAY else "#1B2233",
                            material=MAT_WINDOW_LIT if look == NIGHT and i % 3 == 0 else None,
                            rot=[0, rnd.uniform(0, 90), 0]))
    kids.append(obj("Skyline", children=skyline))
    return obj("City", children=kids)


def pillar_paths(kind):
    w, d, _ = BUILDINGS[kind]
    cols = 3 if w >= 16 else 2
    rows = 3 if d >= 16 else 2
    return ["PillarX%d%s" % (i + 1, side) for i in range(cols) for side in "NS"] + \
           ["PillarZ%d%s" % (i + 1, side) for i in range(rows) for side in "EW"]


# ---------------------------------------------------------------- the scene

def environment(look):
    if look == DAY:
        sun = comp("Light", color=rgba(1.0, 0.86, 0.68), intensity=1.15)
        sun_rot = [28, -55, 0]
        settings = comp("RenderSettings", ambientColor=rgba(0.46, 0.43, 0.47), fog=True,
                        fogColor=rgba(0.92, 0.78, 0.64), fogStart=90, fogEnd=460,
                        skyTopColor=rgba(0.33, 0.52, 0.82),
                        skyHorizonColor=rgba(0.98, 0.8, 0.6),
                        skyGroundColor=rgba(0.5, 0.45, 0.42))
    else:
        sun = comp("Light", color=rgba(0.55, 0.64, 0.95), intensity=0.45)
        sun_rot = [50, 30, 0]
        settings = comp("RenderSettings", ambientColor=rgba(0.16, 0.19, 0.3), fog=True,
                        fogColor=rgba(0.05, 0.07, 0.15), fogStart=70, fogEnd=380,
                        skyTopColor=rgba(0.01, 0.02, 0.09),
                        skyHorizonColor=rgba(0.08, 0.12, 0.28),
                        skyGroundColor=rgba(0.03, 0.04, 0.08))
    return obj("Environment", comps=[settings], children=[
        obj("Sun", rot=sun_rot, comps=[sun]),
    ])


def patrol_route(level, vx, vz):
    """Street points 40-150 m from the vantage: where the level's walkers will go."""
    kind = level % 3
    if kind == 0:
        ax = min(AVENUES_X, key=lambda a: abs(a - (vx + 12)))
        return [[ax + 3, 0, vz + dz] for dz in (55, 80, 105, 130)]
    sz = STREETS_Z[1] if kind == 1 else STREETS_Z[2]
    span = 50 if kind == 1 else 30
    return [[vx + dx, 0, sz + 2] for dx in (-span, -span / 3, span / 3, span)]


def level_setups(parity):
    """Set-up i is level i + 1; levels of the scene's parity carry full markers,
    the others only their vantage point."""
    setups = []
    for i in range(LEVELS):
        level = i + 1
        vn, vx, vz, vs, vw, vd = VANTAGES[i % len(VANTAGES)]
        roof = vs * STOREY + 0.2
        # Stand right behind the north parapet, facing up the city.
        marker = obj("Playerposition", pos=[vx + missions.MARKER_DX.get(level, 0), roof,
                                            vz + vd / 2 - 0.7],
                     comps=[comp("Setplayerposition")])
        kids = [marker]
        if level % 2 == parity:
            route = patrol_route(level, vx, vz)
            kids += [
                obj("Enemies"), obj("Civilians"), traffic(level),
                obj("Paths", children=[obj("Path1", children=[
                    obj("Waypoint%d" % (k + 1), pos=p) for k, p in enumerate(route)])]),
                obj("Failpoints", children=[obj("Failpoint1", pos=route[-1])]),
            ]
        # A level's characters are authored apart (tools/gen_characters.py) as one
        # prefab per level; it joins its set-up whenever it exists.
        population = "characters/Population%d" % level
        if level % 2 == parity and os.path.exists(
                os.path.join(ASSETS, "prefabs", population + ".json")):
            # Level 1's waits for the tutorial to switch it on.
            kids.append(inst(population, name="Population",
                             active=False if level == 1 else None))
        setups.append(obj("Level%d" % level, active=(level == 1 + (1 - parity)),
                          children=kids))
    return obj("Levels", comps=[
        comp("Levelshandler", Alllevels=["Levels/Level%d" % (i + 1) for i in range(LEVELS)],
             Level1players="Levels/Level1/Population" if parity == 1 else None),
    ], children=setups)


def pool_manager():
    fields = {k: v for k, v in POOL_KINDS}
    return obj("Poolmanager", comps=[comp("Poolmanager", **fields)])


def scene(look, parity, seed):
    vn, vx, vz, vs, vw, vd = VANTAGES[0]
    start = [vx, vs * STOREY + 0.2, vz + vd / 2 - 0.7]
    player = inst("Player", name="Player", pos=start, overrides=[
        {"path": ".", "component": "playercontroller",
         "fields": {"_Joystickinput": "Canvas/Allcontrols/Joystick"}},
        {"path": "CameraRig/MainCamera", "component": "CameraControllesAssaults",
         "fields": {"_Raycaster": "Canvas"}},
    ])
    return {"name": "Ingame%d" % (2 - parity), "objects": [
        environment(look),
        city(look, seed),
        inst("HUD", name="Canvas", overrides=[
            {"path": ".", "component": "UIcontrol", "fields": level_tables()}]),
        # The pop-ups the ad manager opens after a level (tools/gen_popups.py).
        inst("Popups/LevelPopups", name="LevelPopups"),
        player,
        pool_manager(),
        level_setups(parity),
    ]}


def render_assets():
    """Glowing surfaces of the night scene and effects, and the mini-map's render target."""
    return {
        "render/materials/%s.json" % MAT_WINDOW_LIT:
            {"color": "#D99A45", "lit": False, "emissive": [0.55, 0.36, 0.14, 1]},
        "render/materials/%s.json" % MAT_LAMP:
            {"color": "#FFE3A3", "lit": False, "emissive": [1.0, 0.9, 0.65, 1]},
        "render/materials/%s.json" % MAT_HEADLIGHT:
            {"color": "#FFF4D0", "lit": False, "emissive": [1.0, 0.96, 0.85, 1]},
        "render/materials/%s.json" % MAT_TAILLIGHT:
            {"color": "#FF3B30", "lit": False, "emissive": [1.0, 0.2, 0.15, 1]},
        "render/materials/%s.json" % MAT_FLASH:
            {"color": "#FFD27A", "lit": False, "emissive": [1.0, 0.82, 0.45, 1]},
        # Polished metal keeps a glint of its own, by night too.
        "render/materials/%s.json" % MAT_BRASS:
            {"color": "#D9A441", "lit": True, "emissive": [0.32, 0.22, 0.07, 1]},
        "render/materials/%s.json" % MAT_SHADOW:
            {"color": rgba(0, 0, 0, 0.4), "lit": False, "transparent": True},
        "render/materials/%s.json" % MAT_DUST:
            {"color": rgba(1, 1, 1, 1), "lit": True, "transparent": True},
        "render/materials/%s.json" % MAT_TRAIL:
            {"color": rgba(0.92, 0.94, 1.0, 0.4), "lit": False, "transparent": True,
             "emissive": [0.45, 0.46, 0.5, 0.4]},
        "render/materials/%s.json" % MAT_BEAM:
            {"color": rgba(1.0, 0.96, 0.82, 0.22), "lit": False, "transparent": True,
             "emissive": [0.35, 0.33, 0.25, 0.35]},
        "render/materials/%s.json" % MAT_SIREN_RED:
            {"color": "#FF2A1F", "lit": False, "emissive": [1.0, 0.1, 0.05, 1]},
        "render/materials/%s.json" % MAT_SIREN_BLUE:
            {"color": "#2A5CFF", "lit": False, "emissive": [0.15, 0.3, 1.0, 1]},
        "render/textures/%s.json" % MINIMAP: {"width": 256, "height": 256},
    }


def anim_assets():
    """The camera rig's stances and shake, and the weapon's breathing and walking bob."""
    crouch = -0.75

    def clip(length, loop, path, keys):
        return {"length": length, "loop": loop, "tracks": [{"path": path, "position": keys}]}

    clips = {
        "cam_stand": clip(0.1, False, "MainCamera", [[0, [0, 0, 0]]]),
        "cam_crouch_down": clip(0.25, False, "MainCamera", [[0, [0, 0, 0]], [0.25, [0, crouch, 0]]]),
        "cam_stand_up": clip(0.25, False, "MainCamera", [[0, [0, crouch, 0]], [0.25, [0, 0, 0]]]),
        "cam_shake_stand": clip(0.4, False, "MainCamera", [
            [0, [0, 0, 0]], [0.05, [0.06, 0.04, 0]], [0.1, [-0.05, -0.03, 0]],
            [0.18, [0.04, 0.02, 0]], [0.26, [-0.02, -0.01, 0]], [0.4, [0, 0, 0]]]),
        "cam_shake_crouch": clip(0.4, False, "MainCamera", [
            [0, [0, crouch, 0]], [0.05, [0.06, crouch + 0.04, 0]],
            [0.1, [-0.05, crouch - 0.03, 0]], [0.18, [0.04, crouch + 0.02, 0]],
            [0.4, [0, crouch, 0]]]),
        "weapon_idle": clip(3.0, True, ".", [
            [0, [0, 0, 0]], [1.5, [0, -0.006, 0]], [3.0, [0, 0, 0]]]),
        "weapon_walk": clip(0.7, True, ".", [
            [0, [0, 0, 0]], [0.175, [0.012, -0.018, 0]], [0.35, [0, 0, 0]],
            [0.525, [-0.012, -0.018, 0]], [0.7, [0, 0, 0]]]),
        "weapon_jump": clip(0.3, False, ".", [[0, [0, 0, 0]], [0.3, [0, -0.05, 0]]]),
    }

    def when(param, mode="if", threshold=0):
        return {"parameter": param, "mode": mode, "threshold": threshold}

    camera = {
        "parameters": [{"name": n, "type": "trigger"} for n in ("Crouchmode", "Normalmode", "Shake")],
        "defaultState": "Stand",
        "states": [
            {"name": "Stand", "clip": "cam_stand", "loop": False},
            {"name": "Crouch", "clip": "cam_crouch_down", "loop": False},
            {"name": "StandUp", "clip": "cam_stand_up", "loop": False},
            {"name": "ShakeStand", "clip": "cam_shake_stand", "loop": False},
            {"name": "ShakeCrouch", "clip": "cam_shake_crouch", "loop": False},
        ],
        "transitions": [
            {"from": "Stand", "to": "Crouch", "conditions": [when("Crouchmode")]},
            {"from": "StandUp", "to": "Crouch", "conditions": [when("Crouchmode")]},
            {"from": "ShakeStand", "to": "Crouch", "conditions": [when("Crouchmode")]},
            {"from": "Crouch", "to": "StandUp", "conditions": [when("Normalmode")]},
            {"from": "ShakeCrouch", "to": "StandUp", "conditions": [when("Normalmode")]},
            {"from": "StandUp", "to": "Stand", "exitTime": 1.0},
            {"from": "Stand", "to": "ShakeStand", "conditions": [when("Shake")]},
            {"from": "Crouch", "to": "ShakeCrouch", "conditions": [when("Shake")]},
            {"from": "ShakeStand", "to": "Stand", "exitTime": 1.0},
            {"from": "ShakeCrouch", "to": "Crouch", "exitTime": 1.0},
        ],
    }
    weapon = {
        "parameters": [{"name": "speed", "type": "float"}, {"name": "grounded", "type": "bool",
                                                            "default": 1},
                       {"name": "jump", "type": "bool"},
                       # Set by each rifle as it is drawn; no state reads it yet.
                       {"name": "twohanded", "type": "bool"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": "weapon_idle"},
            {"name": "Walk", "clip": "weapon_walk"},
            {"name": "Jump", "clip": "weapon_jump", "loop": False},
        ],
        "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [when("speed", "greater", 0.5)]},
            {"from": "Walk", "to": "Idle", "conditions": [when("speed", "less", 0.5)]},
            {"from": "any", "to": "Jump", "conditions": [when("jump")],
             "canTransitionToSelf": False},
            {"from": "Jump", "to": "Idle", "conditions": [when("jump", "ifNot")]},
        ],
    }
    out = {"anim/clips/%s.json" % n: c for n, c in clips.items()}
    out["anim/%s.json" % CAMERA_RIG] = camera
    out["anim/%s.json" % WEAPON_RIG] = weapon
    return out


def main():
    written = []
    for rel, data in sorted(anim_assets().items()):
        written.append(write_json(rel, data))
    for rel, data in sorted(render_assets().items()):
        written.append(write_json(rel, data))
    prefabs = {}
    for look in (DAY, NIGHT):
        for kind in BUILDINGS:
            n, p = building_prefab(kind, look)
            prefabs[n] = p
        for make in (car_prefab, streetlight_prefab):
            n, p = make(look)
            prefabs[n] = p
    for make in (crate_prefab, barrier_prefab, tree_prefab, filled_image_prefab):
        n, p = make()
        prefabs[n] = p
    for k in range(1, VEHICLE_KINDS + 1):
        n, p = vehicle_prefab(k)
        prefabs[n] = p
    prefabs.update(effect_prefabs())
    prefabs["HUD"] = hud_prefab()
    prefabs["Player"] = player_prefab()
    for name, data in sorted(prefabs.items()):
        written.append(write_json("prefabs/%s.json" % name, data))
    written.append(write_json("scenes/Ingame1.json", scene(DAY, 1, 11)))
    written.append(write_json("scenes/Ingame2.json", scene(NIGHT, 0, 22)))
    for p in written:
        print(os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
