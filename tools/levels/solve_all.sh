#!/usr/bin/env bash
# Solves every shipped level with tools/solve, a few levels at once, writes the winning lines to
# tests/levels/replays and prints the solver's table sorted by level.
#
#   tools/levels/solve_all.sh [PROCESSES [JOBS]] [LEVEL_NUMBERS...]
#
# PROCESSES levels are solved at once (3 by default), each with JOBS children (2): six cores.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
procs=${1:-3}
jobs=${2:-2}
shift $(($# > 2 ? 2 : $#)) || true
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=($(seq 1 150))
out=$here/tests/levels/replays
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for ((p = 0; p < procs; p++)); do
  files=()
  for ((i = p; i < ${#levels[@]}; i += procs)); do
    files+=("$here/assets/StreamingAssets/Level/Level_${levels[i]}_cfg.json")
  done
  [ ${#files[@]} -gt 0 ] || continue
  "$here/tools/solve" --out "$out" --jobs "$jobs" "${files[@]}" > "$tmp/$p.txt" || true &
done
wait
head -1 "$tmp/0.txt"
cat "$tmp"/*.txt | grep -v '^level' | sort -n
