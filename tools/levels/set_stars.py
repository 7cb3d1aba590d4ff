#!/usr/bin/env python3
"""Sets the star scores of level files from measured play and keeps them in stars.json.

    tools/levels/set_stars.py --random GAMES_JSON [--extra GAMES_JSON ...] [--fixed GAMES_JSON]
                              [--solved SOLVE_TABLE] [--lines DIR] [--players 20] [--check]
                              LEVEL_FILE...

GAMES_JSON is what tools/levels/random_play.py --json wrote for twenty players a level (the
players the stars are judged by); --extra adds more random games (other seeds), --fixed the games
of tools/levels/fixed_play.py --json and --solved the solver's table (what tools/solve printed).
DIR holds the committed winning lines (tests/levels/replays). For each level, with L the score
of its winning line, the measured wins are those of the random, extra, fixed-aim and solver's
games (not the line's):

  * three stars: at most L, so the line reaches them, and above every score that more than a
    quarter of the twenty random players reached (and more than a fifth of all random games);
    where the line leaves room, at least 85 % of L, above the best fixed-aim win, so one shot
    repeated without thought does not earn them, and high enough that one star can lie above
    the weakest random win;
  * one star: above a third of the measured wins, so the weakest wins earn no star (a third,
    not fewer, so that other players' weak wins miss it too); only where nothing but the line
    won, the share of L that a third of the wins miss is taken from the other levels (its
    median over the levels from 31 on with four wins or more);
  * the three scores at least a tenth of the third apart (one star at most 80 % of the third),
    two stars half-way between one and three; where four random players or more won, one star
    no higher than their best win, so the wins span two grades.

Scores are rounded to tens; the same measurements give the same stars. Levels without a winning
line keep their stars. A level where the line leaves no room for the rules (its line barely
beats or trails the random players) is named with what is wrong: its line is to be made again
(random_play.py --lines, tools/solve). --check writes nothing and exits 1 when a level is named.
"""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lines import REPLAYS, line_scores, solve_table  # noqa: E402

THREE_MIN = 0.85  # three stars at least this share of the line where it leaves room
GAP = 0.10  # neighbouring star scores at least this share of the third apart
QUARTER = 0.25  # at most this share of the random players reach three stars
NO_STAR = 1 / 3.0  # this share of the measured wins miss one star


