#!/usr/bin/env python3
"""Writes the menu scene (Menu) and its animation data: the hub page, mission
selection, the weapon page with its rifle turntable, the settings pop-up, the
waiting overlay, the fade and the loading screen. The game never runs this; its
output is committed.

    python3 tools/gen_menu.py

The weapon page's prices, figures, names and turntable come from the rifle list
(assets/data/rifles.json). Pop-ups of other parts of the game join the canvas
through POPUPS: each entry is a function returning one canvas child, drawn above
the pages and below the waiting overlay and the fade; whole objects of their own
(a pop-up canvas) through SCENE_ROOTS.
"""
import json
import os

from content import (ASSETS, ROOT, comp, obj, r3, rifle_figures, rifle_list,  # noqa: E402
                     write_json)
from gen_levels import (AMBER, CARD, CARD_SOLID, DIM, LAYER_UI, REF_H, REF_W,  # noqa: E402
                        SOFT_WHITE, WHITE, call, controls_page, controls_values, filled, image,
                        label, rgba, text, ui)

MISSIONS = 15
LAYER_TURNTABLE = 9

PAGE_ANIM = "MenuPage"
POPUP_ANIM = "MenuPopup"
TURNTABLE_ANIM = "Turntable"
BACKGROUND_ANIM = "MenuBackground"

NAVY = rgba(0.05, 0.07, 0.12)
SKY_MENU = rgba(0.09, 0.12, 0.2)
SILHOUETTE = rgba(0.03, 0.04, 0.07)
WINDOW = rgba(1.0, 0.78, 0.38, 0.85)
DARK_TEXT = rgba(0.08, 0.07, 0.05)
LOCKED = rgba(0.16, 0.17, 0.2, 0.9)
CONTROL = rgba(0.07, 0.08, 0.11, 0.86)

MENU = "Menu"        # the hub's object (Menupage and the shared pieces)
CANVAS = "Canvas"


def path(*parts):
    return "/".join(parts)


def on(target, component, operation, argument=None):
    c = call(operation, target, component)
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, anchor, pos, size, onclick, caption=None, icon=None, color=CONTROL,
           caption_size=36, caption_color=WHITE, delay=None, active=None, pivot=None):
    """A button that grows in with Buttonanim (after `delay` seconds) unless delay is None."""
    children = []
    if icon:
        s = min(size) * (0.42 if caption else 0.56)
        children.append(ui("Icon", "c", (0, min(size) * 0.14 if caption else 0), (s, s),
                           comps=[image(icon, caption_color if caption else WHITE)]))
    if caption:
        children.append(ui("Label", "fill" if not icon else "c",
                           (0, -min(size) * 0.26) if icon else (0, 0),
                           (size[0], 56) if icon else (0, 0),
                           comps=[text(caption, caption_size, caption_color)]))
    comps = [image("button", color, raycast=True), comp("Button", onClick=[onclick])]
    if delay is not None:
        comps.append(comp("Buttonanim", delayvalue=delay))
    return ui(name, anchor, pos, size, pivot=pivot, active=active, comps=comps, children=children)


def coin_balance(name, anchor, pos, text_name="Cashtext"):
    """The balance with the coin icon."""
    return ui(name, anchor, pos, (330, 96), comps=[image("panel", CARD)], children=[
        ui("Coin", "ml", (20, 0), (64, 64), pivot=(0, 0.5), comps=[image("coin", WHITE)]),
        ui(text_name, "fill", (40, 0), (-100, 0),
           comps=[text("0", 44, WHITE, "MiddleCenter")]),
    ])


def page(name, content, comps, anim=PAGE_ANIM, active=True):
    """A full-screen page: the component on the root, its widgets under Content,
    which the page animator slides in and out."""
    return ui(name, "fill", (0, 0), (0, 0), active=active,
              comps=[comp("Animator", controller=anim)] + comps,
              children=[ui("Content", "fill", (0, 0), (0, 0), children=content)])


# ---------------------------------------------------------------- background

