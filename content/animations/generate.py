#!/usr/bin/env python3
"""Writes the shared humanoid and its animation: the prefab (resources/Characters/Humanoid.json),
the controller (resources/Characters/Humanoid.controller.json) and the clips (animations/*.clip.json).

Every clip is a pose function of time built from a few key poses per cycle, smoothed, and sampled
at a steady rate into the keys the engine reads. The script also works out, with the skeleton's
own forward kinematics, what a hand animator would otherwise fiddle with: how far the hips drop so
the lowest part of a foot touches the ground, and the IK weight curves ("IKLeftFootWeight",
"IKRightFootWeight"), which are 1 while a foot is planted and 0 while it is in the air.

Run it from anywhere: python3 content/animations/generate.py
Conventions (the engine's): y up, the character faces +Z and its left side is -X; Euler angles in
degrees, applied Z, then X, then Y. A hanging limb swings forward with a negative X angle; a knee
bends with a positive one; the spine leans forward with a positive one.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)

# ---------------------------------------------------------------- the skeleton

# name, parent, rest offset from the parent (the prefab's local positions; rest rotations are 0).
BONES = [
    ("Hips", None, (0, 0.92, 0)),
    ("Spine", "Hips", (0, 0.10, 0)),
    ("Chest", "Spine", (0, 0.20, 0)),
    ("Neck", "Chest", (0, 0.28, 0)),
    ("Head", "Neck", (0, 0.08, 0)),
    ("LeftUpperArm", "Chest", (-0.245, 0.22, 0)),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.27, 0)),
    ("LeftHand", "LeftLowerArm", (0, -0.25, 0)),
    ("RightUpperArm", "Chest", (0.245, 0.22, 0)),
    ("RightLowerArm", "RightUpperArm", (0, -0.27, 0)),
    ("RightHand", "RightLowerArm", (0, -0.25, 0)),
    ("LeftUpperLeg", "Hips", (-0.11, -0.05, 0)),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.41, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.38, 0)),
    ("RightUpperLeg", "Hips", (0.11, -0.05, 0)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.41, 0)),
    ("RightFoot", "RightLowerLeg", (0, -0.38, 0)),
]
BONE_NAMES = [b[0] for b in BONES]
ANKLE_HEIGHT = 0.08
# The foot's box, in the foot's frame: heel, ball and toe on the sole.
FOOT_POINTS = [(0, -ANKLE_HEIGHT, -0.07), (0, -ANKLE_HEIGHT, 0.06), (0, -ANKLE_HEIGHT, 0.18)]


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def qaxis(deg, axis):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def euler(x, y, z):
    return qmul(qmul(qaxis(y, (0, 1, 0)), qaxis(x, (1, 0, 0))), qaxis(z, (0, 0, 1)))


def rotate(q, v):
    w, x, y, z = q
    p = (0, v[0], v[1], v[2])
    r = qmul(qmul(q, p), (w, -x, -y, -z))
    return (r[1], r[2], r[3])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def forward_kinematics(pose, hips_offset):
    """World (model-space) position and rotation of every bone."""
    world = {}
    for name, parent, offset in BONES:
        local = euler(*pose.get(name, (0, 0, 0)))
        if parent is None:
            world[name] = (add(offset, hips_offset), local)
        else:
            ppos, prot = world[parent]
            world[name] = (add(ppos, rotate(prot, offset)), qmul(prot, local))
    return world


def foot_height(world, foot):
    pos, rot = world[foot]
    return min(add(pos, rotate(rot, p))[1] for p in FOOT_POINTS)


# ---------------------------------------------------------------- smooth curves from key poses


def periodic_curve(keys, period):
    """A Catmull-Rom curve through (time, value) keys that repeats every `period` seconds."""
    keys = sorted(keys)

    def at(t):
        t %= period
        n = len(keys)
        i = max(j for j in range(n) if keys[j][0] <= t) if t >= keys[0][0] else -1

        def key(j):
            wraps, idx = divmod(j, n)
            return keys[idx][0] + wraps * period, keys[idx][1]

        (t0, p0), (t1, p1), (t2, p2), (t3, p3) = key(i - 1), key(i), key(i + 1), key(i + 2)
        span = t2 - t1
        s = (t - t1) / span if span > 0 else 0
        m1 = (p2 - p0) * span / (t2 - t0)
        m2 = (p3 - p1) * span / (t3 - t1)
        s2, s3 = s * s, s * s * s
        return p1 * (2 * s3 - 3 * s2 + 1) + m1 * (s3 - 2 * s2 + s) + p2 * (3 * s2 - 2 * s3) + m2 * (s3 - s2)

    return at


def stepped_curve(keys, period):
    """Straight lines between (time, value) keys, repeating: for the robot's staccato."""
    keys = sorted(keys)

    def at(t):
        t %= period
        ext = keys + [(keys[0][0] + period, keys[0][1])]
        for (ta, va), (tb, vb) in zip(ext, ext[1:]):
            if ta <= t <= tb:
                return va + (vb - va) * ((t - ta) / (tb - ta) if tb > ta else 0)
        return keys[0][1]

    return at


