#!/usr/bin/env python3
"""Writes the character templates ("AIplayer<N>"), their carried objects and
marker, their animator controller and clips, their cloth materials, and the
populations of the level 2 and level 3 set-ups.

The game never runs this; it is how the character data is authored. Run it
after changing a look, a pose or a population, then commit it with its output:

    python3 tools/gen_characters.py

Standard library only; the output is deterministic.
"""

import json
import math
import os
import sys

import missions

from content import ASSETS, ROOT, comp, obj, placement, r3, write_json  # noqa: E402


# Bones are on their own layer; rays hit everything but 18, and 10 only bleeds.
LAYER_BONES = 12
CONTROLLER = "AIplayer"


def inst(prefab, name=None, pos=None, rot=None, overrides=None, active=None, comps=None):
    o = {"prefab": prefab}
    if name:
        o["name"] = name
    t = placement(pos, rot)
    if t:
        o["transform"] = t
    if active is not None:
        o["active"] = active
    if overrides:
        o["overrides"] = overrides
    if comps:
        o["components"] = comps
    return o


def mesh(primitive, color, material=None):
    c = comp("MeshRenderer", primitive=primitive, color=color)
    if material:
        c["material"] = material
    return c


def shape(name, primitive, pos, size, color, rot=None, material=None):
    """A visible piece without a collider."""
    return obj(name, pos=pos, rot=rot, scale=size, comps=[mesh(primitive, color, material)])


# ---------------------------------------------------------------- materials

ENEMY_CLOTH = {
    "cloth_black": "#1E1F24",
    "cloth_charcoal": "#33353B",
    "cloth_olive": "#3B4130",
    "cloth_navy": "#1E2740",
    "cloth_maroon": "#3E1C20",
}
CIVIL_CLOTH = {
    "cloth_yellow": "#F2C230",
    "cloth_sky": "#4FA3E0",
    "cloth_coral": "#F06B55",
    "cloth_mint": "#5FD39A",
    "cloth_pink": "#E872B0",
    "cloth_orange": "#F2913A",
    "cloth_white": "#EDEBE6",
}
MAT_ARROW = "arrow_red"
# Unlit white: each marker tints its own shape with its palette's colour.
MAT_MARKER = "marker_glow"
MAT_FLASH = "muzzle_glow"


def materials():
    for name, colour in list(ENEMY_CLOTH.items()) + list(CIVIL_CLOTH.items()):
        write_json("render/materials/%s.json" % name, {"color": colour, "lit": True})
    write_json("render/materials/%s.json" % MAT_FLASH,
               {"color": "#FFD75A", "lit": False, "emissive": [1.0, 0.8, 0.3, 1.0]})
    write_json("render/materials/%s.json" % MAT_MARKER, {"color": "#FFFFFF", "lit": False})
    write_json("render/materials/%s.json" % MAT_ARROW,
               {"color": "#FF2A1F", "lit": False, "emissive": [1.0, 0.1, 0.05, 1.0]})


# ---------------------------------------------------------------- skeleton

# name, parent, local pivot, collider, mass, joint, hit multiplier
# Collider: ("box", size, centre) | ("sphere", radius, centre) | ("capsule", r, h, centre)
BONES = [
    ("Hips", None, (0, 0.98, 0), ("box", (0.34, 0.22, 0.22), (0, 0, 0)), 12, None, 2),
    ("Torso", "Hips", (0, 0.08, 0), ("box", (0.4, 0.5, 0.24), (0, 0.25, 0)), 18,
     ("cone", (0, 1, 0), 20, 20, 15), 2),
    ("Head", "Hips/Torso", (0, 0.52, 0), ("sphere", 0.13, (0, 0.11, 0)), 5,
     ("cone", (0, 1, 0), 35, 35, 30), 4),
    ("UpperArmL", "Hips/Torso", (-0.26, 0.46, 0), ("capsule", 0.065, 0.32, (0, -0.14, 0)), 2.5,
     ("cone", (0, -1, 0), 70, 70, 30), 1),
    ("LowerArmL", "Hips/Torso/UpperArmL", (0, -0.29, 0),
     ("capsule", 0.055, 0.3, (0, -0.13, 0)), 1.5, ("hinge", (1, 0, 0), -130, 0), 1),
    ("UpperArmR", "Hips/Torso", (0.26, 0.46, 0), ("capsule", 0.065, 0.32, (0, -0.14, 0)), 2.5,
     ("cone", (0, -1, 0), 70, 70, 30), 1),
    ("LowerArmR", "Hips/Torso/UpperArmR", (0, -0.29, 0),
     ("capsule", 0.055, 0.3, (0, -0.13, 0)), 1.5, ("hinge", (1, 0, 0), -130, 0), 1),
    ("UpperLegL", "Hips", (-0.1, -0.06, 0), ("capsule", 0.085, 0.46, (0, -0.21, 0)), 7,
     ("cone", (0, -1, 0), 50, 30, 15), 1),
    ("LowerLegL", "Hips/UpperLegL", (0, -0.44, 0), ("capsule", 0.07, 0.46, (0, -0.22, 0)), 4,
     ("hinge", (1, 0, 0), 0, 130), 1),
    ("UpperLegR", "Hips", (0.1, -0.06, 0), ("capsule", 0.085, 0.46, (0, -0.21, 0)), 7,
     ("cone", (0, -1, 0), 50, 30, 15), 1),
    ("LowerLegR", "Hips/UpperLegR", (0, -0.44, 0), ("capsule", 0.07, 0.46, (0, -0.22, 0)), 4,
     ("hinge", (1, 0, 0), 0, 130), 1),
]


def bone_path(name):
    for n, parent, *_ in BONES:
        if n == name:
            return (parent + "/" if parent else "") + n
    raise KeyError(name)


