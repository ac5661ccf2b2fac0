#!/usr/bin/env python3
"""Writes the rifles and their effects as data: sniper rifle prefabs (model, hands,
firing point, muzzle flash, ejection point, clip player), assault rifle prefabs (model
with an open sight, firing point with the spread firer, "AnimCount" animator), the rifle
models shown by the final-kill rig, the casing, bullet-hole decals, impact sparks and
blood prefabs, and the rifles' clips. The game never runs this; its output is committed.

Run from the repository root: python3 tools/gen_rifles.py
"""
import json
import math
import os

import content  # noqa: E402
from content import ROOT, comp, obj, r3, write_json  # noqa: E402

# Rifle parts are small: keep a finer grid.
content.PRECISION = 4


LAYER_WEAPON = 9
LAYER_UNSHOT = 18
MAT_FLASH = "flash"
MAT_FIREGLOW = "fireglow"
MAT_FLAME = "flame"
MAT_TRAIL = "trail"

# The sniper rifles of assets/data/rifles.json, in their order there. Their
# scoped field of view is what the zoom toggle gives: a person 1.8 m tall 145 m
# away (the far end of the levels' ranges) stands at least 60 px tall on a 720 px
# screen with the first rifle; fullZoomFov is the slider's far end, twice the
# magnification, so the same person is at least 120 px tall. Body and stock
# colours are kept light enough for the scene's light to model them.
SNIPERS = [r for r in content.rifle_list() if r["kind"] == "sniper"]
METAL = "#5A636E"      # barrel and scope
METAL_DARK = "#3E454E"  # muzzle brake, scope ends

HIP = [0.24, -0.26, 0.62]
AIM = [0.0, -0.14, 0.5]
RETRACT = [0.24, -0.55, 0.35]


def part(name, primitive, pos, size, color, rot=None, material=None, layer=LAYER_WEAPON):
    m = comp("MeshRenderer", primitive=primitive, color=color)
    if material:
        m["material"] = material
    return obj(name, pos=pos, rot=rot, scale=size, comps=[m], layer=layer)


# ---------------------------------------------------------------- rifles

MODEL_PARTS = ["Stock", "Cheek", "Receiver", "Barrel", "Brake", "Scope", "ScopeFront",
               "ScopeBack", "Bolt", "Grip", "Magazine", "Bipod"]


def rifle_model(i, layer=LAYER_WEAPON):
    """The rifle as primitives, barrel along +z, receiver at the origin."""
    r = SNIPERS[i]
    name, body, accent = r["name"], r["look"]["body"], r["look"]["accent"]
    L = r["look"]["length"]
    return obj(name + "Model", layer=layer, children=[
        part("Stock", "box", [0, -0.03, -L * 0.36], [0.07, 0.13, L * 0.34], accent, layer=layer),
        part("Cheek", "box", [0, 0.05, -L * 0.3], [0.06, 0.04, L * 0.16], accent, layer=layer),
        part("Receiver", "box", [0, 0, 0], [0.08, 0.1, L * 0.36], body, layer=layer),
        part("Barrel", "cylinder", [0, 0.015, L * 0.42], [0.028, L * 0.25, 0.028], METAL,
             rot=[90, 0, 0], layer=layer),
        part("Brake", "cylinder", [0, 0.015, L * 0.67], [0.045, 0.04, 0.045], METAL_DARK,
             rot=[90, 0, 0], layer=layer),
        part("Scope", "cylinder", [0, 0.11, 0.02], [0.045, L * 0.16, 0.045], METAL,
             rot=[90, 0, 0], layer=layer),
        part("ScopeFront", "cylinder", [0, 0.11, 0.02 + L * 0.17], [0.065, 0.04, 0.065],
             METAL_DARK, rot=[90, 0, 0], layer=layer),
        part("ScopeBack", "cylinder", [0, 0.11, 0.02 - L * 0.15], [0.055, 0.03, 0.055],
             METAL_DARK, rot=[90, 0, 0], layer=layer),
        part("Bolt", "box", [0.06, 0.02, -0.05], [0.05, 0.025, 0.025], "#9A9EA3", layer=layer),
        part("Grip", "box", [0, -0.1, -0.1], [0.05, 0.14, 0.06], accent, rot=[15, 0, 0],
             layer=layer),
        part("Magazine", "box", [0, -0.09, 0.06], [0.055, 0.1, 0.09], "#1B1C1E", layer=layer),
        part("Bipod", "box", [0, -0.05, L * 0.3], [0.03, 0.03, 0.08], "#2A2C2F", layer=layer),
    ])


