#!/usr/bin/env bash
# scripts/check-includes on small trees: a clean one passes; a circle between two components, a
# circle through three and an include a floor up fail and name what they found; a private
# header belongs to its component.
set -uo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-includes"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0

# tree NAME: a fresh tree with an engine header and its source, and two gameplay components
# where b includes a.
tree() {
  local t="$tmp/$1"
  mkdir -p "$t/engine/include/engine" "$t/engine/src" "$t/src/gameplay" "$t/content" "$t/game" "$t/scripts"
  printf '#pragma once\n' >"$t/engine/include/engine/node.h"
  printf '#include "engine/node.h"\n' >"$t/engine/src/node.cpp"
  printf '#pragma once\n#include "engine/node.h"\n' >"$t/src/gameplay/a.h"
  printf '#include "gameplay/a.h"\n' >"$t/src/gameplay/a.cpp"
  printf '#pragma once\n' >"$t/src/gameplay/b.h"
  printf '#include "gameplay/b.h"\n#include "gameplay/a.h"\n' >"$t/src/gameplay/b.cpp"
  printf '#pragma once\n#include "gameplay/b.h"\n' >"$t/content/content.h"
  printf '#include "content.h"\n' >"$t/game/game_setup.cpp"
  echo "$t"
}

# expect NAME STATUS TEXT: the check on tree NAME exits STATUS and prints TEXT.
expect() {
  local name="$1" status="$2" text="$3" out rc
  out="$(python3 "$check" --root "$tmp/$name" 2>&1)"
  rc=$?
  if [[ $rc -ne $status || "$out" != *"$text"* ]]; then
    echo "FAILED $name: exit $rc (wanted $status), output:"
    echo "$out"
    failed=1
  else
    echo "ok $name"
  fi
}

tree clean >/dev/null
expect clean 0 "no include up a floor, no circle"

t=$(tree circle)
printf '#include "gameplay/a.h"\n#include "gameplay/b.h"\n' >"$t/src/gameplay/a.cpp"
expect circle 1 "include circle: src/gameplay/a -> src/gameplay/b -> src/gameplay/a"

t=$(tree up)
printf '#pragma once\n#include "content.h"\n' >"$t/src/gameplay/a.h"
expect up 1 "src/gameplay/a.h:2: includes content/content.h, a floor up (src may not include content)"

t=$(tree private)
# A private header (node_internal.h) belongs to its component: no circle with node.cpp.
printf '#pragma once\n#include "engine/node.h"\n' >"$t/engine/src/node_internal.h"
printf '#include "engine/node.h"\n#include "node_internal.h"\n' >"$t/engine/src/node.cpp"
expect private 0 "no circle"

t=$(tree three)
printf '#pragma once\n' >"$t/src/gameplay/c.h"
printf '#include "gameplay/a.h"\n#include "gameplay/b.h"\n' >"$t/src/gameplay/a.cpp"
printf '#include "gameplay/c.h"\n#include "gameplay/a.h"\n' >"$t/src/gameplay/c.cpp"
printf '#include "gameplay/b.h"\n#include "gameplay/a.h"\n#include "gameplay/c.h"\n' >"$t/src/gameplay/b.cpp"
expect three 1 "(one circle of 3 components that depend on each other)"

exit $failed
