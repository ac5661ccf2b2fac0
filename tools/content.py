"""Shared building blocks of the content generators: object and component
entries in the game's scene format, and writing JSON only when it changed."""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# VANTAGE_ASSETS_OUT sends the output elsewhere (tools/check_assets.py uses it
# to prove the committed files are exactly what the generators write).
ASSETS = os.environ.get("VANTAGE_ASSETS_OUT") or os.path.join(ROOT, "assets")


# Decimal places kept for coordinates; a generator may set its own.
PRECISION = 3


def r3(v):
    return [round(float(x), PRECISION) for x in v]


def placement(pos=None, rot=None, scale=None):
    """The "transform" of an entry: only the parts given."""
    t = {}
    if pos is not None:
        t["position"] = r3(pos)
    if rot is not None:
        t["rotation"] = r3(rot)
    if scale is not None:
        t["scale"] = r3(scale)
    return t


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None,
        tag=None, active=None):
    e = {"name": name}
    if tag is not None:
        e["tag"] = tag
    if layer is not None:
        e["layer"] = layer
    if active is not None:
        e["active"] = active
    t = placement(pos, rot, scale)
    if t:
        e["transform"] = t
    if comps:
        e["components"] = comps
    if children:
        e["children"] = children
    return e


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def write_json(rel, data):
    """Writes assets/<rel>; an unchanged file is left alone."""
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return path


# ---------------------------------------------------------------- the rifle list

RIFLE_LIST = os.path.join(ROOT, "assets", "data", "rifles.json")
RIFLE_FIELDS = {"name": str, "title": str, "kind": str, "price": int, "damage": int,
                "fireDelay": (int, float), "magazine": int, "reserve": int,
                "scopeFov": (int, float), "scope": str, "fireSound": str, "look": dict}
MAX_RIFLES = 23  # one character per rifle in the ownership text


def rifle_list():
    """The rifles of assets/data/rifles.json, in rifle index order. Always read from
    the source tree, so the drift check compares against the same list."""
    with open(RIFLE_LIST, encoding="utf-8") as f:
        rifles = json.load(f)["rifles"]
    if not 0 < len(rifles) <= MAX_RIFLES:
        raise SystemExit("rifles.json: 1 to %d rifles, not %d" % (MAX_RIFLES, len(rifles)))
    for i, r in enumerate(rifles):
        for key, kind in RIFLE_FIELDS.items():
            if not isinstance(r.get(key), kind):
                raise SystemExit("rifles.json: rifle %d lacks %s or has the wrong type" % (i, key))
        if r["kind"] not in ("sniper", "assault"):
            raise SystemExit("rifles.json: rifle %d has kind %r" % (i, r["kind"]))
        if r["kind"] == "sniper" and not isinstance(r.get("fullZoomFov"), (int, float)):
            raise SystemExit("rifles.json: sniper rifle %d lacks fullZoomFov" % i)
        if r["kind"] == "assault" and not isinstance(r.get("spread"), (int, float)):
            raise SystemExit("rifles.json: assault rifle %d lacks spread" % i)
        if r["fireDelay"] <= 0 or r["magazine"] <= 0 or r["price"] < 0:
            raise SystemExit("rifles.json: rifle %d has a bad delay, magazine or price" % i)
    return rifles


def rifle_figures(r):
    """The weapon page's three figures, from what the rifle does in play: damage per
    hit, damage per second as its power, and its magazine."""
    # Halves round up, as the game's checks do.
    return {"Powervalue": int(r["damage"] / r["fireDelay"] + 0.5), "Damage": r["damage"],
            "Bullets": r["magazine"]}