def pose_track(keyed, period, curve=periodic_curve):
    """keyed: {bone: {axis: [(time, degrees), ...]}} -> function t -> {bone: (x, y, z)}."""
    curves = {bone: {axis: curve(keys, period) for axis, keys in axes.items()} for bone, axes in keyed.items()}

    def at(t):
        out = {}
        for bone, axes in curves.items():
            out[bone] = tuple(axes[a](t) if a in axes else 0.0 for a in "xyz")
        return out

    return at


def shifted(keys, shift, period):
    return [((t + shift) % period, v) for t, v in keys]


def scaled(keys, factor, offset=0.0):
    return [(t, v * factor + offset) for t, v in keys]


# ---------------------------------------------------------------- writing a clip


def ik_weight(height):
    # Planted within 2 cm of the ground, free from 6 cm up.
    return max(0.0, min(1.0, (0.06 - height) / 0.04))


def r(v, digits=2):
    v = round(v, digits)
    return 0.0 if v == 0 else v


def make_clip(name, length, loop, pose_at, rate, hips_at=None, ground=True, events=(), linear=False,
              extra_curves=None):
    """Samples pose_at(t) at `rate` keys per second. hips_at(t) gives an (x, y, z) offset added
    after grounding; ground drops the hips so the lowest foot point rests at y = 0. A clip that is
    not grounded is in the air: its feet are never planted."""
    count = max(2, int(round(length * rate)))
    times = [length * i / count for i in range(count + (0 if loop else 1))]
    bones = {b: [] for b in BONE_NAMES}
    hips, left, right = [], [], []
    for t in times:
        pose = pose_at(t)
        offset = hips_at(t) if hips_at else (0.0, 0.0, 0.0)
        if ground:
            world = forward_kinematics(pose, (0, 0, 0))
            low = min(foot_height(world, "LeftFoot"), foot_height(world, "RightFoot"))
            offset = (offset[0], offset[1] - low, offset[2])
        world = forward_kinematics(pose, offset)
        for b in BONE_NAMES:
            x, y, z = pose.get(b, (0, 0, 0))
            bones[b].append([r(t, 4), r(x), r(y), r(z)])
        hips.append([r(t, 4), r(offset[0], 4), r(offset[1], 4), r(offset[2], 4)])
        planted = ik_weight if ground else (lambda h: 0.0)
        left.append([r(t, 4), r(planted(foot_height(world, "LeftFoot")), 3)])
        right.append([r(t, 4), r(planted(foot_height(world, "RightFoot")), 3)])
    # A bone that never moves needs no track.
    bones = {b: keys for b, keys in bones.items() if any(k[1:] != [0.0, 0.0, 0.0] for k in keys)}
    curves = {"IKLeftFootWeight": left, "IKRightFootWeight": right}
    if extra_curves:
        curves.update(extra_curves)
    clip = {"length": length, "loop": loop}
    if linear:
        clip["interpolation"] = "linear"
    clip["bones"] = bones
    if any(k[1:] != [0.0, 0.0, 0.0] for k in hips):
        clip["hips"] = hips
    clip["curves"] = curves
    if events:
        clip["events"] = [{"time": t, "function": f} for t, f in events]
    write_json(os.path.join(HERE, name + ".clip.json"), clip, compact_keys=True)


def write_json(path, data, compact_keys=True):
    text = json.dumps(data, indent=2)
    if compact_keys:
        # One key per line: [t, x, y, z] rather than five lines of numbers.
        import re
        text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


# ---------------------------------------------------------------- the clips


def idle():
    T = 3.0
    keyed = {
        "Spine": {"x": [(0, 2), (1.5, 3.5)]},
        "Chest": {"x": [(0, 0), (1.5, 1.5)], "y": [(0, -2), (1.5, 2)]},
        "Head": {"x": [(0, -2), (1.5, 0)], "y": [(0, -10), (0.75, -4), (1.5, 8), (2.25, 4)]},
        "LeftUpperArm": {"x": [(0, 4), (1.5, 2)], "z": [(0, -7), (1.5, -5)]},
        "RightUpperArm": {"x": [(0, 2), (1.5, 4)], "z": [(0, 5), (1.5, 7)]},
        "LeftLowerArm": {"x": [(0, -12), (1.5, -16)]},
        "RightLowerArm": {"x": [(0, -16), (1.5, -12)]},
        "LeftUpperLeg": {"x": [(0, -3), (1.5, -5)], "z": [(0, -2)]},
        "LeftLowerLeg": {"x": [(0, 5), (1.5, 9)]},
        "LeftFoot": {"x": [(0, -2), (1.5, -4)], "z": [(0, 2)]},
        "RightUpperLeg": {"x": [(0, -2), (1.5, -3)], "z": [(0, 2)]},
        "RightLowerLeg": {"x": [(0, 3), (1.5, 5)]},
        "RightFoot": {"x": [(0, -1), (1.5, -2)], "z": [(0, -2)]},
    }
    make_clip("Idle", T, True, pose_track(keyed, T), 6,
              hips_at=lambda t: (0.012 * math.sin(2 * math.pi * t / T), 0, 0))


