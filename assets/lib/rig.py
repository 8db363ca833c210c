"""The humanoid rig shared by every figure: skeleton, poses and clips.

Authoring space is Blender's: metres, Z up, the figure faces -Y, feet at the origin. Side +1 is
the figure's left (+X), side -1 its right (-X); bone names end in ".L" / ".R".

A pose is a dict: bone name -> (rx, ry, rz) in degrees, an XYZ Euler rotation expressed in the
armature's rest axes about the bone's head (so the same numbers mean the same motion whatever
the bone's roll), plus the optional key "hips_loc": an offset of the hips in metres. Signs:
  rx > 0 tips an upright bone (spine, neck, head) forward and swings a hanging bone (arm,
         thigh) backward; a forearm bends with rx < 0, a shin with rx > 0, a foot points its
         toes down with rx > 0;
  ry > 0 leans an upright bone to the figure's left;
  rz > 0 turns a bone to the figure's left.
Helpers below (`arm`, `leg`, `mirror`) hide the per-side signs.
"""

import math

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30


class Proportions:
    """Lengths of one family's skeleton, in metres, for a figure `height` tall."""

    def __init__(self, height=1.8, **kw):
        h = height
        self.height = h
        self.hip_z = kw.get("hip_z", 0.52 * h)
        self.hip_w = kw.get("hip_w", 0.055 * h)
        self.torso = kw.get("torso", 0.30 * h)         # hips to the base of the neck
        self.neck = kw.get("neck", 0.045 * h)
        self.head = kw.get("head", 0.13 * h)           # base of the skull to the crown
        self.shoulder_w = kw.get("shoulder_w", 0.105 * h)
        self.upper_arm = kw.get("upper_arm", 0.17 * h)
        self.forearm = kw.get("forearm", 0.15 * h)
        self.hand = kw.get("hand", 0.055 * h)
        self.fingers = kw.get("fingers", 0.045 * h)
        self.foot = kw.get("foot", 0.14 * h)
        self.arm_spread = kw.get("arm_spread", 10.0)   # rest angle of the arms from vertical
        self.knee_z = kw.get("knee_z", 0.27 * h)
        self.ankle_z = kw.get("ankle_z", 0.045 * h)
        self.tail = kw.get("tail", 0.0)                # length of a tail (0: none)
        self.ears = kw.get("ears", 0.0)                # length of tall ears (0: none)
        self.gun = kw.get("gun", False)                # a bone for a held pistol


