#!/usr/bin/env python3
"""The level tools: the star rule of tools/levels/set_stars.py judged by the goals of
tools/levels/goals.py, the players' figures read from a game's trace (tools/levels/games.py),
and the star setter on a small folder of level files: only the Star member changes, the same
input gives the same files, bad input writes nothing."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = os.path.join(ROOT, "tools", "levels")
sys.path.insert(0, TOOLS)
import games  # noqa: E402
import goals  # noqa: E402
import random_play  # noqa: E402
import set_stars  # noqa: E402


def spread(lo, hi, k):
    """k winning scores from lo to hi, in tens."""
    return [set_stars.floor10(lo + (hi - lo) * i / max(1, k - 1)) for i in range(k)]


class StarRule(unittest.TestCase):
    # (what, line, random wins of 20 players, extra wins, extra games, fixed-aim wins)
    CASES = [
        ("wins spread well below the line", 6000, spread(2000, 5000, 12), [], 0, []),
        ("wins bunched just below the line (three stars once cost as much as one)", 5400,
         spread(3800, 5390, 14), [], 0, []),
        ("almost every player wins", 3000, spread(900, 2600, 20), [], 0, []),
        ("four wins, two of them equal", 4000, [2100, 2100, 2600, 3300], [], 0, []),
        ("one win", 7000, [6200], [], 0, []),
        ("no random win, extra games won", 9000, [], spread(5000, 8000, 5), 100, []),
        ("no measured win at all", 9000, [], [], 0, []),
        ("a fixed aim wins near the line", 5000, spread(2500, 4000, 6), [], 0, [4700, 3000]),
        ("fixed aims win higher than every random player", 8000, [2000, 2100, 2200, 2300], [], 0, [6000] * 12),
        ("extra games reach far", 6000, spread(2000, 4000, 8), spread(2000, 5600, 40), 100, []),
    ]

    def test_the_stars_of_measured_play_meet_every_goal(self):
        for what, line, wins, extra, games_, fixed in self.CASES:
            with self.subTest(what):
                star, problems = set_stars.stars_for(line, wins, 20, extra, games_, (), fixed)
                self.assertEqual(problems, [])
                self.assertEqual(goals.star_faults(star, line, wins, 20), [], star)
                self.assertTrue(all(s % 10 == 0 for s in star), star)
                if fixed:
                    self.assertGreater(star[2], max(fixed), "a fixed aim reaches three stars")
                if extra:
                    self.assertLessEqual(5 * sum(1 for w in wins + extra if w >= star[2]), 20 + games_)

    def test_the_old_bunched_stars_are_faults(self):
        # level 91 before: 5380/5390/5400 while every random win scored about as much
        wins = spread(5300, 5390, 8)
        self.assertIn("gap 0% of the third", goals.star_faults([5380, 5390, 5400], 5400, wins, 20))
        self.assertIn("every random win earns a star", goals.star_faults([2000, 3000, 5400], 5400, wins, 20))
        self.assertIn("6 of 20 random reach three stars",
                      goals.star_faults([1000, 2000, 3000], 5400, spread(3000, 4000, 6), 20))
        self.assertIn("line 5000 below three stars", goals.star_faults([1000, 3000, 5400], 5000, [], 20))

    def test_a_line_the_rules_cannot_carry_is_named_and_still_reaches_three_stars(self):
        for line, wins in ((5000, spread(5000, 6000, 10)), (5400, spread(5000, 5390, 20))):
            with self.subTest(line=line):
                star, problems = set_stars.stars_for(line, wins, 20)
                self.assertTrue(problems)
                self.assertLessEqual(star[2], line)
                self.assertTrue(star[0] < star[1] < star[2], star)

    def test_the_same_measurements_in_any_order_give_the_same_stars(self):
        wins = spread(1500, 4800, 11)
        want = set_stars.stars_for(5200, wins, 20, [2000, 3000], 20, [3100], [2500])
        shuffled = list(wins)
        random.Random(3).shuffle(shuffled)
        self.assertEqual(set_stars.stars_for(5200, shuffled, 20, [3000, 2000], 20, [3100], [2500]), want)


class GoalTables(unittest.TestCase):
    """The PASS/FAIL of goals.py's tables on small made-up measurements."""

    def test_the_random_curve(self):
        def games_for(shares):  # {decade: share won} -> 20 games a level, the share won
            out = []
            for d, share in shares.items():
                for n in range(d * 10 + 1, d * 10 + 11):
                    out += [{"level": n, "won": p < share * 20} for p in range(20)]
            return out
        cases = [({0: 0.85, 1: 0.80, 2: 0.60, 14: 0.05}, True), ({0: 0.75, 14: 0.05}, False),
                 ({0: 0.85, 1: 0.60, 2: 0.65, 14: 0.05}, False), ({0: 0.85, 14: 0.15}, False)]
        for shares, passed in cases:
            with self.subTest(shares=shares):
                self.assertEqual(goals.random_table(games_for(shares))[1], passed)

    def test_fixed_aims_fail_on_the_worst_aim(self):
        levels = list(range(1, 151))
        wins = {10: range(11, 21), 90: range(31, 49)}  # 10 of 20 and 18 of 120: both at their limits
        played = [{"level": n, "aim": a, "won": n in wins.get(a, ())} for a in (10, 90, 170) for n in levels]
        self.assertTrue(goals.fixed_table(played, levels)[1])
        played.append({"level": 49, "aim": 90, "won": True})
        text, passed = goals.fixed_table(played, levels)
        self.assertFalse(passed)
        self.assertIn("worst aim on 31-150: 90, 19 of 120 (16 %, goal <= 15 %): FAIL", text)

    def test_families_count_their_parts_and_neighbours_may_share_none(self):
        many = {n: "f%d" % (n % 10) for n in range(31, 151)}
        cases = [("ten families in turn", many, True),
                 ("one shared part between neighbours", {**many, 32: "f1+f5"}, False),
                 ("two alike in a row", {**many, 32: "f1"}, False),
                 ("nine families", {n: "f%d" % (n % 9) for n in range(31, 151)}, False),
                 ("a level untagged", {**many, 40: None}, False),
                 ("nothing tagged", {n: None for n in range(1, 151)}, False)]
        for what, family, passed in cases:
            with self.subTest(what):
                self.assertEqual(goals.families_table(family)[1], passed)