def run():
    T = 0.66  # one stride: a step with each foot
    # One leg's cycle from its foot's contact in front: stance, toe-off, swing, reach.
    thigh = [(0.00, -32), (0.15, -6), (0.33, 24), (0.50, 12), (0.68, -42), (0.84, -56)]
    knee = [(0.00, 12), (0.15, 36), (0.33, 22), (0.50, 98), (0.68, 100), (0.84, 40)]
    # The left leg kicks: it swings further forward and opens the knee early, so the left foot
    # reaches well in front of the body.
    lthigh = [(0.00, -38), (0.15, -8), (0.33, 24), (0.50, 12), (0.66, -55), (0.82, -80)]
    lknee = [(0.00, 10), (0.15, 36), (0.33, 22), (0.50, 100), (0.66, 88), (0.82, 14)]
    # The foot's pitch against the ground: heel strike, flat, push off with the toes, swing.
    pitch = [(0.00, -12), (0.12, 0), (0.28, 4), (0.40, 48), (0.55, 28), (0.75, 0), (0.90, -16)]
    period = 1.0

    def leg(thigh_keys, knee_keys, phase_shift):
        th = periodic_curve(shifted(thigh_keys, phase_shift, period), period)
        kn = periodic_curve(shifted(knee_keys, phase_shift, period), period)
        pi = periodic_curve(shifted(pitch, phase_shift, period), period)
        return th, kn, pi

    lth, lkn, lpi = leg(lthigh, lknee, 0.0)
    rth, rkn, rpi = leg(thigh, knee, 0.5)

    def pose_at(t):
        p = t / T
        lt, lk, lp = lth(p), lkn(p), lpi(p)
        rt, rk, rp = rth(p), rkn(p), rpi(p)
        twist = 9 * math.sin(2 * math.pi * (p - 0.08))  # hips turn with the forward leg
        return {
            "Hips": (0, -twist, 0),
            "Spine": (11, twist * 0.6, 0),
            "Chest": (5, twist * 1.1, 0),
            "Neck": (-6, 0, 0),
            "Head": (-8, -twist * 0.6, 0),
            # Each arm swings with the opposite leg, elbows bent.
            "LeftUpperArm": (0.75 * rt - 6, 0, -9),
            "RightUpperArm": (0.75 * lt - 6, 0, 9),
            "LeftLowerArm": (-82 + 0.25 * rt, 0, 0),
            "RightLowerArm": (-82 + 0.25 * lt, 0, 0),
            "LeftHand": (-10, 0, 0),
            "RightHand": (-10, 0, 0),
            "LeftUpperLeg": (lt, 0, -2),
            "LeftLowerLeg": (lk, 0, 0),
            "LeftFoot": (lp - lt - lk - 11, 0, 2),
            "RightUpperLeg": (rt, 0, 2),
            "RightLowerLeg": (rk, 0, 0),
            "RightFoot": (rp - rt - rk - 11, 0, -2),
        }

    # A little flight between the steps: the body keeps rising after toe-off.
    def hips_at(t):
        p = t / T
        return (0.015 * math.sin(2 * math.pi * p), 0.03 * max(0.0, math.sin(4 * math.pi * (p - 0.33))), 0)

    # A footstep sound as each foot lands: the left at the cycle's start, the right half a stride on.
    steps = [(round(T * 0.02, 3), "OnFootstep"), (round(T * 0.52, 3), "OnFootstep")]
    make_clip("Run", T, True, pose_at, 36, hips_at=hips_at, events=steps)


def walk():
    T = 1.0  # one stride
    # One leg's cycle from heel strike: loading, mid-stance, heel off, toe off, swing, reach.
    thigh = [(0.00, -24), (0.12, -16), (0.30, 0), (0.50, 16), (0.62, 8), (0.78, -18), (0.92, -27)]
    knee = [(0.00, 4), (0.12, 16), (0.30, 6), (0.50, 10), (0.62, 38), (0.78, 58), (0.92, 12)]
    pitch = [(0.00, -16), (0.10, 0), (0.40, 0), (0.55, 28), (0.66, 20), (0.80, 0), (0.92, -14)]
    lth = periodic_curve(thigh, 1.0)
    lkn = periodic_curve(knee, 1.0)
    lpi = periodic_curve(pitch, 1.0)

    def pose_at(t):
        p = t / T
        lt, lk, lp = lth(p), lkn(p), lpi(p)
        rt, rk, rp = lth(p + 0.5), lkn(p + 0.5), lpi(p + 0.5)
        twist = 5 * math.sin(2 * math.pi * (p - 0.05))
        return {
            "Hips": (0, -twist, 0),
            "Spine": (3, twist * 0.6, 0),
            "Chest": (1, twist * 1.1, 0),
            "Head": (-3, -twist * 0.6, 0),
            "LeftUpperArm": (0.8 * rt, 0, -6),
            "RightUpperArm": (0.8 * lt, 0, 6),
            "LeftLowerArm": (-18 + 0.3 * rt, 0, 0),
            "RightLowerArm": (-18 + 0.3 * lt, 0, 0),
            "LeftUpperLeg": (lt, 0, -1),
            "LeftLowerLeg": (lk, 0, 0),
            "LeftFoot": (lp - lt - lk, 0, 1),
            "RightUpperLeg": (rt, 0, 1),
            "RightLowerLeg": (rk, 0, 0),
            "RightFoot": (rp - rt - rk, 0, -1),
        }

    make_clip("Walk", T, True, pose_at, 24, hips_at=lambda t: (0.02 * math.sin(2 * math.pi * t / T), 0, 0))


