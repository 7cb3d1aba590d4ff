#!/usr/bin/env python3
"""Measures the levels against the goals of a level set and prints one table a goal, each ending
in PASS or FAIL:

  * fixed aims (10 to 170 degrees in steps of 5, the same aim every turn): wins per aim over
    levels 11-30 (at most 50 %) and 31-150 (at most 15 %), and the worst aim;
  * random aim (twenty players a level): the share won per ten levels (at least 80 % on 1-10,
    at most 10 % on 141-150) and the rise from one ten to the next (at most 3 points);
  * stars on every level from 11: the gaps between the three thresholds as a share of the third
    (at least 10 %), the share of random players reaching three stars (at most 25 %), and where
    at least four random players win, whether their wins span two star grades or more with one
    win at least that earns no star; the committed line must reach three stars;
  * the solver: every level won within its budget, its turns on 121-150 (at least 12 on average),
    from the committed lines (those the solver made) or from a solver table (--solved);
  * the committed lines replayed: each wins with its header's score and three stars;
  * turn length: the longest turn of the committed lines, the random and the fixed-aim players
    against the time a volley may go without wearing a brick down before the game calls it home
    (read from src/gameplay/turn_clock.h); no turn may come near it;
  * layout families: how many from level 31 on (at least ten) and neighbouring levels that
    share one (none), from tools/levels/families.json ({level: family}, "lower+upper" where two
    share a level) or each level file's "Family" member ("untagged" without either).

    tools/levels/goals.py [--streaming-assets DIR] [--lines DIR] [--solved TABLE] [--games DIR]
                          [--seed 1] [--players 20] [--jobs 6] [--game BIN] [--skip PART,...]

The levels are DIR/Level/Level_<n>_cfg.json (the shipped assets/StreamingAssets by default); the
committed lines tests/levels/replays. Every game is played headless on a fresh save, --jobs at
once (at most 6). --games DIR keeps the games played (random.json, fixed.json, lines.json:
each level's games under a key of its level file, its line, the seed and the game binary) and
plays again only the levels whose key changed. --skip leaves parts out (fixed, random, stars,
solver, turns, families; stars and random share the random games). The exit code is 1 when a
goal fails, 2 on bad input.
"""
import argparse
import hashlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fixed_play  # noqa: E402
import games  # noqa: E402
import random_play  # noqa: E402
from lines import HEADER, solve_table  # noqa: E402

ROOT = games.ROOT
PARTS = ("fixed", "random", "stars", "solver", "turns", "families")


# ---- the goals, on measured records (pure functions: tests/levels/level_tools_test.py uses them)


def recall_after(path=os.path.join(ROOT, "src", "gameplay", "turn_clock.h")):
    """The game seconds a volley may go without wearing a brick down before it is called home."""
    with open(path) as f:
        m = re.search(r"kRecallAfter\s*=\s*([0-9.]+)", f.read())
    if not m:
        raise ValueError("%s: no kRecallAfter" % path)
    return float(m.group(1))


def grade(score, star):
    """The stars a score earns: the largest k with score >= star[k-1], or 0."""
    return sum(1 for s in star if score >= s)


def star_faults(star, line, wins, players):
    """What is wrong with the star scores `star` of a level whose committed line scored `line`
    and whose `players` random players won with the scores `wins`: a list of short texts."""
    s1, s2, s3 = star
    out = []
    if not s1 < s2 < s3:
        out.append("not ascending")
    if min(s2 - s1, s3 - s2) < 0.1 * s3:
        out.append("gap %.0f%% of the third" % (100.0 * min(s2 - s1, s3 - s2) / s3 if s3 else 0))
    if line is not None and line < s3:
        out.append("line %d below three stars" % line)
    three = sum(1 for w in wins if w >= s3)
    if players and 4 * three > players:
        out.append("%d of %d random reach three stars" % (three, players))
    spread = spread_fault(star, wins)
    if spread:
        out.append(spread)
    return out


def spread_fault(star, wins):
    """Where at least four random players won: None when their wins span two grades or more
    and one of them earns no star, else what is wrong."""
    if len(wins) < 4:
        return None
    grades = {grade(w, star) for w in wins}
    if 0 not in grades:
        return "every random win earns a star"
    if len(grades) < 2:
        return "random wins in one grade"
    return None


def verdict(ok):
    return "PASS" if ok else "FAIL"


def decade(n):
    return (n - 1) // 10


def decade_name(d):
    return "%d-%d" % (d * 10 + 1, d * 10 + 10)


