#!/usr/bin/env python3
"""Launch table of the Playground: how ragdoll runs from the spawn turn out.

For each seed it runs five headless launches: RAGDOLL at the spawn, and RAGDOLL
after walking one second forward, left, back and right. It prints one row per
run and, per launch and overall, the median run length, how many runs cracked a
bone, how many broke a prop, and the median and highest score.

    tools/launch_table.py [--bin build/src/tumbleyard] [--seeds 10] [--jobs 4]
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

LAUNCHES = [
    ("spawn", None),
    ("walk W", "W"),
    ("walk A", "A"),
    ("walk S", "S"),
    ("walk D", "D"),
]
SETTLE = 1.0  # seconds standing before anything happens
WALK = 1.0


def script_for(key):
    if key is None:
        return "at %g ActiveRagdoll\n" % SETTLE
    end = SETTLE + WALK
    return "at %g hold %s\nat %g release %s\nat %g ActiveRagdoll\n" % (SETTLE, key, end, key, end)


def run_one(binary, scene, seconds, frame_dt, seed, name, key, workdir):
    tag = "%s-%d" % (name.replace(" ", "_"), seed)
    script = os.path.join(workdir, tag + ".txt")
    report = os.path.join(workdir, tag + ".json")
    with open(script, "w") as f:
        f.write(script_for(key))
    cmd = [binary, "run", "--headless", "--scene", scene, "--seconds", str(seconds), "--seed", str(seed),
           "--script", script, "--data-dir", os.path.join(workdir, tag + "-data"), "--report", report]
    if frame_dt:
        cmd += ["--frame-dt", str(frame_dt)]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), done.returncode, done.stderr.strip()))
    with open(report) as f:
        r = json.load(f)
    ended = r.get("runSeconds") is not None
    length = r["runSeconds"] if ended else seconds - r.get("runStartedAt", SETTLE)
    return {
        "launch": name,
        "seed": seed,
        "seconds": length,
        "ended": ended,
        "score": r.get("score", 0),
        "cracks": r.get("boneCracks", 0),
        "propCells": r.get("propCellsRemoved", 0),
        "propHits": r.get("propDestructions", 0),
        "distance": r.get("finalDistanceText", "-"),
    }


def summary(rows):
    n = len(rows)
    return "median run %5.2f s | crack %2d/%d | prop broken %2d/%d | median score %6.1f | max score %5d" % (
        statistics.median(r["seconds"] for r in rows),
        sum(r["cracks"] > 0 for r in rows), n,
        sum(r["propCells"] > 0 for r in rows), n,
        statistics.median(r["score"] for r in rows),
        max(r["score"] for r in rows))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default=os.path.join(here, "..", "build", "src", "tumbleyard"))
    ap.add_argument("--scene", default="Playground")
    ap.add_argument("--seeds", type=int, default=10, help="seeds 1..N")
    ap.add_argument("--seconds", type=float, default=30.0, help="length of each headless run")
    ap.add_argument("--frame-dt", type=float, help="frame step of the runs (the game's default if not given)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json", help="also write every row to this file")
    a = ap.parse_args()

    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = [pool.submit(run_one, a.bin, a.scene, a.seconds, a.frame_dt, seed, name, key, work)
                   for name, key in LAUNCHES for seed in range(1, a.seeds + 1)]
        rows = [f.result() for f in futures]

    print("%-7s %4s %8s %6s %6s %9s %8s  %s" % ("launch", "seed", "run s", "score", "cracks", "propCells",
                                               "propHits", "end marker"))
    for r in rows:
        print("%-7s %4d %7.2f%s %6d %6d %9d %8d  %s" % (
            r["launch"], r["seed"], r["seconds"], " " if r["ended"] else "+", r["score"], r["cracks"],
            r["propCells"], r["propHits"], r["distance"]))
    print()
    for name, _ in LAUNCHES:
        print("%-7s %s" % (name, summary([r for r in rows if r["launch"] == name])))
    print("%-7s %s" % ("all", summary(rows)))
    print("(a + after the run length: the run had not ended when the headless run stopped)")
    if a.json:
        with open(a.json, "w") as f:
            json.dump(rows, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
