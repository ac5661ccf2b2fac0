#!/usr/bin/env python3
"""Writes the reward and retention pop-ups: the gift box and coins pop-up, the
welcome gift, the daily gift and offline earnings, the watch-to-unlock offer
with its rifle stage, rating, sharing, the social row, the exit question, the
menu advert and the more-games tile. The game never runs this; its output is
committed.

    python3 tools/gen_popups.py

Each pop-up is a prefab of its own (prefabs/Popups/<Name>.json) whose root
carries the pop-up's component and is the full-screen dimmer it shows and
hides; its "PopUp" child is the card that slides in. Two collections gather
them for the scenes: Popups/MenuPopups and Popups/LevelPopups, each a canvas
drawn above everything else of its scene plus, for the watch-to-unlock offer,
the stage its rifle stands on (far below the world, seen by its own camera
into a picture the card shows).
"""
import os

from content import ROOT, comp, obj, write_json  # noqa: E402
from gen_levels import (AMBER, DIM, LAYER_UI, REF_H, REF_W, SOFT_WHITE,  # noqa: E402
                        WHITE, image, inst, label, rgba, text, ui)
import gen_rifles

LAYER_STAGE = 9
STAGE_TEXTURE = "upgrade_stage"
# Rifles offered for a video, in turn; rifle 0 is owned from the start.
OFFERED = [1, 2, 3]

DIMMER = rgba(0.0, 0.0, 0.0, 0.62)
TITLE = rgba(1.0, 0.82, 0.4)
GREY = rgba(0.24, 0.25, 0.3, 0.95)
# The pop-up card: the panels' dark card made opaque, so the page under it
# does not show through; the panel picture on top gives it its rim.
CARD = rgba(0.07, 0.08, 0.11, 1.0)


def card_face():
    return [image("button", CARD)]


def card_rim():
    return ui("Rim", "fill", (0, 0), (0, 0), comps=[image("panel", WHITE)])
RED = rgba(0.78, 0.16, 0.16)
GREEN = rgba(0.24, 0.66, 0.3)
BLUE = rgba(0.2, 0.42, 0.86)
DARK_TEXT = rgba(0.08, 0.07, 0.05)


def on(component, operation, argument=None, target="."):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, pos, size, component, operation, caption, color=AMBER, caption_color=DARK_TEXT,
           caption_size=40, argument=None, icon=None, active=None, anchor="c", extra=None,
           target="."):
    kids = []
    if icon:
        kids.append(ui("Icon", "ml", (30, 0), (64, 64), pivot=(0, 0.5),
                       comps=[image(icon, WHITE)]))
    kids.append(ui("Label", "fill", (34 if icon else 0, 0), (-80 if icon else 0, 0),
                   comps=[text(caption, caption_size, caption_color)]))
    comps = [image("button", color, raycast=True),
             comp("Button", onClick=[on(component, operation, argument, target)])]
    return ui(name, anchor, pos, size, comps=comps + (extra or []), children=kids, active=active)


def coins_line(name, pos, value, size=84):
    """A coin and an amount side by side, centred."""
    return ui(name + "Row", "c", pos, (560, 110), children=[
        ui("Coin", "c", (-150, 0), (96, 96), comps=[image("coin", WHITE)]),
        ui(name, "c", (60, 0), (360, 110), comps=[text(value, size, WHITE, "MiddleLeft")]),
    ])


def popup(name, component, card, fields, card_size=(980, 720), card_pos=(0, 0)):
    """The dimmer root with its component and the card in the middle."""
    comps = [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                  anchoredPosition=[0, 0], sizeDelta=[0, 0]),
             image("white", DIMMER, raycast=True),
             comp(component, **fields)]
    panel = ui("PopUp", "c", card_pos, card_size, comps=card_face(),
               children=[card_rim()] + card)
    return obj(name, layer=LAYER_UI, comps=comps, children=[panel])


def title(value, y=290, size=64):
    return label("Title", value, size, anchor="c", pos=(0, y), box=(900, 90), color=TITLE)


