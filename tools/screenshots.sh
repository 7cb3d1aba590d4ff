#!/usr/bin/env bash
# Takes the README's pictures headless: the lobby, the tutorial's first step on level 1, a level
# mid-volley, the pause panel and the level editor in English, and the lobby and the volley in
# Chinese too.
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

# The game takes its language from the locale: every picture says which it is in.
shoot() {  # name, script text, locale (English when not given)
  printf '%s\n' "$2" > "$tmp/$1.txt"
  LC_ALL= LC_MESSAGES= LANG="${3:-en_US.UTF-8}" "$game" --headless --data-dir "$tmp/data-$1" --script "$tmp/$1.txt" \
    >"$tmp/$1.log" 2>&1 ||
    { cat "$tmp/$1.log" >&2; echo "the $1 picture failed" >&2; exit 1; }
  echo "wrote $out/$1.png"
}

lobby() { printf '# the lobby once the start-up has settled\nframes 150\nscreenshot %s\n' "$out/$1.png"; }
shoot lobby "$(lobby lobby)"
shoot lobby_zh "$(lobby lobby_zh)" zh_CN.UTF-8

shoot tutorial "# the first step of the tutorial, as a new player sees level 1
level 1
until GAME_SHOOP_START
frames 30
screenshot $out/tutorial.png"

volley() {
  printf '# level 22 once the volley has reached the bricks\nlevel 22\nuntil GAME_SHOOP_START\naim 80\nfire\n'
  printf 'frames 100\nscreenshot %s\n' "$out/$1.png"
}
shoot volley "$(volley volley)"
shoot volley_zh "$(volley volley_zh)" zh_CN.UTF-8

# The level editor with a small painted level and the solver's verdict on it.
cell() { echo "$(( -335 + 45 * (($1 - 1) % 11) )) $(( 552 - 45 * (($1 - 1) / 11) ))"; }
stroke() {  # press on the first cell, drag over the rest, release
  local first=$1; shift
  printf 'down %s\nframes 1\n' "$(cell "$first")"
  for k in "$@"; do printf 'move %s\nframes 1\n' "$(cell "$k")"; done
  printf 'up %s\nframes 1\n' "$(cell "${@: -1}")"
}
field() { printf 'click %s\nframes 1\ntype %s\nframes 1\n' "$1" "$2"; }
{
  printf 'frames 3\n'
  field intputField 12
  printf 'click Brick0\nframes 1\n'
  stroke 145 146 147 148 149 150 151 152 153
  printf 'click Shape0\nclick Colour4\nframes 1\n'
  stroke 167 168 169 170 171
  printf 'click Item0\nframes 1\n'
  stroke 190 190
  field intputFieldLevel 31
  field intputFieldStar1 100
  field intputFieldStar2 300
  field intputFieldStar3 600
  printf 'click BtnVerify\nuntil LEVEL_VERIFIED 100000\nframes 2\nscreenshot %s\n' "$out/editor.png"
} > "$tmp/editor.txt"
LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 "$game" --headless --scene LevelMake --data-dir "$tmp/data-editor" \
  --script "$tmp/editor.txt" >"$tmp/editor.log" 2>&1 ||
  { cat "$tmp/editor.log" >&2; echo "the editor picture failed" >&2; exit 1; }
echo "wrote $out/editor.png"

shoot pause "# the pause panel over level 3
level 3
until GAME_SHOOP_START
click BtnPause
wait 1
screenshot $out/pause.png"