ALL_BONE_PATHS = [bone_path(b[0]) for b in BONES]


def collider_comp(c):
    if c[0] == "box":
        return comp("BoxCollider", size=r3(c[1]), center=r3(c[2]))
    if c[0] == "sphere":
        return comp("SphereCollider", radius=c[1], center=r3(c[2]))
    return comp("CapsuleCollider", radius=c[1], height=c[2], center=r3(c[3]))


def joint_comp(j, parent):
    connected = bone_path(parent.split("/")[-1])
    if j[0] == "cone":
        return comp("ConeTwistJoint", connectedBody=connected, axis=r3(j[1]), swingSpan1=j[2],
                    swingSpan2=j[3], twistSpan=j[4])
    return comp("HingeJoint", connectedBody=connected, axis=r3(j[1]), useLimits=True,
                minAngle=j[2], maxAngle=j[3])


def visuals(bone, look):
    """The rounded pieces a bone carries, coloured by the look."""
    skin, shirt, sleeve, pants, shoes, hair = (look[k] for k in
                                               ("skin", "shirt", "sleeve", "pants", "shoes",
                                                "hair"))
    if bone == "Hips":
        return [shape("Pelvis", "capsule", (0, 0.0, 0), (0.35, 0.13, 0.23), pants)]
    if bone == "Torso":
        return [shape("Chest", "capsule", (0, 0.26, 0), (0.41, 0.27, 0.25), shirt,
                      material=look.get("material")),
                shape("Neck", "cylinder", (0, 0.52, 0), (0.1, 0.05, 0.1), skin)]
    if bone == "Head":
        kids = [shape("Face", "sphere", (0, 0.12, 0), (0.22, 0.26, 0.23), skin),
                shape("EyeL", "sphere", (-0.045, 0.14, 0.105), (0.03, 0.03, 0.02), "#1A1A1A"),
                shape("EyeR", "sphere", (0.045, 0.14, 0.105), (0.03, 0.03, 0.02), "#1A1A1A")]
        if look.get("hat"):
            hat = look["hat"]
            kids += [shape("Hat", "cylinder", (0, 0.225, -0.005), (0.235, 0.04, 0.245), hat),
                     shape("HatBrim", "box", (0, 0.205, 0.12), (0.2, 0.02, 0.12), hat)]
        else:
            kids.append(shape("Hair", "sphere", (0, 0.17, -0.015), (0.235, 0.18, 0.245), hair))
        return kids
    if bone.startswith("UpperArm"):
        return [shape("Sleeve", "capsule", (0, -0.14, 0), (0.13, 0.17, 0.13), sleeve)]
    if bone.startswith("LowerArm"):
        forearm = sleeve if look.get("longsleeves") else skin
        return [shape("Forearm", "capsule", (0, -0.13, 0), (0.11, 0.16, 0.11), forearm),
                shape("Hand", "sphere", (0, -0.3, 0.01), (0.09, 0.1, 0.09), skin)]
    if bone.startswith("UpperLeg"):
        return [shape("Thigh", "capsule", (0, -0.21, 0), (0.17, 0.24, 0.17), pants)]
    if bone.startswith("LowerLeg"):
        return [shape("Shin", "capsule", (0, -0.21, 0), (0.14, 0.24, 0.14), pants),
                shape("Foot", "box", (0, -0.44, 0.05), (0.12, 0.08, 0.27), shoes)]
    return []


CARRY_SLOTS = ["Cap", "Headset", "Suitcase", "Bomb", "Gun", "Bag"]
CARRY_PARENT = {"Cap": "Head", "Headset": "Head", "Suitcase": "LowerArmR", "Bomb": "Torso",
                "Gun": "LowerArmR", "Bag": "Torso"}


def skeleton(look, extra_children):
    """Nested bones, each with its body, collider, joint, hit box and pieces."""
    nodes = {}
    for name, parent, pivot, collider, mass, joint, multiplier in BONES:
        comps = [comp("Rigidbody", mass=mass, isKinematic=True, drag=0.05, angularDrag=0.5),
                 collider_comp(collider)]
        if joint:
            comps.append(joint_comp(joint, parent))
        comps.append(comp("Hitbox", _Aiproperties=".", Multiplier=multiplier,
                          CheckTrigger=(name == "Hips")))
        node = obj(name, pos=pivot, comps=comps, tag="Headshot" if name == "Head" else "Hitbox",
                   layer=LAYER_BONES, children=visuals(name, look) + extra_children.get(name, []))
        nodes[name] = node
        if parent:
            nodes[parent.split("/")[-1]].setdefault("children", []).append(node)
    return nodes["Hips"]


# ---------------------------------------------------------------- carried objects

