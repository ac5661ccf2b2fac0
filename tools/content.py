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
