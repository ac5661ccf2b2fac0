#!/usr/bin/env bash
# Takes a small picture of every mission from its vantage point (the window
# build, two seconds in) into docs/missions/ and writes the missions table of
# README.md from the shipped scenes: objective, enemies, innocents, time,
# reward, day or night.
#
#   bash scripts/mission_shots.sh          (after bash scripts/build.sh release)
#
# Without a display it starts its own Xvfb on :${SHOTS_DISPLAY:-199}.
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=build/release/app/vantage
[ -x "$GAME" ] || { echo "build the release preset first" >&2; exit 1; }
mkdir -p docs/missions
started=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=":${SHOTS_DISPLAY:-199}"
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  started=$!
  sleep 2
fi
trap '[ -n "$started" ] && kill "$started"' EXIT
data=$(mktemp -d)
for level in $(seq 1 15); do
  rm -rf "$data/store"
  "$GAME" --level "$level" --seed 1 --frames 120 --window 480x270 \
    --screenshot "docs/missions/level$level.png" --data-dir "$data/store" >/dev/null 2>&1
  echo "docs/missions/level$level.png"
done
rm -rf "$data"

python3 - <<'PY'
import json, re

def load(rel):
    with open("assets/" + rel, encoding="utf-8") as f:
        return json.load(f)

def spawners(entry, out):
    """Every spawner under a scene or prefab entry, prefab instances opened."""
    if "prefab" in entry:
        spawners(load("prefabs/%s.json" % entry["prefab"]), out)
    for c in entry.get("components", []):
        if c.get("type") == "CreateAIplayer":
            out.append(c)
    for k in entry.get("children", []):
        spawners(k, out)
    return out

def find(entry, key):
    if isinstance(entry, dict):
        if key in entry:
            return entry[key]
        entry = list(entry.values())
    if isinstance(entry, list):
        for v in entry:
            got = find(v, key)
            if got is not None:
                return got
    return None

rows = ["| level | objective | enemies | innocents | time | reward | light | from the vantage point |",
        "|---|---|---|---|---|---|---|---|"]
for level in range(1, 16):
    scene = load("scenes/Ingame%d.json" % (1 if level % 2 else 2))
    levels = next(o for o in scene["objects"] if o.get("name") == "Levels")
    setup = next(o for o in levels["children"] if o["name"] == "Level%d" % level)
    people = spawners(setup, [])
    # Crowd spawners draw an innocent look; "AIplayer" makes an enemy.
    enemies = sum(1 for s in people if s.get("_Playertype") == "AIplayer")
    seconds = find(scene, "Timervalues")[level - 1]
    rows.append("| %d | %s | %d | %d | %d:%02d | %d | %s | ![level %d](docs/missions/level%d.png) |" % (
        level, find(scene, "Levelobjectives")[level - 1], enemies, len(people) - enemies,
        seconds // 60, seconds % 60, find(scene, "LevelRewardvalues")[level],
        "night" if level % 2 == 0 else "day", level, level))
table = "\n".join(rows)
readme = open("README.md", encoding="utf-8").read()
block = "<!-- missions:begin -->\n" + table + "\n<!-- missions:end -->"
if "<!-- missions:begin -->" in readme:
    readme = re.sub(r"<!-- missions:begin -->.*?<!-- missions:end -->", lambda m: block, readme,
                    flags=re.S)
else:
    readme = readme.replace("## Screenshots", "## Missions\n\nWritten by `scripts/mission_shots.sh`."
                            " Level 1 is the tutorial.\n\n" + block + "\n\n## Screenshots")
open("README.md", "w", encoding="utf-8").write(readme)
print(table)
PY
