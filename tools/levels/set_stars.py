#!/usr/bin/env python3
"""Sets the star scores of level files from measured play and keeps them in stars.json.

    tools/levels/set_stars.py --solved SOLVE_TABLE --random GAMES_JSON LEVEL_FILE...

SOLVE_TABLE is the output of tools/solve (one line per level: level, won, turns, score, ...),
GAMES_JSON what tools/levels/random_play.py --json wrote. For each level, with S the solver's
score and the random players' winning scores:

  * three stars: at most S, so the solver's line reaches them, and above the sixth best random
    score, so at most a quarter of twenty random players reach them;
  * one star: above the lowest score that won (random players' wins and the solver's), so a
    win alone is not worth a star. Where fewer than three random players won, the weakest win
    is taken as S times the weakest win's share of the solver's score on the levels from 31
    on where at least three did (the median of that share), or the lowest measured win when
    that is lower;
  * two stars: half-way between.

Scores are rounded to tens. Levels without a solver line keep their stars.
"""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def round10(x):
    return int(round(x / 10.0)) * 10


def weak_share(solver, wins):
    """The median over the levels from 31 on with three random wins or more of the weakest
    win's share of the solver's score."""
    shares = sorted(min(w) / float(solver[n]) for n, w in wins.items() if n >= 31 and n in solver and len(w) >= 3)
    return shares[len(shares) // 2] if shares else 0.5


def stars_for(solver, wins, players, share=0.5):
    wins = sorted(wins, reverse=True)
    quarter = players // 4
    # the score that the (quarter+1)-th best random player reached: three stars must lie above it
    over = wins[quarter] if len(wins) > quarter else 0
    s3 = max(round10(0.85 * solver), over + 10)
    s3 = min(s3, solver)
    lows = sorted(wins + [solver])
    if len(wins) >= 3:
        s1 = lows[len(lows) // 4] + 10
    else:
        lows = sorted(lows + [round10(share * solver)])
        s1 = lows[0] + 10
    s1 = max(10, min(s1, s3 - 20))
    if lows[0] >= s1:  # the weakest win must miss the first star
        s1 = min(lows[0] + 10, s3 - 20)
    s2 = round10((s1 + s3) / 2.0)
    if not s1 < s2 < s3:
        s2 = (s1 + s3) // 2
    return [int(s1), int(s2), int(s3)]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--solved", required=True)
    ap.add_argument("--random", required=True)
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--keep", default=os.path.join(HERE, "stars.json"))
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    solver = {}
    with open(a.solved) as f:
        for line in f:
            p = line.split()
            if len(p) >= 4 and p[0].isdigit() and p[1] == "true":
                solver[int(p[0])] = int(p[3])
    wins = {}
    with open(a.random) as f:
        for g in json.load(f):
            if g["won"]:
                wins.setdefault(g["level"], []).append(g["score"])
    kept = {}
    if os.path.exists(a.keep):
        with open(a.keep) as f:
            kept = json.load(f)
    share = weak_share(solver, wins)
    for path in a.files:
        m = re.fullmatch(r"Level_(\d+)_cfg\.json", os.path.basename(path))
        if not m:
            continue
        n = int(m.group(1))
        if n not in solver:
            print("set_stars: level %d has no solver line; its stars stay" % n, file=sys.stderr)
            continue
        with open(path) as f:
            text = f.read()
        star = stars_for(solver[n], wins.get(n, []), a.players, share)
        # only the Star member changes: the rest of the file stays byte for byte
        new = re.sub(r'"Star":\s*\[[^\]]*\]', '"Star":[%d,%d,%d]' % tuple(star), text, count=1)
        with open(path + ".tmp", "w") as f:
            f.write(new)
        os.replace(path + ".tmp", path)
        kept[str(n)] = star
    with open(a.keep + ".tmp", "w") as f:  # one level a line
        rows = sorted(kept.items(), key=lambda kv: int(kv[0]))
        f.write("{\n" + ",\n".join('"%s": %s' % (k, json.dumps(v)) for k, v in rows) + "\n}\n")
    os.replace(a.keep + ".tmp", a.keep)
    return 0


if __name__ == "__main__":
    sys.exit(main())