def carried_prefabs():
    dark = "#26272B"
    write_json("prefabs/characters/Cap.json", obj("Cap", children=[
        shape("Crown", "sphere", (0, 0.2, -0.005), (0.25, 0.14, 0.26), "#C23B2E"),
        shape("Brim", "box", (0, 0.2, 0.13), (0.21, 0.02, 0.13), "#C23B2E"),
    ]))
    write_json("prefabs/characters/Headset.json", obj("Headset", children=[
        shape("Band", "box", (0, 0.255, 0), (0.25, 0.03, 0.05), dark),
        shape("CupL", "sphere", (-0.12, 0.12, 0), (0.05, 0.09, 0.08), dark),
        shape("CupR", "sphere", (0.12, 0.12, 0), (0.05, 0.09, 0.08), dark),
        shape("Mic", "box", (-0.09, 0.06, 0.07), (0.015, 0.015, 0.12), dark, rot=(0, -30, 0)),
    ]))
    write_json("prefabs/characters/Suitcase.json", obj("Suitcase", children=[
        shape("Case", "box", (0, -0.5, 0), (0.11, 0.32, 0.44), "#5A3A22"),
        shape("Handle", "box", (0, -0.33, 0), (0.04, 0.03, 0.14), dark),
        shape("Lock", "box", (0.06, -0.42, 0), (0.01, 0.04, 0.1), "#C9A44A"),
    ]))
    sticks = [shape("Stick%d" % i, "cylinder", (-0.12 + 0.08 * i, 0.22, 0.15),
                    (0.06, 0.1, 0.06), "#C8302A") for i in range(4)]
    write_json("prefabs/characters/Bomb.json", obj("Bomb", children=[
        shape("Vest", "box", (0, 0.24, 0), (0.44, 0.34, 0.28), "#3A3D2E"),
        shape("Wires", "box", (0, 0.34, 0.146), (0.3, 0.02, 0.01), "#E8D33A"),
        shape("Timer", "box", (0, 0.14, 0.15), (0.1, 0.06, 0.02), "#111111"),
        shape("Light", "sphere", (0.035, 0.14, 0.162), (0.02, 0.02, 0.02), "#FF2A1F",
              material=MAT_ARROW),
    ] + sticks))
    write_json("prefabs/characters/Gun.json", obj("Gun", pos=(0, -0.27, 0.03), children=[
        # The barrel runs along the forearm: aimed when the arm points ahead.
        shape("Receiver", "box", (0, -0.12, 0.03), (0.07, 0.42, 0.11), dark),
        shape("Barrel", "cylinder", (0, -0.46, 0.05), (0.04, 0.14, 0.04), "#18181B"),
        shape("Magazine", "box", (0, -0.14, 0.12), (0.05, 0.08, 0.14), dark, rot=(15, 0, 0)),
        shape("Stock", "box", (0, 0.16, 0.0), (0.06, 0.2, 0.13), "#4A3628"),
    ]))
    write_json("prefabs/characters/Bag.json", obj("Bag", children=[
        shape("Pack", "box", (0, 0.27, -0.19), (0.32, 0.38, 0.16), "#2F5D4E"),
        shape("Flap", "box", (0, 0.43, -0.2), (0.33, 0.08, 0.17), "#244A3E"),
        shape("StrapL", "box", (-0.12, 0.3, 0.125), (0.04, 0.4, 0.01), "#244A3E"),
        shape("StrapR", "box", (0.12, 0.3, 0.125), (0.04, 0.4, 0.01), "#244A3E"),
    ]))
    write_json("prefabs/characters/Arrow.json", arrow_marker())
    write_json("prefabs/characters/Muzzleflash.json", obj("Muzzleflash", pos=(0, -0.9, 0.08),
                                                           active=False, children=[
        shape("Core", "sphere", (0, 0, 0), (0.12, 0.2, 0.12), "#FFE27A", material=MAT_FLASH),
        shape("Spike", "box", (0, -0.1, 0), (0.04, 0.3, 0.04), "#FFB347", material=MAT_FLASH),
    ]))


# The enemy's marker: one shape per kind of enemy, so the kinds tell apart
# without colour (Markerstyle picks the shape and tints it). Each palette has
# one colour per kind, in the order of the shapes; the first is the old red
# pin's glow. The colour-blind palette keeps every pair apart under protan,
# deutan and tritan vision.
MARKER_KINDS = ["Enemy", "Shooter", "Bomber", "Taker"]
MARKER_COLOURS = ["#FF442B", "#FF9A1F", "#FFE01F", "#E040FB"]
MARKER_SAFE_COLOURS = ["#D55E00", "#56B4E9", "#F0E442", "#FFFFFF"]


def arrow_marker():
    def part(name, primitive, pos, size, rot=None):
        return shape(name, primitive, pos, size, "#FFFFFF", rot=rot, material=MAT_MARKER)

    shapes = {
        # A pin pointing down at the enemy.
        "Enemy": [part("Tip", "box", (0, 0, 0), (0.3, 0.3, 0.3), rot=(0, 0, 45)),
                  part("Stem", "box", (0, 0.32, 0), (0.14, 0.36, 0.14))],
        # A cross: this one fires back.
        "Shooter": [part("BarA", "box", (0, 0.15, 0), (0.5, 0.13, 0.1), rot=(0, 0, 45)),
                    part("BarB", "box", (0, 0.15, 0), (0.5, 0.13, 0.1), rot=(0, 0, -45))],
        # A round disc facing the player: the bomb.
        "Bomber": [part("Disc", "cylinder", (0, 0.15, 0), (0.42, 0.05, 0.42), rot=(90, 0, 0))],
        # A bar over a dot: the hostage taker.
        "Taker": [part("Bar", "box", (0, 0.27, 0), (0.13, 0.4, 0.1)),
                  part("Dot", "box", (0, -0.05, 0), (0.13, 0.13, 0.1))],
    }
    return obj("Arrow", pos=(0, 2.35, 0), comps=[
        comp("Lookplayer"),
        comp("Markerstyle", Shapes=MARKER_KINDS, Colours=MARKER_COLOURS,
             Safecolours=MARKER_SAFE_COLOURS),
    ], children=[obj(k, active=None if i == 0 else False, children=shapes[k])
                 for i, k in enumerate(MARKER_KINDS)])


# ---------------------------------------------------------------- templates

SKIN = ["#E7B99A", "#C68B62", "#8D5A3B", "#F1CDB0", "#A86E4B"]

