#!/usr/bin/env python3
"""Soak: many headless level attempts with random play, one store.

Each attempt starts the game on a random level and rifle with a random input
timeline (look drags, taps, fire, zoom and its slider, crouch, jump, pause and
resume, the second-chance video, the way home) and keeps the data folder the
previous attempt left. A few attempts instead play the scripted win of level
2 (tests/data/win_level2.json), so the store also sees rewards and unlocks.
After each one it checks: the game exited by itself, no sanitizer spoke, the
store passes SQLite's integrity check, the coins are never negative, the
unlocked missions stay between 1 and 15 and the report agrees with the store. The last attempt replays the first one's level, rifle,
seed and input, so their peak resident memory compares like for like; it must
stay within 10%.

Called by scripts/soak.sh (usage there).
"""

import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

COINS_KEY = "Totalcashquillfen"
MISSIONS_KEY = "Totalmissionsunlockedquillfen"
RIFLES = 4
LEVELS = 15
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: ThreadSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")
BUTTONS = {
    "fire": "Canvas/Allcontrols/Fire",
    "zoom": "Canvas/Allcontrols/Zoom",
    "crouch": "Canvas/Allcontrols/Crouch",
    "jump": "Canvas/Allcontrols/Jump",
    "pause": "Canvas/Allcontrols/Pause",
    "resume": "Canvas/Pauseset/Card/Resumebutton",
    "home": "Canvas/Pauseset/Card/Homebutton",
    "revive": "Canvas/Resumepageset/Card/Watchvideobutton",
    "next": "Canvas/Levelcompleteset/Card/Nextbutton",
}


def random_timeline(rng, frames):
    """Random play in normalized coordinates (bottom-left origin)."""
    events = []

    def point():
        return [round(rng.uniform(0.0, 1.0), 4), round(rng.uniform(0.0, 1.0), 4)]

    def click(frame, name):
        events.append({"frame": frame, "type": "click", "path": BUTTONS[name]})

    frame = rng.randint(1, 30)
    while frame < frames - 2:
        kind = rng.choices(
            ["drag", "tap", "fire", "zoom", "slider", "crouch", "jump", "pause", "revive",
             "focus", "home", "next"],
            weights=[30, 10, 25, 8, 5, 4, 4, 5, 4, 1, 1, 3])[0]
        if kind == "drag":
            # Look around, mostly in the middle of the screen where nothing is a button.
            start = [round(rng.uniform(0.25, 0.75), 4), round(rng.uniform(0.3, 0.8), 4)]
            end = [min(max(c + rng.uniform(-0.3, 0.3), 0.0), 1.0) for c in start]
            events.append({"frame": frame, "type": "drag", "finger": rng.randint(0, 1),
                           "from": start, "to": [round(c, 4) for c in end],
                           "frames": rng.randint(2, 60)})
        elif kind == "tap":
            p = point()
            events.append({"frame": frame, "type": "touchDown", "finger": 2, "position": p})
            events.append({"frame": frame + rng.randint(1, 20), "type": "touchUp", "finger": 2})
        elif kind == "slider":
            # The zoom slider on the right edge.
            x = round(rng.uniform(0.93, 0.97), 4)
            events.append({"frame": frame, "type": "drag", "finger": 3,
                           "from": [x, round(rng.uniform(0.5, 0.85), 4)],
                           "to": [x, round(rng.uniform(0.5, 0.85), 4)],
                           "frames": rng.randint(2, 30)})
        elif kind == "pause":
            click(frame, "pause")
            # Resume most times; sometimes stay paused, sometimes leave for the menu.
            later = frame + rng.randint(5, 120)
            roll = rng.random()
            if roll < 0.8:
                click(later, "resume")
            elif roll < 0.9:
                click(later, "home")
        elif kind == "focus":
            events.append({"frame": frame, "type": "focusLost"})
        else:
            click(frame, kind)
        frame += rng.randint(1, 90)
    events.sort(key=lambda e: e["frame"])
    return {"coords": "normalized", "events": [e for e in events if e["frame"] < frames]}


def read_store(path):
    """(problem or None, coins, missions) from the preference store file."""
    if not os.path.isfile(path):
        return "no store file", None, None
    try:
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        try:
            check = db.execute("PRAGMA integrity_check").fetchall()
            if check != [("ok",)]:
                return f"integrity check: {check}", None, None
            values = dict(db.execute(
                "SELECT key, int_value FROM prefs WHERE key IN (?, ?)",
                (COINS_KEY, MISSIONS_KEY)).fetchall())
        finally:
            db.close()
    except sqlite3.Error as e:
        return f"store unreadable: {e}", None, None
    return None, values.get(COINS_KEY), values.get(MISSIONS_KEY)


def run_attempt(binary, data_dir, attempt, work, timeout):
    """Runs one attempt; its exit status, output and peak resident memory (KiB)."""
    timeline = os.path.join(work, "input.json")
    with open(timeline, "w") as f:
        json.dump(attempt["input"], f)
    args = [binary, "--headless", "--level", str(attempt["level"]), "--rifle",
            str(attempt["rifle"]), "--frames", str(attempt["frames"]), "--seed",
            str(attempt["seed"]), "--data-dir", data_dir, "--input", timeline, "--report", "json"]
    out_path, err_path = os.path.join(work, "stdout"), os.path.join(work, "stderr")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        proc = subprocess.Popen(args, stdout=out, stderr=err)
        hung = threading.Event()

        def kill():
            hung.set()
            proc.kill()

        timer = threading.Timer(timeout, kill)
        timer.start()
        # wait4 gives this child's own peak memory.
        _, raw, usage = os.wait4(proc.pid, 0)
        timer.cancel()
        proc.returncode = os.waitstatus_to_exitcode(raw)
    with open(out_path, errors="replace") as f:
        stdout = f.read()
    with open(err_path, errors="replace") as f:
        stderr = f.read()
    result = {"status": proc.returncode, "out": stdout, "stderr": stderr, "args": args,
              "rss": usage.ru_maxrss}
    if hung.is_set():
        result["problem"] = f"hung for more than {timeout:.0f} s"
    return result


