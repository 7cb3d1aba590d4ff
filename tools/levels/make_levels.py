#!/usr/bin/env python3
"""Writes the level files (1 to 150) of assets/StreamingAssets/Level and the layout family of
every level (tools/levels/families.json).

    tools/levels/make_levels.py [--seed N] [--from A] [--to B] [--out DIR] [--stars FILE]
                                [--tuning FILE] [--families FILE]

Levels 1 to 30 teach one cell kind or item each: their boards are drawn by hand
(tools/levels/teaching/) and this script only puts rows that wait above the board on top, two
on the first levels and three from level 15 (up to two more in a later draw), made of the kind
the level teaches, so that even the first levels take a few turns. Levels 31 to 150 are
generated.

Every level is drawn from its own random stream (the seed, the level number and the draw), so
one level can be made again without touching the others. A generated level is one of the
layout families (FAMILIES below: bands, columns, mirror, checker, rings, diagonals, funnel,
lattice, fortress, steps, chevrons, crosses, split), drawn as a shape whose parts (a band, a
ring, a keep's wall) each take one cell kind and about one count, with lasers and launchers at
the shape's own spots (the heart of a ring, inside a keep, in a lane). Each ten levels bring
new families in (INTRODUCED) and show them first; from level 91 two families share some levels
(one on the board shown at the start, one in the rows that wait, written "lower+upper"); no
level has a family of the level before it. The curve:

  * rows waiting above the board: 2 at level 31, all ten from level 100 on; they come down one
    a turn, so a level lasts as many turns at least;
  * counts rise with the row: the waiting rows carry more than the rows shown at the start,
    walls more than the rest (the level's total is set by tuning, below);
  * cell kinds are mixed: triangles, lock bricks that open every other turn, fixed bricks,
    bombs, coloured bricks, lasers, launchers, extra balls and iron blocks;
  * every tenth level is a milestone: a denser board and higher counts than its neighbours.

Levels 11 to 150 are then tuned (tools/levels/tune.py, kept in tuning.json): a level is made
from the draw of its stream that tune.py chose by playing it, its counts scaled as tune.py
says (a generated level to the total its number gives, a teaching level's waiting rows by a
factor).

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


class Level:
    def __init__(self, n):
        self.n = n
        self.cells = {}  # (row, col) -> dict
        self.family = None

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


# ---------------------------------------------------------------------------------------------
# Layout families. Each draws a shape over the rows `lo` to `top` and returns
#   {(row, col): group}: the cells, a group being a part of the shape (a band, a ring, a wall)
#   whose cells share one kind and about one count;
#   a list of item spots: empty cells inside the shape where lasers and launchers belong;
#   the groups that are walls (they carry more).
# ---------------------------------------------------------------------------------------------


class Shape:
    def __init__(self):
        self.cells = {}
        self.spots = []
        self.strong = set()

    def add(self, r, c, group):
        if 0 <= c < COLS:
            self.cells[(r, c)] = group

    def spot(self, r, c):
        if 0 <= c < COLS and (r, c) not in self.spots:
            self.spots.append((r, c))


def bands(rng, lo, top, dense):
    """Full rows in bands of one to three, each with a door that moves from side to side."""
    s = Shape()
    thick, gap = rng.choice([(1, 1), (2, 1), (2, 2), (3, 1), (1, 2)])
    r, k = lo, 0
    side = rng.choice([0, 1])
    while r <= top:
        door = (rng.randrange(1, 4) if (k + side) % 2 else rng.randrange(7, 10)) if rng.random() < 0.8 - dense / 3 else None
        for rr in range(r, min(top, r + thick - 1) + 1):
            for c in range(COLS):
                if c != door:
                    s.add(rr, c, "band%d" % k)
        if r + thick <= top:
            s.spot(r + thick, rng.randrange(COLS))
        r += thick + gap
        k += 1
    return s


def columns(rng, lo, top, dense):
    """Pillars from the bottom of the board to the top with lanes between, capped now and then."""
    s = Shape()
    width = rng.choice([1, 1, 2])
    lane = rng.choice([1, 1, 2])
    offset = rng.randrange(width + lane)
    pillars = [c for c in range(COLS) if (c + offset) % (width + lane) < width]
    caps = rng.random() < 0.5
    for c in pillars:
        g = "pillar%d" % ((c + offset) // (width + lane))
        for r in range(lo, top + 1):
            s.add(r, c, g)
    if caps:
        for r in range(lo + 3, top + 1, rng.choice([4, 5])):
            for c in range(COLS):
                s.add(r, c, "cap%d" % r)
            s.strong.add("cap%d" % r)
    lanes = [c for c in range(COLS) if c not in pillars]
    for r in range(lo + 1, top + 1, 3):
        if lanes:
            s.spot(r, rng.choice(lanes))
    return s


HALF_SHAPES = ["111111", "101010", "010101", "110011", "011110", "111000", "000111", "100001", "011011",
               "111011", "110111", "001100", "010010"]


def mirror(rng, lo, top, dense):
    """A figure mirrored about the middle column, row shapes changing slowly."""
    s = Shape()
    half = rng.choice(HALF_SHAPES)
    k = 0
    for r in range(lo, top + 1):
        if rng.random() < 0.35:
            half = rng.choice(HALF_SHAPES)
            k += 1
        if rng.random() < 0.2 - dense / 8:
            continue  # an empty row in the figure
        full = [ch == "1" for ch in half] + [ch == "1" for ch in reversed(half[:5])]
        for c in range(COLS):
            if full[c]:
                s.add(r, c, "fig%d" % k)
            elif rng.random() < 0.15:
                s.spot(r, c)
    return s


def rings(rng, lo, top, dense):
    """Rectangles nested around a heart that holds an item; tall levels stack several."""
    s = Shape()
    height = top - lo + 1
    size = rng.choice([2, 3])  # rings around the heart
    span = 2 * size + 1
    k = 0
    r0 = lo
    while r0 + span - 1 <= top or k == 0:
        rc = r0 + size
        cc = 5 if rng.random() < 0.6 or height < 12 else rng.choice([3, 7])
        for r in range(rc - size, rc + size + 1):
            for c in range(COLS):
                d = max(abs(c - cc) - (5 - size), abs(r - rc))
                d = max(0, d)
                if d % 2 == (size % 2) and (r, c) != (rc, cc) and r <= top:
                    s.add(r, c, "ring%d_%d" % (k, d))
        s.spot(rc, cc)
        s.strong.add("ring%d_%d" % (k, size))
        r0 += span + rng.choice([0, 1])
        k += 1
        if r0 > top:
            break
    return s


def funnel(rng, lo, top, dense):
    """Two walls that close in towards a spout at the bottom (or, upside down, a chimney)."""
    s = Shape()
    up = rng.random() < 0.35
    spout = rng.choice([1, 1, 2])
    slope = rng.choice([1, 2])
    height = top - lo
    for r in range(lo, top + 1):
        i = (top - r) if up else (r - lo)
        half = min(5, spout + i // slope)
        for c in range(COLS):
            if abs(c - 5) > half - 1 or (abs(c - 5) == half - 1 and rng.random() < 0.1):
                s.add(r, c, "wall" if abs(c - 5) >= half else "lip")
            elif abs(c - 5) == half - 1 and r % 3 == 0:
                s.add(r, c, "lip")
        if half >= 5 and not up and r > lo + height // 2 and rng.random() < 0.5:
            for c in range(COLS):
                if rng.random() < 0.6:
                    s.add(r, c, "load%d" % (r // 3))
    s.strong.add("wall")
    s.spot(lo if not up else top, 5)
    s.spot(lo + height // 2, 5)
    return s


def fortress(rng, lo, top, dense):
    """Walled keeps around items, loose bricks in the yard between them."""
    s = Shape()
    centres = []
    cols = rng.choice([[2, 8], [1, 5, 9], [2, 8], [5]])
    r = lo + 1
    k = 0
    while r + 1 <= top:
        for cc in cols:
            if rng.random() < 0.85 or not centres:
                centres.append((r, cc))
        r += rng.choice([3, 4])
    for (rc, cc) in centres:
        g = "keep%d" % k
        k += 1
        s.strong.add(g)
        for dr in (-1, 0, 1):
            for dc in (-1, 0, 1):
                if dr or dc:
                    s.add(rc + dr, cc + dc, g)
        s.spot(rc, cc)
    for r in range(lo, top + 1):
        for c in range(COLS):
            if (r, c) not in s.cells and (r, c) not in s.spots and rng.random() < 0.18 + dense / 4:
                s.add(r, c, "yard")
    return s


def diagonals(rng, lo, top, dense):
    """Stripes that climb to one side."""
    s = Shape()
    period = rng.choice([3, 4, 4, 5])
    width = rng.choice([1, 2]) if period > 3 else 1
    d = rng.choice([1, -1])
    for r in range(lo, top + 1):
        for c in range(COLS):
            k = (c + d * r) % period
            if k < width:
                s.add(r, c, "stripe%d" % (((c + d * r) // period) % 3))
            elif k == width and rng.random() < 0.06:
                s.spot(r, c)
    return s


def checker(rng, lo, top, dense):
    """A checkerboard of single cells or of two-by-two blocks."""
    s = Shape()
    b = rng.choice([1, 1, 2])
    shift = rng.randrange(2)
    for r in range(lo, top + 1):
        for c in range(COLS):
            if ((r - lo) // b + c // b + shift) % 2 == 0:
                s.add(r, c, "sq%d" % (((r - lo) // b) % 2))
            elif rng.random() < 0.05:
                s.spot(r, c)
    return s


def steps(rng, lo, top, dense):
    """Stairs: each row reaches one column further than the one below, then the stair turns."""
    s = Shape()
    rise = rng.choice([1, 2])
    left = rng.random() < 0.5
    flight = 0
    edge = 0
    for r in range(lo, top + 1):
        i = (r - lo) // rise
        edge = i % 10
        if i and i % 10 == 0 and (r - lo) % rise == 0:
            left = not left
            flight += 1
        for c in range(COLS):
            x = c if left else COLS - 1 - c
            if x <= edge + 1:
                s.add(r, c, "flight%d" % flight)
        x = edge + 3
        if x < COLS and r % 3 == 1:
            s.spot(r, x if left else COLS - 1 - x)
    return s


def chevrons(rng, lo, top, dense):
    """Arrow heads, one inside the other, pointing up or down."""
    s = Shape()
    period = rng.choice([3, 4])
    d = rng.choice([1, -1])
    for r in range(lo, top + 1):
        for c in range(COLS):
            k = (r + d * abs(c - 5)) % period
            if k == 0 or (k == 1 and period == 4 and rng.random() < dense):
                s.add(r, c, "arrow%d" % (((r + d * abs(c - 5)) // period) % 3))
            elif k == period - 1 and c == 5:
                s.spot(r, c)
    return s


def lattice(rng, lo, top, dense):
    """Single pegs on a grid with room around each; the pegs carry more."""
    s = Shape()
    dr = rng.choice([2, 2, 3])
    dc = 2
    stagger = rng.random() < 0.7
    for r in range(lo, top + 1, dr):
        off = ((r - lo) // dr) % 2 if stagger else 0
        for c in range(off, COLS, dc):
            s.add(r, c, "peg")
        if r + 1 <= top:
            s.spot(r + 1, rng.randrange(COLS))
    s.strong.add("peg")
    return s


def split(rng, lo, top, dense):
    """Two halves that ask for different shots: bands on one side, pillars on the other, a
    strong wall between them."""
    s = Shape()
    flip = rng.random() < 0.5
    gap = rng.choice([1, 2])
    for r in range(lo, top + 1):
        s.add(r, 5, "divide")
        for c in range(5):
            band_side = c if not flip else COLS - 1 - c
            pillar_side = COLS - 1 - c if not flip else c
            if (r - lo) % (gap + 1) == 0:
                s.add(r, band_side, "bands")
            if c % 2 == 0:
                s.add(r, pillar_side, "pillars")
    s.strong.add("divide")
    for r in range(lo + 1, top + 1, 3):
        s.spot(r, rng.choice([1, 3]) if not flip else rng.choice([7, 9]))
    return s


def crosses(rng, lo, top, dense):
    """Plus signs on a grid, an item at the heart of some."""
    s = Shape()
    cols = rng.choice([[2, 8], [1, 5, 9], [3, 7]])
    r, k = lo + 1, 0
    while r <= top:
        for cc in cols:
            g = "plus%d" % (k % 3)
            for (a, b) in ((0, -1), (0, 1), (-1, 0), (1, 0)):
                if lo <= r + a <= top:
                    s.add(r + a, cc + b, g)
            if rng.random() < 0.5:
                s.spot(r, cc)
            else:
                s.add(r, cc, g)
            k += 1
        r += rng.choice([3, 4])
    for r in range(lo, top + 1):
        for c in range(COLS):
            if (r, c) not in s.cells and (r, c) not in s.spots and rng.random() < dense / 5:
                s.add(r, c, "dust")
    return s


FAMILIES = {
    "bands": bands, "columns": columns, "mirror": mirror, "checker": checker, "rings": rings,
    "diagonals": diagonals, "funnel": funnel, "lattice": lattice, "fortress": fortress, "steps": steps,
    "chevrons": chevrons, "crosses": crosses, "split": split,
}

# The families each ten levels bring in: a decade shows its new families first, later decades
# mix all of them and from level 91 two families share a level (one below, one in the rows
# that wait above).
INTRODUCED = [
    (31, ["bands", "columns", "mirror", "checker"]),
    (41, ["rings", "diagonals"]),
    (51, ["funnel", "lattice"]),
    (61, ["fortress", "steps"]),
    (71, ["chevrons", "crosses"]),
    (81, ["split"]),
]
COMBINED_FROM = 91


def families_known(n):
    return [f for first, fams in INTRODUCED if first <= n for f in fams]


def decade_plan(first, seed):
    """The families of levels first .. first + 9: the new ones first, then the others in an
    order drawn for the decade; a level never shares a family with the one before it."""
    known = families_known(first)
    new = [f for f0, fams in INTRODUCED if f0 == first for f in fams]
    rng = random.Random(seed * 7919 + first)
    rest = [f for f in known if f not in new]
    rng.shuffle(rest)
    order = new + rest
    plan = []
    for i in range(10):
        n = first + i
        if n >= COMBINED_FROM and i % 2 == 1 or n >= 121 and i % 3 != 0:
            plan.append(None)  # a combined level, drawn below
        else:
            plan.append(order[i % len(order)])
    # combined levels: two families, neither of them one of the neighbours'
    out = []
    for i, f in enumerate(plan):
        if f is None:
            prev = set(out[-1].split("+")) if out else set()
            nxt = set(plan[i + 1].split("+")) if i + 1 < len(plan) and plan[i + 1] else set()
            pool = [x for x in known if x not in prev and x not in nxt]
            a = rng.choice(pool)
            b = rng.choice([x for x in pool if x != a])
            f = a + "+" + b
        out.append(f)
    return out


def family_plan(seed):
    """{level: family} for the generated levels 31 to 150; a combined family is "lower+upper"."""
    plan = {}
    prev = set()
    for first in range(31, 151, 10):
        fams = decade_plan(first, seed)
        if set(fams[0].split("+")) & prev:  # never two levels of one family across decades
            j = next(i for i in range(2, 10) if not set(fams[i].split("+")) & prev and
                     not set(fams[i].split("+")) & set(fams[1].split("+")))
            fams[0], fams[j] = fams[j], fams[0]
        for i, f in enumerate(fams):
            plan[first + i] = f
        prev = set(fams[-1].split("+"))
    return plan


_PLANS = {}


def family_of(n, seed):
    if n <= 30:
        return "teaching"
    if seed not in _PLANS:
        _PLANS[seed] = family_plan(seed)
    return _PLANS[seed][n]


def brick_kinds(n):
    """The brick kinds a group may be made of, widening with the level number: (type, typeID,
    whether its lock starts open at (row, col)) makers."""
    def plain(rng, r, c):
        return 1, 0, True

    def coloured(rng, r, c):
        return 3, (r % 5) * 5, True

    def triangles(rng, r, c):
        # triangles that point towards the middle
        return 1, (1 if c < 5 else 2) if r % 2 else (3 if c < 5 else 4), True

    def locks(rng, r, c):
        return 1, 5, (c + r) % 2 == 0

    def plusminus(rng, r, c):
        return 1, 7, (c + r) % 2 == 1

    def doors(rng, r, c):
        return 1, 10, c % 2 == 0

    kinds = [plain, plain, coloured, triangles]
    if n >= 40:
        kinds += [locks, doors]
    if n >= 55:
        kinds += [plusminus]
    return kinds


def make(n, seed, scale=1.0, draw=None):
    draw = REDRAWN.get(n, 0) if draw is None else draw
    rng = random.Random(seed * 100003 + n + 1000 * draw)
    t = progress(n)
    milestone = n % 10 == 0
    lv = Level(n)
    lv.family = family_of(n, seed)

    # How tall the level is: the shown rows at the start run from `low` to 10; the waiting
    # rows from 11 up to `top`.
    waiting = int(round(lerp(2, 10, min(1.0, (n - 31) / 79.0)))) + (1 if milestone else 0)
    waiting = max(0, min(10, waiting))
    top = 10 + waiting
    low = max(2, int(round(lerp(6, 4, t))) - (1 if milestone else 0))
    dense = lerp(0.0, 0.3, t) + (0.1 if milestone else 0.0)

    parts = lv.family.split("+")
    if len(parts) == 1:
        shape = FAMILIES[parts[0]](rng, low, top, dense)
    else:
        # the first family fills the board shown at the start, the second the rows that wait
        lower = FAMILIES[parts[0]](rng, low, 10, dense)
        upper = FAMILIES[parts[1]](rng, 11, top, dense)
        shape = Shape()
        for (r, c), g in lower.cells.items():
            shape.cells[(r, c)] = "a" + g
        for (r, c), g in upper.cells.items():
            shape.cells[(r, c)] = "b" + g
        shape.spots = lower.spots + upper.spots
        shape.strong = {"a" + g for g in lower.strong} | {"b" + g for g in upper.strong}
    if not any(r <= 10 for (r, c) in shape.cells):
        for c in range(COLS):  # nothing shown at the start: a row to open with
            shape.add(low, c, "opening")

    kinds = brick_kinds(n)
    base = lerp(10, 24, t) * (1.25 if milestone else 1.0) * (1.2 if n >= 100 else 1.0)
    groups = sorted(set(shape.cells.values()))
    kind_of = {g: rng.choice(kinds) for g in groups}
    weight = {g: rng.uniform(0.85, 1.15) * (1.5 if g in shape.strong else 1.0) for g in groups}
    for (r, c) in sorted(shape.cells):
        g = shape.cells[(r, c)]
        # waiting rows count more than the first board; counts climb with the row
        k = base * weight[g] * (1.0 + 0.6 * max(0, r - 10) / 10.0) * (0.8 + 0.3 * (r - low) / max(1, top - low))
        num = max(1, int(round(k * scale * rng.uniform(0.9, 1.1))))
        t1, tid, b_open = kind_of[g](rng, r, c)
        lv.put(r, c, t1, tid, num, b_open)

    place_items(lv, rng, n, shape, low, top)
    return lv


def place_items(lv, rng, n, shape, low, top):
    """Puts items and special bricks into the layout: lasers and launchers at the shape's item
    spots first (the heart of a ring, a keep, a lane), then in its gaps."""
    t = progress(n)
    occupied = sorted(lv.cells)

    def free_cells(rmin, rmax):
        return [(r, c) for r in range(rmin, rmax + 1) for c in range(COLS) if (r, c) not in lv.cells]

    # Bombs replace a few bricks.
    for _ in range(rng.randint(1, 2 + int(3 * t))):
        r, c = rng.choice(occupied)
        cur = lv.cells[(r, c)]
        if cur["type"] != 2:
            lv.put(r, c, 1, 9, cur["num"])
    items = [2, 3, 5, 1, 0]
    spots = [p for p in shape.spots if p not in lv.cells and low <= p[0] <= top]
    rng.shuffle(spots)
    for _ in range(rng.randint(2, 4)):
        if spots:
            r, c = spots.pop()
        else:
            free = free_cells(low, top)
            if not free:
                break
            r, c = rng.choice(free)
        lv.put(r, c, 2, rng.choice(items))
    # Extra balls, rarer later.
    for _ in range(rng.randint(0, 2 if n < 90 else 1)):
        free = free_cells(low, min(top, 14))
        if free:
            r, c = rng.choice(free)
            lv.put(r, c, 2, 0)
    # Fixed bricks and iron blocks: only in a shown row, under a column's stack that lies
    # within the shown rows, so nothing can pile up on them into the rows that wait.
    if n >= 45:
        for _ in range(rng.randint(0, 2)):
            col = rng.randrange(COLS)
            above = [r for (r, c) in lv.cells if c == col]
            if above and min(above) > low and max(above) <= 10 and min(above) - 1 >= 1:
                r = min(above) - 1
                if rng.random() < 0.5:
                    lv.put(r, col, 2, 4)
                else:
                    lv.put(r, col, 1, 6, max(1, int(lerp(12, 70, t))))


# Levels whose first draws were set aside, and how many: their layout is draw number k of the
# level's stream.
REDRAWN = {}


TEACHING = os.path.join(HERE, "teaching")


def teaching(n, seed, scale=1.0, draw=0):
    """A hand-drawn teaching level with its waiting rows on top (their counts times `scale`).
    Draw 0 of its stream puts two or three rows there; a later draw makes them afresh, up to
    two rows more and full rows among them, for the tuning to choose from."""
    rng = random.Random(seed * 100003 + n + 77777 + 1000 * draw)
    with open(os.path.join(TEACHING, "Level_%d_cfg.json" % n)) as f:
        drawn = json.load(f)
    lv = Level(n)
    lv.family = "teaching"
    for it in drawn["Stage"]:
        r = 23 - (it["ID"] - 1) // COLS
        c = (it["ID"] - 1) % COLS
        lv.put(r, c, it["type"], it["typeID"], it.get("num", 0), it.get("bOpen", True))
    # Bricks of the kinds the level teaches (no fixed bricks: a column would stop sinking).
    bricks = [v for v in lv.cells.values() if v["type"] != 2 and not (v["type"] == 1 and v["typeID"] == 6)]
    nums = sorted(v["num"] for v in bricks) or [3]
    kinds = sorted({(v["type"], v["typeID"]) for v in bricks}) or [(1, 0)]
    want = (2 if n < 15 else 3) + (draw % 3 if draw else 0)
    top = max(r for (r, c) in lv.cells if r <= 20)
    have = max(0, top - 10)
    first = max(11, top + 1)
    # sparse rows on the first levels (three or four bricks), fuller ones later
    shapes = ["100001", "001100", "010010", "000011"] if n <= 10 else ["101010", "010101", "110011", "011110",
                                                                       "100001", "011011", "001100"]
    if draw and n > 10:
        shapes = shapes + ["111111", "111011", "110111"]
    for r in range(first, min(21, first + max(0, want - have))):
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
    if n <= 30:
        return teaching(n, seed, scale, draw or 0)
    return make(n, seed, scale, draw)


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
    ap.add_argument("--families", default=os.path.join(HERE, "families.json"),
                    help="where the layout family of every level is written ({level: family})")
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
    write_families(a.families, a.seed)
    return 0


def write_families(path, seed):
    """The family of every level, one a line: "teaching" for the boards drawn by hand, a
    generated level's family, or "lower+upper" where two share a level."""
    rows = ['"%d": "%s"' % (n, family_of(n, seed)) for n in range(1, 151)]
    with open(path + ".tmp", "w") as f:
        f.write("{\n" + ",\n".join(rows) + "\n}\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    sys.exit(main())