def line(name, value, y, size=36, color=SOFT_WHITE):
    return label(name, value, size, anchor="c", pos=(0, y), box=(880, 70), color=color,
                 bold=False)


def gift_box(pos=(0, 40), s=1.0):
    """A wrapped present from plain shapes: box, lid, ribbons and a bow."""
    def r(n, x, y, w, h, color, sprite="button"):
        return ui(n, "c", (x * s, y * s), (w * s, h * s), comps=[image(sprite, color)])
    return ui("Gift", "c", pos, (320 * s, 320 * s), children=[
        r("Box", 0, -40, 240, 180, RED),
        r("Lid", 0, 62, 272, 58, rgba(0.88, 0.2, 0.2)),
        r("RibbonV", 0, -20, 44, 228, AMBER, "white"),
        r("RibbonH", 0, 62, 272, 20, AMBER, "white"),
        r("BowL", -44, 114, 80, 54, AMBER, "circle"),
        r("BowR", 44, 114, 80, 54, AMBER, "circle"),
        r("Knot", 0, 108, 36, 36, rgba(0.9, 0.6, 0.1), "circle"),
    ])


def burst(name):
    """The coin shower shown on a claim."""
    coins = [ui("Coin%d" % i, "c", (x, y), (70, 70), comps=[image("coin", WHITE)])
             for i, (x, y) in enumerate([(-260, 120), (-120, 200), (0, 150), (140, 210),
                                          (270, 110), (-200, -20), (210, -10)])]
    return ui(name, "fill", (0, 0), (0, 0), active=False, children=coins)


# ---------------------------------------------------------------- the pop-ups

def gift_box_popup():
    c = "GiftBoxPopUp"
    card = [
        title("A GIFT FOR YOU!", 360),
        gift_box((0, 90)),
        line("Desc", "Watch a short video to open it", -120),
        button("ContinueBtn", (0, -230), (520, 120), c, "ContinueBtnClick", "OPEN GIFT",
               icon="video"),
        button("NoThanksBtn", (0, -360), (300, 120), c, "NoThanksBtnClick", "No, thanks",
               color=rgba(0, 0, 0, 0), caption_color=DIM, caption_size=32),
    ]
    return popup(c, c, card, {"PopUp": "./PopUp", "ContinueBtn": "./PopUp/ContinueBtn",
                              "NoThanksBtn": "./PopUp/NoThanksBtn"}, card_size=(900, 880))


def coins_popup():
    c = "CoinsAddedPopUp"
    card = [
        title("CONGRATULATIONS"),
        line("Desc", "Claim your gift.", 190, 40, WHITE),
        coins_line("RewardDesc", (0, 50), "0"),
        button("Claim2XBtn", (0, -110), (560, 120), c, "Claim2XBtnClick", "CLAIM 2X",
               icon="video"),
        button("ClaimBtn", (0, -250), (400, 120), c, "ClaimBtnClick", "CLAIM", color=GREY,
               caption_color=WHITE, caption_size=36),
    ]
    return popup(c, c, card, {
        "PopUp": "./PopUp", "ClaimBtn": "./PopUp/ClaimBtn", "Claim2XBtn": "./PopUp/Claim2XBtn",
        "Desc": {"object": "./PopUp/Desc", "component": "Text"},
        "RewardDesc": {"object": "./PopUp/RewardDescRow/RewardDesc", "component": "Text"},
    }, card_size=(900, 680), card_pos=(0, -20))


def welcome_popup():
    c = "WelcomeGiftPage"
    card = [
        title("WELCOME, SNIPER!"),
        gift_box((0, 60), 0.8),
        line("Desc", "A welcome gift of 500 coins to start your career", -120),
        button("ClaimBtn", (0, -250), (480, 120), c, "claimBtnClick", "CLAIM"),
    ]
    return popup(c, c, card, {"PopUp": "./PopUp", "ClaimBtn": "./PopUp/ClaimBtn",
                              "Desc": {"object": "./PopUp/Desc", "component": "Text"}},
                 card_size=(900, 720))