def fixed_table(played, levels):
    """The fixed-aim table: (text lines, passed)."""
    spans = ((11, 30, 0.50), (31, 150, 0.15))
    rows, worst = [], {}
    out = ["Fixed aims (the same aim every turn): levels won, goal <= 50 % of 11-30 and <= 15 % of 31-150",
           "%-6s %12s %12s" % ("aim", "11-30", "31-150")]
    for aim in sorted({g["aim"] for g in played}):
        won = {g["level"] for g in played if g["aim"] == aim and g["won"]}
        row = "%-6g" % aim
        for lo, hi, _ in spans:
            k = sum(1 for n in won if lo <= n <= hi)
            total = sum(1 for n in levels if lo <= n <= hi)
            row += " %12s" % ("%d/%d %3.0f%%" % (k, total, 100.0 * k / total if total else 0))
            if (lo, hi) not in worst or k > worst[(lo, hi)][1]:
                worst[(lo, hi)] = (aim, k, total)
        rows.append(row)
    out += rows
    ok = True
    for lo, hi, limit in spans:
        if (lo, hi) not in worst or not worst[(lo, hi)][2]:
            continue
        aim, k, total = worst[(lo, hi)]
        passed = k <= limit * total
        ok &= passed
        out.append("worst aim on %d-%d: %g, %d of %d (%.0f %%, goal <= %.0f %%): %s" % (
            lo, hi, aim, k, total, 100.0 * k / total, 100 * limit, verdict(passed)))
    out.append("fixed aims: %s" % verdict(ok))
    return out, ok


def random_table(played):
    """The random-aim curve: (text lines, passed)."""
    by = {}
    for g in played:
        d = by.setdefault(decade(g["level"]), [0, 0])
        d[0] += g["won"]
        d[1] += 1
    out = ["Random aim: share of games won per ten levels; goal >= 80 % on 1-10, <= 10 % on 141-150, "
           "no rise over 3 points", "%-9s %7s %8s %6s" % ("levels", "won", "rise", "")]
    ok, prev = True, None
    for d in sorted(by):
        share = 100.0 * by[d][0] / by[d][1]
        rise = None if prev is None else share - prev
        bad = (rise is not None and rise > 3) or (d == 0 and share < 80) or (d == 14 and share > 10)
        ok &= not bad
        out.append("%-9s %6.1f%% %8s %6s" % (decade_name(d), share, "" if rise is None else "%+.1f" % rise,
                                              "FAIL" if bad else ""))
        prev = share
    if 0 not in by or 14 not in by:
        out.append("(levels 1-10 or 141-150 not played: their goals are not measured)")
    out.append("random aim: %s" % verdict(ok))
    return out, ok


def stars_table(stars, line, played, players):
    """Stars on every level from 11: (text lines, passed)."""
    wins = {}
    for g in played:
        if g["won"]:
            wins.setdefault(g["level"], []).append(g["score"])
    out = ["Stars on levels 11-150: gap = the smaller distance between neighbouring thresholds as a share of the",
           "third (goal >= 10 %); 3* = random players reaching three stars (goal <= 25 %); spread = where >= 4",
           "random players win, the grades their wins earn (goal: two grades or more, one win without a star)",
           "%-9s %9s %9s %9s %8s %9s  %s" % ("levels", "min gap", "max 3*", "spread ok", "no star", "line 3*", "faults")]
    total_faults, faulty = 0, []
    for d in sorted({decade(n) for n in stars if n >= 11}):
        ns = [n for n in sorted(stars) if n >= 11 and decade(n) == d]
        gaps = [min(stars[n][1] - stars[n][0], stars[n][2] - stars[n][1]) / float(stars[n][2]) for n in ns]
        three = [sum(1 for w in wins.get(n, []) if w >= stars[n][2]) for n in ns]
        spread_levels = [n for n in ns if len(wins.get(n, [])) >= 4]
        spread_ok = [n for n in spread_levels if not spread_fault(stars[n], wins[n])]
        nostar = [n for n in spread_levels if min(wins[n]) < stars[n][0]]
        reach = [n for n in ns if n in line and line[n] >= stars[n][2]]
        faults = []
        for n in ns:
            f = star_faults(stars[n], line.get(n), wins.get(n, []), players)
            if n not in line:
                f.append("no committed line")
            if f:
                faults.append("%d: %s" % (n, "; ".join(f)))
        total_faults += len(faults)
        faulty += faults
        out.append("%-9s %8.0f%% %8.0f%% %9s %8s %9s  %d" % (
            decade_name(d), 100 * min(gaps), 100.0 * max(three) / players if players else 0,
            "%d/%d" % (len(spread_ok), len(spread_levels)), "%d/%d" % (len(nostar), len(spread_levels)),
            "%d/%d" % (len(reach), len(ns)), len(faults)))
    out += ["  " + f for f in faulty]
    out.append("stars: %d levels fault: %s" % (total_faults, verdict(total_faults == 0)))
    return out, total_faults == 0


