#!/usr/bin/env bash
# The game in a window with many balls: the median work of a frame (from its start to its
# picture handed to the display, without the wait for the next frame's turn), as the game's
# own frame timer (--frame-times) writes it, over the last 300 of 600 frames. Level 1 starts,
# N balls are made at the muzzle (they wait there, all drawn), and the frames pass.
#   xvfb-run -a bench/window_balls.sh [N...]         (default: 2000 10000)
#   BUILD_DIR=build-x GAME=path/to/brickvolley ... to time another build
# Pin it to a core for steadier figures: taskset -c 3 xvfb-run -a bench/window_balls.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${GAME:-${BUILD_DIR:-$root/build}/brickvolley}"
[[ -x "$game" ]] || { echo "window_balls: no game binary at $game (build first)" >&2; exit 2; }
[[ -n "${DISPLAY:-}" ]] || { echo "window_balls: needs a display (xvfb-run -a $0)" >&2; exit 2; }
work="$(mktemp -d /tmp/bv-window-balls-XXXXXX)"
trap 'rm -rf "$work"' EXIT
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(2000 10000)
for n in "${counts[@]}"; do
  printf 'level 1\nuntil GAME_SHOOP_START\nemit GAME_CREATE_BALL %d\nframes 600\nquit\n' "$n" >"$work/s.txt"
  rm -rf "$work/data"
  "$game" --no-tutorial --data-dir "$work/data" --script "$work/s.txt" --frame-times "$work/f.txt" >/dev/null 2>&1 ||
    { echo "window_balls: the game failed with $n balls" >&2; exit 1; }
  tail -n 300 "$work/f.txt" | sort -g | awk -v n="$n" '{a[NR] = $1} END {
    printf "%6d balls: median frame work %.2f ms (%.0f fps), 10th %.2f, 90th %.2f ms, of %d frames\n",
           n, a[int(NR / 2) + 1], 1000 / a[int(NR / 2) + 1], a[int(NR / 10) + 1], a[int(NR * 9 / 10)], NR }'
done