def daily_popup():
    c = "DailyGiftPage"
    days = [ui("Day%d" % d, "c", (-330 + d * 110, 150), (96, 110),
               comps=[image("button", AMBER if d == 0 else GREY)],
               children=[label("Label", "DAY %d" % (d + 1), 22,
                               color=DARK_TEXT if d == 0 else SOFT_WHITE)])
            for d in range(7)]
    card = [
        title("DAILY GIFT"),
        ui("Week", "c", (0, 0), (900, 140), children=days),
        coins_line("RewardValueTxt", (0, 20), "1000"),
        line("Hint", "Come back tomorrow for another gift", -70, 30, DIM),
        button("ClaimDouble", (-200, -210), (360, 120), c, "ClaimVideoBtnClick", "CLAIM 2X",
               icon="video"),
        button("Claim", (200, -210), (320, 120), c, "ClaimBtnClick", "CLAIM", color=GREY,
               caption_color=WHITE),
        button("CloseBtn", (400, 270), (120, 120), c, "Close", "X", color=GREY,
               caption_color=WHITE, caption_size=36),
        burst("CoinEffect"),
    ]
    return popup(c, c, card, {
        "PopUp": "./PopUp", "ClaimDouble": "./PopUp/ClaimDouble", "Claim": "./PopUp/Claim",
        "CloseBtn": "./PopUp/CloseBtn", "CoinEffect": "./PopUp/CoinEffect",
        "RewardValueTxt": {"object": "./PopUp/RewardValueTxtRow/RewardValueTxt",
                           "component": "Text"},
    }, card_size=(980, 720))


def offline_popup():
    c = "OfflineEarningsPage"
    card = [
        title("WELCOME BACK!"),
        line("Desc", "Your spotters kept earning while you were away", 190),
        coins_line("CoinsTxt", (0, 60), "0"),
        line("Cap", "Up to five hours are paid", -40, 28, DIM),
        button("ClaimDouble", (-200, -200), (360, 120), c, "Claim_DoubleClick", "CLAIM 2X",
               icon="video"),
        button("Claim", (200, -200), (320, 120), c, "ClaimBtnClick", "CLAIM", color=GREY,
               caption_color=WHITE),
        burst("CoinsBlastEffect"),
    ]
    return popup(c, c, card, {
        "PopUp": "./PopUp", "ClaimDouble": "./PopUp/ClaimDouble", "Claim": "./PopUp/Claim",
        "CoinsBlastEffect": "./PopUp/CoinsBlastEffect",
        "CoinsTxt": {"object": "./PopUp/CoinsTxtRow/CoinsTxt", "component": "Text"},
    }, card_size=(980, 680))


def watch_to_unlock_popup(stage_path, base="."):
    c = "WatchToUnlockPopUp"
    view = ui("StageView", "c", (0, 90), (760, 340), comps=[image("panel", rgba(0, 0, 0, 0.35))],
              children=[ui("Picture", "fill", (0, 0), (-12, -12), comps=[
                  comp("RawImage", renderTexture=STAGE_TEXTURE, color=WHITE,
                       raycastTarget=False)])])
    offer = ui("WatchTounlockPop", "fill", (0, 0), (0, 0), children=[
        title("FREE RIFLE!", 340),
        line("Desc", "Watch a video and this rifle is yours", -130),
        button("WatchBtn", (0, -230), (520, 120), c, "WatchToUnlockBtnClick", "UNLOCK NOW",
               icon="video", target=base),
    ])
    done = ui("CongratulationsPop", "fill", (0, 0), (0, 0), active=False, children=[
        title("UNLOCKED!", 340),
        line("Desc", "The rifle is yours: pick it on the weapon page", -130),
        button("ContinueBtn", (0, -230), (420, 120), c, "ContinueBtnClick", "CONTINUE",
               target=base),
    ])
    card = [view, offer, done,
            button("NoThanksBtn", (0, -360), (300, 120), c, "Close", "No, thanks",
                   color=rgba(0, 0, 0, 0), caption_color=DIM, caption_size=32, target=base)]
    # The decline label is the button's first child: it fades in.
    no = card[-1]
    no["children"] = [no["children"][-1]]
    fields = {"PopUp": base + "/PopUp", "NoThanksBtn": base + "/PopUp/NoThanksBtn",
              "WatchTounlockPop": base + "/PopUp/WatchTounlockPop",
              "CongratulationsPop": base + "/PopUp/CongratulationsPop",
              "UnlockUpgradeIndexs": OFFERED}
    if stage_path:
        fields["ModelStage"] = stage_path
        fields["AllUpgrades"] = [stage_path + "/Models/" + gen_rifles.SNIPERS[i]["name"] for i in OFFERED]
    return popup(c, c, card, fields, card_size=(980, 900))


