"""The missions of levels 4 to 15: what each asks of the player, where he stands,
the traffic, and who is in the streets. Levels 1 to 3 are authored in the
generators themselves; everything here is read by them:

- tools/gen_levels.py takes the texts, the vantage offsets and the traffic;
- tools/gen_characters.py builds each population through `populations(kit)`,
  `kit` being the character generator with its spawner helpers.

Each mission is its own set-up: a vantage roof (the level's building of
`VANTAGES`, the marker moved along its north parapet), a street of its own
to watch, and a mix of roles that grows through the run: patrols, gunmen in
cover, passive guards that fire back once hit, couriers heading for a fail
point, bomb carriers heading for a bomb point, hostage scenes, crowds.
Even levels are night levels (the Ingame2 scene).

Coordinates are metres on the ground (x east, z north); avenues run north at
x = -60, 0, 60, streets east at z = 0, 60, 120, 180, roads 12 m wide.
"""

# Objective and fail-cause text per level; the cause is what an escape, a bomb
# or a wounded gunman left standing shows.
TEXTS = {
    4: ("Clear the armed guards from the bank's front steps.", "THE GUARDS ESCAPED!"),
    5: ("Neutralise the hostage takers. Do not hit the hostages.", "A HOSTAGE WAS EXECUTED!"),
    6: ("Hit the bomb carriers before they reach the square.", "THE BOMB WENT OFF!"),
    7: ("Silence the shooters firing from behind cover.", "YOU WERE OUTGUNNED!"),
    8: ("Protect the convoy: eliminate every ambusher on the avenue.", "THE CONVOY WAS HIT!"),
    9: ("Find and eliminate the gang leader among the crowd.", "THE LEADER ESCAPED!"),
    10: ("Stop the bomb carriers at the crossroads.", "THE BOMB WENT OFF!"),
    11: ("Free the hostages at the parking lot.", "A HOSTAGE WAS EXECUTED!"),
    12: ("Take out the spotters before they slip away.", "A SPOTTER GOT AWAY!"),
    13: ("Eliminate the armed crew at the warehouse gates.", "THE CREW ESCAPED!"),
    14: ("Clear the avenue before the helicopter lands.", "THE HELICOPTER GOT AWAY!"),
    15: ("Finish the syndicate: every last gunman in the city.", "THE SYNDICATE ESCAPED!"),
}

# Metres east of the vantage roof's centre where the player stands; with the
# roof of each level (VANTAGES[(level - 1) % 5]) no two levels share a spot.
# Level 3 stands east of centre so that avenue 60 is in sight past the shops.
MARKER_DX = {3: 3, 4: 0, 5: -3, 6: 4, 7: -4, 8: 4, 9: 4, 10: 3, 11: -4, 12: 4, 13: 5, 14: -4, 15: 3}


def lanes(avenue):
    """Street 0 both ways and the avenue `avenue` both ways: (name, start, heading,
    length); vehicles keep right."""
    tag = {-60: "West", 0: "Centre", 60: "East"}[avenue]
    return [("Street0East", (-112, 2.0), 90, 228), ("Street0West", (112, -2.0), 270, 228),
            ("Avenue%sNorth" % tag, (avenue + 2.0, -50), 0, 280),
            ("Avenue%sSouth" % tag, (avenue - 2.0, 230), 180, 280)]


def street_lanes(street):
    """Street `street` both ways."""
    return [("Street%dEast" % street, (-112, street + 2.0), 90, 228),
            ("Street%dWest" % street, (112, street - 2.0), 270, 228)]


# Vehicles per lane rise with the level: the convoy of level 8 is the busiest.
TRAFFIC = {
    4: (lanes(-60), [2, 2, 2, 2]),
    5: (lanes(60), [2, 2, 2, 2]),
    6: (lanes(0), [2, 2, 3, 3]),
    7: (lanes(0), [3, 3, 2, 2]),
    8: (lanes(60), [2, 2, 4, 4]),
    9: (lanes(-60), [3, 3, 2, 2]),
    10: (lanes(60) + street_lanes(120), [2, 2, 2, 2, 2, 2]),
    11: (lanes(0), [2, 2, 2, 2]),
    12: (lanes(0), [3, 3, 3, 3]),
    13: (lanes(60), [2, 2, 3, 3]),
    14: (lanes(-60), [3, 3, 3, 3]),
    15: (lanes(60) + street_lanes(120), [3, 3, 3, 3, 2, 2]),
}


