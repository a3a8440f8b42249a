#!/usr/bin/env python3
"""Fails on an #include that points up the layers, or sideways inside the platform.

Every target sees all of src/ as an include path, so the compiler cannot tell a
platform file that includes game/... from a good one; this check can. It reads
every source file under ROOT/src and ROOT/tests/<layer>/, resolves each
#include the way the compiler would (next to the including file first, then from
src/ and tests/) and holds the layer of the included file against the tables
below. It also keeps the libraries behind the platform: no file outside it may
include Bullet, SDL, GL, OpenAL, ImGui, stb, libav* or libwebp headers.

    tools/check_layers.py [--root DIR] [--expect FILE]

Prints one line per bad include and exits 1 when there is any. With --expect,
the check passes only when the bad includes are exactly the lines of FILE
(how the check itself is tested on a tree of deliberately bad files).
"""
import argparse
import os
import re
import sys

# Tiers of the layers, bottom up: a file may include its own tier and lower ones.
TIERS = {
    "platform": 0,
    "voxel": 1,
    "game": 2,
    "vehicles": 2,
    "services": 2,
    "content": 3,
    "app": 4,
}
# Tiers a layer may not reach although they are lower: the app meets game code
# only through content's registration functions.
SKIPPED = {
    "app": {2},
}
# Modules of the platform, bottom up, as the same kind of tiers. A module may
# include itself and lower tiers only, so no two modules can include each other.
PLATFORM_TIERS = {
    "core": 0,
    "io": 1,
    "jobs": 1,
    "input": 1,
    "physics": 2,
    "audio": 2,
    "render": 2,
    "anim": 2,
    "tween": 2,
    "video": 2,
    "services": 2,
    "ui": 3,
    "movement": 3,
}
# Library headers that only the platform may include (first path component or file prefix).
PLATFORM_ONLY = re.compile(
    r"^(SDL2?/|SDL[_.]|epoxy/|GL/|AL/|imgui|stb_|stb/|bullet/|Bullet|LinearMath/|bt[A-Z]|libav|libsw|webp/)"
)
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """(layer, module) of a path relative to src/ or tests/, or None outside the layers."""
    parts = rel.split("/")
    if parts[0] not in TIERS:
        return None
    module = parts[1] if parts[0] == "platform" and len(parts) > 2 else None
    return parts[0], module


def source_files(root):
    """(path, path relative to its tree) of every source file that belongs to a layer."""
    for tree in ("src", "tests"):
        base = os.path.join(root, tree)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, base).replace(os.sep, "/")
                if layer_of(rel):
                    yield path, rel


def resolve(root, including, target, quoted):
    """Where the include lands, relative to src/ or tests/; None when it is outside both."""
    trees = [os.path.join(root, t) for t in ("src", "tests")]
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including), target))
    candidates += [os.path.join(t, target) for t in trees]
    for c in candidates:
        if os.path.isfile(c):
            c = os.path.normpath(c)
            for t in trees:
                rel = os.path.relpath(c, t)
                if not rel.startswith(".."):
                    return rel.replace(os.sep, "/")
            return None
    # A file that does not exist still names its layer by its path.
    if quoted and target.startswith(("./", "../")):
        where = os.path.normpath(os.path.join(os.path.dirname(including), target))
        for t in trees:
            rel = os.path.relpath(where, t)
            if not rel.startswith(".."):
                return rel.replace(os.sep, "/")
        return None
    return os.path.normpath(target).replace(os.sep, "/")


def problem(src, dst):
    """Why `src` may not include `dst` (both (layer, module)), or None."""
    (sl, sm), (dl, dm) = src, dst
    if TIERS[dl] > TIERS[sl]:
        return f"{sl} may not include the higher layer {dl}"
    if TIERS[dl] in SKIPPED.get(sl, ()) and dl != sl:
        return f"{sl} may not include {dl} directly; go through content"
    if sl == "platform" and dl == "platform" and sm and dm and sm != dm:
        for m in (sm, dm):
            if m not in PLATFORM_TIERS:
                return f"platform/{m} is not in the module table of tools/check_layers.py"
        if PLATFORM_TIERS[dm] >= PLATFORM_TIERS[sm]:
            return f"platform/{sm} may not include platform/{dm} (same or higher module)"
    return None


def check(root):
    bad = []
    for path, rel in source_files(root):
        src = layer_of(rel)
        shown = os.path.relpath(path, root).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, target = m.group(1) == '"', m.group(2).strip()
                if src[0] != "platform" and PLATFORM_ONLY.match(target):
                    bad.append(f"{shown}:{number}: only the platform may include <{target}>")
                    continue
                landed = resolve(root, path, target, quoted)
                dst = layer_of(landed) if landed else None
                if not dst:
                    continue
                why = problem(src, dst)
                if why:
                    bad.append(f"{shown}:{number}: {why} ({target})")
    return bad


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.dirname(here), help="folder holding src/ and tests/")
    ap.add_argument("--expect", help="file listing exactly the bad includes the check must find")
    args = ap.parse_args()
    if not os.path.isdir(os.path.join(args.root, "src")):
        print(f"check_layers: no src/ folder under {args.root}", file=sys.stderr)
        return 2
    bad = check(args.root)
    if args.expect:
        with open(args.expect, encoding="utf-8") as f:
            want = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
        missed = [l for l in want if l not in bad]
        extra = [l for l in bad if l not in want]
        for l in missed:
            print(f"not found: {l}")
        for l in extra:
            print(f"not expected: {l}")
        return 1 if missed or extra else 0
    for l in bad:
        print(l)
    if bad:
        print(f"{len(bad)} include(s) break the layers", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