ENEMIES = {
    1: dict(skin=SKIN[0], shirt="#1E1F24", sleeve="#1E1F24", pants="#23262E", shoes="#111111",
            hair="#2A1E17", hat="#15161A", longsleeves=True, carry="Gun",
            materials=["cloth_black", "cloth_charcoal"]),
    2: dict(skin=SKIN[1], shirt="#33353B", sleeve="#33353B", pants="#17181C", shoes="#1A1A1A",
            hair="#111111", hat="#7A1E1E", longsleeves=True, carry="Gun",
            materials=["cloth_charcoal", "cloth_maroon"]),
    3: dict(skin=SKIN[3], shirt="#3B4130", sleeve="#3B4130", pants="#4A4634", shoes="#2B241C",
            hair="#5A4030", hat="#2C3024", longsleeves=True, carry="Gun",
            materials=["cloth_olive", "cloth_black"]),
    4: dict(skin=SKIN[2], shirt="#1B1C20", sleeve="#1B1C20", pants="#1B1C20", shoes="#0E0E0E",
            hair="#0E0E0E", hat=None, longsleeves=True, carry="Headset",
            materials=["cloth_black", "cloth_navy"]),
    5: dict(skin=SKIN[4], shirt="#1E2740", sleeve="#1E2740", pants="#20232B", shoes="#151515",
            hair="#1C1410", hat="#0F1422", longsleeves=True, carry="Suitcase",
            materials=["cloth_navy", "cloth_charcoal"]),
    6: dict(skin=SKIN[0], shirt="#2A2B2F", sleeve="#2A2B2F", pants="#2E3238", shoes="#141414",
            hair="#3A2A1E", hat="#1A1A1D", longsleeves=False, carry="Bomb",
            materials=["cloth_charcoal", "cloth_olive"]),
}
# The hostage scene: the taker (an enemy) and his hostage (an innocent).
ENEMIES[7] = dict(skin=SKIN[2], shirt="#3E1C20", sleeve="#3E1C20", pants="#1B1C20",
                  shoes="#111111", hair="#111111", hat="#15161A", longsleeves=True, carry="Gun",
                  materials=["cloth_maroon", "cloth_black"])
HOSTAGE = 8

# Gunmen that can fire from cover; spawners keep or drop the shooter.
SHOOTERS = (3,)
BOMBER = 6
TAKER = 7

CROWD = {
    20: dict(skin=SKIN[3], shirt="#F2C230", sleeve="#F2C230", pants="#3E6FB0", shoes="#EDEBE6",
             hair="#6B4A2B", hat=None, longsleeves=False, carry=None,
             materials=["cloth_yellow", "cloth_sky", "cloth_coral", "cloth_mint"]),
    21: dict(skin=SKIN[1], shirt="#E872B0", sleeve="#E872B0", pants="#EDEBE6", shoes="#B5533A",
             hair="#1F1712", hat=None, longsleeves=False, carry="Bag",
             materials=["cloth_pink", "cloth_orange", "cloth_white", "cloth_sky"]),
}
CIVILIANS = dict(CROWD)
CIVILIANS[HOSTAGE] = dict(skin=SKIN[0], shirt="#4FA3E0", sleeve="#4FA3E0", pants="#5A4A3A",
                          shoes="#3A2A1E", hair="#8A5A2B", hat=None, longsleeves=True, carry=None,
                          materials=["cloth_sky", "cloth_white"])


def template(number, look, enemy):
    look = dict(look)
    look["material"] = look["materials"][0]
    look["shirt"] = "#FFFFFF"  # the cloth material carries the colour
    extra = {}
    for slot in CARRY_SLOTS:
        extra.setdefault(CARRY_PARENT[slot], []).append(inst("characters/" + slot, name=slot))
    flash = []
    if number in SHOOTERS:
        # The firing effect really fires: bullets at the player while it shows.
        flash = [comp("AudioSource", playOnAwake=False, spatialBlend=1.0, volume=0.9,
                      minDistance=15.0),
                 comp("Gunfire", Firerate=1.5, Spread=0.6, Aimheight=1.3,
                      Shotsource=bone_path("LowerArmR") + "/Muzzleflash",
                      Shotsound="enemy_shot")]
    elif number == TAKER:
        flash = [comp("AudioSource", clip="enemy_shot", playOnAwake=True, spatialBlend=1.0,
                      volume=1.0, minDistance=15.0),
                 comp("Hostageshot")]
    extra.setdefault("LowerArmR", []).append(inst("characters/Muzzleflash", name="Muzzleflash",
                                                  comps=flash))
    hips = skeleton(look, extra)
    carry = look["carry"]
    # A soft dark disc at the feet sets the person on the ground.
    children = [hips, shape("Shadow", "cylinder", (0, 0.02, 0), (0.75, 0.004, 0.75),
                            [0, 0, 0, 0.4], material="contact_shadow")]
    if enemy:
        children.append(inst("characters/Arrow", name="Arrow", active=False))
    bones = ALL_BONE_PATHS
    slot_paths = ["%s/%s" % (bone_path(CARRY_PARENT[s]), s) for s in CARRY_SLOTS]
    ai = comp("AIproperties",
              _Typeofplayer="AIPlayer" if enemy else "Crowd",
              Shoudlrunaway=not enemy,
              Isholdinggun=carry == "Gun",
              _CurrentPlayerStatus="Idle",
              _Playeranim=".",
              _Thisagent=".",
              Walkspeed=1.6 if not enemy else 1.8,
              Runspeed=5.0,
              Allrigidbodyobjs=bones,
              _Extracarryobjects=carry or "None",
              Allobjectset=slot_paths,
              Shootparticle=bone_path("LowerArmR") + "/Muzzleflash",
              Arrowobj="Arrow" if enemy else None)
    comps = [
        ai,
        comp("NavAgent", speed=0.0, acceleration=12.0, angularSpeed=360.0, radius=0.3,
             height=1.8, stoppingDistance=0.0),
        comp("Animator", controller=CONTROLLER),
        comp("Ragdoll"),
        comp("Getrandomtextures", Objtoassignmat=bone_path("Torso") + "/Chest",
             Allmat=look["materials"]),
        # After the shirt is chosen: the night look brightens the colours it ends with.
        comp("Nightlook"),
    ]
    flash_path = bone_path("LowerArmR") + "/Muzzleflash"
    if number in SHOOTERS:
        comps.append(comp("Shootfunctionality", _Currentplayertype="Gangster", _playeranim=".",
                          _AIproperties=".", Shootparticle=flash_path))
    if number in (TAKER, HOSTAGE):
        comps.append(comp("Hostagefunctionality",
                          _Currentplayertype="Gangster" if number == TAKER else "Hostage",
                          _playeranim=".", _AIproperties=".",
                          Shootparticle=flash_path if number == TAKER else None, Timervalue=45))
    if number == BOMBER:
        # The blast scatters whoever stands near.
        comps.append(comp("CheckAIplayeralert"))
    write_json("prefabs/AIplayer%d.json" % number,
               obj("AIplayer%d" % number, tag="Enemy" if enemy else "Civilian", comps=comps,
                   children=children))