def eye_of(level):
    """The player's eye on the ground plan: the marker of gen_levels."""
    import gen_levels  # late: gen_levels imports this file
    _, vx, vz, _, _, vd = gen_levels.VANTAGES[(level - 1) % len(gen_levels.VANTAGES)]
    return (vx + MARKER_DX.get(level, 0), vz + vd / 2 - 0.7)


def populations(kit):
    """Writes characters/Population<N> for every mission here."""
    for level, build in sorted(BUILDERS.items()):
        build(kit, level, eye_of(level))


# ---------------------------------------------------------------- the missions
# Each builder calls kit.population(level, enemies, civilians, paths, fails, props).

def guard(kit, name, number, at, eye, shooting="None", flee=None):
    """Stands at `at` facing the player, on a one-point path of its own."""
    return kit.spawner(name, number, at, kit.face_towards(at, eye), "Idle", name,
                       shooting=shooting, runaway=flee is not None, flee=flee), (name, [at])


def gunman(kit, name, at, eye):
    """Fires from behind a barrier in turns (up, firing; down; up again)."""
    s, p = guard(kit, name, 3, at, eye, shooting="Gangsters")
    return s, p, kit.cover(name + "Cover", at, eye)


def hostage_scene(kit, name, at, eye):
    """A taker with his hostage a step in front of him."""
    hostage_at = (at[0] + 0.4, at[1] - 1.0)
    taker = kit.spawner(name + "Taker", kit.TAKER, at, kit.face_towards(at, hostage_at), "Idle",
                        name + "Taker")
    hostage = kit.spawner(name + "Hostage", kit.HOSTAGE, hostage_at,
                          kit.face_towards(hostage_at, eye), "Idle")
    return taker, hostage, (name + "Taker", [at])


def level4(kit, level, eye):
    # Night. The far west roof; the bank is the block west of avenue -60 past
    # street 60.
    e, p, props = [], [], []
    for s, path in (guard(kit, "Guard1", 1, (-64.5, 72), eye, flee="BankEscape"),
                    guard(kit, "Guard2", 2, (-64.5, 84), eye, flee="BankEscape")):
        e.append(s)
        p.append(path)
    s, path, c = gunman(kit, "Doorman", (-55.5, 64), eye)
    e.append(s), p.append(path), props.append(c)
    e.append(kit.spawner("Patrol1", 1, (-55.5, 40), 0, "Walk", "Avenue", loop=True))
    p += [("Avenue", [(-55.5, 40), (-55.5, 100), (-56.5, 100), (-56.5, 40)]),
          ("BankEscape", [(-64.5, 96), (-64.5, 118), (-90, 118)]),
          ("Street60", [(-100, 57), (-70, 57)]),
          ("CrowdSouth", [(-66, 40), (-66, 20)])]
    civ = [kit.crowd("Walker1", (-100, 57), 90, "Walk", "Street60", loop=True),
           kit.crowd("Bystander1", (-65, 78), 90, flee="CrowdSouth"),
           kit.crowd("Bystander2", (-54, 88), 250, flee="CrowdSouth")]
    kit.population(level, e, civ, p, [kit.fail_point("BankEscape", (-88, 118), (4, 2.5, 12))],
                   props)


def level5(kit, level, eye):
    # The tower roof, looking far and level (the view starts almost flat): two
    # hostage scenes on avenue 60, a patrol on it and one on street 120.
    e, civ, p = [], [], []
    for name, at in (("West", (55.5, 90)), ("East", (64.5, 108))):
        taker, hostage, path = hostage_scene(kit, name, at, eye)
        e.append(taker), civ.append(hostage), p.append(path)
    e.append(kit.spawner("Patrol1", 2, (65.5, 60), 0, "Walk", "Avenue", loop=True))
    e.append(kit.spawner("Patrol2", 1, (40, 114.5), 90, "Walk", "Street120", loop=True))
    p += [("Avenue", [(65.5, 60), (65.5, 100), (65, 100), (65, 60)]),
          ("Street120", [(40, 114.5), (90, 114.5), (90, 113.5), (40, 113.5)]),
          ("Crowd", [(70, 100), (70, 70)])]
    civ += [kit.crowd("Walker1", (54.5, 60), 0, "Walk", "Walk1", loop=True),
            kit.crowd("Bystander1", (68, 118), 200, flee="Crowd")]
    p.append(("Walk1", [(54.5, 60), (54.5, 110)]))
    kit.population(level, e, civ, p, [])