def falling():
    T = 1.2
    keyed = {
        "Spine": {"x": [(0, -14), (0.6, -8)]},
        "Chest": {"x": [(0, -6), (0.6, -2)], "y": [(0, -6), (0.6, 6)]},
        "Head": {"x": [(0, -20), (0.6, -10)]},
        # Arms up and flailing, out of step with each other.
        "LeftUpperArm": {"z": [(0, -140), (0.3, -115), (0.6, -150), (0.9, -120)], "x": [(0, -30), (0.6, 30)]},
        "RightUpperArm": {"z": [(0, 120), (0.3, 150), (0.6, 115), (0.9, 140)], "x": [(0, 30), (0.6, -30)]},
        "LeftLowerArm": {"x": [(0, -30), (0.3, -60), (0.6, -20), (0.9, -50)]},
        "RightLowerArm": {"x": [(0, -50), (0.3, -20), (0.6, -60), (0.9, -30)]},
        # Legs pedalling in the air.
        "LeftUpperLeg": {"x": [(0, -50), (0.6, -15)], "z": [(0, -8)]},
        "LeftLowerLeg": {"x": [(0, 90), (0.3, 40), (0.6, 30), (0.9, 80)]},
        "RightUpperLeg": {"x": [(0, -15), (0.6, -50)], "z": [(0, 8)]},
        "RightLowerLeg": {"x": [(0, 30), (0.3, 80), (0.6, 90), (0.9, 40)]},
        "LeftFoot": {"x": [(0, 25)]},
        "RightFoot": {"x": [(0, 25)]},
    }
    make_clip("Falling", T, True, pose_track(keyed, T), 15, ground=False)


def kick():
    T = 0.9
    base = periodic_curve  # non-looping: keys cover the whole clip, ends pinned to the idle stance

    def track(keys):
        return base(keys + [(T + 0.5, keys[-1][1])], T + 1.0)  # flat beyond the end

    k = {
        "LeftUpperLeg": ("x", [(0, -3), (0.18, 22), (0.34, -88), (0.5, -70), (0.72, -10), (0.9, -3)]),
        "LeftLowerLeg": ("x", [(0, 5), (0.18, 85), (0.34, 8), (0.5, 30), (0.72, 20), (0.9, 5)]),
        "LeftFoot": ("x", [(0, -2), (0.18, 30), (0.34, 25), (0.5, 10), (0.72, 0), (0.9, -2)]),
        "RightUpperLeg": ("x", [(0, -2), (0.18, -10), (0.34, 8), (0.5, 4), (0.72, -6), (0.9, -2)]),
        "RightLowerLeg": ("x", [(0, 3), (0.18, 25), (0.34, 14), (0.5, 18), (0.72, 12), (0.9, 3)]),
        "RightFoot": ("x", [(0, -1), (0.18, -15), (0.34, -22), (0.5, -22), (0.72, -6), (0.9, -1)]),
        "Spine": ("x", [(0, 2), (0.18, 10), (0.34, -16), (0.5, -10), (0.72, 4), (0.9, 2)]),
        "Chest": ("y", [(0, 0), (0.18, 12), (0.34, -18), (0.5, -10), (0.9, 0)]),
        "Head": ("x", [(0, -2), (0.18, -8), (0.34, 14), (0.5, 10), (0.9, -2)]),
        "LeftUpperArm": ("z", [(0, -7), (0.18, -30), (0.34, -70), (0.5, -60), (0.72, -20), (0.9, -7)]),
        "RightUpperArm": ("z", [(0, 7), (0.18, 30), (0.34, 65), (0.5, 55), (0.72, 20), (0.9, 7)]),
        "LeftLowerArm": ("x", [(0, -12), (0.34, -40), (0.9, -12)]),
        "RightLowerArm": ("x", [(0, -16), (0.34, -40), (0.9, -16)]),
    }
    curves = {bone: (axis, track(keys)) for bone, (axis, keys) in k.items()}

    def pose_at(t):
        out = {}
        for bone, (axis, c) in curves.items():
            v = c(t)
            out[bone] = (v if axis == "x" else 0, v if axis == "y" else 0, v if axis == "z" else 0)
        return out

    make_clip("Kick", T, False, pose_at, 30,
              events=[(0.22, "OnPlayerAttackStart"), (0.5, "OnPlayerAttackEnd")])


