#!/usr/bin/env bash
# Installs the game into a fresh prefix and plays it from there, from another folder: the
# installed files must be complete and valid, and the installed game must read its own assets.
# Usage: install_test.sh <build folder>
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
# The same with a staging folder, as a package build does.
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
[ -x "$tmp/stage/usr/bin/brickvolley" ] || fail "DESTDIR install has no /usr/bin/brickvolley"

p="$tmp/prefix"
id=net.brickvolley.BrickVolley
for f in bin/brickvolley share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/512x512/apps/$id.png \
  share/brickvolley/StreamingAssets/Jsons/gameConfig.json share/brickvolley/StreamingAssets/Level/Level_1_cfg.json \
  share/brickvolley/Resources/UI/d1.png; do
  [ -e "$p/$f" ] || fail "missing after install: $f"
done
desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metainfo does not validate"

# Play one turn of level 1 from an unrelated folder.
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"
cat > turn.txt <<'SCRIPT'
level 1
until GAME_SHOOP_START
aim 60
fire
until GAME_SHOOP_START 30
state
SCRIPT
"$p/bin/brickvolley" --headless --data-dir "$tmp/data" --script turn.txt --trace turn.jsonl >/dev/null ||
  fail "the installed game did not finish the turn (exit $?)"
grep -q '"kind":"scene".*"StartScene"' turn.jsonl || fail "start-up did not reach the lobby"
grep -q '"kind":"hit"' turn.jsonl || fail "the turn hit no brick"

# The installed game reads the installed tables, not the source checkout's: without its shop
# table the start-up stops on the logo screen, naming the file.
rm "$p/share/brickvolley/StreamingAssets/Jsons/shop.json"
"$p/bin/brickvolley" --headless --data-dir "$tmp/data2" --frames 90 --trace broken.jsonl >/dev/null || true
grep -q '"kind":"scene".*"StartScene"' broken.jsonl && fail "the installed game read a shop table that is not installed"
grep -q 'shop.json' broken.jsonl || fail "the missing installed table was not named"
echo "installed game plays from $p"