class TraceReading(unittest.TestCase):
    """The players' figures come from the game's trace: turns as the winning lines' headers count
    them, the longest turn in frames and game seconds, the automatic recalls."""

    def trace(self, *events):
        out = ['{"args":[],"frame":61,"kind":"event","name":"GAME_SHOOP_START"}', "[info] a log line, not trace"]
        for e in events:
            out.append(json.dumps(e))
        return [l + "\n" for l in out]

    def test_a_won_and_a_lost_game(self):
        volley = [{"frame": 100, "kind": "event", "name": "GAME_BALL_FORCE"},
                  {"frame": 700, "kind": "turn", "quiet": 7.5, "seconds": 10.0},
                  {"frame": 700, "kind": "event", "name": "GAME_SHOOP_START"},
                  {"frame": 700, "kind": "board", "score": 300},
                  {"frame": 760, "kind": "event", "name": "GAME_BALL_FORCE"},
                  {"frame": 900, "kind": "log", "text": "no brick worn down for 30 s: the balls are called home"},
                  {"frame": 2900, "kind": "turn", "quiet": 30.0, "seconds": 36.0}]
        won = games.read_trace(self.trace(*volley + [
            {"frame": 2900, "kind": "event", "name": "GAME_SHOOP_START"},
            {"frame": 2900, "kind": "event", "name": "GAME_WIN"},
            {"frame": 2901, "kind": "board", "score": 1250},
            {"frame": 3000, "kind": "board", "score": 9999}]))
        self.assertEqual((won["won"], won["turns"], won["score"], won["frames"], won["recalls"]),
                         (True, 2, 1250, 2140, 1))
        self.assertEqual((won["seconds"], won["quiet"]), (36.0, 30.0))
        lost = games.read_trace(self.trace(*volley[:4] + [{"frame": 701, "kind": "event", "name": "GAME_OVER_DAOJU"},
                                                          {"frame": 760, "kind": "event", "name": "GAME_BALL_FORCE"}]))
        self.assertEqual((lost["won"], lost["lost"], lost["turns"], lost["score"], lost["recalls"]),
                         (False, True, 1, 300, 0))


