#!/usr/bin/env python3
"""Replays the committed winning lines of the shipped levels and checks that each one wins with
the score its header states, and that the score reaches three stars. A line is the solver's, or
on a level where one of the twenty random players (tools/levels/random_play.py) won with a
higher score, that player's game cut after its winning shot.

    tools/levels/check_replays.py [--game BIN] [--replays DIR] [--jobs N] LEVELS...

LEVELS are level numbers and ranges (7, 1-10). Every one of them must have its
Level_<n>_replay.txt in DIR (tests/levels/replays by default); each is played headless on a
fresh save with the shipped streaming assets.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from lines import line_header  # noqa: E402


def check(game, replays, n):
    path = os.path.join(replays, "Level_%d_replay.txt" % n)
    if not os.path.isfile(path):
        return "level %d: no winning line at %s" % (n, path)
    h = line_header(path)
    if not h or h[0] != n:
        return "level %d: %s does not start with its header ("# Level N solved: won in T turns with score S.")" % (n, path)
    want = h[2]
    with open(os.path.join(ROOT, "assets", "StreamingAssets", "Level", "Level_%d_cfg.json" % n)) as f:
        stars = json.load(f)["Star"]
    work = tempfile.mkdtemp(prefix="bv-replay-")
    try:
        trace = os.path.join(work, "t.jsonl")
        run = subprocess.run([game, "--headless", "--no-tutorial", "--data-dir", os.path.join(work, "data"), "--script", path,
                              "--trace", trace], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             timeout=600)
        won, score = False, None
        if os.path.exists(trace):
            with open(trace) as f:
                for line in f:
                    j = json.loads(line)
                    if j.get("kind") == "event" and j.get("name") == "GAME_WIN":
                        won = True
                    elif j.get("kind") == "board":
                        score = j.get("score")
        if run.returncode != 0:
            return "level %d: the replay exited %d: %s" % (n, run.returncode, run.stderr.strip()[-300:])
        if not won:
            return "level %d: the replay did not win" % n
        if score != want:
            return "level %d: the replay scored %s, its line %d" % (n, score, want)
        if score < stars[2]:
            return "level %d: the winning line's %d misses three stars (%d)" % (n, score, stars[2])
        return None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")),
                                                   "brickvolley"))
    ap.add_argument("--replays", default=os.path.join(ROOT, "tests", "levels", "replays"))
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("levels", nargs="+", help="level numbers and ranges: 7, 1-10")
    a = ap.parse_args()
    levels = []
    for arg in a.levels:
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", arg)
        if not m or int(m.group(1)) < 1 or (m.group(2) and int(m.group(2)) < int(m.group(1))):
            ap.error("%s is not a level number or a range of them (7, 1-10)" % arg)
        levels += range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1)
    if not os.access(a.game, os.X_OK):
        print("check_replays: no game binary at %s (build first, or --game BIN)" % a.game, file=sys.stderr)
        return 2
    with ThreadPoolExecutor(max_workers=a.jobs) as pool:
        faults = [f for f in pool.map(lambda n: check(a.game, a.replays, n), levels) if f]
    for f in faults:
        print(f)
    print("%d of %d winning lines win with three stars" % (len(levels) - len(faults), len(levels)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
