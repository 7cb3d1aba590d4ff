#!/usr/bin/env python3
"""Plays the first turn of every shipped level at fixed aims and measures how long each turn
lasts, to show that every turn ends (a volley that wears no brick down speeds up and is called
home after 30 s of game time, src/gameplay/turn_clock.h).

    tools/levels/turn_soak.py [--game BIN] [--jobs 4] [--from 5] [--to 175] [--step 5]
                              [--levels 1-150] [--json FILE]

Each run is a fresh save, no tutorial, one volley at one angle. It prints the longest turns in
game seconds, the longest stretch without a brick hit, how many turns needed the automatic
recall, and the angles the muzzle refuses (it takes aims from 8 to 172 degrees). The exit code
is 1 when a turn did not end within --limit game seconds.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def play(game, level, aim, limit):
    tmp = tempfile.mkdtemp(prefix="bv-soak-")
    try:
        script = os.path.join(tmp, "s.txt")
        trace = os.path.join(tmp, "t.jsonl")
        with open(script, "w") as f:
            f.write("level %d\nuntil GAME_SHOOP_START\naim %g\nfire\nframes 1\nstate\n" % (level, aim))
            f.write("until GAME_SHOOP_START %g\nstate\n" % limit)
        p = subprocess.run([game, "--headless", "--no-tutorial", "--data-dir", os.path.join(tmp, "data"),
                            "--script", script, "--trace", trace], capture_output=True, text=True)
        lines = [json.loads(l) for l in open(trace)] if os.path.exists(trace) else []
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    fired = any(l["kind"] == "event" and l["name"] == "GAME_BALL_FORCE" for l in lines)
    ends = [l for l in lines if l["kind"] == "event" and l["name"] in ("GAME_SHOOP_START", "GAME_WIN")]
    start = next((l["frame"] for l in lines if l["kind"] == "event" and l["name"] == "GAME_BALL_FORCE"), None)
    # The game writes a "turn" line at the end of each volley with its length and its longest
    # stretch without wear in game seconds; frames (1/60 s of real time) are kept beside them.
    end = None
    if start is not None:
        end = next((l["frame"] for l in ends if l["frame"] > start), None)
    hits = [l["frame"] for l in lines if l["kind"] == "hit"]
    gaps, last = [], start
    for h in hits:
        if last is not None and h >= last:
            gaps.append(h - last)
            last = h
    if end is not None and last is not None:
        gaps.append(end - last)
    recalls = sum(1 for l in lines if l["kind"] == "log" and "called home" in l.get("text", ""))
    turn = next((l for l in lines if l["kind"] == "turn"), None)
    return {"level": level, "aim": aim, "fired": fired, "ended": end is not None, "exit": p.returncode,
            "frames": (end - start) if end is not None and start is not None else None,
            "quietFrames": max(gaps) if gaps else 0, "recalls": recalls,
            "gameSeconds": turn["seconds"] if turn else None, "quietSeconds": turn["quiet"] if turn else None}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "brickvolley"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--from", dest="first", type=float, default=5)
    ap.add_argument("--to", dest="last", type=float, default=175)
    ap.add_argument("--step", type=float, default=5)
    ap.add_argument("--levels", default="1-150")
    ap.add_argument("--limit", type=float, default=900)
    ap.add_argument("--json")
    a = ap.parse_args()
    lo, hi = (int(x) for x in a.levels.split("-"))
    aims, x = [], a.first
    while x <= a.last + 1e-9:
        aims.append(round(x, 3))
        x += a.step
    runs = [(lv, aim) for lv in range(lo, hi + 1) for aim in aims]
    with ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda r: play(a.game, r[0], r[1], a.limit), runs))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(results, f)
    refused = sorted({r["aim"] for r in results if not r["fired"]})
    played = [r for r in results if r["fired"]]
    stuck = [r for r in played if not r["ended"]]
    print("turns played: %d (levels %d-%d, aims %s)" % (len(played), lo, hi, ", ".join("%g" % x for x in aims)))
    print("aims the muzzle refuses (no volley): %s" % (", ".join("%g" % x for x in refused) or "none"))
    print("turns that did not end within %g game seconds: %d" % (a.limit, len(stuck)))
    for r in stuck[:20]:
        print("  level %d aim %g" % (r["level"], r["aim"]))
    ended = [r for r in played if r["ended"]]
    key = (lambda r: r["gameSeconds"]) if all(r["gameSeconds"] is not None for r in ended) else (lambda r: r["frames"])
    longest = sorted(ended, key=key, reverse=True)[:10]
    print("longest turns:")
    for r in longest:
        print("  level %3d aim %5g: %6.1f s (%d frames), longest stretch without a hit %5.1f s, recalls %d" % (
            r["level"], r["aim"], r["gameSeconds"] if r["gameSeconds"] is not None else r["frames"] / 60.0,
            r["frames"], r["quietSeconds"] if r["quietSeconds"] is not None else r["quietFrames"] / 60.0,
            r["recalls"]))
    print("turns ended by the automatic recall: %d" % sum(1 for r in ended if r["recalls"] > 0))
    return 1 if stuck else 0


if __name__ == "__main__":
    sys.exit(main())