class LineChoice(unittest.TestCase):
    """random_play.py --lines: the best random game becomes the line only where the line cannot
    carry the stars and the game carries them better."""

    def test_a_line_is_replaced_only_where_the_stars_need_it(self):
        cases = [  # (what, line's score, winning scores of 20 players, replaced)
            ("the line beats every win by far", 9000, spread(2000, 5000, 10), False),
            ("the line trails a quarter of the players", 4000, spread(2000, 6000, 14), True),
            ("every win would earn a star", 5400, spread(5000, 5390, 6) + [7000], True),
            ("the best game carries them no better", 5400, spread(5000, 5390, 6) + [5395], False),
        ]
        work = tempfile.mkdtemp(prefix="bv-lines-test-")
        try:
            for what, line, wins, replaced in cases:
                with self.subTest(what):
                    path = os.path.join(work, "Level_40_replay.txt")
                    header = "# Level 40 solved: won in 9 turns with score %d.\nlevel 40\n" % line
                    with open(path, "w") as f:
                        f.write(header)
                    played = [{"level": 40, "player": p, "won": True, "turns": 5 + p, "score": w}
                              for p, w in enumerate(wins)]
                    changed = random_play.keep_best(work, played, 1, 20)
                    with open(path) as f:
                        text = f.read()
                    self.assertEqual(changed, [40] if replaced else [])
                    if replaced:
                        best = max(played, key=lambda g: g["score"])
                        self.assertTrue(text.startswith("# Level 40 won in %d turns with score %d by the best" %
                                                        (best["turns"], best["score"])), text[:120])
                        self.assertEqual(text.splitlines()[1:], random_play.game_lines(40, best["player"], 1,
                                                                                        best["turns"]))
                    else:
                        self.assertEqual(text, header)
        finally:
            shutil.rmtree(work)


LEVEL = '{"Level":"%d","Star":[10,20,30],"Stage":[{"ID":1,"type":1,"typeID":0,"num":3,"bOpen":true}]}\n'


class StarTool(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="bv-stars-test-")
        self.levels = os.path.join(self.dir, "Level")
        self.lines = os.path.join(self.dir, "replays")
        os.makedirs(self.levels)
        os.makedirs(self.lines)
        games = []
        for n, line in ((31, 6000), (32, 4000)):
            with open(self.file(n), "w") as f:
                f.write(LEVEL % n)
            with open(os.path.join(self.lines, "Level_%d_replay.txt" % n), "w") as f:
                f.write("# Level %d solved: won in 9 turns with score %d.\nlevel %d\n" % (n, line, n))
            for p, score in enumerate(spread(line // 3, line - 500, 8) + [0] * 12):
                games.append({"level": n, "player": p, "won": score > 0, "turns": 9, "score": score})
        self.random = os.path.join(self.dir, "random.json")
        with open(self.random, "w") as f:
            json.dump(games, f)
        self.keep = os.path.join(self.dir, "stars.json")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def file(self, n):
        return os.path.join(self.levels, "Level_%d_cfg.json" % n)

    def run_tool(self, random_json, *more):
        return subprocess.run([sys.executable, os.path.join(TOOLS, "set_stars.py"), "--random", random_json,
                               "--lines", self.lines, "--keep", self.keep, self.file(31), self.file(32)] + list(more),
                              capture_output=True, text=True)

    def snapshot(self):
        out = {}
        for p in (self.file(31), self.file(32), self.keep):
            if os.path.exists(p):
                with open(p) as f:
                    out[p] = f.read()
        return out

    def test_only_the_star_member_changes_and_again_gives_the_same_bytes(self):
        r = self.run_tool(self.random)
        self.assertEqual(r.returncode, 0, r.stderr)
        first = self.snapshot()
        for n in (31, 32):
            star = json.loads(first[self.file(n)])["Star"]
            self.assertEqual(first[self.file(n)], LEVEL.replace("[10,20,30]", "[%d,%d,%d]" % tuple(star)) % n)
            self.assertEqual(json.loads(first[self.keep])[str(n)], star)
        self.assertEqual(self.run_tool(self.random).returncode, 0)
        self.assertEqual(self.snapshot(), first)

    def test_broken_measurements_write_nothing(self):
        self.run_tool(self.random)
        before = self.snapshot()
        broken = os.path.join(self.dir, "broken.json")
        for text in ('[{"level": 31, "won": true, "score": 100', '{"level": 31}', '[{"won": true}]'):
            with self.subTest(text=text):
                with open(broken, "w") as f:
                    f.write(text)
                r = self.run_tool(broken)
                self.assertEqual(r.returncode, 2)
                self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)
                self.assertIn("nothing written", r.stderr)
                self.assertEqual(self.snapshot(), before)


if __name__ == "__main__":
    unittest.main()