# The dances, at 120 beats a minute (a beat is 0.5 s).

def dance_disco():
    T = 4.0  # eight beats: the right hand points up and out, then down across, the left hand on
    # the hip; then the hands change over
    def hits(a, b, beats, start=0.0):
        keys = []
        for i in range(beats):
            t = start + i * 0.5
            keys += [(t, a if i % 2 == 0 else b), (t + 0.3, a if i % 2 == 0 else b)]
        return keys

    keyed = {
        "RightUpperArm": {"z": hits(150, -25, 4) + [(2.0, 40), (3.5, 40)],
                          "x": hits(-25, -35, 4) + [(2.0, 0), (3.5, 0)]},
        "RightLowerArm": {"z": [(0, 0), (1.7, 0), (2.0, -85), (3.6, -85)]},
        "LeftUpperArm": {"z": [(0, -40), (1.6, -40)] + hits(-150, 25, 4, 2.0),
                         "x": [(0, 0), (1.6, 0)] + hits(-25, -35, 4, 2.0)},
        "LeftLowerArm": {"z": [(0, 85), (1.6, 85), (2.0, 0), (3.7, 0)]},
        "Head": {"y": hits(25, -15, 4) + hits(-25, 15, 4, 2.0), "x": hits(-18, 12, 8)},
        "Chest": {"z": hits(-7, 5, 4) + hits(7, -5, 4, 2.0)},
        "Hips": {"z": hits(6, -6, 4) + hits(-6, 6, 4, 2.0)},
    }
    # Knees bounce on every beat.
    bounce = [(b * 0.5, 4) for b in range(8)] + [(b * 0.5 + 0.25, 22) for b in range(8)]
    for side in ("Left", "Right"):
        keyed[side + "UpperLeg"] = {"x": scaled(bounce, -0.5)}
        keyed[side + "LowerLeg"] = {"x": bounce}
        keyed[side + "Foot"] = {"x": scaled(bounce, -0.5)}
    make_clip("Dance0", T, True, pose_track(keyed, T), 12)


def dance_step_clap():
    T = 4.0  # step-touch to the right and to the left, clapping above the head
    # The hips shift over the standing foot; the free foot lifts and touches beside it.
    shift = periodic_curve([(0, 0), (0.5, 0.09), (1.0, 0.09), (1.5, 0), (2, 0), (2.5, -0.09), (3, -0.09), (3.5, 0)], T)
    keyed = {
        "LeftLowerLeg": {"x": [(0, 6), (0.75, 45), (1.25, 6), (2, 6), (3.5, 6)]},
        "LeftUpperLeg": {"x": [(0, -3), (0.75, -25), (1.25, -3), (2, -3), (3.5, -3)]},
        "LeftFoot": {"x": [(0, -3), (0.75, 15), (1.25, -3), (2, -3), (3.5, -3)]},
        "RightLowerLeg": {"x": [(0, 6), (1.5, 6), (2.75, 45), (3.25, 6)]},
        "RightUpperLeg": {"x": [(0, -3), (1.5, -3), (2.75, -25), (3.25, -3)]},
        "RightFoot": {"x": [(0, -3), (1.5, -3), (2.75, 15), (3.25, -3)]},
        # Claps: hands meet above the head on the off-beats.
        "LeftUpperArm": {"x": [(b * 0.5, -150 if b % 2 else -120) for b in range(8)],
                         "z": [(b * 0.5, 12 if b % 2 else -35) for b in range(8)]},
        "RightUpperArm": {"x": [(b * 0.5, -150 if b % 2 else -120) for b in range(8)],
                          "z": [(b * 0.5, -12 if b % 2 else 35) for b in range(8)]},
        "LeftLowerArm": {"x": [(b * 0.5, -25 if b % 2 else -60) for b in range(8)]},
        "RightLowerArm": {"x": [(b * 0.5, -25 if b % 2 else -60) for b in range(8)]},
        "Chest": {"z": [(0, 0), (0.75, -7), (1.5, 0), (2.75, 7)]},
        "Head": {"z": [(0, 0), (0.75, 8), (1.5, 0), (2.75, -8)], "x": [(0, -8)]},
    }
    pose = pose_track(keyed, T)

    def pose_at(t):
        p = pose(t)
        # Legs lean so both feet stay where they are as the hips move sideways.
        lean = math.degrees(math.asin(shift(t) / 0.82))
        for side in ("Left", "Right"):
            x, y, z = p[side + "UpperLeg"]
            p[side + "UpperLeg"] = (x, y, z - lean)
            x, y, z = p[side + "Foot"]
            p[side + "Foot"] = (x, y, z + lean)
        return p

    make_clip("Dance1", T, True, pose_at, 12, hips_at=lambda t: (shift(t), 0, 0))


