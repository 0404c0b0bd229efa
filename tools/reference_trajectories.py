#!/usr/bin/env python3
"""Writes the reference trajectories the simulation tests compare against.

A second, independent implementation of one simulation step, in Python: its
floats are IEEE doubles, every operation below rounds on its own and
math.sqrt is correctly rounded, so it yields the bits the C++ step must yield.
It runs a set of start states (hand-picked hard ones and seeded random ones,
all within the ranges a reset draws from) for several thousand steps and
writes the states at a few step counts as exact bit patterns into
tests/sim_reference_trajectories.inc.

Usage: python3 tools/reference_trajectories.py [output path]
Standard library only; the output is the same on every run.
"""

import math
import os
import struct
import sys

GRAVITY = 1500.0
SOFTENING = 50.0
DT = 0.01

CHECKPOINTS = (1, 2, 10, 100, 1000, 5000)
RANDOM_SEED = 0x51A7E5EED
MOTION_FIELDS = ("x", "y", "vx", "vy", "ax", "ay")


def step(bodies):
    """One step in place. A body is a list [mass, x, y, vx, vy, ax, ay].

    Bodies move in index order, each completely before the next, so a later
    body pulls towards the already-moved earlier ones.
    """
    for i, me in enumerate(bodies):
        acc_x = 0.0
        acc_y = 0.0
        for j, other in enumerate(bodies):
            if j == i:
                continue
            dx = other[1] - me[1]
            dy = other[2] - me[2]
            s = (dx * dx + dy * dy) + SOFTENING
            k = (other[0] * GRAVITY) / s
            r = math.sqrt(s)
            acc_x = acc_x + ((k * dx) / r)
            acc_y = acc_y + ((k * dy) / r)
        mass, x, y, vx, vy, ax, ay = me
        x = ((((ax * 0.5) * DT) * DT) + (vx * DT)) + x
        y = ((((ay * 0.5) * DT) * DT) + (vy * DT)) + y
        vx = (acc_x * DT) + vx
        vy = (acc_y * DT) + vy
        bodies[i] = [mass, x, y, vx, vy, acc_x, acc_y]


