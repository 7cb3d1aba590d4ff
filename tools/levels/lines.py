"""Readers shared by the level tools: the solver's table, the headers of the winning lines and
the games that random_play.py --json wrote."""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
REPLAYS = os.path.join(ROOT, "tests", "levels", "replays")
# The solver's header, or that of a random player's game kept because it scores higher.
HEADER = re.compile(r"# Level (\d+) (?:solved: )?won in (\d+) turns with score (\d+)[. ]")


def solve_table(path):
    """{level: (turns, score)} of the levels a tools/solve table says were won; None where lost."""
    out = {}
    with open(path) as f:
        for line in f:
            p = line.split()
            if len(p) >= 4 and p[0].isdigit():
                out[int(p[0])] = (int(p[2]), int(p[3])) if p[1] == "true" else None
    return out


def line_header(path):
    """(level, turns, score) from a winning line's first line, or None."""
    with open(path) as f:
        m = HEADER.match(f.readline())
    return (int(m.group(1)), int(m.group(2)), int(m.group(3))) if m else None


def line_scores(replays=REPLAYS):
    """{level: score} of the committed winning lines in `replays`."""
    out = {}
    for name in os.listdir(replays):
        m = re.fullmatch(r"Level_(\d+)_replay\.txt", name)
        if m:
            h = line_header(os.path.join(replays, name))
            if h and h[0] == int(m.group(1)):
                out[h[0]] = h[2]
    return out


def winning_scores(paths):
    """{level: [score, ...]} of the games won in the random_play.py --json files `paths`."""
    out = {}
    for path in paths:
        with open(path) as f:
            for g in json.load(f):
                if g["won"]:
                    out.setdefault(g["level"], []).append(g["score"])
    return out