def stage():
    """The rifle stage, far below the world: a turning stand and its camera."""
    models = []
    for i in OFFERED:
        m = gen_rifles.rifle_model(i, layer=LAYER_STAGE)
        m["name"] = gen_rifles.SNIPERS[i]["name"]
        m["active"] = False
        models.append(m)
    return obj("UpgradeStage", pos=[0, -1000, 0], layer=LAYER_STAGE, active=False, children=[
        # Side on, the barrel to the right, tilted a little towards the camera.
        obj("Models", rot=[-8, 90, 0], layer=LAYER_STAGE, children=models),
        obj("Camera", pos=[0, 0.1, -1.45], rot=[4, 0, 0], comps=[
            comp("Camera", fieldOfView=34, nearClipPlane=0.1, farClipPlane=20, depth=-5,
                 clearFlags="solidColor", backgroundColor=rgba(0.16, 0.17, 0.22),
                 cullingMask=1 << LAYER_STAGE, targetTexture=STAGE_TEXTURE)]),
        obj("Key", rot=[30, -40, 0], comps=[comp("Light", color=rgba(1.0, 0.94, 0.84),
                                                  intensity=2.4)]),
    ])


def rate_popup():
    c = "RatePage"
    stars = []
    for i in range(5):
        x = -260 + i * 130
        stars.append(ui("Star%d" % (i + 1), "c", (x, 40), (120, 120),
                        comps=[image("star", rgba(1, 1, 1, 0.25), raycast=True),
                               comp("Button", onClick=[on(c, "StarClick", i + 1)])],
                        children=[ui("Fill", "fill", (0, 0), (0, 0), active=False,
                                     comps=[image("star", AMBER)])]))
    card = [
        title("ENJOYING THE HUNT?", 250),
        line("Desc", "Tell us with a few stars", 170),
        ui("Stars", "fill", (0, 0), (0, 0), children=stars),
        button("RateBtn", (0, -170), (460, 120), c, "RateClick", "RATE US", active=False),
        button("ThankYouBtn", (0, -170), (460, 120), c, "ThankYouClick", "THANK YOU",
               color=GREY, caption_color=WHITE, active=False),
        button("CloseBtn", (400, 260), (120, 120), c, "Close", "X", color=GREY,
               caption_color=WHITE, caption_size=36),
    ]
    return popup(c, c, card, {
        "PopUp": "./PopUp", "RateBtn": "./PopUp/RateBtn", "ThankYouBtn": "./PopUp/ThankYouBtn",
        "FillStars": ["./PopUp/Stars/Star%d/Fill" % (i + 1) for i in range(5)],
        "Desc": {"object": "./PopUp/Desc", "component": "Text"},
    }, card_size=(900, 640))


def share_popup():
    c = "SharePage"
    card = [
        title("TELL YOUR FRIENDS", 190),
        line("Desc", "Share the game: the link goes to your clipboard", 90),
        button("ShareBtn", (0, -60), (460, 120), c, "ShareClick", "SHARE"),
        button("CloseBtn", (350, 190), (120, 120), c, "Close", "X", color=GREY,
               caption_color=WHITE, caption_size=36),
    ]
    return popup(c, c, card, {"PopUp": "./PopUp", "CloseBtn": "./PopUp/CloseBtn",
                              "Desc": {"object": "./PopUp/Desc", "component": "Text"}},
                 card_size=(860, 560))


