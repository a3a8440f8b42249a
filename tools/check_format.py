#!/usr/bin/env python3
"""Fails when a C++ file differs from what clang-format makes of it.

    tools/check_format.py [--root DIR] [--clang-format BIN] [PATH...]

Checks the given files, or every .h/.cpp under src, tests, bench, tools and fuzz of
the root (the fixtures in tests/format_check and tests/layer_check aside: their
exact text is what their tests read).
Prints each file that differs and the command that formats it; exit 1 then.
"""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

DIRS = ("src", "tests", "bench", "tools", "fuzz")
FIXTURES = (os.path.join("tests", "format_check"), os.path.join("tests", "layer_check"))


def tree_files(root):
    for top in DIRS:
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs
                             if os.path.relpath(os.path.join(base, d), root) not in FIXTURES)
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    yield os.path.join(base, f)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    ap.add_argument("--clang-format", default="clang-format")
    ap.add_argument("paths", nargs="*")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    style = "--style=file:" + os.path.join(root, ".clang-format")
    files = a.paths or list(tree_files(root))
    def formatted(path):
        with open(path, "rb") as f:
            text = f.read()
        out = subprocess.run([a.clang_format, style, path], capture_output=True, check=True).stdout
        return out == text

    try:
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            same = list(pool.map(formatted, files))
    except FileNotFoundError:
        print("check_format: %s not found (scripts/setup installs it)" % a.clang_format)
        return 2
    except subprocess.CalledProcessError as e:
        print("check_format: %s failed on %s: %s" % (a.clang_format, e.cmd[-1], e.stderr.decode(errors="replace")))
        return 2
    differ = [os.path.relpath(p, root) for p, ok in zip(files, same) if not ok]
    for p in differ:
        print("not formatted: " + p)
    if differ:
        print("%d of %d files differ; format them with: clang-format -i FILE" % (len(differ), len(files)))
        return 1
    print("%d files formatted" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