def rifle(i):
    r = SNIPERS[i]
    name, fov, delay, mag, reserve = (r["name"], r["scopeFov"], r["fireDelay"], r["magazine"],
                                      r["reserve"])
    length = r["look"]["length"]
    muzzle_z = length * 0.72
    model = {"prefab": "rifles/" + name + "Model", "name": "Model"}
    # Gloved hands round the grip and the fore-end, a bare wrist, rolled
    # sleeves of an olive jacket: rounded pieces, so the light gives them form.
    glove = "#7A6242"
    skin = "#D29A72"
    sleeve = "#5C6E44"
    cuff = "#46553A"
    hands = obj("Hands", layer=LAYER_WEAPON, children=[
        part("RightHand", "sphere", [0.0, -0.1, -0.12], [0.075, 0.085, 0.11], glove),
        part("RightThumb", "capsule", [-0.03, -0.07, -0.09], [0.025, 0.03, 0.025], glove,
             rot=[60, 0, 0]),
        part("RightWrist", "cylinder", [0.01, -0.12, -0.2], [0.06, 0.04, 0.06], skin,
             rot=[80, 0, 0]),
        part("RightCuff", "cylinder", [0.02, -0.135, -0.25], [0.095, 0.03, 0.095], cuff,
             rot=[80, 0, 0]),
        part("RightSleeve", "capsule", [0.03, -0.15, -0.36], [0.1, 0.13, 0.1], sleeve,
             rot=[80, 0, 0]),
        part("LeftHand", "sphere", [0.0, -0.055, length * 0.26], [0.085, 0.07, 0.11], glove),
        part("LeftWrist", "cylinder", [-0.03, -0.08, length * 0.2], [0.06, 0.04, 0.06], skin,
             rot=[75, 20, 0]),
        part("LeftCuff", "cylinder", [-0.045, -0.095, length * 0.16], [0.095, 0.03, 0.095],
             cuff, rot=[75, 20, 0]),
        part("LeftSleeve", "capsule", [-0.08, -0.12, length * 0.06], [0.1, 0.15, 0.1], sleeve,
             rot=[75, 20, 0]),
    ])
    flash = {"prefab": "effects/Muzzleflash%d" % (i + 1), "name": "Muzzle",
             "transform": {"position": r3([0, 0.015, muzzle_z])}}
    return obj(name, layer=LAYER_WEAPON, pos=HIP, comps=[
        comp("ClipPlayer", clips=["sniper_fire", "sniper_reload", "sniper_ready"],
             playAutomatically=False),
        comp("AudioSource", playOnAwake=False, volume=0.9),
        comp("weaponSway", maxrotate=15, speed=2, smooth=0.3),
        comp("genericShooter",
             normalposition=HIP, aimposition=AIM, retractPos=RETRACT, speed=2.0,
             aimFOV=fov, fullzoomFOV=r["fullZoomFov"], normalFOV=60, weaponaimFOV=40, weaponnormalFOV=50,
             twohanded=True, rayfirer="./Firepoint", projectilecount=1,
             currentammo=mag, ammo=reserve, ammoToReload=mag, DelayForShoot=delay,
             fireAnim="sniper_fire", reloadAnim="sniper_reload", readyAnim="sniper_ready",
             fireAnimSpeed=1.1,
             myAudioSource={"object": ".", "component": "AudioSource"},
             fireAudioSource={"object": "./Firepoint", "component": "AudioSource"},
             readySound="empty_click", reloadSound="reload", fireSound=r["fireSound"],
             emptySound="empty_click", muzzle="./Muzzle", shell="effects/Casing",
             shellPos="./ShellPos", shellejectdelay=0.45, clipShell="./Model/Magazine",
             GunMesh=["./Model/" + p for p in MODEL_PARTS], Hands="./Hands"),
    ], children=[
        model,
        hands,
        obj("Firepoint", pos=[0, 0.015, muzzle_z], layer=LAYER_WEAPON, comps=[
            comp("AudioSource", playOnAwake=False, volume=1.0),
            comp("raycastfire", impactnormal="effects/Decal",
                 impactnormalparticle="effects/ImpactSparks", BloodPart2="effects/Blood",
                 tracer="effects/Tracer"),
        ]),
        flash,
        obj("ShellPos", pos=[0.06, 0.03, -0.03], rot=[0, 90, 0], layer=LAYER_WEAPON),
    ])


