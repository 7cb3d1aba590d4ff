#!/usr/bin/env python3
"""Writes the level files (1 to 150) of assets/StreamingAssets/Level.

    tools/levels/make_levels.py [--seed N] [--from A] [--to B] [--out DIR] [--stars FILE]

Levels 1 to 30 teach one cell kind or item each: their boards are drawn by hand
(tools/levels/teaching/) and this script only puts rows that wait above the board on top, two
on the first levels and three from level 15, made of the kind the level teaches, so that even
the first levels take a few turns. Levels 31 to 150 are generated.

Every level is drawn from its own random stream (the seed and the level number), so one level
can be made again without touching the others. The curve of the generated levels:

  * rows waiting above the board: 2 at level 31, all ten from level 100 on; they come down one
    a turn, so a level lasts as many turns at least;
  * counts rise with the row: the waiting rows carry more than the rows shown at the start
    (the level's total is set by tuning, below);
  * cell kinds are mixed: triangles, lock bricks that open every other turn, fixed bricks,
    bombs, coloured bricks, lasers, launchers, extra balls and iron blocks;
  * every tenth level is a milestone: a denser board and higher counts than its neighbours.

Levels 21 to 150 are then tuned (tools/levels/tune.py, kept in tuning.json): a generated level
is made from the draw of its stream that tune.py chose, its counts scaled to the total its
number gives; a teaching level's waiting rows have their counts scaled.

Star scores come from measured play (tools/levels/set_stars.py writes them into the files);
--stars FILE keeps them when the layouts are made again. Without it a level gets provisional
stars from its count total.
"""
import argparse
import json
import os
import random
import sys

COLS = 11
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def cell_id(row, col):
    """Board row 0 (bottom) .. 20 and column 0..10 to the file's cell number."""
    return (23 - row) * COLS + col + 1


def lerp(a, b, t):
    return a + (b - a) * t


def progress(n):
    """0 at level 31, 1 at level 150."""
    return max(0.0, min(1.0, (n - 31) / 119.0))


# Row shapes over the left half (columns 0..5); the right half mirrors it.
HALF_SHAPES = [
    "111111",
    "111111",
    "101010",
    "010101",
    "110011",
    "011110",
    "111000",
    "000111",
    "100001",
    "011011",
    "111011",
    "110111",
]


def row_mask(rng, density):
    """Which of the 11 columns of a row hold a cell: a mirrored shape, thinned to the density."""
    half = rng.choice(HALF_SHAPES)
    full = [c == "1" for c in half] + [c == "1" for c in reversed(half[:5])]
    if rng.random() < 0.35:  # now and then an odd one out
        full = [x and rng.random() < density + 0.2 for x in full]
    if not any(full):
        full[rng.randrange(COLS)] = True
    return full


class Level:
    def __init__(self, n):
        self.n = n
        self.cells = {}  # (row, col) -> dict

    def put(self, row, col, type_, type_id, num=0, b_open=True):
        self.cells[(row, col)] = {"type": type_, "typeID": type_id, "num": int(num), "bOpen": bool(b_open)}

    def total(self):
        return sum(c["num"] for c in self.cells.values() if c["type"] != 2)

    def to_json(self, stars):
        stage = []
        for (row, col), c in sorted(self.cells.items(), key=lambda kv: cell_id(*kv[0])):
            stage.append({"ID": cell_id(row, col), "type": c["type"], "typeID": c["typeID"], "num": c["num"],
                          "bOpen": c["bOpen"]})
        return json.dumps({"Level": str(self.n), "Star": stars, "Stage": stage}, separators=(",", ":"))


# Levels whose first draws were set aside, and how many: their layout is draw number k of the
# level's stream. 131: a ball of the iron-block tool's turn circled for ever between two cells.
REDRAWN = {131: 1}