def solver_table(levels, lines_info, solved=None, budget_note=""):
    """The solver: wins and its turns over 121-150 (text lines, passed). `lines_info` is
    {level: (turns, score, by_solver)} of the committed lines; `solved` a solver table."""
    out = []
    if solved is not None:
        src = "the solver's table (--solved)"
        won = {n: r[0] for n, r in solved.items() if r}
        lost = sorted(n for n in levels if not solved.get(n))
        unknown = []
    else:
        src = "the committed lines (those the solver made; the others were random players' better games)"
        won = {n: t for n, (t, _, by_solver) in lines_info.items() if by_solver}
        lost = sorted(n for n in levels if n not in lines_info)
        unknown = sorted(n for n in levels if n in lines_info and not lines_info[n][2])
    late = [won[n] for n in range(121, 151) if n in won]
    out.append("Solver: from %s%s" % (src, budget_note))
    out.append("levels won: %d of %d%s" % (len([n for n in levels if n in won]), len(levels),
                                           ("; not won: " + ", ".join(map(str, lost))) if lost else ""))
    if unknown:
        out.append("lines not the solver's (its result there unknown from the lines): %s" % ", ".join(map(str, unknown)))
    for d in sorted({decade(n) for n in levels}):
        ts = [won[n] for n in levels if decade(n) == d and n in won]
        if ts:
            out.append("  %-9s %5.1f turns (%d levels)" % (decade_name(d), sum(ts) / float(len(ts)), len(ts)))
    avg = sum(late) / float(len(late)) if late else 0
    ok_avg = bool(late) and avg >= 12
    out.append("turns on 121-150: %.1f on average over %d levels (goal >= 12): %s" % (avg, len(late), verdict(ok_avg)))
    ok_won = not lost and not unknown
    out.append("every level won: %s" % ("%s (%d levels unknown: give --solved)" % (verdict(False), len(unknown))
                                         if unknown and not lost else verdict(ok_won)))
    return out, ok_won and ok_avg


def turns_table(groups, bound):
    """Turn length against the recall bound: `groups` is [(name, records)] (text lines, passed)."""
    out = ["Turn length: the longest turn and the longest stretch without a brick worn down, against the %g game "
           "seconds after which the balls are called home (goal: no recall, every stretch below it)" % bound,
           "%-12s %7s %9s %10s %13s %8s  %s" % ("players", "games", "turn s", "frames", "no-wear s", "recalls",
                                               "games called home")]
    ok = True
    for name, recs in groups:
        if not recs:
            out.append("%-12s %7s" % (name, "-"))
            continue
        called = sorted({(r["level"], r.get("aim", r.get("player"))) for r in recs if r["recalls"]})
        longest = max(recs, key=lambda r: r["seconds"])
        quiet = max(r["quiet"] for r in recs)
        passed = not called and quiet < bound
        ok &= passed
        out.append("%-12s %7d %9.1f %10d %13.1f %8d  %s" % (
            name, len(recs), longest["seconds"], max(r["frames"] for r in recs), quiet,
            sum(r["recalls"] for r in recs),
            ", ".join("%d/%s" % c for c in called[:12]) + (" ..." if len(called) > 12 else "")))
    out.append("turn length: %s" % verdict(ok))
    return out, ok


def lines_table(replayed, line_info, stars):
    """The committed lines replayed: each must win with its header's score and three stars."""
    bad = []
    for r in replayed:
        n = r["level"]
        want = line_info[n][1]
        if not r["won"] or r["score"] != want or r["score"] < stars[n][2]:
            bad.append("%d: %s with %d (header %d, three stars %d)" % (n, "won" if r["won"] else "lost", r["score"],
                                                                        want, stars[n][2]))
    out = ["Committed lines: %d of %d replay to their win with their header's score and three stars" % (
        len(replayed) - len(bad), len(replayed))] + ["  " + b for b in bad]
    missing = sorted(set(stars) - {r["level"] for r in replayed})
    if missing:
        out.append("  no line: %s" % ", ".join(map(str, missing)))
    ok = not bad and not missing
    out.append("lines: %s" % verdict(ok))
    return out, ok