def exit_popup():
    c = "ExitPopUp"
    card = [
        title("LEAVING ALREADY?", 150),
        line("Desc", "Your targets will still be there", 50),
        button("YesBtn", (-180, -120), (300, 100), c, "YesClick", "QUIT", color=GREY,
               caption_color=WHITE),
        button("NoBtn", (180, -120), (300, 100), c, "NoClick", "STAY"),
    ]
    panel = ui("PopUp_NoAd", "fill", (0, 0), (0, 0), comps=[image("white", DIMMER, raycast=True)],
               children=[ui("Card", "c", (0, 0), (820, 460), comps=card_face(),
                            children=[card_rim()] + card)])
    # The component stays live (it listens for the back key); only the panel hides.
    return obj(c, layer=LAYER_UI, comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
             anchoredPosition=[0, 0], sizeDelta=[0, 0]),
        comp(c, PopUp_NoAd="./PopUp_NoAd")], children=[panel])


def social_row():
    c = "SocialBtnsController"
    nets = [("FacebookBtn", "FOLLOW", BLUE, "FBCoinsTxt", "FacebookBtnClick"),
            ("YoutubeBtn", "SUBSCRIBE", RED, "YoutubeCoinsTxt", "YoutubeBtnClick"),
            ("TwitterBtn", "FOLLOW", rgba(0.12, 0.6, 0.9), "TwitterCoinsTxt", "TwitterBtnClick"),
            ("InstagramBtn", "FOLLOW", rgba(0.75, 0.2, 0.55), "InstagramCoinsTxt",
             "InstagramBtnClick")]
    kids = []
    fields = {"FBRewardCoins": 200, "YoutubeRewardCoins": 200, "TwitterRewardCoins": 200,
              "InstagramRewardCoins": 200}
    for name, caption, color, coins, op in nets:
        b = button(name, (0, 0), (400, 120), c, op, caption, color=color, caption_color=WHITE,
                   caption_size=30, active=False)
        b["children"].append(ui("Reward", "mr", (-20, 0), (110, 60), pivot=(1, 0.5), children=[
            ui("Coin", "ml", (0, 0), (44, 44), pivot=(0, 0.5), comps=[image("coin", WHITE)]),
            ui(coins, "mr", (0, 0), (64, 60), pivot=(1, 0.5),
               comps=[text("0", 28, WHITE, "MiddleRight")])]))
        b["children"][0]["components"][0]["sizeDelta"] = [-130, 0]
        b["children"][0]["components"][0]["anchoredPosition"] = [-55, 0]
        kids.append(b)
        fields[name] = "./" + name
        fields[coins] = {"object": "./%s/Reward/%s" % (name, coins), "component": "Text"}
    return obj(c, layer=LAYER_UI, comps=[
        comp("RectTransform", anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5],
             anchoredPosition=[-40, 0], sizeDelta=[400, 120]),
        comp(c, **fields)], children=kids)


def menu_ad_popup():
    c = "MenuAdPage"
    return obj(c, layer=LAYER_UI, comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
             anchoredPosition=[0, 0], sizeDelta=[0, 0]),
        image("white", rgba(0, 0, 0, 0.85), raycast=True),
        comp(c, MenuAdImg={"object": "./Picture", "component": "RawImage"},
             CloseBtn="./CloseBtn")], children=[
        ui("Picture", "c", (0, 0), (1500, 860), comps=[
            comp("RawImage", color=WHITE, raycastTarget=True),
            comp("Button", onClick=[on(c, "MenuAdClick")])]),
        button("CloseBtn", (-60, -60), (100, 100), c, "Close", "X", color=GREY,
               caption_color=WHITE, anchor="tr"),
    ])


