#!/usr/bin/env python3
"""Prints the difficulty curve of the shipped levels per ten levels, from the solver's table and
the random players' games, and flags every level that misses a target.

    tools/levels/curve.py --solved SOLVE_TABLE --random GAMES_JSON [--extra GAMES_JSON ...]
                          [--levels DIR] [--lines DIR]

SOLVE_TABLE is what tools/solve (or tools/levels/solve_all.sh) printed, GAMES_JSON what
tools/levels/random_play.py --json wrote, --extra more random games; the star scores
are read from the level files in DIR (assets/StreamingAssets/Level by default), the scores of
the committed winning lines from their headers (tests/levels/replays). Per ten levels: the
solver's average turns to win, the share of random games won, the share of random games that
reached three stars, the levels whose three stars the committed line misses, and the levels
from 11 on where three stars are reached by more than a quarter of the random players or every
measured win earns a star. Where no random game won, the line is the
only win measured and it must reach three stars, so the first star rests on the estimated
weakest win (set_stars.py): such levels are counted apart.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lines import REPLAYS, line_scores, solve_table, winning_scores  # noqa: E402
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--solved", required=True)
    ap.add_argument("--random", required=True)
    ap.add_argument("--extra", action="append", default=[],
                    help="more random games (random_play.py --json, another seed): their wins count as measured wins")
    ap.add_argument("--levels", default=os.path.join(ROOT, "assets", "StreamingAssets", "Level"))
    ap.add_argument("--lines", default=REPLAYS)
    a = ap.parse_args()
    solver = solve_table(a.solved)
    line = line_scores(a.lines)
    extra = winning_scores(a.extra)
    with open(a.random) as f:
        games = json.load(f)
    by_level = {}
    for g in games:
        by_level.setdefault(g["level"], []).append(g)
    levels = sorted(set(solver) | set(by_level))
    stars = {}
    for n in levels:
        with open(os.path.join(a.levels, "Level_%d_cfg.json" % n)) as f:
            stars[n] = json.load(f)["Star"]

    print("%-9s %13s %11s %15s %10s  %s" % ("levels", "solver turns", "random won", "random 3 stars", "1st star",
                                           "misses"))
    faults = 0
    for d in sorted({(n - 1) // 10 for n in levels}):
        ns = [n for n in levels if (n - 1) // 10 == d]
        turns = [solver[n][0] for n in ns if solver.get(n)]
        gs = [g for n in ns for g in by_level.get(n, [])]
        won = [g for g in gs if g["won"]]
        three = [g for g in won if g["score"] >= stars[g["level"]][2]]
        misses = []
        estimated = 0
        for n in ns:
            if not solver.get(n):
                misses.append("%d unsolved" % n)
            if n not in line:
                misses.append("%d has no winning line" % n)
                continue
            if line[n] < stars[n][2]:
                misses.append("%d line below 3 stars" % n)
            if n < 11:
                continue
            lg = by_level.get(n, [])
            wins = [g["score"] for g in lg if g["won"]] + extra.get(n, []) + [line[n]]
            if solver.get(n) and solver[n][1] != line[n]:  # the solver's win, unless it is the line
                wins.append(solver[n][1])
            if lg and 4 * sum(1 for g in lg if g["won"] and g["score"] >= stars[n][2]) > len(lg):
                misses.append("%d 3 stars too easy" % n)
            if len(wins) < 2:
                estimated += 1
            elif min(wins) >= stars[n][0]:
                misses.append("%d every win earns a star" % n)
        faults += len(misses)
        print("%3d-%-5d %13s %11s %15s %10s  %s" % (
            d * 10 + 1, d * 10 + 10, "%.1f" % (sum(turns) / len(turns)) if turns else "-",
            "%.0f%%" % (100.0 * len(won) / len(gs)) if gs else "-",
            "%.0f%%" % (100.0 * len(three) / len(gs)) if gs else "-",
            "%d est." % estimated if estimated else "measured", ", ".join(misses)))
    late = [solver[n][0] for n in levels if 100 <= n <= 150 and solver.get(n)]
    late_games = [g for n in levels if 101 <= n <= 150 for g in by_level.get(n, [])]
    if late:
        print("levels 100-150: solver turns %.1f on average" % (sum(late) / len(late)))
    if late_games:
        print("levels 101-150: random players won %.0f%%" %
              (100.0 * sum(1 for g in late_games if g["won"]) / len(late_games)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