def families_table(family):
    """Layout families {level: name or None} (a level two families share is "lower+upper"):
    (text lines, passed). Families are counted over the generated levels (31 on); neighbours
    repeat where they share a family."""
    tagged = {n: f for n, f in family.items() if f}
    goal = "goal: >= 10 families from level 31, no two neighbours sharing one"
    if not tagged:
        return ["Layout families: untagged (%s)" % goal, "families: FAIL"], False
    parts = {n: set(f.split("+")) for n, f in tagged.items()}
    late = [n for n in sorted(tagged) if n >= 31]
    names = sorted({p for n in late for p in parts[n]})
    repeats = [n for n in late if n - 1 >= 31 and n - 1 in parts and parts[n - 1] & parts[n]]
    untagged = sorted(n for n, f in family.items() if n >= 31 and not f)
    out = ["Layout families (%s)" % goal]
    early = sorted({tagged[n] for n in tagged if n < 31})
    if early:
        out.append("  levels 1-30: %s" % ", ".join(early))
    for name in names:
        ns = [n for n in late if name in parts[n]]
        alone = sum(1 for n in ns if len(parts[n]) == 1)
        out.append("  %-12s %3d levels (%d alone), first %d" % (name, len(ns), alone, ns[0]))
    shared = sum(1 for n in late if len(parts[n]) > 1)
    out.append("families from 31: %d; levels two share: %d; neighbouring repeats: %d%s%s" % (
        len(names), shared, len(repeats),
        (" (" + ", ".join("%d-%d" % (n - 1, n) for n in repeats[:20]) + ")") if repeats else "",
        ("; untagged: %d" % len(untagged)) if untagged else ""))
    ok = len(names) >= 10 and not repeats and not untagged
    out.append("families: %s" % verdict(ok))
    return out, ok


# ---- reading the levels and the lines, playing the games


def level_files(assets):
    folder = os.path.join(assets, "Level")
    out = {}
    for name in os.listdir(folder):
        n = games.level_number(name)
        if n is not None:
            out[n] = os.path.join(folder, name)
    return out


def read_json(path):
    with open(path) as f:
        try:
            return json.load(f)
        except ValueError as e:
            raise ValueError("%s: %s" % (path, e))


def read_levels(files, families_path):
    """{level: star scores} and {level: family or None} of the level files."""
    stars, family = {}, {}
    tags = {}
    if os.path.isfile(families_path):
        tags = {int(k): v for k, v in read_json(families_path).items()}
    for n, path in files.items():
        j = read_json(path)
        star = j.get("Star")
        if not (isinstance(star, list) and len(star) == 3 and all(isinstance(x, int) for x in star)):
            raise ValueError("%s: Star is not three scores" % path)
        stars[n] = star
        family[n] = j.get("Family") or tags.get(n)
    return stars, family


def read_lines(folder):
    """{level: (turns, score, made by the solver)} and {level: path} of the committed lines."""
    info, paths = {}, {}
    for name in os.listdir(folder):
        m = re.fullmatch(r"Level_(\d+)_replay\.txt", name)
        if not m:
            continue
        path = os.path.join(folder, name)
        with open(path) as f:
            first = f.readline()
        h = HEADER.match(first)
        if h and int(h.group(1)) == int(m.group(1)):
            info[int(h.group(1))] = (int(h.group(2)), int(h.group(3)), " solved: " in first)
            paths[int(h.group(1))] = path
    return info, paths


def digest(paths, extra=""):
    """A key of the files' text (a level file's star scores left out: they do not change play)."""
    h = hashlib.sha256(extra.encode())
    for p in paths:
        with open(p, "rb") as f:
            h.update(re.sub(rb'"Star":\s*\[[^\]]*\]', b"", f.read(), count=1))
    return h.hexdigest()


def binary_key(game):
    st = os.stat(game)
    return "%s %d %d" % (os.path.abspath(game), st.st_size, int(st.st_mtime))


