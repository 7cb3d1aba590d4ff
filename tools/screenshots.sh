#!/usr/bin/env bash
# Takes the README's pictures headless: the lobby, a level mid-volley, the pause panel and the
# level editor.
# Usage: tools/screenshots.sh [build folder] [output folder]
# The game runs with a fresh save, so the pictures show what a new player sees.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${BUILD_DIR:-$root/build}}"
out="${2:-$root/docs/images}"
game="$build/brickvolley"
[ -x "$game" ] || { echo "no game binary at $game: build first (scripts/build)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

shoot() {  # name, script text
  printf '%s\n' "$2" > "$tmp/$1.txt"
  "$game" --headless --data-dir "$tmp/data-$1" --script "$tmp/$1.txt" >"$tmp/$1.log" 2>&1 ||
    { cat "$tmp/$1.log" >&2; echo "the $1 picture failed" >&2; exit 1; }
  echo "wrote $out/$1.png"
}

shoot lobby "# the lobby once the start-up has settled
frames 150
screenshot $out/lobby.png"

shoot volley "# level 22 once the volley has reached the bricks
level 22
until GAME_SHOOP_START
aim 80
fire
frames 100
screenshot $out/volley.png"

# The level editor with level 22 loaded and a few cells painted.
cell() { echo "$(( -335 + 45 * (($1 - 1) % 11) )) $(( 552 - 45 * (($1 - 1) / 11) ))"; }
editor="frames 3
click intputFieldLevelIn
frames 1
type 22
frames 1
click BtnLoad
frames 1
click intputField
frames 1
type 9
frames 1
click Shape0
click Colour4
frames 1"
for k in 243 244 245 246 247; do editor="$editor
down $(cell $k)
frames 1
up $(cell $k)
frames 1"; done
printf '%s\nscreenshot %s\n' "$editor" "$out/editor.png" > "$tmp/editor.txt"
"$game" --headless --scene LevelMake --data-dir "$tmp/data-editor" --script "$tmp/editor.txt" >"$tmp/editor.log" 2>&1 ||
  { cat "$tmp/editor.log" >&2; echo "the editor picture failed" >&2; exit 1; }
echo "wrote $out/editor.png"

shoot pause "# the pause panel over level 3
level 3
until GAME_SHOOP_START
click BtnPause
wait 1
screenshot $out/pause.png"