def dance_robot():
    T = 4.0  # stiff poses held and snapped to on the beat, head and torso turning in steps
    def held(values, beat=0.5, snap=0.1):
        keys = []
        for i, v in enumerate(values):
            keys += [(i * beat, v), (i * beat + beat - snap, v)]
        return keys

    # Upper arms out to the sides with the forearms up or down, then down with the forearms
    # pointing ahead, then straight ahead: one pose a beat.
    up, down = -90, 90  # left forearm turned up or down; the right one mirrors
    keyed = {
        "LeftUpperArm": {"z": held([-90, -90, -90, -90, -8, -8, -90, 0]), "x": held([0, 0, 0, 0, 0, 0, 0, -90])},
        "LeftLowerArm": {"z": held([up, up, down, down, 0, 0, up, 0]), "x": held([0, 0, 0, 0, -90, -90, 0, 0])},
        "RightUpperArm": {"z": held([90, 90, 90, 90, 8, 8, 90, 0]), "x": held([0, 0, 0, 0, 0, 0, 0, -90])},
        "RightLowerArm": {"z": held([-up, -down, -up, -down, 0, 0, -up, 0]), "x": held([0, 0, 0, 0, -90, -90, 0, 0])},
        "Head": {"y": held([0, 35, -35, 0, 0, 45, 0, 0]), "x": held([0, 0, 0, 0, 10, 0, -10, 0])},
        "Chest": {"y": held([0, 12, -12, 0, 0, 20, 0, 0])},
        "LeftLowerLeg": {"x": held([8, 8, 8, 30, 35, 8, 8, 8])},
        "LeftUpperLeg": {"x": held([-4, -4, -4, -15, -18, -4, -4, -4])},
        "LeftFoot": {"x": held([-4, -4, -4, -15, -17, -4, -4, -4])},
        "RightLowerLeg": {"x": held([8, 8, 8, 30, 8, 35, 8, 8])},
        "RightUpperLeg": {"x": held([-4, -4, -4, -15, -4, -18, -4, -4])},
        "RightFoot": {"x": held([-4, -4, -4, -15, -4, -17, -4, -4])},
    }
    make_clip("Dance2", T, True, pose_track(keyed, T, curve=stepped_curve), 20, linear=True)


def dance_twist():
    T = 2.0  # four beats: the hips twist one way, the shoulders the other, low on bent knees
    beats = [(b * 0.5, 32 if b % 2 else -32) for b in range(4)]
    keyed = {
        "Hips": {"y": beats},
        "Spine": {"y": scaled(beats, -0.6), "x": [(0, 12)]},
        "Chest": {"y": scaled(beats, -0.7)},
        "Head": {"y": scaled(beats, 0.3), "x": [(0, -12)]},
        "LeftUpperArm": {"x": scaled(beats, 0.8, -25), "z": [(0, -35)]},
        "RightUpperArm": {"x": scaled(beats, -0.8, -25), "z": [(0, 35)]},
        "LeftLowerArm": {"x": [(0, -95)]},
        "RightLowerArm": {"x": [(0, -95)]},
        "LeftUpperLeg": {"x": [(0, -30), (0.25, -22)] + [(0.5, -30), (0.75, -22), (1.0, -30), (1.25, -22), (1.5, -30), (1.75, -22)],
                         "y": scaled(beats, -0.5), "z": [(0, -5)]},
        "LeftLowerLeg": {"x": [(0, 55), (0.25, 40), (0.5, 55), (0.75, 40), (1.0, 55), (1.25, 40), (1.5, 55), (1.75, 40)]},
        "LeftFoot": {"x": [(0, -25), (0.25, -18), (0.5, -25), (0.75, -18), (1.0, -25), (1.25, -18), (1.5, -25), (1.75, -18)],
                     "y": scaled(beats, -0.5)},
        "RightUpperLeg": {"x": [(0, -30), (0.25, -22), (0.5, -30), (0.75, -22), (1.0, -30), (1.25, -22), (1.5, -30), (1.75, -22)],
                          "y": scaled(beats, -0.5), "z": [(0, 5)]},
        "RightLowerLeg": {"x": [(0, 55), (0.25, 40), (0.5, 55), (0.75, 40), (1.0, 55), (1.25, 40), (1.5, 55), (1.75, 40)]},
        "RightFoot": {"x": [(0, -25), (0.25, -18), (0.5, -25), (0.75, -18), (1.0, -25), (1.25, -18), (1.5, -25), (1.75, -18)],
                      "y": scaled(beats, -0.5)},
    }
    make_clip("Dance3", T, True, pose_track(keyed, T), 12)