def cached(folder, name, keys, play, n_jobs):
    """The games of every level of `keys` ({level: key of what its games depend on}): those kept
    in folder/name under the same key, the others played now, play(level) -> [games] for each
    level `n_jobs` at once, and kept."""
    path = os.path.join(folder, name) if folder else None
    kept = {}
    if path and os.path.isfile(path):
        try:
            with open(path) as f:
                kept = {int(n): v for n, v in json.load(f).items()}
        except (ValueError, AttributeError):
            kept = {}
    todo = [n for n in sorted(keys) if kept.get(n, {}).get("key") != keys[n]]
    for n, gs in zip(todo, games.play_all(play, todo, n_jobs)):
        kept[n] = {"key": keys[n], "games": gs}
    if path:
        os.makedirs(folder, exist_ok=True)
        with open(path + ".tmp", "w") as f:
            json.dump({str(n): v for n, v in sorted(kept.items())}, f)
        os.replace(path + ".tmp", path)
    return [g for n in sorted(keys) for g in kept[n]["games"]]


def replay_line(game, assets, n, path):
    with open(path) as f:
        text = f.read()
    r = games.run_script(game, text, assets)
    return dict(level=n, player="line", **r)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--streaming-assets", default=os.path.join(ROOT, "assets", "StreamingAssets"))
    ap.add_argument("--lines", default=os.path.join(ROOT, "tests", "levels", "replays"))
    ap.add_argument("--solved", help="a tools/solve table: the solver's wins and turns come from it")
    ap.add_argument("--families", default=os.path.join(HERE, "families.json"))
    ap.add_argument("--games", metavar="DIR", help="keep the games played here and reuse them")
    ap.add_argument("--seed", type=int, default=1, help="the random and fixed-aim players' seed")
    ap.add_argument("--players", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=6, help="games played at once (at most %d)" % games.MAX_JOBS)
    ap.add_argument("--game", default=games.default_game())
    ap.add_argument("--skip", default="", help="parts left out: " + ",".join(PARTS))
    a = ap.parse_args()
    skip = {s for s in a.skip.split(",") if s}
    if skip - set(PARTS):
        ap.error("--skip takes %s" % ",".join(PARTS))
    if not os.access(a.game, os.X_OK):
        print("goals: no game binary at %s (build first, or --game BIN)" % a.game, file=sys.stderr)
        return 2
    assets = os.path.abspath(a.streaming_assets)
    try:
        files = level_files(assets)
        stars, family = read_levels(files, a.families)
        line_info, line_paths = read_lines(a.lines)
        bound = recall_after()
        solved = solve_table(a.solved) if a.solved else None
    except (OSError, ValueError, KeyError) as e:
        print("goals: %s" % e, file=sys.stderr)
        return 2
    levels = sorted(files)
    bin_key = binary_key(a.game)
    sections, ok = [], True
    print("levels: %s (%d files); lines: %s (%d); game: %s" % (assets, len(levels), a.lines, len(line_info), a.game))

    def keys(name, paths_of):
        return {n: digest(paths_of(n), "%s %s seed %d players %d" % (name, bin_key, a.seed, a.players))
                for n in levels if all(os.path.isfile(p) for p in paths_of(n))}

    rand = fixed = replayed = []
    if not {"random", "stars", "turns"} <= skip:
        rand = cached(a.games, "random.json", keys("random", lambda n: [files[n]]), lambda n: [
            random_play.play(a.game, assets, n, p, a.seed) for p in range(a.players)], a.jobs)
    if not {"fixed", "turns"} <= skip:
        angles = fixed_play.aims()
        fixed = cached(a.games, "fixed.json", keys("fixed", lambda n: [files[n]]), lambda n: [
            fixed_play.play(a.game, assets, n, aim, a.seed) for aim in angles], a.jobs)
    if "turns" not in skip:
        replayed = cached(a.games, "lines.json", keys("line", lambda n: [files[n], line_paths.get(n, "/nonexistent")]),
                          lambda n: [replay_line(a.game, assets, n, line_paths[n])], a.jobs)

    if "fixed" not in skip:
        sections.append(fixed_table(fixed, levels))
    if "random" not in skip:
        sections.append(random_table(rand))
    if "stars" not in skip:
        sections.append(stars_table(stars, {n: v[1] for n, v in line_info.items()}, rand, a.players))
    if "solver" not in skip:
        sections.append(solver_table(levels, line_info, solved))
    if "turns" not in skip:
        sections.append(lines_table(replayed, line_info, stars))
        sections.append(turns_table([("lines", replayed), ("random", rand), ("fixed aims", fixed)], bound))
    if "families" not in skip:
        sections.append(families_table(family))
    for text, passed in sections:
        print()
        print("\n".join(text))
        ok &= passed
    print()
    print("goals: %s" % verdict(ok))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