def level6(kit, level, eye):
    # Night. Two bomb carriers walk in from both ends of street 60 towards the
    # square at avenue 0; a lookout guards the corner.
    e, p, props = [], [], []
    bomb = (0, 63)
    e.append(kit.spawner("BomberWest", kit.BOMBER, (-40, 63), 90, "Walk", "BomberWest",
                         runaway=True, flee="Scatter"))
    e.append(kit.spawner("BomberEast", kit.BOMBER, (50, 63), 270, "Walk", "BomberEast",
                         runaway=True, flee="Scatter"))
    s, path, c = gunman(kit, "Lookout", (7.5, 80), eye)
    e.append(s), p.append(path), props.append(c)
    e.append(kit.spawner("Patrol1", 2, (-4.5, 40), 0, "Walk", "Avenue", loop=True))
    p += [("BomberWest", [(-40, 63), (bomb[0], 63)]),
          ("BomberEast", [(50, 63), (bomb[0], 63)]),
          ("Avenue", [(-4.5, 40), (-4.5, 105), (-5.5, 105), (-5.5, 40)]),
          ("Scatter", [(0, 90), (0, 110)]),
          ("CrowdNorth", [(-3, 75), (-3, 100)])]
    civ = [kit.crowd("Bystander1", (-3, 67), 200, flee="CrowdNorth"),
           kit.crowd("Bystander2", (4, 68), 160, flee="CrowdNorth"),
           kit.crowd("Walker1", (4.5, 30), 0, "Walk", "Walk1", loop=True)]
    p.append(("Walk1", [(4.5, 30), (4.5, 110)]))
    kit.population(level, e, civ, p,
                   [kit.fail_point("Bombpoint", bomb, (4, 2.5, 4), tag="Bombtrigger")], props)


def level7(kit, level, eye):
    # Three gunmen in cover along avenue 0 and a passive guard who fires back.
    e, p, props = [], [], []
    for name, at in (("Gunman1", (-7.5, 58)), ("Gunman2", (8, 75)), ("Gunman3", (-8, 100))):
        s, path, c = gunman(kit, name, at, eye)
        e.append(s), p.append(path), props.append(c)
    s, path = guard(kit, "Guard", 3, (4.5, 118), eye, shooting="Shootplayer")
    e.append(s), p.append(path), props.append(kit.cover("GuardCover", (4.5, 118), eye))
    e.append(kit.spawner("Patrol1", 1, (-12, 62.5), 90, "Walk", "Street60", loop=True))
    p += [("Street60", [(-12, 62.5), (10, 62.5), (10, 63.5), (-12, 63.5)]),
          ("Walk1", [(4.5, 35), (4.5, 110)]),
          ("Crowd", [(-20, 123), (-40, 123)])]
    civ = [kit.crowd("Walker1", (4.5, 35), 0, "Walk", "Walk1", loop=True),
           kit.crowd("Bystander1", (-12, 122), 120, flee="Crowd")]
    kit.population(level, e, civ, p, [], props)


def level8(kit, level, eye):
    # Night. Ambushers along avenue 60, where the traffic (the convoy) runs: two
    # gunmen in cover, two watchers, and a spotter who runs for it when hit.
    e, p, props = [], [], []
    for name, at in (("Gunman1", (52, 70)), ("Gunman2", (68, 92))):
        s, path, c = gunman(kit, name, at, eye)
        e.append(s), p.append(path), props.append(c)
    for s, path in (guard(kit, "Watcher1", 1, (67.5, 55), eye),
                    guard(kit, "Watcher2", 2, (52.5, 110), eye)):
        e.append(s), p.append(path)
    e.append(kit.spawner("Spotter", 4, (40, 116.5), 90, "Walk", "Spotter", loop=True,
                         runaway=True, flee="SpotterEscape"))
    p += [("Spotter", [(40, 116.5), (80, 116.5), (80, 117.5), (40, 117.5)]),
          ("SpotterEscape", [(60, 123), (20, 123), (5, 123)]),
          ("Walk1", [(67.5, 30), (67.5, 100)]),
          ("Crowd", [(40, 60), (20, 60)])]
    civ = [kit.crowd("Walker1", (67.5, 30), 0, "Walk", "Walk1", loop=True),
           kit.crowd("Bystander1", (50, 64), 250, flee="Crowd"),
           kit.crowd("Bystander2", (70, 120), 200, flee="Crowd")]
    kit.population(level, e, civ, p, [kit.fail_point("SpotterEscape", (6, 123), (4, 2.5, 12))],
                   props)


