#!/usr/bin/env python3
"""The watcher half of scripts/soak: samples the running game every 10 s into
OUTDIR/soak.csv, stops it after MINUTES, then summarises the run into
OUTDIR/summary.txt and exits 1 when it failed a limit.

    scripts/soak-watch.py OUTDIR MINUTES RUNNER_PID
"""
import json
import os
import signal
import sys
import time

SAMPLE_SECONDS = 10.0
MAX_GROWTH_PERCENT = 5.0
MAX_FPS_DROP_PERCENT = 15.0


def kb_fields(path, names):
    got = {}
    try:
        with open(path) as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in names:
                    got[key] = int(rest.split()[0])
    except OSError:
        pass
    return got


def meter_lines(path):
    try:
        with open(path) as f:
            return [json.loads(l) for l in f if l.strip().endswith("}")]
    except OSError:
        return []


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def sample(pid, t, meter):
    st = kb_fields("/proc/%d/status" % pid, {"VmRSS"})
    sm = kb_fields("/proc/%d/smaps_rollup" % pid, {"Anonymous", "Pss_File", "Pss_Shmem"})
    last = meter[-1] if meter else {}
    mb = lambda kb: "%.1f" % (kb / 1024.0) if kb is not None else ""
    g = lambda k, fmt="%.1f": fmt % last[k] if k in last else ""
    return [
        "%.0f" % t, mb(st.get("VmRSS")), mb(sm.get("Anonymous")), mb(sm.get("Pss_File")),
        mb(sm.get("Pss_Shmem")), g("fps"), g("heapInUseMb"), g("heapHeldMb"),
        g("gpuMeshes", "%d"), g("until", "%.0f"),
    ]


def window_walls(meter):
    """Each meter window as (wall second it closed at, frames, wall seconds)."""
    out, wall = [], 0.0
    for w in meter:
        wall += w["wallSeconds"]
        out.append((wall, w["fps"] * w["wallSeconds"], w["wallSeconds"]))
    return out


def rate(windows):
    frames = sum(f for _, f, _ in windows)
    secs = sum(s for _, _, s in windows)
    return frames / secs if secs > 0 else 0.0


def rss_at(rows, second):
    """Resident MB of the first sample at or after `second`, else the last one."""
    for r in rows:
        if float(r[0]) >= second and r[1]:
            return float(r[1])
    return float(rows[-1][1]) if rows and rows[-1][1] else 0.0


def main():
    out, minutes, runner = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    pid_path = os.path.join(out, "game.pid")
    csv_path = os.path.join(out, "soak.csv")
    meter_path = os.path.join(out, "meter.jsonl")
    for _ in range(300):
        if os.path.exists(pid_path) and open(pid_path).read().strip():
            break
        time.sleep(0.1)
    pid = int(open(pid_path).read())
    start = time.monotonic()
    end = start + minutes * 60
    rows = []
    with open(csv_path, "w") as csv:
        csv.write("second,rss_mb,anon_mb,file_pss_mb,shmem_pss_mb,fps,heap_in_use_mb,"
                  "heap_held_mb,gpu_meshes,run_seconds\n")
        next_at = start + SAMPLE_SECONDS
        while alive(pid) and time.monotonic() < end:
            time.sleep(max(0.0, min(next_at, end) - time.monotonic()))
            if not alive(pid):
                break
            row = sample(pid, time.monotonic() - start, meter_lines(meter_path))
            rows.append(row)
            csv.write(",".join(row) + "\n")
            csv.flush()
            next_at += SAMPLE_SECONDS
    ended_early = time.monotonic() < end - 1
    wall_minutes = (time.monotonic() - start) / 60
    if alive(pid):
        os.kill(pid, signal.SIGTERM)  # the window closes: the game writes its report
    code = None
    for _ in range(600):
        got, status = os.waitpid(runner, os.WNOHANG)
        if got:
            code = os.waitstatus_to_exitcode(status)
            break
        time.sleep(0.1)
    if code is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(runner, 0)

    log = open(os.path.join(out, "game.log"), errors="replace").read().splitlines()
    errors = [l for l in log if l.startswith("[error]")]
    warnings = [l for l in log if l.startswith("[warning]")]
    meter = meter_lines(meter_path)
    walls = window_walls(meter)
    total_wall = walls[-1][0] if walls else 0.0
    first = [w for w in walls if w[0] <= 60.0] or walls[:1]
    last = [w for w in walls if w[0] >= total_wall - 60.0] or walls[-1:]
    fps_first, fps_last = rate(first), rate(last)
    fps_drop = 100.0 * (1 - fps_last / fps_first) if fps_first > 0 else 100.0
    base_second = 300.0 if minutes > 5 else minutes * 30.0
    rss1, rss5, rss_end = rss_at(rows, 60.0), rss_at(rows, base_second), rss_at(rows, 1e18)
    growth = 100.0 * (rss_end / rss5 - 1) if rss5 > 0 else 100.0
    problems = []
    if growth >= MAX_GROWTH_PERCENT:
        problems.append("memory grew %.1f %% after minute %g" % (growth, base_second / 60))
    if fps_drop > MAX_FPS_DROP_PERCENT:
        problems.append("frame rate fell %.1f %%" % fps_drop)
    if errors:
        problems.append("%d errors in the log" % len(errors))
    if ended_early:
        problems.append("the game ended after %.1f of %g minutes (exit %s)" %
                        (wall_minutes, minutes, code))
    report_fields = ""
    try:
        r = json.load(open(os.path.join(out, "report.json")))
        report_fields = "report: %d actions (%d failed), %d kept; %d log lines kept\n" % (
            r["actionCount"], r["actionFailures"], len(r["actions"]), len(r["log"]))
    except (OSError, ValueError, KeyError):
        report_fields = "report: none written (exit %s)\n" % code
    summary = (
        "soak: %.1f minutes, %d samples, %d meter windows (%.0f s of run time)\n"
        "resident MB: minute 1 %.1f, minute %g %.1f, end %.1f; growth after minute %g %.2f %%\n"
        "fps: first minute %.1f, last minute %.1f (change %+.1f %%)\n"
        "log: %d errors, %d warnings%s\n%s"
        "%s\n" % (
            wall_minutes, len(rows), len(meter), meter[-1]["until"] if meter else 0,
            rss1, base_second / 60, rss5, rss_end, base_second / 60, growth,
            fps_first, fps_last, -fps_drop,
            len(errors), len(warnings),
            "".join("\n  " + l for l in sorted(set(errors + warnings))[:10]),
            report_fields,
            "FAIL: " + "; ".join(problems) if problems else "PASS"))
    open(os.path.join(out, "summary.txt"), "w").write(summary)
    sys.stdout.write(summary)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
