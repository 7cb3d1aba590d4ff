"""Plays headless games for the level tools: one script a game, a fresh save each, several at
once, and reads back from the trace whether it won, its turns and score, and how long its
longest turn lasted (game seconds, frames and the longest stretch without a brick worn down)."""
import json
import os
import re
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAX_JOBS = 6  # the level tools never take more cores than this
MAX_TURNS = 60
AIM_LO, AIM_HI = 10, 170


def default_game():
    return os.path.join(os.environ.get("BUILD_DIR", os.path.join(ROOT, "build")), "brickvolley")


def jobs(n):
    """The number of games played at once: 1 to MAX_JOBS."""
    return max(1, min(MAX_JOBS, int(n)))


def level_number(path):
    """n of a level file .../Level/Level_<n>_cfg.json, or None."""
    m = re.fullmatch(r"Level_(\d+)_cfg\.json", os.path.basename(path))
    return int(m.group(1)) if m else None


def shot_lines(seed, level, aims):
    """A game's script: the game's own seed, the level, then one shot at each of `aims`."""
    lines = ["seed %d" % seed, "level %d" % level, "until GAME_SHOOP_START", "wait 0.7"]
    for aim in aims:
        lines += ["aim %.1f" % aim, "fire", "until GAME_SHOOP_START 150", "wait 0.7", "state"]
    return lines


def read_trace(lines, stop_at_end=True):
    """What a game's trace lines (JSON text) say: won, lost, turns, score and its longest turn.
    Turns are counted from the volleys fired; a turn's length runs from its volley to the next
    turn start (or the win), in frames, and in game seconds with its longest stretch without a
    brick worn down from the game's own "turn" line."""
    out = {"won": False, "lost": False, "turns": 0, "score": 0, "seconds": 0.0, "quiet": 0.0, "frames": 0,
           "recalls": 0, "started": False}
    fired = None
    for raw in lines:
        if not raw.startswith("{"):
            continue
        try:
            j = json.loads(raw)
        except ValueError:
            continue
        kind = j.get("kind")
        if kind == "event":
            name = j.get("name")
            if name == "GAME_SHOOP_START":
                out["started"] = True
            if name == "GAME_BALL_FORCE":
                out["turns"] += 1
                fired = j.get("frame")
            elif name in ("GAME_SHOOP_START", "GAME_WIN") and fired is not None and j.get("frame") is not None:
                out["frames"] = max(out["frames"], j["frame"] - fired)
                fired = None
            if name == "GAME_WIN":
                out["won"] = True
            elif name == "GAME_OVER_DAOJU":
                out["lost"] = True
                if stop_at_end:
                    break
        elif kind == "turn":
            out["seconds"] = max(out["seconds"], float(j.get("seconds", 0)))
            out["quiet"] = max(out["quiet"], float(j.get("quiet", 0)))
        elif kind == "log" and "called home" in j.get("text", ""):
            out["recalls"] += 1
        elif kind == "board":
            out["score"] = j.get("score") or 0
            if out["won"] and stop_at_end:
                break
    return out


def run_script(game, script_text, assets=None, stop_at_end=True, timeout=900):
    """Plays one script headless on a fresh save (with the streaming assets `assets`, or the
    shipped ones) and returns read_trace's record of it. A game that never reaches its first
    turn (a broken level file, a script the game refuses) raises RuntimeError with the game's
    last words."""
    work = tempfile.mkdtemp(prefix="bv-games-")
    try:
        script = os.path.join(work, "play.txt")
        with open(script, "w") as f:
            f.write(script_text)
        cmd = [game, "--headless", "--no-tutorial", "--data-dir", os.path.join(work, "data")]
        if assets:
            cmd += ["--streaming-assets", assets]
        cmd += ["--script", script, "--trace", "/dev/stdout"]
        with open(os.path.join(work, "stderr.txt"), "w") as err:
            proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, text=True)
            try:
                out = read_trace(proc.stdout, stop_at_end)
            finally:
                proc.kill()
                proc.wait(timeout=timeout)
        if not out.pop("started"):
            with open(os.path.join(work, "stderr.txt")) as f:
                said = f.read().strip()[-400:]
            raise RuntimeError("the game never reached a turn (%s): %s" % (" ".join(cmd), said or "no output"))
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def play_all(fn, tasks, n_jobs):
    """fn(task) for every task, n_jobs (at most MAX_JOBS) at a time, in the order given."""
    with ThreadPoolExecutor(max_workers=jobs(n_jobs)) as pool:
        return list(pool.map(fn, tasks))