def level9(kit, level, eye):
    # A crowd on avenue -60; the leader (suitcase) walks north through it to his
    # car at street 120; three bodyguards keep pace.
    e, civ, p = [], [], []
    e.append(kit.spawner("Leader", 5, (-63.5, 45), 0, "Walk", "Leader", runaway=True,
                         flee="LeaderRun"))
    for i, (x, z) in enumerate([(-56.5, 50), (-65.5, 60), (-55.5, 75)]):
        e.append(kit.spawner("Bodyguard%d" % (i + 1), 1 + i % 2, (x, z), 0, "Walk",
                             "Guard%d" % (i + 1), loop=True))
        p.append(("Guard%d" % (i + 1), [(x, z), (x, z + 35), (x + 1, z + 35), (x + 1, z)]))
    p += [("Leader", [(-63.5, 45), (-63.5, 100), (-63.5, 117)]),
          ("LeaderRun", [(-63.5, 117), (-90, 117)])]
    for i, (x, z, face) in enumerate([(-58, 48, 0), (-62, 55, 180), (-57, 66, 0),
                                      (-64, 72, 180), (-59, 82, 0), (-66, 90, 180)]):
        civ.append(kit.crowd("Walker%d" % (i + 1), (x, z), face, "Walk", "Crowd%d" % (i + 1),
                             loop=True))
        p.append(("Crowd%d" % (i + 1), [(x, z), (x, z + 30 if face == 0 else z - 30)]))
    kit.population(level, e, civ, p, [kit.fail_point("LeaderCar", (-64, 117), (6, 2.5, 4))])


def level10(kit, level, eye):
    # Night. Three bomb carriers walk avenue 60 to its crossroads with street
    # 60, two from the north, one from the south; two patrols cover them.
    e, p = [], []
    bomb = (60, 60)
    for name, start, face in (("BomberNorth", (62.5, 115), 180), ("BomberFar", (57.5, 125), 180),
                              ("BomberSouth", (57.5, 10), 0)):
        e.append(kit.spawner(name, kit.BOMBER, start, face, "Walk", name, runaway=True,
                             flee="Scatter"))
        p.append((name, [start, bomb]))
    e.append(kit.spawner("Patrol1", 1, (67.5, 72), 0, "Walk", "Avenue", loop=True))
    e.append(kit.spawner("Patrol2", 3, (90, 116.5), 270, "Walk", "Street120", loop=True))
    p += [("Avenue", [(67.5, 72), (67.5, 108), (68.5, 108), (68.5, 72)]),
          ("Street120", [(90, 116.5), (50, 116.5), (50, 115.5), (90, 115.5)]),
          ("Scatter", [(80, 90), (80, 110)]),
          ("CrowdSouth", [(56, 80), (56, 100)])]
    civ = [kit.crowd("Bystander1", (55, 66), 200, flee="CrowdSouth"),
           kit.crowd("Bystander2", (66, 67), 160, flee="CrowdSouth"),
           kit.crowd("Bystander3", (67, 54), 300, flee="CrowdSouth"),
           kit.crowd("Walker1", (52.5, 70), 0, "Walk", "Walk1", loop=True)]
    p.append(("Walk1", [(52.5, 70), (52.5, 110)]))
    kit.population(level, e, civ, p,
                   [kit.fail_point("Bombpoint", bomb, (4, 2.5, 4), tag="Bombtrigger")])


