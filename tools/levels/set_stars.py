#!/usr/bin/env python3
"""Sets the star scores of level files from measured play and keeps them in stars.json.

    tools/levels/set_stars.py --random GAMES_JSON [--extra GAMES_JSON ...] [--solved SOLVE_TABLE]
                              [--lines DIR] LEVEL_FILE...

GAMES_JSON is what tools/levels/random_play.py --json wrote for twenty players a level; --extra
adds more random games (another seed, more players on the levels that random aim rarely wins)
and --solved the solver's table (what tools/solve printed): their wins count for the first star
only. DIR holds the committed winning lines (tests/levels/replays: the solver's, or the best
random game where that scored more). For each level, with S the score of its winning line:

  * three stars: at most S, so the line reaches them; above the sixth best random score, so at
    most a quarter of twenty random players reach them; and above the first star;
  * one star: above the lowest score that won, so a win alone is not worth a star. Where at
    least three games besides the line won (random, extra or the solver's), a quarter of the
    wins miss it; where fewer did, it lies just above the weakest of them. Only where nothing
    but the line won is the weakest win estimated: S times the weakest win's share of the
    line's score on the levels from 31 on where at least three random players won (the median
    of that share);
  * two stars: half-way between.

Scores are rounded to tens. Levels without a winning line keep their stars.
"""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lines import REPLAYS, line_scores, solve_table, winning_scores  # noqa: E402


def round10(x):
    return int(round(x / 10.0)) * 10


def weak_share(line, wins):
    """The median over the levels from 31 on with three random wins or more of the weakest
    win's share of the line's score."""
    shares = sorted(min(w) / float(line[n]) for n, w in wins.items() if n >= 31 and n in line and len(w) >= 3)
    return shares[len(shares) // 2] if shares else 0.5


def stars_for(line, wins, players, share=0.5, extra=()):
    """Star scores of a level whose winning line scored `line`, from the winning scores `wins`
    of its twenty random players and those of its extra random games `extra`."""
    wins = sorted(wins, reverse=True)
    quarter = players // 4
    # the score that the (quarter+1)-th best random player reached: three stars must lie above it
    over = wins[quarter] if len(wins) > quarter else 0
    measured = list(wins) + list(extra)
    lows = sorted(measured + [line])
    if len(measured) >= 3:
        s1 = lows[len(lows) // 4] + 10
    elif measured:
        s1 = lows[0] + 10
    else:
        lows = sorted(lows + [round10(share * line)])
        s1 = lows[0] + 10
    # three stars above the first by a margin, within the line's reach
    s3 = min(max(round10(0.85 * line), over + 10, s1 + 20), line)
    s1 = max(10, min(s1, s3 - 20))
    if lows[0] >= s1:  # the weakest win must miss the first star
        s1 = min(lows[0] + 10, s3 - 20)
    s2 = round10((s1 + s3) / 2.0)
    if not s1 < s2 < s3:
        s2 = (s1 + s3) // 2
    return [int(s1), int(s2), int(s3)]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--random", required=True)
    ap.add_argument("--extra", action="append", default=[],
                    help="more random games (random_play.py --json, another seed): their wins count as measured wins")
    ap.add_argument("--lines", default=REPLAYS, help="the committed winning lines")
    ap.add_argument("--solved", help="the solver's table: its wins count as measured wins too")
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--keep", default=os.path.join(HERE, "stars.json"))
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    line = line_scores(a.lines)
    extra = {}
    if a.solved:
        for n, r in solve_table(a.solved).items():
            if r and r[1] != line.get(n):  # not when it is the line itself
                extra.setdefault(n, []).append(r[1])
    for n, scores in winning_scores(a.extra).items():
        extra.setdefault(n, []).extend(scores)
    wins = winning_scores([a.random])
    kept = {}
    if os.path.exists(a.keep):
        with open(a.keep) as f:
            kept = json.load(f)
    share = weak_share(line, wins)
    for path in a.files:
        m = re.fullmatch(r"Level_(\d+)_cfg\.json", os.path.basename(path))
        if not m:
            continue
        n = int(m.group(1))
        if n not in line:
            print("set_stars: level %d has no winning line; its stars stay" % n, file=sys.stderr)
            continue
        with open(path) as f:
            text = f.read()
        star = stars_for(line[n], wins.get(n, []), a.players, share, extra.get(n, []))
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
