#!/usr/bin/env python3
"""Writes the boot scene, assets/scenes/Boot.json: the objects that live for
the whole run (the ad manager with its loading screen, the advert facade and
its controller, the consent flow, the coin hook, the toast; the remote
configuration reader and switches) and the boot screen itself, the title over
a dusk skyline drawn from plain rectangles.

    python3 tools/gen_boot.py
"""

import random

from content import comp, obj, write_json

LAYER_UI = 5
REF = (1920, 1080)

ANCHORS = {
    "bl": ([0, 0], [0, 0]), "bc": ([0.5, 0], [0.5, 0]), "br": ([1, 0], [1, 0]),
    "c": ([0.5, 0.5], [0.5, 0.5]), "tc": ([0.5, 1], [0.5, 1]), "tl": ([0, 1], [0, 1]),
    "fill": ([0, 0], [1, 1]),
}


def rgba(r, g, b, a=1.0):
    return [round(r, 3), round(g, 3), round(b, 3), round(a, 3)]


AMBER = rgba(1.0, 0.71, 0.16)
WHITE = rgba(1, 1, 1)
CARD = rgba(0.07, 0.08, 0.11, 0.92)

ROOT = "AdManager"
CANVAS = ROOT + "/Canvas"


def ui(name, anchor="c", pos=(0, 0), size=(100, 100), comps=None, children=None, active=None,
       pivot=None):
    amin, amax = ANCHORS[anchor]
    if pivot is None:
        pivot = amin if anchor != "fill" else [0.5, 0.5]
    r = comp("RectTransform", anchorMin=amin, anchorMax=amax, pivot=list(pivot),
             anchoredPosition=[round(p, 1) for p in pos], sizeDelta=[round(s, 1) for s in size])
    return obj(name, layer=LAYER_UI, active=active, comps=[r] + (comps or []),
               children=children)


def image(sprite="white", color=WHITE, raycast=False, **extra):
    c = comp("Image", sprite=sprite, color=color, raycastTarget=raycast)
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="MiddleCenter", bold=True):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align,
                fontStyle="Bold" if bold else "Normal", raycastTarget=False)


def label(name, value, size, anchor="c", pos=(0, 0), box=(1600, 100), color=WHITE, bold=True):
    return ui(name, anchor, pos, box, comps=[text(value, size, color, bold=bold)])


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def backdrop():
    """Dusk over the city: sky bands, a low sun, two rows of buildings with
    lit windows, all plain tinted rectangles so nothing needs artwork."""
    rnd = random.Random(7)
    top, horizon = (0.09, 0.08, 0.22), (0.98, 0.56, 0.24)
    bands = []
    n = 40
    for i in range(n):
        t = i / (n - 1)
        c = mix(top, horizon, t ** 1.6)
        h = REF[1] / n
        bands.append(ui("Band%d" % i, "tl", (0, -i * h), (REF[0], h + 1), pivot=(0, 1),
                        comps=[image("white", rgba(*c))]))
    sun = ui("Sun", "bl", (1420, 300), (300, 300), pivot=(0.5, 0.5),
             comps=[image("circle", rgba(1.0, 0.86, 0.55, 0.9))])
    far, near = [], []
    x = -20
    i = 0
    while x < REF[0]:
        w = rnd.uniform(70, 150)
        h = rnd.uniform(220, 420)
        far.append(ui("Far%d" % i, "bl", (x, 0), (w, h),
                      comps=[image("white", rgba(0.36, 0.22, 0.34))]))
        x += w + rnd.uniform(0, 12)
        i += 1
    x = -10
    i = 0
    windows = 0
    while x < REF[0]:
        w = rnd.uniform(110, 210)
        h = rnd.uniform(140, 330)
        lit = []
        for wy in range(int(h) - 40, 30, -34):
            for wx in range(16, int(w) - 24, 30):
                if rnd.random() < 0.22 and windows < 220:
                    windows += 1
                    lit.append(ui("W%d" % len(lit), "bl", (wx, wy), (12, 16),
                                  comps=[image("white", rgba(1.0, 0.84, 0.5, 0.85))]))
        near.append(ui("Near%d" % i, "bl", (x, 0), (w, h),
                       comps=[image("white", rgba(0.1, 0.07, 0.12))], children=lit or None))
        x += w + rnd.uniform(4, 26)
        i += 1
    street = ui("Street", "bl", (0, 0), (REF[0], 36), comps=[image("white", rgba(0.05, 0.04, 0.06))])
    return ui("Backdrop", "fill", (0, 0), (0, 0), children=bands + [sun] + far + near + [street])


def loading_screen():
    shade = ui("Shade", "fill", (0, 0), (0, 0), comps=[image("white", rgba(0, 0, 0, 0.25))])
    title = label("Title", "VANTAGE", 210, pos=(0, 230), box=(1600, 240))
    tagline = label("Tagline", "ONE CITY. FIFTEEN MISSIONS. EVERY SHOT COUNTS.", 44,
                    pos=(0, 90), color=AMBER)
    bar_back = ui("LoadingBarBack", "c", (0, -330), (960, 34),
                  comps=[image("button", rgba(0, 0, 0, 0.55))])
    bar = ui("LoadingBar", "c", (0, -330), (944, 20),
             comps=[image("button", AMBER, imageType="Filled", fillMethod="Horizontal",
                          fillOrigin=0, fillAmount=0)])
    percent = label("LoadingTxt", "Loading 0%", 40, pos=(0, -270), box=(960, 60))
    return ui("Loading", "fill", (0, 0), (0, 0), comps=[image("white", rgba(0, 0, 0, 1))],
              children=[backdrop(), shade, title, tagline, bar_back, bar, percent])