# ---------------------------------------------------------------- assault rifles

# The assault rifles of assets/data/rifles.json, in their order there.
ASSAULTS = [r for r in content.rifle_list() if r["kind"] == "assault"]
ASSAULT_HIP = [0.2, -0.22, 0.5]
# The sight's centre sits on the camera's axis when aiming.
SIGHT_Y = 0.085
ASSAULT_AIM = [0.0, -SIGHT_Y, 0.3]
ASSAULT_RETRACT = [0.2, -0.5, 0.3]
MAT_REDDOT = "reddot"
# Hidden while aiming: everything but the sight, which is what you aim with.
ASSAULT_BODY = ["Stock", "Receiver", "Handguard", "Barrel", "FlashHider", "Grip",
                "Magazine", "Rail", "ChargingHandle"]
ASSAULT_CONTROLLER = "AssaultRifle"


def assault_model(i, layer=LAYER_WEAPON):
    """An automatic rifle as primitives, barrel along +z, receiver at the origin."""
    r = ASSAULTS[i]
    name, body, accent = r["name"], r["look"]["body"], r["look"]["accent"]
    L = r["look"]["length"]
    sy = SIGHT_Y
    frame = "#141517"
    return obj(name + "Model", layer=layer, children=[
        part("Stock", "box", [0, -0.02, -L * 0.36], [0.055, 0.1, L * 0.28], accent, layer=layer),
        part("Receiver", "box", [0, 0, 0], [0.065, 0.09, L * 0.38], body, layer=layer),
        part("Handguard", "box", [0, 0.0, L * 0.3], [0.07, 0.075, L * 0.24], accent,
             layer=layer),
        part("Barrel", "cylinder", [0, 0.01, L * 0.5], [0.024, L * 0.14, 0.024], "#17181A",
             rot=[90, 0, 0], layer=layer),
        part("FlashHider", "cylinder", [0, 0.01, L * 0.66], [0.036, 0.035, 0.036], "#0F1011",
             rot=[90, 0, 0], layer=layer),
        part("Grip", "box", [0, -0.085, -0.07], [0.045, 0.12, 0.055], accent, rot=[18, 0, 0],
             layer=layer),
        part("Magazine", "box", [0, -0.11, 0.08], [0.045, 0.16, 0.075], "#1B1C1E",
             rot=[-14, 0, 0], layer=layer),
        part("Rail", "box", [0, 0.05, 0.02], [0.03, 0.012, L * 0.4], frame, layer=layer),
        part("ChargingHandle", "box", [0.04, 0.03, -0.08], [0.02, 0.015, 0.03], "#9A9EA3",
             layer=layer),
        # The open sight: a small square frame round a glowing dot.
        obj("Sight", pos=[0, sy, -0.02], layer=layer, children=[
            part("Top", "box", [0, 0.018, 0], [0.04, 0.004, 0.012], frame, layer=layer),
            part("Bottom", "box", [0, -0.018, 0], [0.04, 0.004, 0.012], frame, layer=layer),
            part("Left", "box", [-0.018, 0, 0], [0.004, 0.04, 0.012], frame, layer=layer),
            part("Right", "box", [0.018, 0, 0], [0.004, 0.04, 0.012], frame, layer=layer),
            part("Mount", "box", [0, -0.026, 0], [0.024, 0.014, 0.026], frame, layer=layer),
            part("Dot", "sphere", [0, 0, 0.006], [0.004, 0.004, 0.004], "#FF2A2A",
                 material=MAT_REDDOT, layer=layer),
        ]),
    ])