class SplitMix64:
    """A tiny PRNG of our own, so the data never depends on Python's."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def between(self, low, high):
        """A whole number in [low, high]; the tiny modulo bias does not matter."""
        return low + self.next() % (high - low + 1)

    def sign(self):
        return -1 if self.next() & 1 else 1


# Start states as (mass, x, y, vx, vy) per body, whole numbers within the
# ranges of a reset: mass 300..599, position -200..199, velocity -150..149.
WORKED_EXAMPLE = [(303, 101, -149, -42, -78), (425, 188, 195, 122, -142), (325, 52, -141, -77, 48)]

HAND_PICKED = [
    ("worked example", WORKED_EXAMPLE),
    ("two bodies on one point, third at rest beside them",
     [(300, 50, 50, 0, 0), (500, 50, 50, 0, 0), (400, -50, 50, 0, 0)]),
    ("mirror-symmetric line at rest",
     [(400, -100, 0, 0, 0), (400, 100, 0, 0, 0), (400, 0, 0, 0, 0)]),
    ("all three on one point at rest",
     [(300, 0, 0, 0, 0), (599, 0, 0, 0, 0), (450, 0, 0, 0, 0)]),
    ("all three on one point flying apart at full speed",
     [(599, 0, 0, 149, 149), (599, 0, 0, -150, 0), (599, 0, 0, 0, -150)]),
    ("near-coincident heavy pair, one unit apart",
     [(599, 0, 0, 0, 1), (599, 1, 0, 0, -1), (300, -200, 199, 0, 0)]),
    ("near-coincident triple at rest",
     [(599, 0, 0, 0, 0), (598, 1, 0, 0, 0), (597, 0, 1, 0, 0)]),
    ("head-on collision through a body at rest",
     [(599, -200, 0, 149, 0), (599, 199, 0, -150, 0), (300, 0, 0, 0, 0)]),
    ("corners flying apart at full speed",
     [(300, -200, -200, -150, -150), (300, 199, 199, 149, 149), (300, -200, 199, -150, 149)]),
    ("tight spinning binary and a distant light third",
     [(599, -2, 0, 0, -40), (599, 2, 0, 0, 40), (300, 199, -200, -5, 5)]),
    ("light and heavy bodies on one point, crossing velocities",
     [(300, 10, 10, 149, -150), (599, 10, 10, -150, 149), (300, 11, 10, 0, 0)]),
    ("range limits",
     [(300, -200, 199, 149, -150), (599, 199, -200, -150, 149), (599, 199, 199, 0, 0)]),
]


def start_bodies(start):
    """Bodies as a reset leaves them: whole-number fields, no acceleration yet."""
    return [[float(m), float(x), float(y), float(vx), float(vy), 0.0, 0.0]
            for (m, x, y, vx, vy) in start]


def check_worked_example():
    """Refuses to write anything unless the step reproduces the worked example."""
    bodies = start_bodies(WORKED_EXAMPLE)
    step(bodies)
    after_one = [100.58, -149.78, -43.881521823031655, -77.64172844544217,
                 -188.1521823031653, 35.82715545578354]
    if bodies[0][1:] != after_one:
        sys.exit("reference step does not reproduce the worked example")
    for _ in range(9):
        step(bodies)
    after_ten = [(95.93138001126482, -156.5771795567883),
                 (200.1880402616184, 180.76565320445795),
                 (45.131334068787, -136.37852437859019)]
    if [(b[1], b[2]) for b in bodies] != after_ten:
        sys.exit("reference step does not reproduce the worked example")


def random_starts(rng, count):
    """Seeded start states of three kinds: reset-like, clustered, fast."""
    starts = []
    for n in range(count):
        kind = n % 3
        if kind == 0:
            name = "random %d" % n
            bodies = [(rng.between(300, 599), rng.between(-200, 199), rng.between(-200, 199),
                       rng.between(-150, 149), rng.between(-150, 149)) for _ in range(3)]
        elif kind == 1:
            name = "random clustered %d" % n
            cx, cy = rng.between(-190, 189), rng.between(-190, 189)
            bodies = [(rng.between(300, 599), cx + rng.between(-5, 5), cy + rng.between(-5, 5),
                       rng.between(-20, 20), rng.between(-20, 20)) for _ in range(3)]
        else:
            name = "random fast %d" % n
            bodies = [(rng.between(300, 599), rng.between(-200, 199), rng.between(-200, 199),
                       rng.sign() * rng.between(120, 149),
                       rng.sign() * rng.between(120, 149)) for _ in range(3)]
        starts.append((name, bodies))
    return starts


def bits(value):
    return "0x%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def trajectory(start):
    """The motion fields of every body at every checkpoint."""
    bodies = start_bodies(start)
    states = []
    done = 0
    for target in CHECKPOINTS:
        while done < target:
            step(bodies)
            done += 1
        states.append([b[1:] for b in bodies])
    return states


def render(starts):
    out = []
    out.append("// Reference trajectories of the three-body step, as exact bit patterns.")
    out.append("// Generated by tools/reference_trajectories.py; do not edit. Regenerate with")
    out.append("//   python3 tools/reference_trajectories.py")
    out.append("// from the repository root and commit the result with the change that needs it.")
    out.append("// Included by tests/sim_reference_tests.cpp, which declares the record types.")
    out.append("")
    out.append("inline constexpr int kReferenceCheckpointSteps[] = {%s};"
               % ", ".join(str(c) for c in CHECKPOINTS))
    out.append("")
    out.append("inline constexpr ReferenceStart kReferenceStarts[] = {")
    for name, bodies in starts:
        out.append("    {\"%s\", {" % name)
        for (m, x, y, vx, vy) in bodies:
            out.append("        {%s},  // %d (%d, %d) v(%d, %d)"
                       % (", ".join(bits(float(v)) for v in (m, x, y, vx, vy)), m, x, y, vx, vy))
        out.append("    }},")
    out.append("};")
    out.append("")
    out.append("// Per start state, per checkpoint, per body: %s." % ", ".join(MOTION_FIELDS))
    out.append("inline constexpr ReferenceMotion "
               "kReferenceExpected[][std::size(kReferenceCheckpointSteps)][3] = {")
    for name, bodies in starts:
        out.append("    {  // %s" % name)
        for steps, state in zip(CHECKPOINTS, trajectory(bodies)):
            out.append("        {  // after %d" % steps)
            for motion in state:
                out.append("            {%s}," % ", ".join(bits(v) for v in motion))
            out.append("        },")
        out.append("    },")
    out.append("};")
    return "\n".join(out) + "\n"


def main():
    check_worked_example()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "tests", "sim_reference_trajectories.inc")
    starts = HAND_PICKED + random_starts(SplitMix64(RANDOM_SEED), 52)
    with open(path, "w", newline="\n") as f:
        f.write(render(starts))


if __name__ == "__main__":
    main()