def more_games_tile():
    c = "OtherGameController"
    return obj(c, layer=LAYER_UI, comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0, 0],
             anchoredPosition=[40, 40], sizeDelta=[220, 220]),
        image("panel", CARD, raycast=True),
        comp("Button", onClick=[on(c, "MGBtnClick")]),
        comp(c, OtherGameImage={"object": "./Picture", "component": "RawImage"})], children=[
        ui("Picture", "fill", (0, 0), (-16, -16), comps=[
            comp("RawImage", color=WHITE, raycastTarget=False)]),
        label("Label", "MORE GAMES", 24, anchor="bc", pos=(0, -36), box=(220, 36)),
    ])


POPUPS = {
    "GiftBoxPopUp": gift_box_popup,
    "CoinsAddedPopUp": coins_popup,
    "WelcomeGiftPage": welcome_popup,
    "DailyGiftPage": daily_popup,
    "OfflineEarningsPage": offline_popup,
    "RatePage": rate_popup,
    "SharePage": share_popup,
    "ExitPopUp": exit_popup,
    "SocialBtnsController": social_row,
    "MenuAdPage": menu_ad_popup,
    "OtherGameController": more_games_tile,
}

# What each scene carries, bottom to top. The coins pop-up comes after the gift box:
# the box hands over to it. The social row and the more-games tile belong to the
# menu's hub page (tools/gen_menu.py places them), so they go with it.
MENU = ["DailyGiftPage", "OfflineEarningsPage",
        "WelcomeGiftPage", "GiftBoxPopUp", "CoinsAddedPopUp", "WatchToUnlockPopUp", "RatePage",
        "SharePage", "MenuAdPage", "ExitPopUp"]
LEVEL = ["GiftBoxPopUp", "CoinsAddedPopUp", "WatchToUnlockPopUp", "RatePage", "SharePage"]


NOTIFICATIONS = [
    "Your targets are on the move. Take the shot!",
    "A new day, a new gift: your daily coins are waiting.",
    "The city needs its sniper. Back to the vantage point!",
    "Your rifle is cold. Warm it up with a mission.",
    "Hostages are waiting for you, sniper.",
    "Free coins are piling up while you are away.",
    "One clean headshot is all it takes. Play now!",
]


def collection(name, members, sorting, comps=None):
    kids = []
    for m in members:
        if m == "WatchToUnlockPopUp":
            # Its stage lives beside the canvas, so the offer is written in place.
            kids.append(watch_to_unlock_popup("./UpgradeStage", "./Canvas/" + m))
        else:
            kids.append(inst("Popups/" + m, name=m))
    canvas = obj("Canvas", layer=LAYER_UI, comps=[
        comp("Canvas", sortingOrder=sorting),
        comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize",
             referenceResolution=[REF_W, REF_H], screenMatchMode="MatchWidthOrHeight",
             matchWidthOrHeight=0.5),
        comp("UiRaycaster"),
    ], children=kids)
    return obj(name, comps=comps, children=[canvas, stage()])


def main():
    written = []
    for name, make in POPUPS.items():
        written.append(write_json("prefabs/Popups/%s.json" % name, make()))
    # Alone, without its stage (tests of the offer itself).
    written.append(write_json("prefabs/Popups/WatchToUnlockPopUp.json", watch_to_unlock_popup(None)))
    # The menu's keepers of time: the gift stamps and what an arrival brings, the
    # call-back notifications, the one-time switch to full screen.
    menu_keepers = [comp("DateController", openOnArrival=True),
                    comp("NotificationHandler", Allnotificaiontexts=NOTIFICATIONS),
                    comp("FullScreenController")]
    written.append(write_json("prefabs/Popups/MenuPopups.json",
                              collection("MenuPopups", MENU, 20, menu_keepers)))
    written.append(write_json("prefabs/Popups/LevelPopups.json",
                              collection("LevelPopups", LEVEL, 20)))
    written.append(write_json("render/textures/%s.json" % STAGE_TEXTURE,
                              {"width": 512, "height": 256}))
    for p in written:
        print(os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
