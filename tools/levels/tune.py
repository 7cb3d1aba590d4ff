#!/usr/bin/env python3
"""Tunes levels 21 to 150 so that players who aim at random win them about as often as the curve
below says, and keeps what it chose in tools/levels/tuning.json.

    tools/levels/tune.py [--from 21] [--to 150] [--players 20] [--draws 6] [--refine 3]
                         [--rounds 4] [--seed 1001] [--jobs 8] [--game BIN] [--tuning FILE]
                         [--cache FILE]

The players are those of tools/levels/random_play.py, on seeds of their own, so that the figures
measured later come from games the tuning never saw.

Generated levels (31 to 150): the count total of a level is set by its place (`total_for`:
rising with the level number, a fifth more on a milestone), so only the layout is free. The
first DRAWS layouts of the level's stream are made, each scaled to that total, and played; the
REFINE nearest to the level's target are played again on another seed, and the level keeps the
layout whose share of won games, over both, is nearest its target (a milestone the nearest at or
under it, if there is one). Games already played are
remembered in the cache file, so a run again plays only what changed.

Teaching levels (21 to 30) keep their hand-drawn boards; only the counts of the rows waiting
above them are scaled, by ROUNDS rounds of bisection: up when too many games were won, down when
too few.

The curve: the share of random games won falls steadily from about 80 % on levels 21-30 to about
26 % on 91-100 and from 18 % on 101-110 to 4 % on 141-150 (levels from 100 are played with 60
balls and every row above the board waits); a milestone (every tenth level) aims at half
of its neighbours' share.
"""
import argparse
import hashlib
import json
import os
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import make_levels  # noqa: E402
import random_play  # noqa: E402

LOWEST, HIGHEST = 0.2, 6.0


def target(n):
    """The share of random-aim games that level n should give away."""
    if n <= 100:
        share = 0.80 + (0.26 - 0.80) * (n - 25.5) / 70.0
    else:
        share = 0.18 + (0.04 - 0.18) * (n - 105.5) / 40.0
    share = max(0.03, min(0.9, share))
    return share * 0.5 if n % 10 == 0 else share


def total_for(n):
    """The count total of generated level n: rising with the level, a fifth more on a milestone."""
    if n < 100:
        total = 680 + 5.5 * (n - 31)
    else:
        total = 1280 + 11.0 * (n - 100)
    return total * (1.2 if n % 10 == 0 else 1.0)


def draws_of(n, count):
    """The draws of level n to try: the first `count` that are not set aside."""
    first = make_levels.REDRAWN.get(n, 0)
    return list(range(first, first + count))


def play_all(game, jobs, games, seed):
    """Plays (assets, level, player) triples; returns their results in order."""
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda j: random_play.play(game, j[0], j[1], j[2], seed), games))


def write_tuning(path, tuning):
    with open(path + ".tmp", "w") as f:  # one level a line
        rows = sorted((k, v) for k, v in tuning.items() if v)
        f.write("{\n" + ",\n".join('"%d": %s' % (k, json.dumps(v, sort_keys=True)) for k, v in rows) + "\n}\n")
    os.replace(path + ".tmp", path)


class Cache:
    """Games already played: how many of `players` random games (on `seed`) a level file won,
    by the file's text. The games are deterministic, so a tuning run again plays only what is new."""

    def __init__(self, path):
        self.path = path
        self.won = {}
        if path and os.path.exists(path):
            with open(path) as f:
                self.won = json.load(f)

    @staticmethod
    def key(text, seed, players):
        return "%s:%d:%d" % (hashlib.sha1(text.encode()).hexdigest(), seed, players)

    def save(self):
        if self.path:
            with open(self.path + ".tmp", "w") as f:
                json.dump(self.won, f)
            os.replace(self.path + ".tmp", self.path)