def dance_cheer():
    T = 2.0  # two jumps: crouch, spring up with the arms thrown into a V, land, bounce
    keyed = {
        "LeftUpperArm": {"z": [(0, -20), (0.15, -15), (0.5, -155), (0.75, -150), (0.95, -25)],
                         "x": [(0, 25), (0.15, 35), (0.5, -10), (0.95, 25)]},
        "RightUpperArm": {"z": [(0, 20), (0.15, 15), (0.5, 155), (0.75, 150), (0.95, 25)],
                          "x": [(0, 25), (0.15, 35), (0.5, -10), (0.95, 25)]},
        "LeftLowerArm": {"x": [(0, -40), (0.5, -5), (0.95, -40)]},
        "RightLowerArm": {"x": [(0, -40), (0.5, -5), (0.95, -40)]},
        "Spine": {"x": [(0, 18), (0.15, 22), (0.45, -8), (0.75, 0), (0.95, 18)]},
        "Head": {"x": [(0, -12), (0.45, -22), (0.95, -12)]},
        "LeftUpperLeg": {"x": [(0, -45), (0.15, -55), (0.45, -5), (0.7, -10), (0.9, -45)], "z": [(0, -10), (0.45, -14), (0.9, -10)]},
        "RightUpperLeg": {"x": [(0, -45), (0.15, -55), (0.45, -5), (0.7, -10), (0.9, -45)], "z": [(0, 10), (0.45, 14), (0.9, 10)]},
        "LeftLowerLeg": {"x": [(0, 80), (0.15, 95), (0.45, 8), (0.7, 15), (0.9, 80)]},
        "RightLowerLeg": {"x": [(0, 80), (0.15, 95), (0.45, 8), (0.7, 15), (0.9, 80)]},
        "LeftFoot": {"x": [(0, -35), (0.15, -40), (0.45, 35), (0.7, 25), (0.9, -35)], "z": [(0, 10)]},
        "RightFoot": {"x": [(0, -35), (0.15, -40), (0.45, 35), (0.7, 25), (0.9, -35)], "z": [(0, -10)]},
    }
    # Two jumps a loop: the same second of motion twice.
    half = pose_track(keyed, 1.0)
    air = periodic_curve([(0, 0), (0.2, 0), (0.5, 0.16), (0.78, 0), (0.9, 0)], 1.0)
    make_clip("Dance4", T, True, lambda t: half(t % 1.0), 24, hips_at=lambda t: (0, air(t % 1.0), 0))


def dance_swing():
    T = 2.0  # arms swing straight from side to side across the hips while the hips sway against them
    swing = [(0, 1), (0.5, -1), (1.0, 1), (1.5, -1)]
    keyed = {
        "LeftUpperArm": {"z": scaled(swing, 45, -10), "x": [(0, 25), (0.5, -25), (1.0, -25), (1.5, 25)]},
        "RightUpperArm": {"z": scaled(swing, 45, 10), "x": [(0, -25), (0.5, 25), (1.0, 25), (1.5, -25)]},
        "LeftLowerArm": {"x": [(0, -10)]},
        "RightLowerArm": {"x": [(0, -10)]},
        "Hips": {"z": scaled(swing, -7)},
        "Spine": {"z": scaled(swing, 5)},
        "Chest": {"z": scaled(swing, 5), "y": scaled(swing, -8)},
        "Head": {"z": scaled(swing, -6), "y": scaled(swing, 12)},
        "LeftLowerLeg": {"x": [(0, 8), (0.5, 30), (1.0, 8), (1.5, 30)]},
        "LeftUpperLeg": {"x": [(0, -4), (0.5, -15), (1.0, -4), (1.5, -15)], "z": scaled(swing, 7)},
        "LeftFoot": {"x": [(0, -4), (0.5, -15), (1.0, -4), (1.5, -15)], "z": scaled(swing, -7)},
        "RightLowerLeg": {"x": [(0, 30), (0.5, 8), (1.0, 30), (1.5, 8)]},
        "RightUpperLeg": {"x": [(0, -15), (0.5, -4), (1.0, -15), (1.5, -4)], "z": scaled(swing, 7)},
        "RightFoot": {"x": [(0, -15), (0.5, -4), (1.0, -15), (1.5, -4)], "z": scaled(swing, -7)},
    }
    make_clip("Dance5", T, True, pose_track(keyed, T), 12,
              hips_at=lambda t: (-0.05 * math.cos(2 * math.pi * t), 0, 0))


# ---------------------------------------------------------------- the controller