# ---------------------------------------------------------------- animation

def rot_track(path, keys):
    return {"path": path, "rotation": [[round(t, 3), r3(e)] for t, e in keys]}


def pos_track(path, keys):
    return {"path": path, "position": [[round(t, 3), r3(p)] for t, p in keys]}


HIPS_REST = (0, 0.98, 0)
P = {b[0]: bone_path(b[0]) for b in BONES}


def cycle(length, samples, fn):
    """Keys of a looping swing: fn(phase in [0, 1)) -> value, closed at the end."""
    return [(length * i / samples, fn(i / samples)) for i in range(samples + 1)]


def gait(name, length, leg, knee, arm, elbow, lean, bob, armed=False):
    s = lambda ph: math.sin(ph * math.tau)
    knee_bend = lambda ph, off: max(0.0, math.sin((ph + off) * math.tau)) * knee + knee * 0.15
    tracks = [
        pos_track(P["Hips"], cycle(length, 8, lambda ph: (0, HIPS_REST[1] - bob +
                                                          bob * abs(math.cos(ph * math.tau)), 0))),
        rot_track(P["Torso"], cycle(length, 8, lambda ph: (lean, 6 * s(ph), 0))),
        rot_track(P["UpperLegL"], cycle(length, 8, lambda ph: (-leg * s(ph), 0, 0))),
        rot_track(P["UpperLegR"], cycle(length, 8, lambda ph: (leg * s(ph), 0, 0))),
        rot_track(P["LowerLegL"], cycle(length, 8, lambda ph: (knee_bend(ph, 0.0), 0, 0))),
        rot_track(P["LowerLegR"], cycle(length, 8, lambda ph: (knee_bend(ph, 0.5), 0, 0))),
    ]
    if armed:
        tracks += [
            rot_track(P["UpperArmR"], [(0, (-35, 0, 5))]),
            rot_track(P["LowerArmR"], [(0, (-60, 0, 0))]),
            rot_track(P["UpperArmL"], [(0, (-45, 0, -20))]),
            rot_track(P["LowerArmL"], [(0, (-70, 0, 0))]),
        ]
    else:
        tracks += [
            rot_track(P["UpperArmL"], cycle(length, 8, lambda ph: (arm * s(ph), 0, -6))),
            rot_track(P["UpperArmR"], cycle(length, 8, lambda ph: (-arm * s(ph), 0, 6))),
            rot_track(P["LowerArmL"], [(0, (-elbow, 0, 0))]),
            rot_track(P["LowerArmR"], [(0, (-elbow, 0, 0))]),
        ]
    return name, {"length": length, "loop": True, "tracks": tracks}


def pose(name, bones, hips=HIPS_REST, length=1.0, loop=True, breathe=2.0):
    """A held pose: bone -> Euler degrees; the chest breathes a little."""
    tracks = [pos_track(P["Hips"], [(0, hips)])]
    torso = bones.pop("Torso", (0, 0, 0))
    tracks.append(rot_track(P["Torso"], [(0, torso),
                                         (length / 2, (torso[0] + breathe, torso[1], torso[2])),
                                         (length, torso)]))
    for bone in ["Head", "UpperArmL", "LowerArmL", "UpperArmR", "LowerArmR", "UpperLegL",
                 "LowerLegL", "UpperLegR", "LowerLegR"]:
        tracks.append(rot_track(P[bone], [(0, bones.get(bone, (0, 0, 0)))]))
    return name, {"length": length, "loop": loop, "tracks": tracks}