def check(result):
    """The attempt's problem, or None."""
    if "problem" in result:
        return result["problem"]
    status = result["status"]
    if status < 0:
        return f"crashed with signal {-status}"
    if status != 0:
        return f"exit status {status}"
    for mark in SANITIZER_MARKS:
        if mark in result["stderr"]:
            return f"sanitizer report ({mark})"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("attempts", type=int)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--min-frames", type=int, default=300)
    parser.add_argument("--max-frames", type=int, default=1500)
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--keep", default=None, help="folder for a failed attempt's files")
    parser.add_argument("--win-share", type=float, default=0.06,
                        help="share of attempts that play the scripted win")
    parser.add_argument("--win-input", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "win_level2.json"))
    a = parser.parse_args()
    if not 1 <= a.min_frames <= a.max_frames:
        parser.error("frames need 1 <= MIN <= MAX")
    if a.attempts < 2:
        parser.error("at least 2 attempts (the last one replays the first)")
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 31)
    rng = random.Random(seed)
    win = None
    if a.win_share > 0:
        with open(a.win_input) as f:
            win = {"level": 2, "rifle": 0, "frames": 2200, "seed": 1, "input": json.load(f)}
    work = tempfile.mkdtemp(prefix="vantage-soak-")
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    print(f"soak: {a.attempts} attempts, seed {seed}, binary {a.binary}", flush=True)

    started = time.monotonic()
    first = None
    first_rss = last_rss = None
    results = {"complete": 0, "fail": 0, "none": 0}
    deaths = 0
    prev_missions = 1
    failures = 0
    for n in range(1, a.attempts + 1):
        if n == a.attempts:
            attempt = first
        elif win and n > 1 and rng.random() < a.win_share:
            attempt = win
        else:
            frames = rng.randint(a.min_frames, a.max_frames)
            attempt = {"level": rng.randint(1, LEVELS), "rifle": rng.randrange(RIFLES),
                       "frames": frames, "seed": rng.randrange(1 << 31),
                       "input": random_timeline(rng, frames)}
        if first is None:
            first = attempt
        result = run_attempt(a.binary, data_dir, attempt, work, a.timeout)
        rss = result["rss"]
        problem = check(result)
        report = {}
        if not problem:
            lines = [l for l in result["out"].splitlines() if l.startswith("{")]
            try:
                report = json.loads(lines[-1]) if lines else {}
            except json.JSONDecodeError:
                report = {}
            if not report:
                problem = "no report line"
        if not problem:
            problem, coins, missions = read_store(os.path.join(data_dir, "prefs.sqlite3"))
            if not problem:
                if coins is None or coins < 0:
                    problem = f"coins {coins}"
                elif missions is None or not 1 <= missions <= LEVELS:
                    problem = f"missions unlocked {missions}"
                elif missions < prev_missions:
                    problem = f"missions unlocked fell from {prev_missions} to {missions}"
                elif report.get("coins") != coins or report.get("missionsUnlocked") != missions:
                    problem = (f"report (coins {report.get('coins')}, missions "
                               f"{report.get('missionsUnlocked')}) differs from the store "
                               f"(coins {coins}, missions {missions})")
                prev_missions = missions or prev_missions
        if problem:
            failures += 1
            print(f"soak: attempt {n} FAILED: {problem}", flush=True)
            print("  command: " + " ".join(result.get("args", [])), flush=True)
            tail = (result.get("stderr") or "")[-3000:]
            if tail:
                print("  stderr tail:\n" + tail, flush=True)
            if a.keep:
                keep = os.path.join(a.keep, f"attempt-{n}")
                shutil.copytree(work, keep, dirs_exist_ok=True)
                print(f"  files kept in {keep}", flush=True)
            break
        results[report.get("result", "none")] = results.get(report.get("result", "none"), 0) + 1
        hp = report.get("hitpoints")
        if isinstance(hp, (int, float)) and hp <= 0:
            deaths += 1
        if n == 1:
            first_rss = rss
        last_rss = rss
        if n % 50 == 0 or n == a.attempts:
            print(f"soak: {n}/{a.attempts} done, coins {coins}, missions {missions}, "
                  f"peak RSS {rss} KiB, {time.monotonic() - started:.0f} s", flush=True)

    done = n if not failures else n - 1
    print()
    print("==== soak ====")
    print(f"attempts:  {done} of {a.attempts} (seed {seed})")
    print(f"crashes:   {failures}")
    print(f"results:   {results['complete']} complete, {results['fail']} failed, "
          f"{results['none']} unfinished, {deaths} ended with the player dead")
    memory_ok = True
    if not failures:
        growth = (last_rss - first_rss) / first_rss
        memory_ok = growth <= 0.10
        print(f"memory:    first {first_rss} KiB, last {last_rss} KiB ({growth:+.1%}, limit +10%)")
    print(f"wall time: {time.monotonic() - started:.0f} s")
    shutil.rmtree(work, ignore_errors=True)
    if failures or not memory_ok:
        print("result:    FAILED")
        return 1
    print("result:    passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
