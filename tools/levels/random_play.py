#!/usr/bin/env python3
"""Plays levels with players that aim at random, as a new player would: a fresh save for every
game, no tools, no revive. Prints per level how many games were won, the scores of the wins and
how many reached each star, and per decade the share of games won.

    tools/levels/random_play.py [--players 20] [--seed N] [--jobs 2] [--game BIN]
                                [--json FILE] LEVEL_FILE...

A level file .../Level/Level_<n>_cfg.json is played as level n of the streaming-assets folder
above it. Player p of level n aims every turn at an angle drawn uniformly from 10 to 170 degrees
by its own random stream (the seed, n and p), and the game runs with that stream's seed too, so
a run gives the same figures again. --json writes every game (level, player, won, turns, score,
and its longest turn: seconds, quiet, frames, recalls).
--lines DIR: where the winning line in DIR/Level_<n>_replay.txt (the solver's) cannot carry
the stars (set_stars.py: it does not beat a quarter of the players, or every random win would
earn a star), the best random game, cut after its winning shot, becomes the line where it
carries them better.
"""
import argparse
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import games  # noqa: E402
from games import MAX_TURNS  # noqa: E402
from lines import line_header  # noqa: E402
from set_stars import stars_for  # noqa: E402


def game_lines(level, player, seed, turns=MAX_TURNS):
    """Player `player`'s game of `level` as script lines, its first `turns` shots."""
    rng = random.Random(seed * 1000003 + level * 101 + player)
    game_seed = rng.randrange(1 << 31)
    return games.shot_lines(game_seed, level, [rng.uniform(games.AIM_LO, games.AIM_HI) for _ in range(turns)])


def keep_best(replays, played, seed, players):
    """Where the level's committed line cannot carry the stars (set_stars.py names what keeps it
    from them: it does not beat a quarter of these players, or it is so near their weakest win
    that every win would earn a star), the best of these games that won, cut after its winning
    shot, becomes the line if it carries them better. Returns the levels whose line changed."""
    changed = []
    wins = {}
    for g in played:
        if g["won"]:
            wins.setdefault(g["level"], []).append(g)
    for n, ws in sorted(wins.items()):
        ws.sort(key=lambda g: (-g["score"], g["player"]))
        scores = [g["score"] for g in ws]
        path = os.path.join(replays, "Level_%d_replay.txt" % n)
        h = line_header(path) if os.path.isfile(path) else None
        have = h[2] if h else None
        best = ws[0]
        if have is not None:
            if best["score"] <= have:
                continue
            now = stars_for(have, scores, players)[1]
            if not now or len(stars_for(best["score"], scores, players)[1]) >= len(now):
                continue
        text = ("# Level %d won in %d turns with score %d by the best of %d players that aim at random "
                "(tools/levels/random_play.py, seed %d, player %d).\n" % (n, best["turns"], best["score"], players,
                                                                           seed, best["player"]))
        text += "\n".join(game_lines(n, best["player"], seed, best["turns"])) + "\n"
        with open(path + ".tmp", "w") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
        changed.append(n)
    return changed


def play(game, assets, level, player, seed):
    """Player `player`'s game of `level`: {level, player, won, turns, score} and its longest
    turn (seconds, quiet, frames, recalls: games.read_trace)."""
    g = games.run_script(game, "\n".join(game_lines(level, player, seed)) + "\n", assets)
    g.pop("lost")
    return dict(level=level, player=player, **g)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=2, help="games played at once (at most %d)" % games.MAX_JOBS)
    ap.add_argument("--game", default=games.default_game())
    ap.add_argument("--json", help="write every game to this file")
    ap.add_argument("--lines", metavar="DIR",
                    help="where the best random game beats the level's winning line in DIR, write it there")
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    if not os.access(a.game, os.X_OK):
        print("random_play: no game binary at %s (build first, or --game BIN)" % a.game, file=sys.stderr)
        return 2
    jobs = []
    stars = {}
    for f in a.files:
        n = games.level_number(f)
        if n is None or not os.path.isfile(f):
            print("random_play: %s is not a level file (Level_<n>_cfg.json)" % f, file=sys.stderr)
            return 2
        with open(f) as fh:
            stars[n] = json.load(fh)["Star"]
        assets = os.path.dirname(os.path.dirname(os.path.abspath(f)))
        jobs += [(assets, n, p) for p in range(a.players)]
    played = games.play_all(lambda j: play(a.game, j[0], j[1], j[2], a.seed), jobs, a.jobs)
    by_level = {}
    for g in played:
        by_level.setdefault(g["level"], []).append(g)
    print("%-6s %5s %6s %6s %6s  %s" % ("level", "wins", "star1", "star2", "star3", "winning scores"))
    decades = {}
    for n in sorted(by_level):
        gs = by_level[n]
        wins = sorted(g["score"] for g in gs if g["won"])
        reach = [sum(1 for s in wins if s >= stars[n][k]) for k in range(3)]
        print("%-6d %2d/%-2d %6d %6d %6d  %s" % (n, len(wins), len(gs), reach[0], reach[1], reach[2],
                                                 " ".join(map(str, wins))))
        d = decades.setdefault((n - 1) // 10, [0, 0, 0])
        d[0] += len(wins)
        d[1] += len(gs)
        d[2] += reach[2]
    print()
    print("%-9s %8s %8s" % ("levels", "won", "3 stars"))
    for d in sorted(decades):
        w, g, s3 = decades[d]
        print("%3d-%-5d %7.0f%% %7.0f%%" % (d * 10 + 1, d * 10 + 10, 100.0 * w / g, 100.0 * s3 / g))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(played, f)
    if a.lines:
        for n in keep_best(a.lines, played, a.seed, a.players):
            print("level %d: the best random game is its winning line now" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