def clips():
    out = [
        pose("ai_idle", {"UpperArmL": (0, 0, -6), "UpperArmR": (0, 0, 6),
                         "LowerArmL": (-8, 0, 0), "LowerArmR": (-8, 0, 0)}, length=3.0),
        pose("ai_gunidle", {"UpperArmR": (-35, 0, 5), "LowerArmR": (-60, 0, 0),
                            "UpperArmL": (-45, 0, -20), "LowerArmL": (-70, 0, 0),
                            "UpperLegL": (0, 0, -4), "UpperLegR": (0, 0, 4)}, length=2.5),
        pose("ai_crouch", {"Torso": (25, 0, 0), "Head": (-15, 0, 0),
                           "UpperLegL": (-85, 0, -6), "LowerLegL": (110, 0, 0),
                           "UpperLegR": (-30, 0, 6), "LowerLegR": (120, 0, 0),
                           "UpperArmR": (-50, 0, 5), "LowerArmR": (-70, 0, 0),
                           "UpperArmL": (-40, 0, -10), "LowerArmL": (-80, 0, 0)},
             hips=(0, 0.55, -0.05), length=2.0),
        gait("ai_walk", 1.1, 25, 30, 22, 12, 3, 0.03),
        gait("ai_gunwalk", 1.1, 25, 30, 0, 0, 6, 0.03, armed=True),
        gait("ai_run", 0.62, 45, 70, 45, 75, 12, 0.06),
        gait("ai_gunrun", 0.62, 45, 70, 0, 0, 15, 0.06, armed=True),
        # Hunched over the wound, hand on the chest, one knee giving.
        pose("ai_injured", {"Torso": (32, 10, 0), "Head": (20, 0, 0),
                            "UpperArmL": (-55, 20, -30), "LowerArmL": (-110, 0, 0),
                            "UpperArmR": (-10, 0, 25), "LowerArmR": (-20, 0, 0),
                            "UpperLegL": (-20, 0, 0), "LowerLegL": (35, 0, 0),
                            "UpperLegR": (10, 0, 0), "LowerLegR": (5, 0, 0)},
             hips=(0, 0.9, 0), length=1.0, loop=False, breathe=6.0),
        # Both arms out straight along the line of fire.
        pose("ai_standshoot", {"Torso": (0, -15, 0), "Head": (0, 15, 0),
                               "UpperArmR": (-88, 0, 0), "LowerArmR": (-5, 0, 0),
                               "UpperArmL": (-80, 35, 0), "LowerArmL": (-25, 0, 0),
                               "UpperLegL": (-12, 0, -6), "UpperLegR": (10, 0, 6),
                               "LowerLegL": (8, 0, 0)}, length=0.8, breathe=1.0),
        pose("ai_aimhostage", {"Torso": (0, -10, 0), "UpperArmR": (-80, 20, 0),
                               "LowerArmR": (-5, 0, 0), "UpperArmL": (-60, -30, 0),
                               "LowerArmL": (-60, 0, 0), "UpperLegL": (-8, 0, -5),
                               "UpperLegR": (6, 0, 5)}, length=1.5),
        # Kneeling with hands behind the head.
        pose("ai_hostage", {"Torso": (8, 0, 0), "Head": (15, 0, 0),
                            "UpperArmL": (-150, 0, -50), "LowerArmL": (-120, 0, 0),
                            "UpperArmR": (-150, 0, 50), "LowerArmR": (-120, 0, 0),
                            "UpperLegL": (0, 0, -5), "LowerLegL": (90, 0, 0),
                            "UpperLegR": (0, 0, 5), "LowerLegR": (90, 0, 0)},
             hips=(0, 0.52, 0.02), length=2.0, breathe=4.0),
    ]
    for name, data in out:
        write_json("anim/clips/%s.json" % name, data)


def controller():
    trig = lambda n: {"parameter": n, "mode": "if"}
    true = lambda n: {"parameter": n, "mode": "if"}
    false = lambda n: {"parameter": n, "mode": "ifNot"}
    unarmed = {"parameter": "AnimVal", "mode": "equals", "threshold": 1}
    armed = {"parameter": "AnimVal", "mode": "notEqual", "threshold": 1}

    # Entering a state again uses the trigger up: a left-over one would pull the
    # character back later.
    def any_to(to, *conds, self_ok=True):
        return {"from": "any", "to": to, "conditions": list(conds), "canTransitionToSelf": self_ok}

    def move(src, to, *conds):
        return {"from": src, "to": to, "conditions": list(conds)}

    states = [("Idle", "ai_idle", True), ("Gunidle", "ai_gunidle", True),
              ("Crouch", "ai_crouch", True), ("Walk", "ai_walk", True),
              ("Gunwalk", "ai_gunwalk", True), ("Run", "ai_run", True),
              ("Gunrun", "ai_gunrun", True), ("Injured", "ai_injured", False),
              ("Injuredwalk", "ai_injured", False), ("Injuredrun", "ai_injured", False),
              ("Injuredshoot", "ai_injured", False),
              ("Standshoot", "ai_standshoot", True), ("Aimhostage", "ai_aimhostage", True),
              ("Hostage", "ai_hostage", True)]
    def after(src, to, *conds, t=1.0):
        tr = {"from": src, "to": to, "exitTime": t}
        if conds:
            tr["conditions"] = list(conds)
        return tr

    # A wound staggers from wherever the character stands, then returns it to
    # that gait; state transitions come after the any-state ones, so the wound
    # is tested per state.
    wounded_from = {"Idle": "Injured", "Gunidle": "Injured", "Crouch": "Injured",
                    "Aimhostage": "Injured", "Hostage": "Injured", "Walk": "Injuredwalk",
                    "Gunwalk": "Injuredwalk", "Run": "Injuredrun", "Gunrun": "Injuredrun",
                    "Standshoot": "Injuredshoot"}
    transitions = [
        any_to("Standshoot", trig("Standshoot")),
        any_to("Crouch", trig("Standtocrouch")),
        any_to("Gunidle", trig("Crouchtostand")),
        any_to("Aimhostage", trig("Criminalaimtohostage")),
        any_to("Hostage", trig("Hostageanim")),
        any_to("Walk", trig("Walk"), unarmed),
        any_to("Gunwalk", trig("Walk"), armed),
        any_to("Run", trig("Run"), unarmed),
        any_to("Gunrun", trig("Run"), armed),
        any_to("Crouch", trig("Idle"), true("Crouch")),
        any_to("Gunidle", trig("Idle"), false("Crouch"), true("Gun")),
        any_to("Idle", trig("Idle"), false("Crouch"), false("Gun")),
    ]
    transitions += [move(src, to, trig("Injured")) for src, to in wounded_from.items()]
    transitions += [
        # The stance flags are set at start while standing idle.
        move("Idle", "Crouch", true("Crouch")),
        move("Idle", "Gunidle", true("Gun")),
        after("Injured", "Idle"),
        after("Injuredwalk", "Walk", unarmed),
        after("Injuredwalk", "Gunwalk", armed),
        after("Injuredrun", "Run", unarmed),
        after("Injuredrun", "Gunrun", armed),
        after("Injuredshoot", "Standshoot"),
    ]
    params = [{"name": n, "type": "trigger"} for n in
              ["Idle", "Walk", "Run", "Standshoot", "Injured", "Standtocrouch", "Crouchtostand",
               "Criminalaimtohostage", "Hostageanim"]]
    params += [{"name": "AnimVal", "type": "int", "default": 0},
               {"name": "Gun", "type": "bool", "default": 0},
               {"name": "Crouch", "type": "bool", "default": 0}]
    write_json("anim/%s.json" % CONTROLLER, {
        "parameters": params,
        "defaultState": "Idle",
        "states": [{"name": n, "clip": c, "speed": 1, "loop": loop} for n, c, loop in states],
        "transitions": transitions,
    })


