#!/usr/bin/env python3
"""Writes a scenario script that plays one 16 s cycle of the Playground over and
over from a fresh scene: clones and a ragdoll run down the main course, cuts on
the hilltop and the courses, a weapon fired, an editor edit saved as a map and
the scene reloaded on it, and a car driven. The script language has no loop, so
the cycle is written out until SECONDS of run time.

    scripts/soak-cycle.py SECONDS > soak.script
"""
import sys

CYCLE = 16.0
# The run's script reader takes at most 1 MiB.
MAX_BYTES = 1000 * 1000

# (seconds into the cycle, action)
STEPS = [
    (0.0, "load Playground"),
    (0.3, "CopyPlayer"),
    (0.4, "CopyPlayer"),
    (0.5, "hold W"),
    (0.6, "CutVoxels Barrel -2.4 0.45 -2.4 3"),
    (0.7, "CutVoxels Crate 2.4 0.53 2.4 3"),
    (0.8, "CutVoxels Crate -2.4 0.53 2.4 3"),
    (0.9, "CutVoxels Tower -22 -8.4 -1.8 4"),
    (1.0, "CutVoxels Crate 28.1 -7.43 0 3"),
    (1.4, "release W"),
    (1.4, "ActiveRagdoll"),
    (1.6, "CutVoxels Barrel 0 -8.5 -31.9 3"),
    (1.8, "CutVoxels Bricks 0.01 -8.65 -36.9 3"),
    (2.0, "CutVoxels VoxelWall 35.1 -8.6 0 4"),
    (5.0, "load Playground"),
    (5.3, "GiveWeapon 1"),
    (5.5, "AimAt 2.4 0.53 2.4"),
    (5.7, "Fire"),
    (6.2, "Fire"),
    (6.7, "DropWeapon"),
    (7.0, "load Playground"),
    (7.2, "OpenEditor"),
    (7.3, "EditorView 0 30"),
    (7.4, "EditorSpawn 5"),
    (7.5, "EditorAim 26 -9 30"),
    (8.5, "press BtnPlace"),
    (8.6, "EditorSpawn 12"),
    (8.7, "EditorAim 30 -9 34"),
    (9.7, "press BtnPlace"),
    (9.8, "EditorUndo"),
    (9.9, "EditorRedo"),
    (10.0, "EditorSave Soak Yard"),
    (10.3, "load Playground"),
    (10.6, "SpawnCar -28 1.5 -20 90"),
    (11.0, "Drive 1 0 0"),
    (13.0, "Drive 1 1 0"),
    (14.5, "Drive 0 0 1"),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    seconds = float(sys.argv[1])
    out, size, start = [], 0, 0.0
    while start + CYCLE <= seconds:
        lines = ["at %.2f %s\n" % (start + t, a) for t, a in STEPS]
        n = sum(len(l) for l in lines)
        if size + n > MAX_BYTES:
            break
        out += lines
        size += n
        start += CYCLE
    if not out:
        sys.exit("soak-cycle: %g s is shorter than one cycle of %g s" % (seconds, CYCLE))
    sys.stdout.write("".join(out))
    sys.stderr.write("soak-cycle: %d cycles, %.0f s of run time\n" % (len(out) // len(STEPS), start))


if __name__ == "__main__":
    main()