def skyline():
    """Rooftops against the evening sky, with lit windows. Laid out for the hub's
    1.5 zoom of the animated background: the street meets the bottom edge there."""
    blocks = []
    x = -1500
    heights = [250, 180, 320, 220, 360, 200, 280, 170, 330, 240, 190, 300, 260, 210, 350, 185]
    widths = [200, 150, 230, 170, 210, 180, 160, 210, 190, 220, 150, 200, 170, 200, 210, 180]
    k = 0
    while x < 1500:
        h = heights[k % len(heights)]
        w = widths[k % len(widths)]
        windows = []
        for row in range(int((h - 50) // 48)):
            for col in range(int((w - 30) // 40)):
                if (row * 7 + col * 3 + k) % 3 == 0:
                    continue
                windows.append(ui("W%d_%d" % (row, col), "tl", (22 + col * 40, -30 - row * 48),
                                  (18, 24), pivot=(0, 1), comps=[image("white", WINDOW)]))
        blocks.append(ui("Block%d" % k, "bl", (x + 1500, 0), (w, h), pivot=(0, 0),
                         comps=[image("white", SILHOUETTE)], children=windows))
        x += w + 12
        k += 1
    street = ui("Street", "bl", (0, -200), (3000, 200), pivot=(0, 0),
                comps=[image("white", SILHOUETTE)])
    return ui("Skyline", "bc", (0, 180), (3000, 400), pivot=(0.5, 0), children=[street] + blocks)


def background():
    sun = ui("Sun", "c", (330, 10), (300, 300), comps=[image("circle", rgba(1.0, 0.6, 0.3, 0.95))])
    # Dusk near the horizon, in bands that thin out upwards.
    glow = ui("Glow", "fill", (0, 0), (0, 0), children=[
        ui("Band%d" % b, "bc", (0, 180 + 70 * b), (3200, 70), pivot=(0.5, 0),
           comps=[image("white", rgba(0.95, 0.5, 0.25, 0.30 - 0.05 * b))]) for b in range(6)])
    animated = ui("Animatedbg", "fill", (0, 0), (0, 0), comps=[
        image("white", rgba(1, 1, 1, 0.0)),
        comp("Animator", controller=BACKGROUND_ANIM),
    ], children=[ui("Drift", "fill", (0, 0), (0, 0), children=[glow, sun, skyline()])])
    return ui("Background", "fill", (0, 0), (0, 0), comps=[image("white", SKY_MENU)],
              children=[animated])


# ---------------------------------------------------------------- main page

def main_page():
    mp = "Menupage"
    hub = MENU
    title = ui("Title", "tc", (0, -90), (1400, 200), pivot=(0.5, 1), children=[
        label("Name", "VANTAGE", 150, anchor="tc", pos=(0, 0), box=(1400, 160), color=AMBER),
        label("Subtitle", "SNIPER OPERATIONS", 44, anchor="tc", pos=(0, -160), box=(1400, 60),
              color=SOFT_WHITE),
    ])
    play = button("Play", "c", (0, -40), (520, 170), on(hub, mp, "ShowChallengespage"), "PLAY",
                  color=AMBER, caption_size=72, caption_color=DARK_TEXT, delay=0.3)
    row = [
        ("Weapons", "ShowUpgradenow", "RIFLES", "star"),
        ("Settings", "ShowSettingsnow", "SETTINGS", "crosshair"),
        ("Moregames", "Showmoregames", "MORE GAMES", "coin"),
        ("Privacy", "Showprivacy", "PRIVACY", "lock"),
    ]
    buttons = []
    for i, (name, op, caption, icon) in enumerate(row):
        x = (i - (len(row) - 1) / 2) * 300
        buttons.append(button(name, "bc", (x, 110), (260, 190), on(hub, mp, op), caption, icon,
                              caption_size=30, delay=0.45 + 0.08 * i, pivot=(0.5, 0)))
    side = [
        button("Achievements", "ml", (60, 90), (150, 150), on(hub, mp, "Showachievements"),
               icon="star", delay=0.6, pivot=(0, 0.5)),
        button("Leaderboard", "ml", (60, -90), (150, 150), on(hub, mp, "Showleaderboard"),
               icon="coin", delay=0.7, pivot=(0, 0.5)),
    ]
    content = [title, play, coin_balance("Balance", "tr", (-40, -40))] + buttons + side
    # The social follow row and the more-games tile (tools/gen_popups.py).
    content += [{"prefab": "Popups/SocialBtnsController", "name": "SocialBtnsController"},
                {"prefab": "Popups/OtherGameController", "name": "OtherGameController"}]
    # The hub's page content: Menupage stays on the Menu object, which never hides.
    return ui("Mainpage", "fill", (0, 0), (0, 0),
              comps=[comp("Animator", controller=PAGE_ANIM)],
              children=[ui("Content", "fill", (0, 0), (0, 0), children=content)])


# ---------------------------------------------------------------- mission selection

CARD_W, CARD_H, CARD_GAP = 300, 400, 40


def mission_card(i):
    n = i + 1
    x = 120 + i * (CARD_W + CARD_GAP)
    pg = path(CANVAS, "Missionpage")
    unlocked = ui("Unlocked", "fill", (0, 0), (0, 0), children=[
        ui("Strip", "bc", (0, 24), (CARD_W - 48, 70), pivot=(0.5, 0),
           comps=[image("button", AMBER)], children=[
               label("Go", "PLAY", 36, color=DARK_TEXT)]),
    ])
    locked = ui("Locked", "fill", (0, 0), (0, 0), children=[
        ui("Shade", "fill", (0, 0), (0, 0), comps=[image("panel", rgba(0, 0, 0, 0.45))]),
        ui("Padlock", "c", (0, -20), (120, 120), comps=[image("lock", WHITE)]),
    ])
    night = n % 2 == 0
    return ui("Mission%d" % n, "ml", (x, 0), (CARD_W, CARD_H), pivot=(0, 0.5), comps=[
        image("panel", CARD_SOLID, raycast=True),
        comp("Button", onClick=[on(pg, "Missionselectionpage", "Challengeclicked", i)]),
    ], children=[
        ui("Picture", "tc", (0, -20), (CARD_W - 40, 150), pivot=(0.5, 1),
           comps=[image("button", rgba(0.12, 0.16, 0.3) if night else rgba(0.86, 0.55, 0.3))],
           children=[label("Time", "NIGHT" if night else "DAY", 28, color=SOFT_WHITE)]),
        label("Number", "%d" % n, 96, anchor="c", pos=(0, -10), box=(CARD_W, 110)),
        label("Caption", "MISSION", 30, anchor="c", pos=(0, -80), box=(CARD_W, 40), color=DIM),
        unlocked, locked,
    ])


def mission_page():
    pg = path(CANVAS, "Missionpage")
    cards = [mission_card(i) for i in range(MISSIONS)]
    row_width = 120 * 2 + MISSIONS * CARD_W + (MISSIONS - 1) * CARD_GAP
    row = ui("Row", "ml", (0, -10), (row_width, CARD_H), pivot=(0, 0.5), children=cards)
    track = ui("Scrollbar", "bc", (0, 70), (1200, 36), pivot=(0.5, 0), comps=[
        image("button", rgba(1, 1, 1, 0.18), raycast=True),
        comp("Scrollbar", direction="LeftToRight", size=0.2, value=0,
             handleRect=path(pg, "Content", "Scrollbar", "Sliding Area", "Handle")),
    ], children=[
        ui("Sliding Area", "fill", (0, 0), (-20, 0), children=[
            ui("Handle", "fill", (0, 0), (0, 0), comps=[image("button", AMBER, raycast=True)]),
        ]),
    ])
    header = [
        label("Heading", "SELECT MISSION", 64, anchor="tc", pos=(0, -50), box=(1200, 90)),
        button("Home", "tl", (40, -40), (140, 140), on(pg, "Missionselectionpage", "ShowMenunow"),
               icon="home", pivot=(0, 1), delay=0.2),
        button("Weaponsbutton", "bl", (40, 40), (260, 110),
               on(pg, "Missionselectionpage", "ShowUpgradepage"), "RIFLES", caption_size=34,
               pivot=(0, 0), delay=0.3),
        coin_balance("Balance", "tr", (-40, -40)),
    ]
    comps = [comp("Missionselectionpage",
                  Setanim={"object": pg, "component": "Animator"},
                  Totallocks=[path(pg, "Content", "Row", "Mission%d" % (i + 1), "Locked")
                              for i in range(MISSIONS)],
                  Totalunlocks=[path(pg, "Content", "Row", "Mission%d" % (i + 1), "Unlocked")
                                for i in range(MISSIONS)],
                  _scrollrectref={"object": path(pg, "Content", "Scrollbar"),
                                  "component": "Scrollbar"},
                  laoding=path(CANVAS, "Waiting"),
                  Colorvalue=rgba(0.7, 0.75, 0.9, 0.35),
                  Missionrow={"object": path(pg, "Content", "Row"), "component": "RectTransform"},
                  # Mission 1 in full view at the first scroll position; the last
                  # card reaches the middle of a wide screen at the end.
                  Cashtext={"object": path(pg, "Content", "Balance", "Cashtext"),
                            "component": "Text"},
                  Rowstart=300, Rowtravel=row_width - 1100)]
    return page("Missionpage", header + [row, track], comps)


# ---------------------------------------------------------------- weapon page

def bar(name, caption, y, value_name):
    return ui(name, "tl", (40, y), (560, 90), pivot=(0, 1), children=[
        label("Caption", caption, 30, anchor="tl", pos=(0, 0), box=(300, 40), color=DIM,
              align="MiddleLeft"),
        ui(value_name, "tr", (0, 0), (200, 40), pivot=(1, 1),
           comps=[text("0", 32, WHITE, "MiddleRight")]),
        ui("Track", "bl", (0, 8), (560, 26), pivot=(0, 0),
           comps=[image("button", rgba(1, 1, 1, 0.16))]),
        filled("Fill", "bl", (0, 8), (560, 26), "button", AMBER, pivot=(0, 0),
               fillMethod="Horizontal", fillOrigin=0, fillAmount=0.5),
    ])


def weapon_page(rifles):
    pg = path(CANVAS, "Upgradepage")
    ct = path(pg, "Content")
    up = "Upgradepage"
    figures = [rifle_figures(r) for r in rifles]
    card = ui("Figures", "ml", (40, 40), (640, 470), pivot=(0, 0.5),
              comps=[image("panel", CARD)], children=[
                  ui("Gunname", "tl", (40, -24), (560, 80), pivot=(0, 1),
                     comps=[text("", 56, AMBER, "MiddleLeft")]),
                  bar("Power", "POWER", -120, "Powervalue"),
                  bar("Damage", "DAMAGE", -230, "Damagevalue"),
                  bar("Bullets", "BULLETS", -340, "Bulletsvalue"),
              ])
    arrows = [
        button("Previous", "ml", (700, 0), (130, 170), on(pg, up, "Prevbuttonclicked"), "<",
               caption_size=80, delay=0.3, pivot=(0, 0.5)),
        button("Next", "mr", (-60, 0), (130, 170), on(pg, up, "Nextbuttonclicked"), ">",
               caption_size=80, delay=0.3, pivot=(1, 0.5)),
    ]
    buy = button("Buybutton", "br", (-60, 60), (440, 150), on(pg, up, "Purchasegunnow"),
                 color=AMBER, pivot=(1, 0), delay=0.35)
    buy["children"] = [
        label("Buy", "BUY", 50, anchor="ml", pos=(40, 0), box=(160, 80), color=DARK_TEXT,
              align="MiddleLeft"),
        # Clear of a four-figure price.
        ui("Coin", "c", (15, 0), (64, 64), comps=[image("coin", WHITE)]),
        ui("Price", "mr", (-30, 0), (160, 80), pivot=(1, 0.5),
           comps=[text("0", 46, DARK_TEXT, "MiddleRight")]),
    ]
    play = button("Playbutton", "br", (-60, 60), (440, 150), on(pg, up, "Playbuttonclicked"),
                  "PLAY", color=AMBER, caption_size=64, caption_color=DARK_TEXT, pivot=(1, 0),
                  delay=0.35)
    offer = ui("Watchvideopopup", "fill", (0, 0), (0, 0), active=False,
               comps=[image("white", rgba(0, 0, 0, 0.55), raycast=True)], children=[
                   ui("Card", "c", (0, 0), (900, 520), comps=[image("button", CARD_SOLID)],
                      children=[
                          label("Heading", "FREE RIFLE", 64, anchor="tc", pos=(0, -40),
                                box=(800, 90), color=AMBER),
                          label("Offer", "Watch a short video to unlock this rifle now.", 36,
                                anchor="c", pos=(0, 40), box=(800, 100)),
                          button("Watch", "bc", (0, 50), (420, 140),
                                 on(pg, up, "Watchvideounlockgun"), "WATCH", color=AMBER,
                                 caption_size=54, caption_color=DARK_TEXT, pivot=(0.5, 0),
                                 delay=0.2),
                          button("Close", "tr", (-20, -20), (110, 110),
                                 on(pg, up, "Closewatchvideopopup"), "X", caption_size=50,
                                 pivot=(1, 1), delay=0.4),
                      ]),
               ])
    header = [
        label("Heading", "CHOOSE YOUR RIFLE", 60, anchor="tc", pos=(0, -50), box=(1200, 90)),
        button("Back", "tl", (40, -40), (140, 140), on(pg, up, "Backbuttonclicked"), "<",
               caption_size=70, pivot=(0, 1), delay=0.2),
        button("Home", "tl", (200, -40), (140, 140), on(pg, up, "ShowMenunow"), icon="home",
               pivot=(0, 1), delay=0.25),
        coin_balance("Balance", "tr", (-40, -40), "Availablecash"),
    ]
    comps = [comp(
        "Upgradepage",
        Setanim={"object": pg, "component": "Animator"},
        Upgradecam={"object": "Turntable/Upgradecam", "component": "Camera"},
        Buytbutton=path(ct, "Buybutton"),
        Playbutton=path(ct, "Playbutton"),
        Loadingset=path(CANVAS, "Loadingset"),
        Bikescosts=[r["price"] for r in rifles],
        _Pricetext={"object": path(ct, "Buybutton", "Price"), "component": "Text"},
        Availablecahtext={"object": path(ct, "Balance", "Availablecash"), "component": "Text"},
        Allweapons="Turntable",
        Watchvideopopup=path(ct, "Watchvideopopup"),
        Assignpower={"object": path(ct, "Figures", "Power", "Powervalue"), "component": "Text"},
        Assigndamage={"object": path(ct, "Figures", "Damage", "Damagevalue"), "component": "Text"},
        Assignbullets={"object": path(ct, "Figures", "Bullets", "Bulletsvalue"),
                       "component": "Text"},
        Nextbutton={"object": path(ct, "Next"), "component": "Image"},
        Previousbutton={"object": path(ct, "Previous"), "component": "Image"},
        UpgradeWeapons=figures,
        Allguns=["Turntable/Models/" + r["name"] for r in rifles],
        Colorvalue=rgba(0.6, 0.65, 0.8, 0.2),
        Gunanim={"object": "Turntable", "component": "Animator"},
        Gunnametext={"object": path(ct, "Figures", "Gunname"), "component": "Text"},
        Gunnames=[r["title"].upper() for r in rifles],
        Powerbar={"object": path(ct, "Figures", "Power", "Fill"), "component": "Image"},
        Damagebar={"object": path(ct, "Figures", "Damage", "Fill"), "component": "Image"},
        Bulletsbar={"object": path(ct, "Figures", "Bullets", "Fill"), "component": "Image"},
        Maxpower=max(f["Powervalue"] for f in figures),
        Maxdamage=max(f["Damage"] for f in figures),
        Maxbullets=max(f["Bullets"] for f in figures),
    )]
    return page("Upgradepage", header + [card] + arrows + [buy, play, offer], comps)


# ---------------------------------------------------------------- settings

# Rows of the settings card below the sound toggle, each a function returning
# one child of the card (the controls settings join here).
SETTINGS_ROWS = []


def settings_page():
    pg = path(CANVAS, "Settingspage")
    sp = "Settingspage"
    rows = [
        label("Sound", "SOUND", 44, anchor="tl", pos=(60, -170), box=(300, 110),
              align="MiddleLeft"),
        button("Soundon", "tr", (-60, -170), (300, 110), on(pg, sp, "Soundonfunc"), "OFF",
               color=LOCKED, caption_size=44, pivot=(1, 1)),
        button("Soundoff", "tr", (-60, -170), (300, 110), on(pg, sp, "Soundofffunc"), "ON",
               color=AMBER, caption_size=44, caption_color=DARK_TEXT, pivot=(1, 1)),
        # The player's control settings, on a page of their own over the card.
        button("Controls", "tc", (0, -330), (500, 120), on(pg, "Controlspanel", "Opencontrols"),
               "CONTROLS", caption_size=44, pivot=(0.5, 1)),
    ] + [make() for make in SETTINGS_ROWS]
    card = ui("Card", "c", (0, 0), (1000, 600), comps=[image("button", CARD_SOLID)], children=[
        label("Heading", "SETTINGS", 64, anchor="tc", pos=(0, -40), box=(800, 90), color=AMBER),
        button("Close", "tr", (-20, -20), (110, 110), on(pg, sp, "SettingsDown"), "X",
               caption_size=50, pivot=(1, 1), delay=0.3),
    ] + rows)
    controls = path(pg, "Controlsset")
    return ui("Settingspage", "fill", (0, 0), (0, 0), comps=[
        image("white", rgba(0, 0, 0, 0.55), raycast=True),
        comp("Animator", controller=POPUP_ANIM),
        comp(sp, Setanim={"object": pg, "component": "Animator"}, Soundon=path(pg, "Card", "Soundon"),
             Soundoff=path(pg, "Card", "Soundoff")),
        comp("Controlspanel", Panel=controls, Valuetexts=controls_values(controls)),
    ], children=[card, controls_page("Controlsset",
                                     lambda op, arg: on(pg, "Controlspanel", op, arg))])


# ---------------------------------------------------------------- overlays

def waiting():
    """The waiting overlay of the advert pauses: it takes every press."""
    return ui("Waiting", "fill", (0, 0), (0, 0), active=False,
              comps=[image("white", rgba(0, 0, 0, 0.6), raycast=True)], children=[
                  ui("Spinner", "c", (0, 60), (140, 140),
                     comps=[image("star", AMBER), comp("Rotateobject", speed=180)]),
                  label("Text", "PLEASE WAIT", 48, anchor="c", pos=(0, -70), box=(800, 70)),
              ])


def loading():
    return ui("Loadingset", "fill", (0, 0), (0, 0), active=False,
              comps=[image("white", NAVY, raycast=True)], children=[
                  label("Text", "LOADING MISSION", 64, anchor="c", pos=(0, 30), box=(1200, 90),
                        color=AMBER),
                  label("Hint", "Breathe out slowly before you take the shot.", 36, anchor="c",
                        pos=(0, -50), box=(1400, 60), color=SOFT_WHITE),
              ])


def fade():
    return ui("Fade", "fill", (0, 0), (0, 0), active=False, comps=[
        image("white", rgba(0, 0, 0, 1)),
        comp("FadeEffectHandler", _fademode="fadeOut", fadeAmount=0, fadeTime=0.45),
        comp("Disableit", Timedelay=0.5),
    ])


# Panels of other parts of the game (gift box, daily gift, exit question...):
# functions returning one canvas child each, drawn above the pages.
POPUPS = []


def canvas(rifles):
    menu_page = comp(
        "Menupage",
        Setanim={"object": path(CANVAS, "Mainpage"), "component": "Animator"},
        Bganim={"object": path(CANVAS, "Background", "Animatedbg"), "component": "Animator"},
        Fadeobj=path(CANVAS, "Fade"),
        AudiosourceMenu={"object": "Menu/Music", "component": "AudioSource"},
        Selectionaudiosource={"object": "Menu/Selectionmusic", "component": "AudioSource"},
        Bgimage={"object": path(CANVAS, "Background"), "component": "Image"},
        Normlabg="white", Levelsbg="white", Upgradebg="white",
        Loadingset=path(CANVAS, "Loadingset"),
        Butttonsound={"object": "Menu/Click", "component": "AudioSource"},
        Colorvalue=rgba(1, 1, 1, 0),
        laoding=path(CANVAS, "Waiting"),
        Cashtext={"object": path(CANVAS, "Mainpage", "Content", "Balance", "Cashtext"),
                  "component": "Text"},
    )
    children = [background(), main_page(), mission_page(), weapon_page(rifles), settings_page()]
    children += [make() for make in POPUPS]
    children += [waiting(), loading(), fade()]
    return obj(CANVAS, layer=LAYER_UI, comps=[
        comp("Canvas", sortingOrder=0),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize",
             referenceResolution=[REF_W, REF_H], screenMatchMode="MatchWidthOrHeight",
             matchWidthOrHeight=0.5),
        comp("UiRaycaster"),
    ], children=children), menu_page


# ---------------------------------------------------------------- the turntable

# The gap between the weapon page's arrows, seen from the turntable's camera:
# where its middle lies and how long a rifle may be to turn inside it, on a
# 4:3 screen (the narrowest; wider ones have room to spare).
TURNTABLE_AXIS_X = 0.46
TURNTABLE_FIT = 0.82


def model_extent(model):
    """Front-to-back extent of a rifle model along its barrel (z): its parts'
    primitives are 1 m boxes and spheres, and 2 m cylinders and capsules
    (turned onto z when laid along the barrel)."""
    lo, hi = [], []

    def walk(entry, z0):
        for part in entry.get("children", []):
            t = part.get("transform", {})
            pos, size = t.get("position", [0, 0, 0]), t.get("scale", [1, 1, 1])
            prims = [c["primitive"] for c in part.get("components", []) if "primitive" in c]
            if prims:
                lying = abs(t.get("rotation", [0, 0, 0])[0]) == 90
                tall = prims[0] in ("cylinder", "capsule") and lying
                half = size[1] if tall else size[2] / 2
                lo.append(z0 + pos[2] - half)
                hi.append(z0 + pos[2] + half)
            walk(part, z0 + pos[2])  # a group of parts (a sight) is only moved

    walk(model, 0.0)
    return min(lo), max(hi)


def rifle_on_turntable(r):
    """The rifle's own model (tools/gen_rifles.py), as the level shows it, its
    middle on the turntable's axis and a long one made to fit between the arrows."""
    name = r["name"]
    # As gen_rifles.py just wrote it.
    path = os.path.join(ASSETS, "prefabs", "rifles", name + "Model.json")
    if not os.path.exists(path):
        raise SystemExit("rifle %s has no model prefab rifles/%sModel; run gen_rifles.py"
                         % (name, name))
    with open(path, encoding="utf-8") as f:
        back, front = model_extent(json.load(f))
    scale = min(1.0, TURNTABLE_FIT / (front - back))
    return {"prefab": "rifles/%sModel" % name, "name": name, "active": False,
            "transform": {"position": r3([0, 0, -scale * (front + back) / 2]),
                          "scale": r3([scale] * 3)}}


def turntable(rifles):
    camera = obj("Upgradecam", pos=[0, 0.28, -2.5], rot=[6, 0, 0], comps=[
        comp("Camera", fieldOfView=40, nearClipPlane=0.1, farClipPlane=30, depth=0,
             clearFlags="skybox", cullingMask=1 << LAYER_TURNTABLE, enabled=False),
    ])
    models = obj("Models", pos=[TURNTABLE_AXIS_X, 0, 0], rot=[0, 90, 0], layer=LAYER_TURNTABLE,
                 children=[rifle_on_turntable(r) for r in rifles])
    # Right of the figures card, between the arrows, at every aspect ratio.
    return obj("Turntable", pos=[0.45, 0, 0], layer=LAYER_TURNTABLE, active=False, comps=[
        comp("Animator", controller=TURNTABLE_ANIM),
    ], children=[models, camera, obj("Key", rot=[35, -30, 0], comps=[
        comp("Light", color=rgba(1.0, 0.9, 0.78), intensity=1.3)])])


def menu_root():
    return obj(MENU, comps=[], children=[
        obj("Music", comps=[comp("AudioSource", clip="menu_music", loop=True, volume=0.5,
                                 playOnAwake=False)]),
        obj("Selectionmusic", comps=[comp("AudioSource", clip="selection_music", loop=True,
                                          volume=0.5, playOnAwake=False, mute=True)]),
        obj("Click", comps=[comp("AudioSource", clip="ui_click", volume=0.8,
                                 playOnAwake=False)]),
    ])


def scene():
    rifles = rifle_list()
    root = menu_root()
    ui_root, menu_page = canvas(rifles)
    root["components"] = [menu_page]
    settings = obj("Settings", comps=[
        comp("RenderSettings", ambientColor=rgba(0.45, 0.45, 0.5),
             skyTopColor=rgba(0.06, 0.08, 0.14), skyHorizonColor=rgba(0.2, 0.2, 0.28),
             skyGroundColor=rgba(0.04, 0.05, 0.08)),
    ])
    # The canvas first: the hub's references into it resolve as the scene loads.
    objects = [settings, turntable(rifles), ui_root, root]
    return {"name": "Menu", "objects": objects + [make() for make in SCENE_ROOTS]}


# Objects of other parts of the game that stand beside the menu's own (a canvas
# of pop-ups drawn above the menu's): functions returning one scene root each.
SCENE_ROOTS = [
    # The reward pop-ups and the menu's keepers of time (tools/gen_popups.py).
    lambda: {"prefab": "Popups/MenuPopups", "name": "MenuPopups"},
]


# ---------------------------------------------------------------- animation

def clip(length, loop, tracks):
    return {"length": length, "loop": loop, "tracks": tracks}


def move(path_, keys):
    return {"path": path_, "position": [[t, r3([x, y, 0])] for t, x, y in keys]}


def grow(path_, keys):
    return {"path": path_, "scale": [[t, r3([s, s, 1])] for t, s in keys]}


def spin(path_, length, turns=1.0, base=90):
    steps = 8
    return {"path": path_, "rotation": [[round(length * k / steps, 4),
                                         r3([0, base + 360 * turns * k / steps, 0])]
                                        for k in range(steps + 1)]}


def controller(params, default, states, transitions):
    return {"parameters": [{"name": p, "type": "trigger"} for p in params],
            "defaultState": default, "states": states, "transitions": transitions}


def state(name, clip_name, loop=False):
    return {"name": name, "clip": clip_name, "loop": loop}


def when(frm, to, parameter=None, exit_time=None):
    t = {"from": frm, "to": to}
    if parameter:
        t["conditions"] = [{"parameter": parameter, "mode": "if"}]
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def anim_assets():
    rise = 140
    clips = {
        "menu_page_shown": clip(0.1, False, [move("Content", [(0, 0, 0), (0.1, 0, 0)])]),
        "menu_page_in": clip(0.35, False, [move("Content", [(0, 0, -rise), (0.35, 0, 0)])]),
        "menu_page_out": clip(0.35, False, [move("Content", [(0, 0, 0), (0.35, 0, rise)])]),
        "menu_popup_shown": clip(0.1, False, [grow("Card", [(0, 1), (0.1, 1)])]),
        "menu_popup_in": clip(0.3, False, [grow("Card", [(0, 0.6), (0.22, 1.05), (0.3, 1)])]),
        "menu_popup_out": clip(0.25, False, [grow("Card", [(0, 1), (0.25, 0.7)])]),
        "turntable_spin": clip(14, True, [spin("Models", 14)]),
        "turntable_once": clip(0.7, False, [spin("Models", 0.7)]),
        "menu_bg_drift": clip(24, True, [move("Drift", [(0, 0, 0), (12, -120, 0), (24, 0, 0)])]),
    }

    def page_controller(prefix):
        return controller(["Setin", "Setout"], "Shown", [
            state("Shown", prefix + "_shown"), state("In", prefix + "_in"),
            state("Out", prefix + "_out")], [
            when("any", "In", "Setin"), when("any", "Out", "Setout"),
            when("In", "Shown", exit_time=1.0)])

    out = {"anim/clips/%s.json" % n: c for n, c in clips.items()}
    out["anim/%s.json" % PAGE_ANIM] = page_controller("menu_page")
    out["anim/%s.json" % POPUP_ANIM] = page_controller("menu_popup")
    out["anim/%s.json" % TURNTABLE_ANIM] = controller(["Rotateonce"], "Spin", [
        state("Spin", "turntable_spin", loop=True), state("Once", "turntable_once")], [
        when("any", "Once", "Rotateonce"), when("Once", "Spin", exit_time=1.0)])
    out["anim/%s.json" % BACKGROUND_ANIM] = controller([], "Drift", [
        state("Drift", "menu_bg_drift", loop=True)], [])
    return out


def main():
    written = []
    for rel, data in sorted(anim_assets().items()):
        written.append(write_json(rel, data))
    written.append(write_json("scenes/Menu.json", scene()))
    for p in written:
        print(os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
