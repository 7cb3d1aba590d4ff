#!/usr/bin/env python3
"""The shipped level files are the generator's: tools/levels/make_levels.py, run again with the
committed tuning and stars, writes every one of them byte for byte, and its family table says
which layout family each level is (at least ten families among the generated levels, no level
of the family of the one before it from level 31 on, a combined "lower+upper" level sharing
neither part with its neighbours)."""
import filecmp
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = os.path.join(ROOT, "tools", "levels")
SHIPPED = os.path.join(ROOT, "assets", "StreamingAssets", "Level")


def main():
    faults = []
    with tempfile.TemporaryDirectory(prefix="bv-levels-") as out:
        fams = os.path.join(out, "families.json")
        subprocess.run([sys.executable, os.path.join(TOOLS, "make_levels.py"), "--out", out, "--stars",
                        os.path.join(TOOLS, "stars.json"), "--families", fams], check=True)
        for n in range(1, 151):
            name = "Level_%d_cfg.json" % n
            if not filecmp.cmp(os.path.join(out, name), os.path.join(SHIPPED, name), shallow=False):
                faults.append("%s: the generator writes another file than the one shipped" % name)
        if not filecmp.cmp(fams, os.path.join(TOOLS, "families.json"), shallow=False):
            faults.append("tools/levels/families.json is not the generator's")
        with open(fams) as f:
            family = {int(k): v for k, v in json.load(f).items()}
    generated = {family[n] for n in range(31, 151)}
    parts = {p for f in generated for p in f.split("+")}
    if len(parts) < 10:
        faults.append("%d layout families among levels 31-150, at least 10 wanted" % len(parts))
    for n in range(32, 151):
        shared = set(family[n - 1].split("+")) & set(family[n].split("+"))
        if shared:
            faults.append("levels %d and %d share the family %s" % (n - 1, n, "/".join(sorted(shared))))
    for f in faults:
        print(f)
    print("%d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
