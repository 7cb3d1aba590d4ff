#!/usr/bin/env python3
"""Plays levels with players that aim at random, as a new player would: a fresh save for every
game, no tools, no revive. Prints per level how many games were won, the scores of the wins and
how many reached each star, and per decade the share of games won.

    tools/levels/random_play.py [--players 20] [--seed N] [--jobs 2] [--game BIN]
                                [--json FILE] LEVEL_FILE...

A level file .../Level/Level_<n>_cfg.json is played as level n of the streaming-assets folder
above it. Player p of level n aims every turn at an angle drawn uniformly from 10 to 170 degrees
by its own random stream (the seed, n and p), and the game runs with that stream's seed too, so
a run gives the same figures again. --json writes every game (level, player, won, turns, score).
--lines DIR: where the winning line in DIR/Level_<n>_replay.txt (the solver's) cannot carry
three stars (the sixth best random game scores about as much, or every random win more), the
best random game, cut after its winning shot, becomes the line.
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lines import line_header  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAX_TURNS = 60


def game_lines(level, player, seed, turns=MAX_TURNS):
    """Player `player`'s game of `level` as script lines, its first `turns` shots."""
    rng = random.Random(seed * 1000003 + level * 101 + player)
    lines = ["seed %d" % rng.randrange(1 << 31), "level %d" % level, "until GAME_SHOOP_START", "wait 0.7"]
    for _ in range(turns):
        lines += ["aim %.1f" % rng.uniform(10, 170), "fire", "until GAME_SHOOP_START 150", "wait 0.7", "state"]
    return lines


def keep_best(replays, games, seed, players):
    """Where the level's committed line cannot carry three stars, the best random game that won,
    cut after its winning shot, becomes the line: when the sixth best of the twenty random games
    scores about as much as the line (three stars could not lie within the line and above a
    quarter of the players), or when every random win scores more than the line (the line would
    be the weakest win, which must miss the first star). Returns the levels whose line changed."""
    changed = []
    wins = {}
    for g in games:
        if g["won"]:
            wins.setdefault(g["level"], []).append(g)
    for n, ws in sorted(wins.items()):
        ws.sort(key=lambda g: -g["score"])
        path = os.path.join(replays, "Level_%d_replay.txt" % n)
        h = line_header(path) if os.path.isfile(path) else None
        have = h[2] if h else None
        best = ws[0]
        if have is not None:
            over = ws[players // 4]["score"] if len(ws) > players // 4 else 0
            if best["score"] <= have or (over + 10 <= have and ws[-1]["score"] <= have):
                continue
        text = ("# Level %d won in %d turns with score %d by the best of %d players that aim at random "
                "(tools/levels/random_play.py, seed %d, player %d).\n" % (n, best["turns"], best["score"], players,
                                                                           seed, best["player"]))
        text += "\n".join(game_lines(n, best["player"], seed, best["turns"])) + "\n"
        with open(path + ".tmp", "w") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
        changed.append(n)
    return changed


def play(game, assets, level, player, seed):
    lines = game_lines(level, player, seed)
    work = tempfile.mkdtemp(prefix="bv-random-")
    try:
        script = os.path.join(work, "play.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        proc = subprocess.Popen([game, "--headless", "--no-tutorial", "--data-dir", os.path.join(work, "data"), "--streaming-assets",
                                 assets, "--script", script, "--trace", "/dev/stdout"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        won = lost = False
        turns = 0
        score = None
        for raw in proc.stdout:
            if not raw.startswith("{"):
                continue
            try:
                j = json.loads(raw)
            except ValueError:
                continue
            kind = j.get("kind")
            if kind == "event":
                name = j.get("name")
                if name == "GAME_SHOOP_START":
                    turns += 1
                elif name == "GAME_WIN":
                    won = True
                elif name == "GAME_OVER_DAOJU":
                    lost = True
                    break
            elif kind == "board":
                score = j.get("score")
                if won:
                    break
        proc.kill()
        proc.wait()
        # the level's own start counts as a turn start
        return {"level": level, "player": player, "won": won, "turns": max(0, turns - 1), "score": score or 0}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--game", default=os.path.join(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")),
                                                   "brickvolley"))
    ap.add_argument("--json", help="write every game to this file")
    ap.add_argument("--lines", metavar="DIR",
                    help="where the best random game beats the level's winning line in DIR, write it there")
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        print("random_play: no game binary at %s (build first, or --game BIN)" % a.game, file=sys.stderr)
        return 2
    jobs = []
    stars = {}
    for f in a.files:
        m = re.fullmatch(r"Level_(\d+)_cfg\.json", os.path.basename(f))
        if not m or not os.path.isfile(f):
            print("random_play: %s is not a level file (Level_<n>_cfg.json)" % f, file=sys.stderr)
            return 2
        n = int(m.group(1))
        with open(f) as fh:
            stars[n] = json.load(fh)["Star"]
        assets = os.path.dirname(os.path.dirname(os.path.abspath(f)))
        jobs += [(assets, n, p) for p in range(a.players)]
    with ThreadPoolExecutor(max_workers=a.jobs) as pool:
        games = list(pool.map(lambda j: play(a.game, j[0], j[1], j[2], a.seed), jobs))
    by_level = {}
    for g in games:
        by_level.setdefault(g["level"], []).append(g)
    print("%-6s %5s %6s %6s %6s  %s" % ("level", "wins", "star1", "star2", "star3", "winning scores"))
    decades = {}
    for n in sorted(by_level):
        gs = by_level[n]
        wins = sorted(g["score"] for g in gs if g["won"])
        reach = [sum(1 for s in wins if s >= stars[n][k]) for k in range(3)]
        print("%-6d %2d/%-2d %6d %6d %6d  %s" % (n, len(wins), len(gs), reach[0], reach[1], reach[2],
                                                 " ".join(map(str, wins))))
        d = decades.setdefault((n - 1) // 10, [0, 0, 0])
        d[0] += len(wins)
        d[1] += len(gs)
        d[2] += reach[2]
    print()
    print("%-9s %8s %8s" % ("levels", "won", "3 stars"))
    for d in sorted(decades):
        w, g, s3 = decades[d]
        print("%3d-%-5d %7.0f%% %7.0f%%" % (d * 10 + 1, d * 10 + 10, 100.0 * w / g, 100.0 * s3 / g))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(games, f)
    if a.lines:
        for n in keep_best(a.lines, games, a.seed, a.players):
            print("level %d: the best random game is its winning line now" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