def pick_layouts(a, tuning, levels, work, cache):
    """Plays the first layouts of every generated level at its count total and keeps the one
    whose share of won games is nearest the target; the REFINE nearest are played once more on
    another seed first, so that the choice rests on twice the games."""
    dirs = []
    for d in range(a.draws):
        assets = os.path.join(work, "draw%d" % d)
        shutil.copytree(os.path.join(ROOT, "assets", "StreamingAssets"), assets)
        dirs.append(assets)
    chosen, texts = {}, {}
    for n in levels:
        for k, d in enumerate(draws_of(n, a.draws)):
            lv = make_levels.make(n, a.level_seed, 1.0, d)
            scale = round(total_for(n) / max(1, lv.total()), 3)
            lv = make_levels.make(n, a.level_seed, scale, d)
            texts[(n, k)] = lv.to_json(make_levels.provisional_stars(lv))
            with open(os.path.join(dirs[k], "Level", "Level_%d_cfg.json" % n), "w") as f:
                f.write(texts[(n, k)])
            chosen[(n, k)] = {"draw": d, "scale": scale}

    def measure(cands, seed):
        """{(n, k): games won of a.players} for the candidates, played where not cached."""
        todo = [c for c in cands if Cache.key(texts[c], seed, a.players) not in cache.won]
        games = [(dirs[k], n, p) for (n, k) in todo for p in range(a.players)]
        results = play_all(a.game, a.jobs, games, seed)
        for c in todo:
            cache.won[Cache.key(texts[c], seed, a.players)] = 0
        for (assets, n, p), g in zip(games, results):
            cache.won[Cache.key(texts[(n, dirs.index(assets))], seed, a.players)] += 1 if g["won"] else 0
        cache.save()
        return {c: cache.won[Cache.key(texts[c], seed, a.players)] for c in cands}

    won = measure([(n, k) for n in levels for k in range(a.draws)], a.seed)
    played = {c: a.players for c in won}
    near = {n: sorted(range(a.draws), key=lambda k: (abs(won[(n, k)] / float(a.players) - target(n)), k))[:a.refine]
            for n in levels}
    if a.refine:
        again = measure([(n, k) for n in levels for k in near[n]], a.seed + 1)
        for c, w in again.items():
            won[c] += w
            played[c] += a.players
    for n in levels:
        share = {k: won[(n, k)] / float(played[(n, k)]) for k in near[n]}
        pool = near[n]
        if n % 10 == 0 and any(share[k] <= target(n) for k in pool):
            pool = [k for k in pool if share[k] <= target(n)]  # a milestone errs on the hard side
        best = min(pool, key=lambda k: (abs(share[k] - target(n)), k))
        tuning[n] = chosen[(n, best)]
        print("  %3d target %.2f won %s: draw %d scale %.3f" % (
            n, target(n), " ".join("%d/%d" % (won[(n, k)], played[(n, k)]) for k in range(a.draws)),
            chosen[(n, best)]["draw"], chosen[(n, best)]["scale"]), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--from", dest="first", type=int, default=21)
    ap.add_argument("--to", dest="last", type=int, default=150)
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--draws", type=int, default=6)
    ap.add_argument("--refine", type=int, default=3)
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "bv-tune-cache.json"),
                    help="games already played (deterministic), kept between runs")
    ap.add_argument("--seed", type=int, default=1001)
    ap.add_argument("--level-seed", type=int, default=19)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--game", default=os.path.join(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")),
                                                   "brickvolley"))
    ap.add_argument("--tuning", default=os.path.join(HERE, "tuning.json"))
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        print("tune: no game binary at %s (build first, or --game BIN)" % a.game, file=sys.stderr)
        return 2
    tuning = make_levels.load_tuning(a.tuning)
    generated = list(range(max(31, a.first), a.last + 1))
    levels = list(range(max(21, a.first), min(30, a.last) + 1))
    lo = {n: None for n in levels}  # highest scale found too easy
    hi = {n: None for n in levels}  # lowest scale found too hard
    work = tempfile.mkdtemp(prefix="bv-tune-")
    try:
        assets = os.path.join(work, "StreamingAssets")
        shutil.copytree(os.path.join(ROOT, "assets", "StreamingAssets"), assets)
        if generated:
            pick_layouts(a, tuning, generated, work, Cache(a.cache))
            write_tuning(a.tuning, tuning)
        for rnd in range(a.rounds if levels else 0):
            for n in levels:
                t = tuning.setdefault(n, {})
                lv = make_levels.build(n, a.level_seed, t.get("scale", 1.0), make_levels.draw_of(n, t))
                with open(os.path.join(assets, "Level", "Level_%d_cfg.json" % n), "w") as f:
                    f.write(lv.to_json(make_levels.provisional_stars(lv)))
            games = play_all(a.game, a.jobs, [(assets, n, p) for n in levels for p in range(a.players)], a.seed + rnd)
            won = {n: 0 for n in levels}
            for g in games:
                won[g["level"]] += 1 if g["won"] else 0
            off = 0.0
            report = []
            for n in levels:
                t = tuning[n]
                s = t.get("scale", 1.0)
                share = won[n] / float(a.players)
                miss = share - target(n)
                off += abs(miss)
                report.append("  %3d target %.2f won %2d/%d at scale %.3f" % (n, target(n), won[n], a.players, s))
                if abs(miss) <= 0.5 / a.players:
                    continue  # as close as this many players can tell
                if miss > 0:
                    lo[n] = s if lo[n] is None else max(lo[n], s)
                else:
                    hi[n] = s if hi[n] is None else min(hi[n], s)
                if lo[n] is not None and hi[n] is not None and lo[n] < hi[n]:
                    s = (lo[n] * hi[n]) ** 0.5
                else:
                    step = min(2.0, max(1.1, 1.0 + 2.0 * abs(miss)))
                    s = s * step if miss > 0 else s / step
                t["scale"] = round(max(LOWEST, min(HIGHEST, s)), 3)
            print("round %d: mean miss %.3f" % (rnd + 1, off / len(levels)), flush=True)
            print("\n".join(report), flush=True)
            write_tuning(a.tuning, tuning)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