def fake_loading():
    slider_path = CANVAS + "/FakeLoading/Card/Bar"
    bar = ui("Bar", "c", (0, -50), (800, 30), comps=[
        comp("Slider", minValue=0, maxValue=1, value=0, interactable=False,
             fillRect=slider_path + "/Fill Area/Fill")],
        children=[
            ui("Background", "fill", (0, 0), (0, 0), comps=[image("button", rgba(1, 1, 1, 0.2))]),
            ui("Fill Area", "fill", (0, 0), (0, 0), children=[
                ui("Fill", "fill", (0, 0), (0, 0), comps=[image("button", AMBER)])]),
        ])
    card = ui("Card", "c", (300, 0), (1000, 300), comps=[image("panel", CARD)], children=[
        label("Label", "Loading...", 56, pos=(0, 50), box=(900, 90)), bar])
    return ui("FakeLoading", "fill", (0, 0), (0, 0), active=False,
              comps=[image("white", rgba(0, 0, 0, 0.7), raycast=True),
                     comp("FakeLoading", fillSlider=slider_path, targetFillValue=1,
                          fillingTime=5, RectBannerPosition="TopLeft", InterShow=False)],
              children=[card])


def toast():
    return ui("Toast", "bc", (0, 220), (1100, 110),
              comps=[image("panel", CARD),
                     comp("ToastHandler", ToastTxt=CANVAS + "/Toast/ToastTxt"),
                     comp("Disableit", Timedelay=2.5)],
              children=[label("ToastTxt", "", 44, anchor="fill", box=(0, 0))])


# What the house adverts promote: the game's own missions and rifles.
CREATIVES = [
    ("MISSION 3: THE BOMBER", "Stop him before he reaches the crowd. Play now", (0.98, 0.6, 0.25),
     (0.25, 0.12, 0.24), 0),
    ("NEW RIFLE: HAWK", "Faster bolt, tighter zoom. In the armoury", (0.55, 0.62, 0.7),
     (0.12, 0.14, 0.2), 1),
    ("MISSION 5: HOSTAGES", "Steady hands only. Can you save them all?", (0.35, 0.3, 0.6),
     (0.08, 0.06, 0.16), 2),
    ("LONGBOW UNLOCKED?", "The longest reach in the city. Earn it", (0.9, 0.75, 0.4),
     (0.3, 0.18, 0.1), 1),
    ("MISSION 12: SPOTTERS", "Hit one and he fires back. Finish him fast", (0.2, 0.3, 0.55),
     (0.04, 0.05, 0.12), 2),
    ("FALCON", "Eight rounds, a 20 degree scope. Built for headshots", (0.75, 0.45, 0.3),
     (0.16, 0.1, 0.12), 1),
    ("MISSION 15: THE SYNDICATE", "The whole city is watching", (0.95, 0.45, 0.2),
     (0.2, 0.05, 0.1), 0),
]


def ad_manager():
    creatives = [{"title": t, "line": l, "top": rgba(*a), "bottom": rgba(*b), "motif": m}
                 for t, l, a, b, m in CREATIVES]
    canvas = obj("Canvas", layer=LAYER_UI, comps=[
        comp("Canvas", sortingOrder=500),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=list(REF),
             screenMatchMode="MatchWidthOrHeight", matchWidthOrHeight=0.5),
        comp("UiRaycaster"),
    ], children=[loading_screen(), fake_loading(), toast()])
    e = obj(ROOT, comps=[
        comp("AdManager", m_publisher="Marvolt", menuAdDelay=1, WelcomeGiftReward=500,
             RewardToWatchAnotherVideo=100, OfflineBonus_Hour=200, DailyBonus=1000,
             M_Ad_Configs="Ad_Configs", Loading=CANVAS + "/Loading",
             LoadingTxt=CANVAS + "/Loading/LoadingTxt", LoadingBar=CANVAS + "/Loading/LoadingBar",
             MarvoltStoreUrl="market://search?q=pub:Marvolt",
             MarvoltPrivacyUrl="https://marvolt.example/privacy",
             DunhazeStoreUrl="market://search?q=pub:Dunhaze",
             DunhazePrivacyUrl="https://dunhaze.example/privacy",
             YoutubeUrl="https://vantage-game.example/youtube",
             TwitterUrl="https://vantage-game.example/twitter",
             FacebookUrl="https://vantage-game.example/facebook",
             InstagramUrl="https://vantage-game.example/instagram"),
        comp("AD_Wrapper", showAppOpen=True,
             FakeLoadingPanel={"object": CANVAS + "/FakeLoading", "component": "FakeLoading"}),
        comp("GoogleAdMobController_Single", Creatives=creatives),
        comp("GDPRAndATT", firstLoadOption="GDPR", use_AdsFlowControl=False),
        comp("CallbacksController"),
    ], children=[canvas])
    e["keepAlive"] = True
    return e


def remote_config():
    e = obj("RemoteConfig", comps=[
        comp("XMLReader"),
        comp("RemoteConfigHandler", BannerAd=True, InterstitialAd=True, RewardedAd=True,
             RewardedInterstitialAd=True, AppOpenAd=True, MRECAd=True, isTestMode=False),
    ])
    e["keepAlive"] = True
    return e


def main():
    scene = {"name": "Boot", "objects": [ad_manager(), remote_config()]}
    print(write_json("scenes/Boot.json", scene))


if __name__ == "__main__":
    main()
