#!/usr/bin/env python3
"""Proves that assets/ holds exactly what the generators write.

Runs every generator into an empty temporary folder and compares: a generated
file that differs from, or is missing in, assets/ is drift, and so is a file in
assets/ that no generator writes and that is not authored by hand (the output
of a generator that was changed or removed). Exit status 1 on any drift.

    python3 tools/check_assets.py
"""

import filecmp
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(TOOLS), "assets")

# Run in this order: the level scenes take in the populations when they exist.
GENERATORS = ["gen_characters.py", "gen_levels.py", "gen_rifles.py", "gen_boot.py", "gen_popups.py",
              "gen_menu.py"]

# Written by hand (or third-party files), not by a generator.
HAND_AUTHORED = [
    "ads/",
    "data/rifles.json",
    "remote/",
    "fonts/",
    "sprites/",
    "render/models/",
    "render/materials/glass.json",
    "render/materials/glass_lit.json",
    "render/textures/MinimapRT.json",
    "scenes/RenderDemo.json",
    "scenes/build.json",
]


# Baked from the levels by tools/navbake.cpp rather than written by a generator
# here; `vantage_navbake --check` (a test of its own) proves them current.
BAKED = [
    "nav/",
]


def files_under(root):
    out = set()
    for folder, _, names in os.walk(root):
        for n in names:
            out.add(os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/"))
    return out


def hand_authored(rel):
    return any(rel == h or (h.endswith("/") and rel.startswith(h)) for h in HAND_AUTHORED)


def main():
    with tempfile.TemporaryDirectory(prefix="vantage-assets-") as out:
        env = dict(os.environ, VANTAGE_ASSETS_OUT=out)
        for g in GENERATORS:
            subprocess.run([sys.executable, os.path.join(TOOLS, g)], env=env, check=True,
                           stdout=subprocess.DEVNULL)
        generated = files_under(out)
        committed = files_under(ASSETS)
        problems = []
        for rel in sorted(generated):
            if rel not in committed:
                problems.append("missing from assets/: " + rel)
            elif not filecmp.cmp(os.path.join(out, rel), os.path.join(ASSETS, rel),
                                 shallow=False):
                problems.append("differs from its generator: assets/" + rel)
            elif hand_authored(rel):
                problems.append("listed as hand-authored but generated: " + rel)
        for rel in sorted(committed - generated):
            if not hand_authored(rel) and not any(rel.startswith(b) for b in BAKED):
                problems.append("no generator writes it (stale output?): assets/" + rel)
    for p in problems:
        print(p)
    print("%d generated files checked, %d problems" % (len(generated), len(problems)))
    if problems:
        print("re-run the generators in tools/ and commit their output")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