def humanoid_bones(p):
    """[(name, parent, head, tail)] of the humanoid skeleton for proportions `p`."""
    b = []
    hz = p.hip_z
    b.append(("root", None, (0, 0, 0), (0, 0, 0.15 * p.height)))
    b.append(("hips", "root", (0, 0, hz), (0, 0, hz + 0.1 * p.torso)))
    s0 = hz + 0.1 * p.torso
    s1 = hz + 0.45 * p.torso
    top = hz + p.torso
    b.append(("spine", "hips", (0, 0, s0), (0, 0, s1)))
    b.append(("chest", "spine", (0, 0, s1), (0, 0.0, top)))
    b.append(("neck", "chest", (0, 0.0, top), (0, -0.01, top + p.neck)))
    hb = top + p.neck
    b.append(("head", "neck", (0, -0.01, hb), (0, -0.01, hb + p.head)))
    b.append(("jaw", "head", (0, 0.0, hb + 0.3 * p.head),
              (0, -0.75 * p.head, hb + 0.05 * p.head)))
    spread = math.radians(p.arm_spread)
    for side, sfx in ((1, ".L"), (-1, ".R")):
        sh = Vector((side * p.shoulder_w, 0.0, top - 0.04 * p.height))
        b.append(("clavicle" + sfx, "chest", (side * 0.02 * p.height, -0.01, top - 0.03 * p.height),
                  tuple(sh)))
        d = Vector((side * math.sin(spread), 0.0, -math.cos(spread)))
        el = sh + d * p.upper_arm
        wr = el + d * p.forearm
        kn = wr + d * p.hand
        ft = kn + d * p.fingers
        b.append(("upper_arm" + sfx, "clavicle" + sfx, tuple(sh), tuple(el)))
        b.append(("forearm" + sfx, "upper_arm" + sfx, tuple(el), tuple(wr)))
        b.append(("hand" + sfx, "forearm" + sfx, tuple(wr), tuple(kn)))
        b.append(("fingers" + sfx, "hand" + sfx, tuple(kn), tuple(ft)))
        hx = side * p.hip_w
        b.append(("thigh" + sfx, "hips", (hx, 0, hz - 0.02 * p.height), (hx, -0.01, p.knee_z)))
        b.append(("shin" + sfx, "thigh" + sfx, (hx, -0.01, p.knee_z), (hx, 0.01, p.ankle_z)))
        b.append(("foot" + sfx, "shin" + sfx, (hx, 0.01, p.ankle_z),
                  (hx * 1.1, -p.foot * 0.8, 0.015 * p.height)))
        if p.ears:
            eb = Vector((side * 0.05 * p.height, 0.01, hb + 0.8 * p.head))
            b.append(("ear" + sfx, "head", tuple(eb),
                      tuple(eb + Vector((side * 0.35, 0.1, 1.0)).normalized() * p.ears)))
    if p.tail:
        t0 = Vector((0, 0.06 * p.height, hz + 0.03 * p.height))
        d = Vector((0, 0.8, -0.35)).normalized() * (p.tail / 3)
        names = ["tail_0", "tail_1", "tail_2"]
        parent = "hips"
        for i, n in enumerate(names):
            b.append((n, parent, tuple(t0 + d * i), tuple(t0 + d * (i + 1))))
            parent = n
    if p.gun:
        # Along the pistol's barrel, from the grip in the right hand.
        wr = [x for x in b if x[0] == "hand.R"][0]
        grip = Vector(wr[3])
        b.append(("gun", "hand.R", tuple(grip), tuple(grip + Vector((0, 0, -0.15)))))
    return b