def assault_rifle(i):
    r = ASSAULTS[i]
    name, fov, delay, mag, reserve = (r["name"], r["scopeFov"], r["fireDelay"], r["magazine"],
                                      r["reserve"])
    spread, sound, length = r["spread"], r["fireSound"], r["look"]["length"]
    muzzle_z = length * 0.7
    skin = "#C68B65"
    sleeve = "#2E3B2E"
    hands = obj("Hands", layer=LAYER_WEAPON, children=[
        part("RightHand", "box", [0.0, -0.09, -0.1], [0.07, 0.08, 0.1], skin),
        part("RightSleeve", "box", [0.03, -0.13, -0.27], [0.1, 0.1, 0.26], sleeve),
        part("LeftHand", "box", [0.0, -0.06, length * 0.3], [0.08, 0.06, 0.1], skin),
        part("LeftSleeve", "box", [-0.08, -0.12, length * 0.14], [0.1, 0.1, 0.3], sleeve,
             rot=[0, 20, 0]),
    ])
    flash = {"prefab": "effects/MuzzleflashAssault", "name": "Muzzle",
             "transform": {"position": r3([0, 0.01, muzzle_z])}}
    return obj(name, layer=LAYER_WEAPON, pos=ASSAULT_HIP, comps=[
        comp("Animator", controller=ASSAULT_CONTROLLER),
        comp("AudioSource", playOnAwake=False, volume=0.9),
        comp("weaponSway", maxrotate=12, speed=2, smooth=0.3),
        comp("GenericShooter_Assault",
             normalposition=ASSAULT_HIP, aimposition=ASSAULT_AIM, retractPos=ASSAULT_RETRACT,
             speed=1.6, aimFOV=fov, normalFOV=60, weaponaimFOV=40, weaponnormalFOV=50,
             twohanded=True, rayfirer="./Firepoint", projectilecount=1,
             currentammo=mag, ammo=reserve, ammoToReload=mag, DelayForShoot=delay,
             myAudioSource={"object": ".", "component": "AudioSource"},
             fireAudioSource={"object": "./Firepoint", "component": "AudioSource"},
             readySound="empty_click", reloadSound="assault_reload", fireSound=sound,
             emptySound="empty_click", muzzle="./Muzzle", shell="effects/Casing",
             shellPos="./ShellPos", shellejectdelay=0.05, clipShell="./Model/Magazine",
             GunMesh=["./Model/" + p for p in ASSAULT_BODY] + ["./Hands"]),
    ], children=[
        {"prefab": "rifles/" + name + "Model", "name": "Model"},
        hands,
        obj("Firepoint", pos=[0, 0.01, muzzle_z], layer=LAYER_WEAPON, comps=[
            comp("AudioSource", playOnAwake=False, volume=0.8),
            comp("raycastfire", impactnormal="effects/Decal",
                 impactnormalparticle="effects/ImpactSparks", BloodPart2="effects/Blood"),
            comp("RayCastFire_Assault", projectilecount=1, inaccuracy=spread,
                 impactnormal="effects/AssaultHole", Maxdecals=48),
        ]),
        flash,
        # Casings leave to the right, out of the view, not up across it.
        obj("ShellPos", pos=[0.05, 0.03, 0.0], rot=[0, 0, -60], layer=LAYER_WEAPON),
    ])