def controller():
    dances = [f"Dance {i}" for i in range(6)]
    data = {
        "asset": "AnimatorController",
        "parameters": [
            {"name": "VectorSpeedMagnitude", "type": "float", "default": 0},
            {"name": "InFalling", "type": "bool", "default": False},
            {"name": "Reset", "type": "trigger"},
            *({"name": d, "type": "trigger"} for d in dances),
            {"name": "Kick", "type": "trigger"},
            {"name": "IKLeftFootWeight", "type": "float", "default": 0},
            {"name": "IKRightFootWeight", "type": "float", "default": 0},
        ],
        "layers": [{
            "name": "Base",
            "ikPass": True,
            "defaultState": "Locomotion",
            "states": [
                # A walk for short drags; from 0.6 on the full run at its own pace (enemies run at
                # 0.7), so a fast character never looks slowed down by the idle's long cycle.
                {"name": "Locomotion", "blend": {"parameter": "VectorSpeedMagnitude", "motions": [
                    {"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 0.25},
                    {"clip": "Run", "threshold": 0.6}]}},
                {"name": "Falling", "clip": "Falling"},
                {"name": "Kick", "clip": "Kick"},
                *({"name": d, "clip": d.replace(" ", "")} for d in dances),
            ],
            "transitions": [
                {"from": "Falling", "to": "Locomotion", "duration": 0.2,
                 "conditions": [{"parameter": "InFalling", "mode": "ifNot"}]},
                {"from": "Locomotion", "to": "Kick", "duration": 0.08,
                 "conditions": [{"parameter": "Kick", "mode": "if"}]},
                {"from": "Kick", "to": "Locomotion", "duration": 0.15, "exitTime": 0.85},
            ],
            "anyState": [
                {"to": "Locomotion", "duration": 0.12, "canTransitionToSelf": True,
                 "conditions": [{"parameter": "Reset", "mode": "if"}]},
                *({"to": d, "duration": 0.25, "conditions": [{"parameter": d, "mode": "if"}]} for d in dances),
                {"to": "Falling", "duration": 0.15, "conditions": [{"parameter": "InFalling", "mode": "if"}]},
            ],
        }],
    }
    write_json(os.path.join(CONTENT, "resources", "Characters", "Humanoid.controller.json"), data)


# ---------------------------------------------------------------- the prefab

SKIN = "#f2c29b"
SHIRT = "#e8643c"
PANTS = "#2f3e63"
SHOES = "#26262b"
EYES = "#1c1c22"

# name, bone, mesh, offset in the bone's frame, size (the shape's scale), colour
SHAPES = [
    ("Pelvis", "Hips", "Capsule", (0, -0.01, 0), (0.36, 0.10, 0.22), PANTS),
    ("Belly", "Spine", "Capsule", (0, 0.10, 0), (0.33, 0.11, 0.20), SHIRT),
    ("Torso", "Chest", "Capsule", (0, 0.13, 0), (0.42, 0.16, 0.25), SHIRT),
    ("Neck", "Neck", "Capsule", (0, 0.03, 0), (0.10, 0.05, 0.10), SKIN),
    ("Head", "Head", "Sphere", (0, 0.07, 0.01), (0.29, 0.31, 0.29), SKIN),
    ("LeftEye", "Head", "Sphere", (-0.055, 0.1, 0.135), (0.045, 0.055, 0.025), EYES),
    ("RightEye", "Head", "Sphere", (0.055, 0.1, 0.135), (0.045, 0.055, 0.025), EYES),
]
for side in ("Left", "Right"):
    SHAPES += [
        (side + "UpperArm", side + "UpperArm", "Capsule", (0, -0.12, 0), (0.12, 0.15, 0.12), SHIRT),
        (side + "LowerArm", side + "LowerArm", "Capsule", (0, -0.12, 0), (0.10, 0.14, 0.10), SKIN),
        (side + "Hand", side + "Hand", "Sphere", (0, -0.05, 0.005), (0.10, 0.11, 0.08), SKIN),
        (side + "UpperLeg", side + "UpperLeg", "Capsule", (0, -0.2, 0), (0.19, 0.23, 0.19), PANTS),
        (side + "LowerLeg", side + "LowerLeg", "Capsule", (0, -0.19, 0), (0.15, 0.21, 0.15), PANTS),
        (side + "Foot", side + "Foot", "Box", (0, -0.0425, 0.055), (0.13, 0.075, 0.27), SHOES),
    ]


def prefab():
    nodes = {}
    root_children = []
    for name, parent, offset in BONES:
        node = {"name": name, "position": list(offset), "children": []}
        nodes[name] = node
        (root_children if parent is None else nodes[parent]["children"]).append(node)
    for node in nodes.values():
        if not node["children"]:
            del node["children"]
    shapes = []
    for name, bone, mesh, offset, size, colour in SHAPES:
        shapes.append({
            "name": name,
            "scale": list(size),
            "components": [
                {"type": "BoneFollower", "_bone": bone, "_position": list(offset)},
                {"type": "MeshRenderer", "_mesh": mesh, "_color": colour},
            ],
        })
    data = {
        "name": "Humanoid",
        "components": [{"type": "Animator", "_controller": "Characters/Humanoid.controller"}],
        "children": root_children + [{"name": "Skins", "children": [{"name": "Default", "children": shapes}]}],
    }
    write_json(os.path.join(CONTENT, "resources", "Characters", "Humanoid.json"), data)


if __name__ == "__main__":
    idle()
    walk()
    run()
    falling()
    kick()
    dance_disco()
    dance_step_clap()
    dance_robot()
    dance_twist()
    dance_cheer()
    dance_swing()
    controller()
    prefab()
