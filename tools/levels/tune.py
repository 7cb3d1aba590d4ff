#!/usr/bin/env python3
"""Chooses the layout and counts of levels 11 to 150 by playing them, and keeps what it chose in
tools/levels/tuning.json.

    tools/levels/tune.py [--from 11] [--to 150] [--players 20] [--draws 12] [--refine 5]
                         [--teaching-draws 5] [--seed 1001] [--jobs 8]
                         [--game BIN] [--tuning FILE] [--cache FILE]

Three kinds of players try every candidate, each on a fresh save with no tools and no revive:
players that aim at random (those of tools/levels/random_play.py, on seeds of their own, so
that the figures measured later come from games the tuning never saw), and players that shoot
at one fixed angle every turn. A candidate is played first by the flat fixed aims (FLAT: 10 to
30 and 150 to 170 degrees, the shots that climb the side walls and beat the most layouts), a
few of them then by PLAYERS random players, and the one kept by every other fixed aim from 35
to 145 in steps of 5. A candidate any of whose games ran into the automatic recall (no brick
worn down for the game's whole bound: a launcher, a laser or a closed lock that holds balls in
a loop) is set aside. Of the rest each level keeps the one whose random players win nearest
its target, with one weight on the share of flat aims that beat it: the least weight that
keeps the flat aims' wins, summed over the levels, within a budget (`choose`: 40 % of the
teaching levels, 11 % of the generated ones), so that no fixed aim beats the game.

Generated levels (31 to 150): the candidates are the first DRAWS layouts of the level's stream,
each scaled to the level's count total (`total_for`: rising with the level number, a fifth more
on a milestone). Teaching levels (11 to 30) keep their hand-drawn boards: the candidates are
the first TEACHING_DRAWS draws of the rows waiting above them, each at every count scale of
TEACHING_SCALES; at each scale the draw the fewest flat aims beat goes on to the random players. Games already played
are remembered in the cache file, so a run again plays only what changed.

The curve (`target`): random players win about 60 % of level 11 falling to 42 % at 30, then
40 % at 31 falling to 15 % at 100 and 13 % at 101 to 4 % at 150 (levels from 100 are played
with 60 balls and every row above the board waits); a milestone (every tenth level) aims at
half of its neighbours' share. Levels 1 to 10 are left as drawn.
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
import fixed_play  # noqa: E402
import games  # noqa: E402
import make_levels  # noqa: E402
import random_play  # noqa: E402



def target(n):
    """The share of random-aim games that level n should give away: from about 60 % at level 11
    to 42 % at 30 on the teaching levels, then from 40 % at 31 to 15 % at 100 and from 13 % at
    101 to 4 % at 150; a milestone (every tenth level) half of that."""
    if n <= 30:
        share = 0.60 + (0.42 - 0.60) * (n - 11) / 19.0
    elif n <= 100:
        share = 0.40 + (0.15 - 0.40) * (n - 31) / 69.0
    else:
        share = 0.13 + (0.04 - 0.13) * (n - 101) / 49.0
    share = max(0.03, min(0.9, share))
    return share * 0.5 if n % 10 == 0 else share


def total_for(n):
    """The count total of generated level n: rising with the level, a fifth more on a milestone;
    the first forty generated levels carry up to 60 % more, so that a flat shot does not clear
    them at once."""
    if n < 100:
        total = 680 + 5.5 * (n - 31)
    else:
        total = 1280 + 11.0 * (n - 100)
    total *= 1.0 + 0.6 * max(0.0, (70 - n) / 39.0)
    return total * (1.2 if n % 10 == 0 else 1.0)


def draws_of(n, count):
    """The draws of level n to try: the first `count` that are not set aside."""
    first = make_levels.REDRAWN.get(n, 0)
    return list(range(first, first + count))


def run_game(game, assets, lines):
    """Plays script `lines` headless on a fresh save; returns whether it won and whether any
    turn ran into the automatic recall (no brick worn down for the game's whole bound)."""
    g = games.run_script(game, "\n".join(lines) + "\n", assets)
    return {"won": g["won"], "recalled": g["recalls"] > 0}


def aims(step):
    return [10 + step * k for k in range(int(160 // step) + 1)]


def write_tuning(path, tuning):
    with open(path + ".tmp", "w") as f:  # one level a line
        rows = sorted((k, v) for k, v in tuning.items() if v)
        f.write("{\n" + ",\n".join('"%d": %s' % (k, json.dumps(v, sort_keys=True)) for k, v in rows) + "\n}\n")
    os.replace(path + ".tmp", path)


class Cache:
    """Games already played: for a level file's text, a kind of player and a seed, how many
    games were won and whether any of them ran into the automatic recall. The games are
    deterministic, so a tuning run again plays only what is new."""

    def __init__(self, path):
        self.path = path
        self.won = {}
        if path and os.path.exists(path):
            with open(path) as f:
                self.won = json.load(f)

    @staticmethod
    def key(text, seed, players):
        return "%s:%d:%s" % (hashlib.sha1(text.encode()).hexdigest(), seed, players)

    def save(self):
        if self.path:
            with open(self.path + ".tmp", "w") as f:
                json.dump(self.won, f)
            os.replace(self.path + ".tmp", self.path)


# The fixed aims a layout is tried with first: the flat shots, which climb the side walls and
# wear bricks down fastest, beat more layouts than any other.
FLAT = [10, 15, 20, 25, 30, 150, 155, 160, 165, 170]


# The most the flat aims may win, as a share of each kind of level summed over its levels: the
# flat shot that wins the most should beat at most half of the teaching levels from 11 on and
# 15 % of the generated ones; these leave room for the aims between.
TEACHING_BUDGET = 0.40
GENERATED_BUDGET = 0.11

# The count scales a teaching level's waiting rows are tried at.
TEACHING_SCALES = [2.0, 5.0, 10.0, 20.0, 40.0]


def candidates(a, n):
    """The layouts level n is chosen from: a generated level's first DRAWS draws, each scaled to
    the level's count total; a teaching level's first TEACHING_DRAWS draws of waiting rows at
    each of TEACHING_SCALES."""
    if n <= 30:
        return [{"draw": d, "scale": s} for d in range(a.teaching_draws) for s in TEACHING_SCALES]
    out = []
    for d in draws_of(n, a.draws):
        lv = make_levels.make(n, a.level_seed, 1.0, d)
        out.append({"draw": d, "scale": round(total_for(n) / max(1, lv.total()), 3)})
    return out


def pick_layouts(a, tuning, levels, work, cache):
    """Chooses every level's candidate by playing them: first every candidate at the flat fixed
    aims, then a few of them by random players (a generated level's REFINE, most of them those
    the fewest flat aims beat; a teaching level's best at each count scale), then the one
    `choose` keeps at every other fixed aim (35 to 145 in steps of 5). A candidate any of whose
    games ran into the automatic recall (a launcher, a laser or a closed lock that holds balls
    in a loop) is set aside, and the level chosen again."""
    chosen, texts = {}, {}
    count = {}
    for n in levels:
        for k, cand in enumerate(candidates(a, n)):
            lv = make_levels.build(n, a.level_seed, cand["scale"], cand["draw"])
            texts[(n, k)] = lv.to_json(make_levels.provisional_stars(lv))
            chosen[(n, k)] = cand
        count[n] = k + 1
    dirs = []
    for k in range(max(count.values())):
        assets = os.path.join(work, "try%d" % k)
        shutil.copytree(os.path.join(ROOT, "assets", "StreamingAssets"), assets)
        dirs.append(assets)
    for (n, k), text in texts.items():
        with open(os.path.join(dirs[k], "Level", "Level_%d_cfg.json" % n), "w") as f:
            f.write(text)
    others = [x for x in aims(5) if x not in FLAT]

    def measure(cands, seed, what):
        """{(n, k): [games won, any recalled]} for the candidates, played where not cached;
        `what` is "random" (a.players players), "flat" (the FLAT aims) or "others" (the rest of
        the fixed aims)."""
        tag = {"random": "r%d" % a.players, "flat": "flat", "others": "others"}[what]
        todo = [c for c in cands if Cache.key(texts[c], seed, tag) not in cache.won]
        games = []
        for (n, k) in todo:
            if what == "random":
                games += [((n, k), random_play.game_lines(n, p, seed)) for p in range(a.players)]
            else:
                games += [((n, k), fixed_play.game_lines(n, x, seed)) for x in (FLAT if what == "flat" else others)]
        left = {}
        for c, _ in games:
            left[c] = left.get(c, 0) + 1
        tally = {c: [0, False] for c in todo}
        with ThreadPoolExecutor(max_workers=a.jobs) as pool:
            # in order, so that each candidate is remembered as soon as its last game is in
            for i, ((c, _), g) in enumerate(zip(games, pool.map(lambda g: run_game(a.game, dirs[g[0][1]], g[1]), games))):
                tally[c][0] += 1 if g["won"] else 0
                tally[c][1] = tally[c][1] or g["recalled"]
                left[c] -= 1
                if not left[c]:
                    cache.won[Cache.key(texts[c], seed, tag)] = tally[c]
                if i % 500 == 499:
                    cache.save()
        cache.save()
        return {c: cache.won[Cache.key(texts[c], seed, tag)] for c in cands}

    flat = measure([(n, k) for n in levels for k in range(count[n])], a.seed, "flat")
    def fewest_flat(n, ks):
        return sorted(ks, key=lambda k: (flat[(n, k)][1], flat[(n, k)][0], k))

    # a teaching level's candidates differ mostly in their counts: at each count scale the draw
    # the fewest flat aims beat
    first = {}
    for n in levels:
        if n > 30:
            # the fewest beaten, and a few further up the order, so that the choice spans hard
            # and easier layouts
            order = fewest_flat(n, range(count[n]))
            picks = list(range(min(len(order), max(1, a.refine - 2))))
            picks += [p for p in (len(order) // 2, (3 * len(order)) // 4) if p not in picks and p < len(order)]
            first[n] = [order[p] for p in picks[:a.refine]]
        else:
            per = len(TEACHING_SCALES)
            first[n] = [fewest_flat(n, range(s, count[n], per))[0] for s in range(per)]
    rand = measure([(n, k) for n in levels for k in first[n]], a.seed, "random")
    share = {c: w[0] / float(a.players) for c, w in rand.items()}

    held = {c: flat[c][1] or rand[c][1] for c in rand}
    pick = choose(a, levels, first, share, flat, held)
    for _ in range(3):  # the chosen ones at every other aim; one that holds balls is set aside
        rest = measure([(n, pick[n]) for n in levels], a.seed, "others")
        again = [n for n in levels if rest[(n, pick[n])][1]]
        if not again:
            break
        for n in again:
            held[(n, pick[n])] = True
        pick = choose(a, levels, first, share, flat, held)
    rest = measure([(n, pick[n]) for n in levels], a.seed, "others")
    for n in levels:
        k = pick[n]
        fixed = flat[(n, k)][0] + rest[(n, k)][0]
        if held[(n, k)]:
            print("  %3d: every layout tried held balls until the recall" % n, flush=True)
        tuning[n] = chosen[(n, k)]
        print("  %3d %-20s target %.2f flat %s random %s: try %d (won %d/%d, fixed %d/%d) %s" % (
            n, make_levels.family_of(n, a.level_seed), target(n),
            " ".join("%d%s" % (flat[(n, j)][0], "x" if flat[(n, j)][1] else "") for j in range(count[n])),
            " ".join("%d:%d%s" % (j, rand[(n, j)][0], "x" if held[(n, j)] else "") for j in first[n]),
            k, rand[(n, k)][0], a.players, fixed, len(FLAT) + len(others), json.dumps(tuning[n], sort_keys=True)),
            flush=True)


def choose(a, levels, first, share, flat, held):
    """One candidate a level, for the teaching levels and the generated ones apart: the choice
    nearest the random target whose flat aims win, summed over the levels as the share of flat
    aims each lets win, no more than the budget (TEACHING_BUDGET, GENERATED_BUDGET of the
    levels); a flat aim that beat many levels would beat the game. The trade is one weight on
    the flat share, the least that keeps the sum within the budget."""
    pick = {}
    for group, budget in (([n for n in levels if n <= 30], TEACHING_BUDGET),
                          ([n for n in levels if n > 30], GENERATED_BUDGET)):
        if not group:
            continue
        pool = {n: [k for k in first[n] if not held[(n, k)]] or list(first[n]) for n in group}
        for weight in [w / 20.0 for w in range(0, 201)]:
            got = {n: min(pool[n], key=lambda k: (abs(share[(n, k)] - target(n)) + weight * flat[(n, k)][0] / len(FLAT), k))
                   for n in group}
            if sum(flat[(n, k)][0] / float(len(FLAT)) for n, k in got.items()) <= budget * len(group):
                break
        pick.update(got)
    return pick


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--from", dest="first", type=int, default=11)
    ap.add_argument("--to", dest="last", type=int, default=150)
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--draws", type=int, default=12)
    ap.add_argument("--refine", type=int, default=5)
    ap.add_argument("--teaching-draws", type=int, default=5)
    ap.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "bv-tune-cache2.json"),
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
    levels = list(range(max(11, a.first), a.last + 1))
    work = tempfile.mkdtemp(prefix="bv-tune-")
    try:
        pick_layouts(a, tuning, levels, work, Cache(a.cache))
        write_tuning(a.tuning, tuning)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