def build_armature(name, bones):
    """Creates the armature object for a bone list, in edit mode and back; returns it."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for n, parent, head, tail in bones:
        eb = data.edit_bones.new(n)
        eb.head = head
        eb.tail = tail
        eb.roll = 0.0
        if parent:
            eb.parent = made[parent]
        made[n] = eb
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


# ---- poses ---------------------------------------------------------------------------------


def mirror(side, rx=0.0, ry=0.0, rz=0.0):
    """Angles for a side: ry and rz change sign on the right so that `ry` > 0 always spreads a
    limb outward and `rz` > 0 always turns it outward."""
    return (rx, -ry if side > 0 else ry, rz if side > 0 else -rz)


def arm(side, forward=0.0, out=0.0, elbow=0.0, twist=0.0, wrist=0.0, fingers=0.0):
    """The bones of one arm: `forward` raises the arm forward (deg), `out` spreads it sideways,
    `elbow` bends the forearm, `wrist` bends the hand forward, `fingers` curls them."""
    s = ".L" if side > 0 else ".R"
    return {
        "upper_arm" + s: mirror(side, -forward, out, twist),
        "forearm" + s: (-elbow, 0, 0),
        "hand" + s: (-wrist, 0, 0),
        "fingers" + s: (-fingers, 0, 0),
    }


def leg(side, lift=0.0, knee=0.0, ankle=0.0, out=0.0, turn=0.0):
    """One leg: `lift` swings the thigh forward (deg), `knee` bends it, `ankle` > 0 points the
    toes down, `out` spreads the leg sideways, `turn` twists it outward."""
    s = ".L" if side > 0 else ".R"
    return {
        "thigh" + s: mirror(side, -lift, out, turn),
        "shin" + s: (knee, 0, 0),
        "foot" + s: (ankle, 0, 0),
    }


def merge(*poses):
    """Adds poses together channel by channel."""
    out = {}
    for p in poses:
        for k, v in p.items():
            if k in out:
                out[k] = tuple(a + b for a, b in zip(out[k], v))
            else:
                out[k] = tuple(v)
    return out


def scale(pose, k):
    return {n: tuple(x * k for x in v) for n, v in pose.items()}


def blend(a, b, t):
    """a where t = 0, b where t = 1."""
    keys = set(a) | set(b)
    out = {}
    for n in keys:
        va = a.get(n, (0.0, 0.0, 0.0))
        vb = b.get(n, (0.0, 0.0, 0.0))
        out[n] = tuple(x + (y - x) * t for x, y in zip(va, vb))
    return out


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def ease_in(t):
    t = min(1.0, max(0.0, t))
    return t * t


def ease_out(t):
    t = min(1.0, max(0.0, t))
    return 1 - (1 - t) * (1 - t)


def hump(t, a, b, c, d):
    """0 before a, rising to 1 at b, held to c, back to 0 at d."""
    if t <= a or t >= d:
        return 0.0
    if t < b:
        return smooth((t - a) / (b - a))
    if t <= c:
        return 1.0
    return 1.0 - smooth((t - c) / (d - c))


# ---- keying --------------------------------------------------------------------------------


def _rest(obj):
    return {b.name: b.matrix_local.copy() for b in obj.data.bones}


def pose_to_basis(obj, pose, rest=None):
    """Local (matrix_basis) rotation and location of every bone for a pose dict."""
    rest = rest or _rest(obj)
    out = {}
    for b in obj.data.bones:
        r = rest[b.name].to_3x3()
        ri = r.inverted()
        e = pose.get(b.name)
        if e:
            q = Euler([math.radians(x) for x in e], "XYZ").to_matrix()
            rot = (ri @ q @ r).to_quaternion()
        else:
            rot = Quaternion()
        loc = Vector((0, 0, 0))
        if b.name == "hips" and "hips_loc" in pose:
            loc = ri @ Vector(pose["hips_loc"])
        out[b.name] = (rot, loc)
    return out


def key_action(obj, name, frames):
    """Makes an action `name` on the armature from a list of {bone: (Quaternion, Vector)} per
    frame (frame 0 first), pushes it to its own NLA track and returns it."""
    act = bpy.data.actions.new(name)
    act.use_fake_user = True
    act.id_root = "OBJECT"
    n = len(frames)
    for b in obj.data.bones:
        bn = b.name
        rots = [f[bn][0] for f in frames]
        for i in range(1, n):  # keep quaternions on one hemisphere: no flips between keys
            if rots[i].dot(rots[i - 1]) < 0:
                rots[i] = -rots[i]
        chans = [("rotation_quaternion", 4, lambda i, c: rots[i][c])]
        locs = [f[bn][1] for f in frames]
        if any(l.length > 1e-6 for l in locs):
            chans.append(("location", 3, lambda i, c: locs[i][c]))
        for path, count, get in chans:
            for c in range(count):
                fc = act.fcurves.new('pose.bones["%s"].%s' % (bn, path), index=c, action_group=bn)
                fc.keyframe_points.add(n)
                co = []
                for i in range(n):
                    co += [float(i), get(i, c)]
                fc.keyframe_points.foreach_set("co", co)
                for kp in fc.keyframe_points:
                    kp.interpolation = "LINEAR"
                fc.update()
    if obj.animation_data is None:
        obj.animation_data_create()
    tr = obj.animation_data.nla_tracks.new()
    tr.name = name
    st = tr.strips.new(name, 0, act)
    st.name = name
    obj.animation_data.action = None
    return act


def key_clip(obj, name, seconds, pose_at, loop=False, basis_at=None):
    """Samples `pose_at(t)` (t in seconds) at 30 keys a second for `seconds` and keys the clip.
    A loop's last key is its first pose, so it meets itself without a pop. `basis_at(t)` may
    return ready {bone: (rot, loc)} instead (used by rigs posed by inverse kinematics)."""
    rest = _rest(obj)
    count = max(2, int(seconds * FPS + 0.5) + 1)
    frames = []
    for i in range(count):
        t = i / FPS
        if loop and i == count - 1:
            t = 0.0
        if basis_at:
            frames.append(basis_at(t))
        else:
            frames.append(pose_to_basis(obj, pose_at(t), rest))
    return key_action(obj, name, frames)