def assault_controller():
    """"AnimCount": 0 ready, 1 firing, 2 magazine out, 3 magazine in."""
    states = [("Idle", None), ("Fire", "assault_fire"), ("Reload", "assault_reload"),
              ("Insert", "assault_insert")]
    out = {"parameters": [{"name": "AnimCount", "type": "int"}], "defaultState": "Idle",
           "states": [], "transitions": []}
    for n, (state, clip_name) in enumerate(states):
        s = {"name": state, "loop": False}
        if clip_name:
            s["clip"] = clip_name
        out["states"].append(s)
        out["transitions"].append({"from": "any", "to": state, "conditions": [
            {"parameter": "AnimCount", "mode": "equals", "threshold": n}]})
    return out


# ---------------------------------------------------------------- effects

def effects():
    out = {}
    # Fire, not a ball: a white-hot core, a yellow tongue along the barrel, four
    # orange petals flaring out and a soft glow round them.
    for i, colour in enumerate(r["look"]["flash"] for r in SNIPERS):
        size = 0.18 + 0.03 * i
        petals = []
        for k, turn in enumerate((45, 135, 225, 315)):
            a = math.radians(turn)
            petals.append(part("Petal%d" % (k + 1), "sphere",
                               [math.cos(a) * size * 0.32, math.sin(a) * size * 0.32, size * 0.5],
                               [size * 0.2, size * 0.2, size * 1.2], "#7A2000",
                               material=MAT_FLAME,
                               rot=[-math.sin(a) * 55, math.cos(a) * 55, 0]))
        out["effects/Muzzleflash%d" % (i + 1)] = obj(
            "Muzzleflash%d" % (i + 1), layer=LAYER_WEAPON, active=False,
            comps=[comp("Disableit", Timedelay=0.06)], children=[
                part("Core", "sphere", [0, 0, size * 0.3], [size * 0.45, size * 0.45, size * 0.8],
                     "#FFF4C8", material=MAT_FLASH),
                part("Tongue", "sphere", [0, 0, size * 1.0], [size * 0.38, size * 0.38, size * 2.2],
                     colour, material=MAT_FLASH),
                part("Glow", "sphere", [0, 0, size * 0.55], [size * 1.3, size * 1.3, size * 1.1],
                     [0.5, 0.14, 0.0, 0.35], material=MAT_FIREGLOW),
            ] + petals)
    out["effects/MuzzleflashAssault"] = obj(
        "MuzzleflashAssault", layer=LAYER_WEAPON, active=False,
        comps=[comp("Disableit", Timedelay=0.05)], children=[
            part("Flash", "sphere", [0, 0, 0.08], [0.13, 0.13, 0.22], "#FFD88A",
                 material=MAT_FLASH),
            part("Star", "box", [0, 0, 0.06], [0.22, 0.016, 0.016], "#FFF1C2",
                 material=MAT_FLASH, rot=[0, 0, 30]),
            part("Star2", "box", [0, 0, 0.06], [0.22, 0.016, 0.016], "#FFF1C2",
                 material=MAT_FLASH, rot=[0, 0, -30]),
        ])
    # The spread firer's holes stay (its ring reuses the oldest); big enough to
    # read the spread at street distance.
    out["effects/AssaultHole"] = obj("AssaultHole", children=[
        part("Hole", "cylinder", [0, 0.006, 0], [0.12, 0.004, 0.12], "#101010", layer=0),
        part("Ring", "cylinder", [0, 0.004, 0], [0.24, 0.003, 0.24], "#5A534C", layer=0),
    ])
    # A faint streak along a shot, in the world; the firer sets its length as
    # its z scale. Two centimetres thick, gone in a blink.
    out["effects/Tracer"] = obj("Tracer", layer=0, active=False,
                                comps=[comp("Disableit", Timedelay=0.12)], children=[
        part("Streak", "cylinder", [0, 0, 0.5], [0.02, 0.5, 0.02], "#FFE6B0", rot=[90, 0, 0],
             material=MAT_TRAIL, layer=0),
    ])
    # The casing's body is on the layer shots never see, or a burst would
    # strike its own brass; the weapon camera still draws the brass.
    out["effects/Casing"] = obj("Casing", layer=LAYER_UNSHOT, comps=[
        comp("Rigidbody", mass=0.6, drag=0.1, angularDrag=2.0),
        comp("CapsuleCollider", radius=0.01, height=0.06, direction=2),
        comp("AudioSource", playOnAwake=False, spatialBlend=1.0, volume=0.5),
        comp("shell", myAudioSource={"object": ".", "component": "AudioSource"},
             shellsounds=["shell_drop"]),
        comp("Disableit", Timedelay=2.5),
    ], children=[
        part("Brass", "cylinder", [0, 0, 0], [0.014, 0.03, 0.014], "#C9A043", rot=[90, 0, 0]),
    ])
    # The decal's up axis is turned onto the surface normal.
    out["effects/Decal"] = obj("Decal", comps=[comp("Disableit", Timedelay=8.0)], children=[
        part("Hole", "cylinder", [0, 0.005, 0], [0.07, 0.004, 0.07], "#141414", layer=0),
        part("Ring", "cylinder", [0, 0.003, 0], [0.13, 0.003, 0.13], "#4A4541", layer=0),
    ])
    out["effects/ImpactSparks"] = obj("ImpactSparks", comps=[
        comp("Disableit", Timedelay=0.4),
        comp("AudioSource", playOnAwake=True, spatialBlend=1.0, volume=0.6, clip="empty_click"),
    ], children=[
        part("Dust", "sphere", [0, 0.12, 0], [0.3, 0.3, 0.3], "#B5A48A", layer=0),
        part("Spark1", "box", [0.05, 0.15, 0], [0.02, 0.2, 0.02], "#FFD27A", rot=[0, 0, -30],
             material=MAT_FLASH, layer=0),
        part("Spark2", "box", [-0.05, 0.13, 0.03], [0.02, 0.16, 0.02], "#FFE9B0",
             rot=[20, 0, 35], material=MAT_FLASH, layer=0),
    ])
    # Blood is made per hit and cleans itself up.
    out["effects/Blood"] = obj("Blood", comps=[comp("DestroyAfter", destroyAfter=1.5)], children=[
        part("Burst", "sphere", [0, 0.08, 0], [0.22, 0.22, 0.22], "#8E0F12", layer=0),
        part("Drop1", "sphere", [0.1, 0.2, 0], [0.07, 0.07, 0.07], "#A3151A", layer=0),
        part("Drop2", "sphere", [-0.08, 0.16, 0.05], [0.06, 0.06, 0.06], "#7A0C10", layer=0),
        part("Mist", "sphere", [0, 0.15, 0], [0.4, 0.3, 0.4], "#5E1214", layer=0),
    ])
    return out


