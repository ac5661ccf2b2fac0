#!/usr/bin/env python3
"""Writes tests/data/menu_win_level2.json: the player's whole loop from the boot
scene. The consent dialog accepted (tests/data/boot_consent.json); in the menu:
PLAY, mission 2 (after the advert pause), the rifle shown and chosen on the
weapon page, PLAY; then the scripted win of level 2
(tests/data/win_level2.json, moved to the frame the level starts on), NEXT on
the level-complete panel, and the menu's return to mission selection.

    python3 tools/menu_timeline.py

Re-run it after re-planning win_level2.json or changing the menus' pauses; the
loop test (tests/app/MenuLoopTest.cpp) fails while the two disagree.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "tests", "data")

MAIN = "Canvas/Mainpage/Content/"
WEAPONS = "Canvas/Upgradepage/Content/"

# The boot run opens the menu scene at 3 s; its first frame.
MENU_START = 184
# Frames at 60 per second from the menu's first frame. Buttons grow in for up
# to a second after their page opens; the advert pauses take 6 s.
MENU = [
    (90, MAIN + "Play"),
    (540, "Canvas/Missionpage/Content/Row/Mission2"),
    (1000, WEAPONS + "Next"),
    (1030, WEAPONS + "Previous"),
    (1060, WEAPONS + "Playbutton"),
]
# The frame on which the level scene's first frame runs: 6 s after the weapon
# page's PLAY, plus the frames the load takes (measured from the level's timer;
# the loop test fails when it is off).
LEVEL_START = 1607
# After the win's last event: the level-complete panel is up by the level's
# frame 1900 (see WinLevelTwoTest) under the interstitial it asks for, whose
# close button comes 3 s after it opens, then the rating pop-up that the
# shipped advert settings give level 2; then NEXT, and the menu's pause of 6 s.
CLOSE_AD_AT = 2150
CLOSE_RATING_AT = 2250
NEXT_AT = 2320
END_AFTER_NEXT = 480


def main():
    with open(os.path.join(DATA, "win_level2.json"), encoding="utf-8") as f:
        win = json.load(f)
    if win.get("coords") != "normalized":
        raise SystemExit("win_level2.json: expected normalized coordinates")
    with open(os.path.join(DATA, "boot_consent.json"), encoding="utf-8") as f:
        boot = json.load(f)
    if boot.get("coords") != "normalized":
        raise SystemExit("boot_consent.json: expected normalized coordinates")
    events = list(boot["events"])
    events += [{"frame": MENU_START + frame, "path": path, "type": "click"}
               for frame, path in MENU]
    for e in win["events"]:
        moved = dict(e)
        moved["frame"] = e["frame"] + LEVEL_START
        events.append(moved)
    events.append({"frame": LEVEL_START + CLOSE_AD_AT, "path": "HouseAds/Interstitial/Close",
                   "type": "click"})
    events.append({"frame": LEVEL_START + CLOSE_RATING_AT,
                   "path": "LevelPopups/Canvas/RatePage/PopUp/CloseBtn", "type": "click"})
    events.append({"frame": LEVEL_START + NEXT_AT, "path": "Canvas/Levelcompleteset/Card/Nextbutton",
                   "type": "click"})
    out = {"coords": "normalized", "events": events}
    path = os.path.join(DATA, "menu_win_level2.json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(out, indent=1) + "\n")
    print(os.path.relpath(path, ROOT), "frames to run:", LEVEL_START + NEXT_AT + END_AFTER_NEXT)


if __name__ == "__main__":
    main()