# ---------------------------------------------------------------- populations

def path_obj(name, points):
    return obj(name, children=[obj("P%d" % (i + 1), pos=(x, 0.05, z))
                               for i, (x, z) in enumerate(points)])


ROLE = {"Walk": "Move", "Run": "Run", "Idle": "Idle"}


def spawner(name, number, at, face, status="Idle", patrol=None, loop=False, flee=None,
            runaway=None, carry=None, kind=None, shooting="None"):
    """A spawner that makes one character of template `number` when the level
    starts. `kind` is "AIplayer" (enemy), "Normalplayer" (innocent) or "Crowd"
    (a random crowd look, type as the template has it)."""
    enemy = number in ENEMIES
    look = ENEMIES.get(number) or CIVILIANS.get(number) or {}
    fields = {
        "Playerindexnumber": number,
        "Healthvalue": 100,
        "Shouldrunaway": (not enemy) if runaway is None else runaway,
        "Isholdingun": (carry or look.get("carry")) == "Gun",
        "Ispatrolnow": loop,
        "Patrolpath": "Paths/" + patrol if patrol else None,
        "Extractionpath": "Paths/" + flee if flee else None,
        "_Playertype": kind or ("AIplayer" if enemy else "Normalplayer"),
        "_Extracarryobjects": carry or "None",
        "_Currentplayertype": ROLE[status],
        "_Shootingplayer": shooting,
        "Gizmoscolor": [1, 0, 0, 1] if enemy else [0.2, 0.8, 0.3, 1],
    }
    return obj(name, pos=(at[0], 0.05, at[1]), rot=(0, face, 0),
               comps=[comp("CreateAIplayer", **fields)])


def crowd(name, at, face, status="Idle", patrol=None, loop=False, flee=None):
    # The template number is a placeholder: crowd spawners draw 20 or 21.
    return spawner(name, 20, at, face, status, patrol, loop, flee, kind="Crowd")


def fail_point(name, at, size, tag="Failtrigger"):
    return obj(name, pos=(at[0], 1.0, at[1]), tag=tag,
               comps=[comp("BoxCollider", isTrigger=True, size=r3(size))])


def cover(name, shooter, eye, gap=1.4):
    """A barrier to duck behind, `gap` in front of a shooter, across his line to
    the player."""
    face = face_towards(shooter, eye)
    rad = math.radians(face)
    at = (shooter[0] + gap * math.sin(rad), shooter[1] + gap * math.cos(rad))
    return inst("City/Barrier", name=name, pos=(at[0], 0.0, at[1]), rot=(0, face + 90, 0))


def face_towards(at, target):
    return round(math.degrees(math.atan2(target[0] - at[0], target[1] - at[1])) % 360, 1)


def population(level, enemies, civilians, paths, fails, props=()):
    write_json("prefabs/characters/Population%d.json" % level, obj(
        "Population", children=[obj("Paths", children=[path_obj(n, p) for n, p in paths]),
                                obj("Enemies", children=enemies),
                                obj("Civilians", children=civilians),
                                obj("Failpoints", children=fails),
                                obj("Props", children=list(props))]))