# ---------------------------------------------------------------- clips

def clip(length, tracks):
    return {"length": length, "loop": False, "tracks": tracks}


def track(path, position=None, rotation=None):
    t = {"path": path}
    if position:
        t["position"] = [[k, r3(v)] for k, v in position]
    if rotation:
        t["rotation"] = [[k, r3(v)] for k, v in rotation]
    return t


def clips():
    rest = [0, 0, 0]
    return {
        "anim/clips/sniper_fire.json": clip(0.45, [
            track("Model", position=[(0, rest), (0.05, [0, 0.01, -0.07]), (0.45, rest)],
                  rotation=[(0, rest), (0.05, [-6, 0, 0]), (0.45, rest)]),
            track("Model/Bolt", position=[(0, [0.06, 0.02, -0.05]), (0.2, [0.06, 0.02, -0.05]),
                                          (0.3, [0.06, 0.02, -0.13]),
                                          (0.42, [0.06, 0.02, -0.05])]),
        ]),
        "anim/clips/sniper_reload.json": clip(2.2, [
            track("Model", position=[(0, rest), (0.35, [0, -0.05, 0]), (1.85, [0, -0.05, 0]),
                                     (2.2, rest)],
                  rotation=[(0, rest), (0.35, [0, 0, 25]), (1.85, [0, 0, 25]), (2.2, rest)]),
            track("Model/Magazine", position=[(0, [0, -0.09, 0.06]), (0.5, [0, -0.09, 0.06]),
                                              (0.8, [0, -0.35, 0.06]), (1.3, [0, -0.35, 0.06]),
                                              (1.6, [0, -0.09, 0.06])]),
            track("Hands/LeftHand", position=[(0, [0, -0.06, 0.3]), (0.6, [0, -0.12, 0.08]),
                                              (1.4, [0, -0.3, 0.06]), (1.7, [0, -0.12, 0.08]),
                                              (2.2, [0, -0.06, 0.3])]),
        ]),
        # An automatic's kick is short: it must settle inside one 0.1 s shot.
        "anim/clips/assault_fire.json": clip(0.1, [
            track("Model", position=[(0, rest), (0.03, [0, 0.006, -0.03]), (0.1, rest)],
                  rotation=[(0, rest), (0.03, [-2.5, 0.6, 0]), (0.1, rest)]),
            track("Model/ChargingHandle", position=[(0, [0.04, 0.03, -0.08]),
                                                    (0.03, [0.04, 0.03, -0.12]),
                                                    (0.08, [0.04, 0.03, -0.08])]),
        ]),
        # Magazine out (0.75 s), then in with the charging handle (1 s).
        "anim/clips/assault_reload.json": clip(0.75, [
            track("Model", position=[(0, rest), (0.25, [0, -0.04, 0])],
                  rotation=[(0, rest), (0.25, [0, 0, 28])]),
            track("Model/Magazine", position=[(0, [0, -0.11, 0.08]), (0.2, [0, -0.11, 0.08]),
                                              (0.5, [0, -0.4, 0.1])]),
        ]),
        "anim/clips/assault_insert.json": clip(1.0, [
            track("Model", position=[(0, [0, -0.04, 0]), (0.6, [0, -0.04, 0]), (1.0, rest)],
                  rotation=[(0, [0, 0, 28]), (0.6, [0, 0, 28]), (1.0, rest)]),
            track("Model/Magazine", position=[(0, [0, -0.4, 0.1]), (0.35, [0, -0.11, 0.08])]),
            track("Model/ChargingHandle", position=[(0.55, [0.04, 0.03, -0.08]),
                                                    (0.7, [0.04, 0.03, -0.15]),
                                                    (0.8, [0.04, 0.03, -0.08])]),
        ]),
        "anim/clips/sniper_ready.json": clip(0.6, [
            track("Model", position=[(0, [0, -0.25, 0]), (0.6, rest)],
                  rotation=[(0, [20, 0, 0]), (0.6, rest)]),
        ]),
    }