def make(n, seed, scale=1.0, draw=None):
    draw = REDRAWN.get(n, 0) if draw is None else draw
    rng = random.Random(seed * 100003 + n + 1000 * draw)
    t = progress(n)
    milestone = n % 10 == 0
    lv = Level(n)

    # How tall the level is: the shown rows at the start run from `low` to `high` (at most 10);
    # the waiting rows from 11 up to `top`.
    waiting = int(round(lerp(2, 10, min(1.0, (n - 31) / 79.0)))) + (1 if milestone else 0)
    waiting = max(0, min(10, waiting))
    top = 10 + waiting
    low = int(round(lerp(6, 4, t))) - (1 if milestone else 0)
    low = max(2, low)
    high = 10

    base = lerp(10, 24, t) * (1.25 if milestone else 1.0) * (1.2 if n >= 100 else 1.0)
    density = lerp(0.55, 0.85, t) + (0.1 if milestone else 0.0)

    # A few empty rows keep the board readable and give the balls room.
    rows = []
    for r in range(low, top + 1):
        if r <= high and r != low and rng.random() < lerp(0.35, 0.15, t):
            continue  # a gap in the shown part
        rows.append(r)

    kinds = brick_kinds(n)
    for r in rows:
        mask = row_mask(rng, density)
        # Waiting rows count more than the first board; counts climb with the row.
        k = base * (1.0 + 0.6 * max(0, r - 10) / 10.0) * (0.8 + 0.3 * (r - low) / max(1, top - low))
        kind = rng.choice(kinds)
        for c in range(COLS):
            if not mask[c]:
                continue
            num = max(1, int(round(k * scale * rng.uniform(0.75, 1.25))))
            t1, tid, b_open = kind(rng, r, c)
            lv.put(r, c, t1, tid, num, b_open)

    place_items(lv, rng, n, rows, low, top)
    return lv


def brick_kinds(n):
    """The brick kinds a row may be made of, widening with the level number."""
    def plain(rng, r, c):
        return 1, 0, True

    def coloured(rng, r, c):
        # one colour a row (drawn once per row through the row's first call), plain square
        return 3, (r % 5) * 5, True

    def triangles(rng, r, c):
        # a row of triangles that point towards the middle
        return 1, (1 if c < 5 else 2) if r % 2 else (3 if c < 5 else 4), True

    def locks(rng, r, c):
        return 1, 5, (c + r) % 2 == 0

    def plusminus(rng, r, c):
        return 1, 7, (c + r) % 2 == 1

    def doors(rng, r, c):
        return 1, 10, c % 2 == 0

    def mixed(rng, r, c):
        return 1, rng.choice([0, 0, 0, 1, 2, 3, 4]), True

    kinds = [plain, plain, coloured, triangles, mixed]
    if n >= 40:
        kinds += [locks, doors]
    if n >= 55:
        kinds += [plusminus]
    return kinds


def place_items(lv, rng, n, rows, low, top):
    """Puts items and special bricks into the layout."""
    t = progress(n)
    occupied = [(r, c) for (r, c) in lv.cells]

    def free_cells(rmin, rmax):
        return [(r, c) for r in range(rmin, rmax + 1) for c in range(COLS) if (r, c) not in lv.cells]

    # Bombs replace a few bricks.
    for _ in range(rng.randint(1, 2 + int(3 * t))):
        if occupied:
            r, c = rng.choice(occupied)
            cur = lv.cells[(r, c)]
            if cur["type"] != 2:
                lv.put(r, c, 1, 9, cur["num"])
    # Lasers and the launcher sit in gaps; more of them help less as counts rise.
    items = [2, 3, 5, 1, 0]
    for _ in range(rng.randint(2, 4)):
        spots = free_cells(low, top)
        if not spots:
            break
        r, c = rng.choice(spots)
        lv.put(r, c, 2, rng.choice(items))
    # Extra balls, rarer later.
    for _ in range(rng.randint(0, 2 if n < 90 else 1)):
        spots = free_cells(low, min(top, 14))
        if spots:
            r, c = rng.choice(spots)
            lv.put(r, c, 2, 0)
    # Fixed bricks and iron blocks: only in a shown row, in a column with nothing above them,
    # so nothing can pile up on them into the rows that wait.
    if n >= 45:
        for _ in range(rng.randint(0, 2)):
            col = rng.randrange(COLS)
            above = [r for (r, c) in lv.cells if c == col]
            if above and min(above) > low:
                r = min(above) - 1  # under the column's stack: the stack rests on it
                # the whole column then never sinks: keep it within the shown rows
                if max(above) <= 10 and r >= 1:
                    if rng.random() < 0.5:
                        lv.put(r, col, 2, 4)
                    else:
                        lv.put(r, col, 1, 6, max(1, int(lerp(12, 70, t))))


