#!/usr/bin/env python3
"""Plays levels with players that aim at one fixed angle every turn, as a player who found one
shot and never thinks again: a fresh save for every game, no tools, no revive. Prints for every
aim how many levels it won per ten levels and over 11-30 and 31-150.

    tools/levels/fixed_play.py [--from 10] [--to 170] [--step 5] [--seed N] [--jobs 2]
                               [--game BIN] [--json FILE] LEVEL_FILE...

A level file .../Level/Level_<n>_cfg.json is played as level n of the streaming-assets folder
above it. The game of level n at aim a runs with a seed drawn from (the seed, n, a), so a run
gives the same figures again. --json writes every game (level, aim, won, turns, score, and its
longest turn: seconds, quiet, frames, recalls).
"""
import argparse
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import games  # noqa: E402


def aims(first=10, last=170, step=5):
    out, k = [], 0
    while first + k * step <= last + 1e-9:
        out.append(round(first + k * step, 3))
        k += 1
    return out


def game_lines(level, aim, seed, turns=games.MAX_TURNS):
    """The game of `level` at `aim` every turn as script lines."""
    rng = random.Random("%d/%d/%g" % (seed, level, aim))
    return games.shot_lines(rng.randrange(1 << 31), level, [aim] * turns)


def play(game, assets, level, aim, seed):
    g = games.run_script(game, "\n".join(game_lines(level, aim, seed)) + "\n", assets)
    g.pop("lost")
    return dict(level=level, aim=aim, **g)


def play_levels(game, files, angles, seed, n_jobs):
    """Every level file at every aim of `angles`: the games, level by level."""
    tasks = []
    for f in files:
        assets = os.path.dirname(os.path.dirname(os.path.abspath(f)))
        tasks += [(assets, games.level_number(f), a) for a in angles]
    return games.play_all(lambda t: play(game, t[0], t[1], t[2], seed), tasks, n_jobs)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--from", dest="first", type=float, default=10)
    ap.add_argument("--to", dest="last", type=float, default=170)
    ap.add_argument("--step", type=float, default=5)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=2, help="games played at once (at most %d)" % games.MAX_JOBS)
    ap.add_argument("--game", default=games.default_game())
    ap.add_argument("--json", help="write every game to this file")
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        print("fixed_play: no game binary at %s (build first, or --game BIN)" % a.game, file=sys.stderr)
        return 2
    for f in a.files:
        if games.level_number(f) is None or not os.path.isfile(f):
            print("fixed_play: %s is not a level file (Level_<n>_cfg.json)" % f, file=sys.stderr)
            return 2
    if not 0 < a.step or a.first > a.last:
        ap.error("--from, --to and --step give no aim")
    angles = aims(a.first, a.last, a.step)
    played = play_levels(a.game, a.files, angles, a.seed, a.jobs)
    levels = sorted({g["level"] for g in played})
    decades = sorted({(n - 1) // 10 for n in levels})
    print("%-6s" % "aim" + "".join("%8s" % ("%d-%d" % (d * 10 + 1, d * 10 + 10)) for d in decades) +
          "%8s %8s" % ("11-30", "31-150"))
    for aim in angles:
        won = {g["level"] for g in played if g["aim"] == aim and g["won"]}
        row = "%-6g" % aim
        for d in decades:
            row += "%8s" % ("%d/%d" % (sum(1 for n in won if (n - 1) // 10 == d),
                                       sum(1 for n in levels if (n - 1) // 10 == d)))
        for lo, hi in ((11, 30), (31, 150)):
            row += " %8s" % ("%d/%d" % (sum(1 for n in won if lo <= n <= hi), sum(1 for n in levels if lo <= n <= hi)))
        print(row)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(played, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