def populations():
    # Level 1 (day), the first mission: the player on the west vantage roof at
    # (-16, 27, -8.7), looking north. It comes on after the tutorial. Three
    # gunmen stroll the market street (z = 60) 65-75 m off, in the open; the
    # only passers-by walk the far avenue (x = -60), well clear of the line of fire.
    population(1, enemies=[
        spawner("Patrol1", 1, (-34, 57), 90, "Walk", "MarketNorth", loop=True),
        spawner("Patrol2", 2, (4, 63), 270, "Walk", "MarketSouth", loop=True),
        spawner("Lookout", 1, (-12, 64), 180, "Idle"),
    ], civilians=[
        crowd("Walker1", (-64.5, 20), 0, "Walk", "AvenueWest", loop=True),
        crowd("Walker2", (-55.5, 110), 180, "Walk", "AvenueWestBack", loop=True),
    ], paths=[
        ("MarketNorth", [(-34, 57), (2, 57)]),
        ("MarketSouth", [(4, 63), (-30, 63)]),
        ("AvenueWest", [(-64.5, 20), (-64.5, 110)]),
        ("AvenueWestBack", [(-55.5, 110), (-55.5, 20)]),
    ], fails=[])

    # Level 2 (night): the player on the centre vantage roof at (14, 33, -10.7),
    # looking north up avenue x = 0 and across streets z = 60 and z = 120.
    eye2 = (14, -10.7)
    # The guard keeps the corner east of the avenue 60 crossing, 95 m off, where
    # the block in front just leaves him in sight; his barrier stands far enough
    # out that the default scope shows 70 px of him above it (at the street 120
    # corner, 140 m off, it left 37 px).
    guard = (70, 58)
    population(2, enemies=[
        spawner("Patrol1", 1, (3, 40), 0, "Walk", "Avenue0", loop=True),
        spawner("Patrol2", 2, (-20, 57), 90, "Walk", "Street60", loop=True),
        # Passive behind his barrier until wounded; then he turns and fires back.
        spawner("Guard", 3, guard, face_towards(guard, eye2), "Idle", "Corner",
                shooting="Shootplayer"),
        spawner("Courier", 5, (20, 63), 90, "Walk", "Courier", runaway=True,
                flee="EscapeWest"),
    ], civilians=[
        crowd("Walker1", (-4.5, 30), 0, "Walk", "Avenue0West", loop=True),
        crowd("Walker2", (40, 117), 270, "Walk", "Street120", loop=True),
        crowd("Bystander1", (-38, 50), 120, flee="CrowdWest"),
        crowd("Bystander2", (-36, 67), 200, flee="CrowdWest"),
        spawner("Bystander3", 21, (-24, 126), 160, flee="CrowdWest"),
    ], paths=[
        ("Avenue0", [(3, 40), (3, 100), (-3, 100), (-3, 40)]),
        ("Street60", [(-20, 57), (40, 57), (40, 54), (-20, 54)]),
        ("Corner", [guard]),
        ("Courier", [(20, 63), (44, 63)]),
        ("EscapeWest", [(10, 63), (-20, 63), (-45, 63)]),
        ("Avenue0West", [(-4.5, 30), (-4.5, 110)]),
        ("Street120", [(40, 117), (-10, 117)]),
        ("CrowdWest", [(-50, 60), (-50, 20)]),
    ], fails=[fail_point("EscapeWest", (-42, 60), (4, 2.5, 12))],
        props=[cover("GuardCover", guard, eye2, gap=1.8)])

    # Level 3 (day): the player on the east vantage roof at (49, 24, -8.7),
    # looking north up avenue x = 60 and along streets z = 60 and z = 120.
    eye3 = (49, -8.7)
    # The lookout watches avenue 60 by the gunman's corner, 86 m off: at street
    # 120, 130 m off, his barrier left 36 px of him in the default scope.
    lookout, gunman = (64, 72), (70, 66)
    taker, hostage = (64, 108), (64.4, 107.0)
    bomb = (30, 63)
    population(3, enemies=[
        spawner("Patrol1", 3, (55.5, 40), 0, "Walk", "Avenue60", loop=True),
        spawner("Patrol2", 1, (20, 57), 90, "Walk", "Street60", loop=True),
        # A gunman fires from cover in turns: up and shooting, down, up again;
        # the lookout only fires back once hit.
        spawner("Lookout", 3, lookout, face_towards(lookout, eye3), "Idle", "Lookout",
                shooting="Shootplayer"),
        spawner("Gunman", 3, gunman, face_towards(gunman, eye3), "Idle", "Gunman",
                shooting="Gangsters"),
        spawner("Bomber", 6, (110, 63), 270, "Walk", "Bomber", runaway=True,
                flee="EscapeWest"),
        spawner("Dealer", 5, (56.5, 80), 0, "Walk", "Dealer", loop=True),
        spawner("Taker", TAKER, taker, face_towards(taker, hostage), "Idle", "Taker"),
    ], civilians=[
        crowd("Walker1", (67.5, 20), 0, "Walk", "Avenue60East", loop=True),
        crowd("Walker2", (30, 123), 90, "Walk", "Street120", loop=True),
        spawner("Hostage", HOSTAGE, hostage, face_towards(hostage, eye3), "Idle"),
        # Waiting where the bomber is headed: his blast sends them running.
        crowd("Bystander1", (27, 66), 200, flee="CrowdNorth"),
        crowd("Bystander2", (33, 67), 160, flee="CrowdNorth"),
        spawner("Bystander3", 20, (24, 52), 20, kind="Normalplayer", flee="CrowdNorth"),
    ], paths=[
        ("Avenue60", [(55.5, 40), (55.5, 75), (54.5, 75), (54.5, 40)]),
        ("Street60", [(20, 57), (90, 57), (90, 54), (20, 54)]),
        ("Lookout", [lookout]),
        ("Gunman", [gunman]),
        ("Taker", [taker]),
        ("Bomber", [(110, 63), (bomb[0], 63)]),
        ("EscapeWest", [(60, 63), (20, 63), (-20, 63)]),
        ("Dealer", [(56.5, 80), (56.5, 100)]),
        ("Avenue60East", [(67.5, 20), (67.5, 110)]),
        ("Street120", [(30, 123), (80, 123)]),
        ("CrowdNorth", [(48, 61), (58, 95)]),
    ], fails=[fail_point("EscapeWest", (-17, 60), (4, 2.5, 12)),
              fail_point("Bombpoint", (bomb[0], 63), (4, 2.5, 4), tag="Bombtrigger")],
        props=[cover("LookoutCover", lookout, eye3, gap=1.8),
               cover("GunmanCover", gunman, eye3)])

    missions.populations(sys.modules[__name__])


def place_populations():
    """Puts each population under its level's set-up in the level scene, as one
    prefab instance named "Population"; re-running replaces it."""
    for level in [1, 2, 3] + sorted(missions.BUILDERS):
        scene = "Ingame2" if level % 2 == 0 else "Ingame1"
        path = os.path.join(ASSETS, "scenes", scene + ".json")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        levels = next(o for o in doc["objects"] if o.get("name") == "Levels")
        setup = next(o for o in levels["children"] if o.get("name") == "Level%d" % level)
        kids = [k for k in setup.get("children", []) if k.get("name") != "Population"]
        # Level 1's population waits for the tutorial to switch it on.
        kids.append(inst("characters/Population%d" % level, name="Population",
                         active=False if level == 1 else None))
        setup["children"] = kids
        write_json(os.path.join("scenes", scene + ".json"), doc)


def main():
    materials()
    carried_prefabs()
    for n, look in ENEMIES.items():
        template(n, look, True)
    for n, look in CIVILIANS.items():
        template(n, look, False)
    clips()
    controller()
    populations()
    place_populations()


if __name__ == "__main__":
    main()