def level11(kit, level, eye):
    # Two hostage scenes among the parked cars of avenue 0, a gunman covering them.
    e, civ, p, props = [], [], [], []
    for name, at in (("North", (-4.5, 96)), ("South", (5, 66))):
        taker, hostage, path = hostage_scene(kit, name, at, eye)
        e.append(taker), civ.append(hostage), p.append(path)
    s, path, c = gunman(kit, "Gunman1", (-8, 78), eye)
    e.append(s), p.append(path), props.append(c)
    e.append(kit.spawner("Patrol1", 2, (-30, 57.5), 90, "Walk", "Street60", loop=True))
    e.append(kit.spawner("Patrol2", 1, (4.5, 110), 180, "Walk", "Avenue", loop=True))
    p += [("Street60", [(-30, 57.5), (20, 57.5), (20, 56.5), (-30, 56.5)]),
          ("Avenue", [(4.5, 110), (4.5, 80), (5.5, 80), (5.5, 110)]),
          ("Crowd", [(-20, 120), (-40, 120)])]
    civ += [kit.crowd("Bystander1", (-2, 118), 160, flee="Crowd"),
            kit.crowd("Walker1", (-20, 63.5), 90, "Walk", "Walk1", loop=True)]
    p.append(("Walk1", [(-20, 63.5), (30, 63.5)]))
    kit.population(level, e, civ, p, [], props)


def level12(kit, level, eye):
    # Night. Four spotters wait behind barriers along avenue 0 until hit; each
    # then fires back and must be finished within ten seconds. A fifth slips away when hit.
    e, p, props = [], [], []
    for name, at in (("Spotter1", (-7.5, 55)), ("Spotter2", (7.5, 72)), ("Spotter3", (-7.5, 95)),
                     ("Spotter4", (8, 112))):
        s, path = guard(kit, name, 3, at, eye, shooting="Shootplayer")
        e.append(s), p.append(path), props.append(kit.cover(name + "Cover", at, eye))
    e.append(kit.spawner("Runner", 4, (30, 62.5), 270, "Walk", "Runner", loop=True,
                         runaway=True, flee="RunnerEscape"))
    p += [("Runner", [(30, 62.5), (-10, 62.5), (-10, 63.5), (30, 63.5)]),
          ("RunnerEscape", [(-20, 63), (-40, 63)]),
          ("Walk1", [(4.5, 40), (4.5, 120)]), ("Walk2", [(-4.5, 120), (-4.5, 40)]),
          ("Crowd", [(8, 123), (30, 123)])]
    civ = [kit.crowd("Walker1", (4.5, 40), 0, "Walk", "Walk1", loop=True),
           kit.crowd("Walker2", (-4.5, 120), 180, "Walk", "Walk2", loop=True),
           kit.crowd("Bystander1", (9, 98), 250, flee="Crowd")]
    kit.population(level, e, civ, p, [kit.fail_point("RunnerEscape", (-38, 60), (4, 2.5, 12))],
                   props)


def level13(kit, level, eye):
    # The warehouse gates on avenue 60 past street 60: gunmen in cover, guards,
    # and a foreman carrying the takings who walks off towards street 120.
    e, p, props = [], [], []
    for name, at in (("Gunman1", (52, 66)), ("Gunman2", (68, 80))):
        s, path, c = gunman(kit, name, at, eye)
        e.append(s), p.append(path), props.append(c)
    for s, path in (guard(kit, "Guard1", 1, (52.5, 88), eye),
                    guard(kit, "Guard2", 2, (67.5, 104), eye)):
        e.append(s), p.append(path)
    e.append(kit.spawner("Foreman", 5, (55.5, 45), 0, "Walk", "Foreman", runaway=True,
                         flee="ForemanRun"))
    e.append(kit.spawner("Patrol1", 2, (30, 57.5), 90, "Walk", "Street60", loop=True))
    p += [("Foreman", [(55.5, 45), (55.5, 118)]),
          ("ForemanRun", [(55.5, 118), (30, 118)]),
          ("Street60", [(30, 57.5), (80, 57.5), (80, 56.5), (30, 56.5)]),
          ("Walk1", [(67.5, 30), (67.5, 100)]),
          ("Crowd", [(30, 117), (10, 117)])]
    civ = [kit.crowd("Walker1", (67.5, 30), 0, "Walk", "Walk1", loop=True),
           kit.crowd("Bystander1", (64, 62), 300, flee="Crowd"),
           kit.crowd("Bystander2", (57, 96), 60, flee="Crowd")]
    kit.population(level, e, civ, p, [kit.fail_point("Getaway", (56, 118), (6, 2.5, 4))], props)