def main():
    written = []
    for i in range(len(SNIPERS)):
        name = SNIPERS[i]["name"]
        written.append(write_json("prefabs/rifles/%s.json" % name, rifle(i)))
        written.append(write_json("prefabs/rifles/%sModel.json" % name, rifle_model(i)))
    for i in range(len(ASSAULTS)):
        name = ASSAULTS[i]["name"]
        written.append(write_json("prefabs/rifles/%s.json" % name, assault_rifle(i)))
        written.append(write_json("prefabs/rifles/%sModel.json" % name, assault_model(i)))
    written.append(write_json("anim/%s.json" % ASSAULT_CONTROLLER, assault_controller()))
    written.append(write_json("render/materials/%s.json" % MAT_REDDOT,
                              {"color": "#FF2A2A", "lit": False, "emissive": [1.0, 0.1, 0.1, 1]}))
    written.append(write_json("render/materials/%s.json" % MAT_FIREGLOW,
                              {"color": [0.5, 0.14, 0.0, 0.35], "lit": False,
                               "transparent": True, "emissive": [0.6, 0.22, 0.04, 0.35]}))
    # Orange fire: a dark red body under a strong orange glow.
    written.append(write_json("render/materials/%s.json" % MAT_FLAME,
                              {"color": "#7A2000", "lit": False, "emissive": [0.95, 0.32, 0.04, 1]}))
    for rel, data in sorted(effects().items()):
        written.append(write_json("prefabs/%s.json" % rel, data))
    for rel, data in sorted(clips().items()):
        written.append(write_json(rel, data))
    for p in written:
        print(os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