def floor10(x):
    return int(x // 10) * 10


def ceil10(x):
    return -floor10(-x)


def quantile_low(scores, share):
    """The score that `share` of `scores` (ascending) lie below: the (floor(share * n) + 1)-th."""
    s = sorted(scores)
    return s[min(len(s) - 1, int(share * len(s)))]


def nth_best(scores, k):
    """The (k+1)-th best of `scores`, or 0 when there are not that many."""
    s = sorted(scores, reverse=True)
    return s[k] if len(s) > k else 0


def weak_share(line, measured):
    """The median over the levels from 31 on with four measured wins or more of the score a
    third of their wins lie below, as a share of the line's score."""
    shares = sorted(quantile_low(w, NO_STAR) / float(line[n]) for n, w in measured.items()
                    if n >= 31 and n in line and line[n] > 0 and len(w) >= 4)
    return shares[len(shares) // 2] if shares else 0.5


def stars_for(line, wins, players, extra=(), extra_games=0, solver=(), fixed=(), share=0.5):
    """Star scores [one, two, three] of a level whose winning line scored `line`, and what keeps
    them from the rules (texts; empty when nothing does). `wins` are the winning scores of its
    `players` random players, `extra` those of `extra_games` more random games, `solver` the
    solver's wins other than the line and `fixed` the fixed-aim wins."""
    wins, extra, fixed = sorted(wins), sorted(extra), sorted(fixed)
    problems = []
    # three stars: above what more than a quarter of the players (a fifth of all random games) reached
    over = nth_best(wins, int(QUARTER * players))
    if extra_games:
        over = max(over, nth_best(wins + extra, int(0.2 * (players + extra_games))))
    top = floor10(line)
    s3 = max(30, min(top, max(ceil10(THREE_MIN * line), over + 10, (fixed[-1] + 10) if fixed else 0)))
    if len(wins) >= 4:  # high enough that one star, two gaps below, lies above the weakest win
        while s3 < top and s3 - 2 * ceil10(GAP * s3) <= wins[0]:
            s3 += 10
    if s3 <= over:
        problems.append("the line's %d does not beat a quarter of the random players (%d)" % (line, over))
    gap = ceil10(GAP * s3)
    # one star: a third of the measured wins miss it
    measured = wins + extra + sorted(solver) + fixed
    s1 = ceil10(quantile_low(measured, NO_STAR) + 1) if measured else ceil10(share * line)
    if len(wins) >= 4:
        s1 = min(s1, wins[-1])  # the best random win earns a star: two grades at least
    s1 = max(10, min(s1, s3 - 2 * gap))
    if len(wins) >= 4 and wins[0] >= s1:
        problems.append("every random win (the weakest %d) earns a star (%d) with the scores a tenth apart"
                        % (wins[0], s1))
    # two stars half-way: s3 - s1 >= 2 gaps, so both halves keep a gap
    s2 = s1 + floor10((s3 - s1) / 2.0)
    return [int(s1), int(s2), int(s3)], problems


def read_games(path):
    """{level: (games, [winning scores])} of a random_play.py / fixed_play.py --json file."""
    with open(path) as f:
        played = json.load(f)
    if not isinstance(played, list):
        raise ValueError("%s: not a list of games" % path)
    out = {}
    for g in played:
        if not isinstance(g, dict) or not isinstance(g.get("level"), int) or "won" not in g:
            raise ValueError("%s: a game without its level or result: %r" % (path, g))
        n, ws = out.setdefault(g["level"], (0, []))
        if g["won"]:
            ws.append(int(g["score"]))
        out[g["level"]] = (n + 1, ws)
    return out


def write_stars(path, text, star):
    """`text` of a level file with only its Star member set to `star` (the rest byte for byte)."""
    new, k = re.subn(r'"Star":\s*\[[^\]]*\]', '"Star":[%d,%d,%d]' % tuple(star), text, count=1)
    if not k:
        raise ValueError("%s: no Star member" % path)
    return new


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--random", required=True, help="random_play.py --json of the players the stars are judged by")
    ap.add_argument("--extra", action="append", default=[], help="more random games (random_play.py --json)")
    ap.add_argument("--fixed", action="append", default=[], help="fixed-aim games (fixed_play.py --json)")
    ap.add_argument("--lines", default=REPLAYS, help="the committed winning lines")
    ap.add_argument("--solved", help="the solver's table: its wins count as measured wins")
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--keep", default=os.path.join(HERE, "stars.json"))
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 when a level breaks a rule")
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    try:
        line = line_scores(a.lines)
        primary = read_games(a.random)
        extra, fixed = {}, {}
        for path in a.extra:
            for n, (k, ws) in read_games(path).items():
                had = extra.get(n, (0, []))
                extra[n] = (had[0] + k, had[1] + ws)
        for path in a.fixed:
            for n, (_, ws) in read_games(path).items():
                fixed.setdefault(n, []).extend(ws)
        solver = {}
        if a.solved:
            for n, r in solve_table(a.solved).items():
                if r and r[1] != line.get(n):  # not when it is the line itself
                    solver[n] = [r[1]]
        kept = {}
        if os.path.exists(a.keep):
            with open(a.keep) as f:
                kept = json.load(f)
        texts = {}
        for path in a.files:
            m = re.fullmatch(r"Level_(\d+)_cfg\.json", os.path.basename(path))
            if not m:
                raise ValueError("%s is not a level file (Level_<n>_cfg.json)" % path)
            with open(path) as f:
                texts[path] = (int(m.group(1)), f.read())
    except (OSError, ValueError, KeyError, TypeError) as e:
        print("set_stars: %s (nothing written)" % e, file=sys.stderr)
        return 2
    measured = {}
    for n in set(primary) | set(extra) | set(fixed) | set(solver):
        measured[n] = primary.get(n, (0, []))[1] + extra.get(n, (0, []))[1] + fixed.get(n, []) + solver.get(n, [])
    share = weak_share(line, measured)
    out, named = {}, 0
    for path, (n, text) in sorted(texts.items(), key=lambda kv: kv[1][0]):
        if n not in line:
            print("set_stars: level %d has no winning line; its stars stay" % n, file=sys.stderr)
            continue
        star, problems = stars_for(line[n], primary.get(n, (0, []))[1], a.players, extra.get(n, (0, []))[1],
                                   extra.get(n, (0, []))[0], solver.get(n, []), fixed.get(n, []), share)
        for p in problems:
            print("level %d: %s" % (n, p))
            named += 1
        try:
            out[path] = (n, star, write_stars(path, text, star))
        except ValueError as e:
            print("set_stars: %s (nothing written)" % e, file=sys.stderr)
            return 2
    if a.check:
        return 1 if named else 0
    for path, (n, star, new) in out.items():
        if new != texts[path][1]:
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