def level14(kit, level, eye):
    # Night. The crew holds avenue -60 for a landing at street 120: a gunman in
    # cover, guards, patrols, a signaller heading for the landing spot.
    e, p, props = [], [], []
    s, path, c = gunman(kit, "Gunman1", (-52, 84), eye)
    e.append(s), p.append(path), props.append(c)
    for s, path in (guard(kit, "Guard", 2, (-55.5, 66), eye, shooting="Shootplayer"),
                    guard(kit, "Watcher", 2, (-53, 60), eye),
                    guard(kit, "Lookout", 1, (-53, 106), eye)):
        e.append(s), p.append(path)
    e.append(kit.spawner("Signaller", 4, (-64.5, 40), 0, "Walk", "Signaller", runaway=True,
                         flee="Landing"))
    e.append(kit.spawner("Patrol1", 1, (-55.5, 40), 0, "Walk", "Avenue", loop=True))
    e.append(kit.spawner("Patrol2", 2, (-90, 123.5), 90, "Walk", "Street120", loop=True))
    p += [("Signaller", [(-64.5, 40), (-64.5, 118)]),
          ("Landing", [(-64.5, 118), (-80, 118)]),
          ("Avenue", [(-55.5, 40), (-55.5, 100), (-56.5, 100), (-56.5, 40)]),
          ("Street120", [(-90, 123.5), (-40, 123.5), (-40, 124.5), (-90, 124.5)]),
          ("Crowd", [(-40, 60), (-30, 60)])]
    civ = [kit.crowd("Bystander1", (-58, 57), 90, flee="Crowd"),
           kit.crowd("Walker1", (-67.5, 110), 180, "Walk", "Walk1", loop=True)]
    p.append(("Walk1", [(-67.5, 110), (-67.5, 45)]))
    kit.population(level, e, civ, p, [kit.fail_point("Landing", (-65.5, 118), (3, 2.5, 4))],
                   props)


def level15(kit, level, eye):
    # Everything at once around avenue 60: a gunman, a guard who fires back, a
    # bomb carrier for the crossroads, a hostage scene and the boss's courier.
    e, civ, p, props = [], [], [], []
    s, path, c = gunman(kit, "Gunman1", (52, 62), eye)
    e.append(s), p.append(path), props.append(c)
    for s, path in (guard(kit, "Guard", 1, (67.5, 75), eye, shooting="Shootplayer"),
                    guard(kit, "Watcher", 2, (68, 96), eye)):
        e.append(s), p.append(path)
    taker, hostage, path = hostage_scene(kit, "Pair", (50, 112), eye)
    e.append(taker), civ.append(hostage), p.append(path)
    e.append(kit.spawner("Bomber", kit.BOMBER, (100, 125), 270, "Walk", "Bomber",
                         runaway=True, flee="Scatter"))
    e.append(kit.spawner("Courier", 5, (64.5, 45), 0, "Walk", "Courier", runaway=True,
                         flee="CourierRun"))
    e.append(kit.spawner("Patrol1", 2, (55.5, 40), 0, "Walk", "Avenue", loop=True))
    e.append(kit.spawner("Patrol2", 3, (30, 62.5), 90, "Walk", "Street60", loop=True))
    p += [("Bomber", [(100, 125), (60, 125)]),
          ("Scatter", [(65.5, 100), (65.5, 70)]),
          ("Courier", [(64.5, 45), (64.5, 110)]),
          ("CourierRun", [(64.5, 110), (64.5, 118)]),
          ("Avenue", [(55.5, 40), (55.5, 100), (56.5, 100), (56.5, 40)]),
          ("Street60", [(30, 62.5), (90, 62.5), (90, 63.5), (30, 63.5)]),
          ("Crowd", [(56, 80), (56, 100)])]
    civ += [kit.crowd("Bystander1", (57, 126), 200, flee="Crowd"),
            kit.crowd("Bystander2", (64, 58), 250, flee="Crowd"),
            kit.crowd("Walker1", (52.5, 30), 0, "Walk", "Walk1", loop=True)]
    p.append(("Walk1", [(52.5, 30), (52.5, 110)]))
    kit.population(level, e, civ, p,
                   [kit.fail_point("Bombpoint", (60, 125), (4, 2.5, 4), tag="Bombtrigger"),
                    kit.fail_point("CourierCar", (64.5, 110), (4, 2.5, 4))], props)


BUILDERS = {4: level4, 5: level5, 6: level6, 7: level7, 8: level8, 9: level9, 10: level10,
            11: level11, 12: level12, 13: level13, 14: level14, 15: level15}