TEACHING = os.path.join(HERE, "teaching")


def teaching(n, seed, scale=1.0):
    """A hand-drawn teaching level with its waiting rows on top (their counts times `scale`)."""
    rng = random.Random(seed * 100003 + n + 77777)
    with open(os.path.join(TEACHING, "Level_%d_cfg.json" % n)) as f:
        drawn = json.load(f)
    lv = Level(n)
    for it in drawn["Stage"]:
        r = 23 - (it["ID"] - 1) // COLS
        c = (it["ID"] - 1) % COLS
        lv.put(r, c, it["type"], it["typeID"], it.get("num", 0), it.get("bOpen", True))
    # Bricks of the kinds the level teaches (no fixed bricks: a column would stop sinking).
    bricks = [v for v in lv.cells.values() if v["type"] != 2 and not (v["type"] == 1 and v["typeID"] == 6)]
    nums = sorted(v["num"] for v in bricks) or [3]
    kinds = sorted({(v["type"], v["typeID"]) for v in bricks}) or [(1, 0)]
    want = 2 if n < 15 else 3
    top = max(r for (r, c) in lv.cells if r <= 20)
    have = max(0, top - 10)
    first = max(11, top + 1)
    for r in range(first, min(21, first + max(0, want - have))):
        # sparse rows on the first levels (three or four bricks), fuller ones later
        shapes = ["100001", "001100", "010010", "000011"] if n <= 10 else ["101010", "010101", "110011", "011110",
                                                                           "100001", "011011", "001100"]
        half = rng.choice(shapes)
        mask = [ch == "1" for ch in half] + [ch == "1" for ch in reversed(half[:5])]
        t1, tid = rng.choice(kinds)
        for c in range(COLS):
            if mask[c]:
                num = max(1, int(round(nums[len(nums) // 2] * scale * rng.uniform(0.7, 1.1))))
                lv.put(r, c, t1, tid, num, (c + r) % 2 == 0)
    return lv


def provisional_stars(lv):
    total = lv.total()
    s3 = max(30, total * 6)
    return [s3 // 4, s3 // 2, s3]


def build(n, seed, scale=1.0, draw=None):
    """Level n made from draw number `draw` of its stream, its counts times `scale` (the layout
    does not depend on the scale)."""
    return teaching(n, seed, scale) if n <= 30 else make(n, seed, scale, draw)


def draw_of(n, tuned):
    """The draw a level is made from: the tuning's, else the one set aside above, else the first."""
    return tuned.get("draw", REDRAWN.get(n, 0))


def load_tuning(path):
    """{level: {"scale": count scale, "draw": draw number}} from the tuning file that
    tools/levels/tune.py writes; levels it does not name keep scale 1 and their first draw."""
    if not path or not os.path.exists(path):
        return {}
    with open(path) as f:
        return {int(k): v for k, v in json.load(f).items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=19)
    ap.add_argument("--from", dest="first", type=int, default=1)
    ap.add_argument("--to", dest="last", type=int, default=150)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "StreamingAssets", "Level"))
    ap.add_argument("--stars", help="JSON {level: [s1, s2, s3]} of measured star scores")
    ap.add_argument("--tuning", default=os.path.join(HERE, "tuning.json"),
                    help="JSON {level: {scale, draw}} written by tools/levels/tune.py")
    a = ap.parse_args()
    stars = {}
    if a.stars:
        with open(a.stars) as f:
            stars = {int(k): v for k, v in json.load(f).items()}
    tuning = load_tuning(a.tuning)
    os.makedirs(a.out, exist_ok=True)
    for n in range(a.first, a.last + 1):
        t = tuning.get(n, {})
        lv = build(n, a.seed, t.get("scale", 1.0), draw_of(n, t))
        text = lv.to_json(stars.get(n) or provisional_stars(lv))
        path = os.path.join(a.out, "Level_%d_cfg.json" % n)
        tmp = path + ".tmp"
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
