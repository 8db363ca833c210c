"""The player's first-person arms, one per skin, with their clips.

Space: the camera (the eye) at the origin looking along -Y, Z up, metres. The right hand grips
the gun where the game holds it (engine (0.16, -0.22, 0.3) from the camera, i.e. Blender
(-0.16, -0.3, -0.22)); the left hand supports it further out. The arms are posed by two-bone
inverse kinematics from hand targets, so every clip is written as where the hands go.

A bone `grip` (child of hand.R, without weights) marks the gun's grip: its head at the grip, its
axis along the barrel; a loader can hang the weapon on it to follow the hands. While the weapon
hangs still on the camera instead, the clips that hold it (idle, walk, run, jump, fire, aim) keep
the hands within a centimetre or two of it: the sway and the kick are small, and aiming (a
narrower view) leaves the hands where they are.
"""

import math

import bpy
from mathutils import Matrix, Quaternion, Vector

import colours as C
import meshkit as mk
import palette as P
import rig
from meshkit import Chain, Station
from rig import hump, smooth

UPPER, FORE, HAND, FING = 0.30, 0.28, 0.085, 0.075
SHOULDER = {1: Vector((0.2, 0.06, -0.3)), -1: Vector((-0.2, 0.08, -0.3))}
GRIP_R = Vector((-0.16, -0.30, -0.22))      # right hand's palm, on the gun's grip
GRIP_L = Vector((-0.14, -0.5, -0.24))       # left hand under the barrel
# The knife is held higher and further in than a gun's grip, its blade tilted up into the view
# (the game hangs the knife at the grip bone of the knife clips).
KNIFE_OFF = Vector((0.03, 0.0, 0.07))
KNIFE_TILT = -12.0


def _bones():
    out = [("root", None, (0, 0, 0), (0, 0, 0.1))]
    for side, s in ((1, ".L"), (-1, ".R")):
        sh = SHOULDER[side]
        d = Vector((0, -1, 0))
        e = sh + d * UPPER
        w = e + d * FORE
        k = w + d * HAND
        f = k + d * FING
        out += [("upper_arm" + s, "root", tuple(sh), tuple(e)),
                ("forearm" + s, "upper_arm" + s, tuple(e), tuple(w)),
                ("hand" + s, "forearm" + s, tuple(w), tuple(k)),
                ("fingers" + s, "hand" + s, tuple(k), tuple(k + d * FING * 0.55)),
                ("fingertips" + s, "fingers" + s, tuple(k + d * FING * 0.55), tuple(f))]
        tb = w + d * 0.03 + Vector((-side * 0.03, 0, -0.01))
        out.append(("thumb" + s, "hand" + s, tuple(tb), tuple(tb + Vector((-side * 0.025, -0.045, 0)))))
    palm = Vector(out[[o[0] for o in out].index("hand.R")][2]) + Vector((0, -HAND * 0.55, 0))
    out.append(("grip", "hand.R", tuple(palm + Vector((0, 0, 0.01))),
                tuple(palm + Vector((0, 0, 0.01)) + Vector((0, -0.12, 0)))))
    return out


# ---- the meshes -----------------------------------------------------------------------------


SKINS = {
    # sleeve colour, sleeve end (u along upper_arm-forearm-hand), skin, limb scale, hand scale,
    # fur, claws, cuff
    "arms_skin_0": dict(sleeve=P.POLICE_UNIFORM, end=1.86, skin=P.PLAYER_SKIN_TONE, limb=1.0,
                        hand=1.0, cuff=True),
    "arms_skin_1": dict(sleeve=P.PLAYER_JACKET, end=1.55, skin=P.ZOMBIE_SKIN, limb=0.95,
                        hand=1.0, claws=True, torn=True, blood=True),
    "arms_skin_2": dict(sleeve=None, skin=P.GORILLA_FUR, limb=1.45, hand=1.35, fur=True,
                        palm=C.GORILLA_FACE),
    "arms_skin_3": dict(sleeve=None, skin=P.PIGGY_SKIN, limb=1.35, hand=1.2, fat=True),
    "arms_skin_4": dict(sleeve=None, skin=P.FOXY_FUR, limb=0.9, hand=0.9, fur=True, claws=True,
                        paw=C.FUR_FOX_DARK),
}


def _arm_mesh(b, bones, side, sk):
    s = ".L" if side > 0 else ".R"
    ch = Chain(bones, ["upper_arm" + s, "forearm" + s, "hand" + s], blend=0.2)
    L = sk["limb"]
    skin = sk["skin"]
    tag = "fur" if sk.get("fur") else "skin"
    prof = [(0.0, .055, .055), (0.3, .052, .05), (0.8, .044, .042), (1.0, .04, .04),
            (1.3, .043, .041), (1.6, .036, .033), (1.85, .03, .026), (2.0, .029, .024)]

    def col(u):
        if sk.get("paw") and u > 1.6:
            return sk["paw"]
        return skin
    b.chain_loft(ch, [(u, x * L, y * L) for u, x, y in prof], seg=12, col=col, cap0=True,
                 cap1=False, tag=tag)
    if sk.get("sleeve"):
        end = sk["end"]
        sp = [(0.0, .07, .068), (0.4, .068, .064), (0.8, .06, .058), (1.0, .058, .056),
              (1.3, .057, .054), (1.6, .05, .046), (1.86, .045, .04)]
        pr = [q for q in sp if q[0] < end] + [(end,) + [q for q in sp if q[0] >= end][0][1:]]
        b.chain_loft(ch, [(u, x * L, y * L) for u, x, y in pr], seg=12, col=sk["sleeve"],
                     cap0=True, cap1=False, tag="cloth",
                     jag_last=0.012 if sk.get("torn") else 0.0)
        if sk.get("cuff"):
            c, t = ch.at(end - 0.04)
            c2, _ = ch.at(end)
            b.loft([Station(c, t, .048 * L, .043 * L, None, ch.weights(end), sk["sleeve"]),
                    Station(c2, t, .048 * L, .043 * L, None, ch.weights(end), sk["sleeve"])],
                   seg=12, cap0=False, cap1=False, tag="cloth")
    # Palm and back of the hand: wide across, thin through.
    H = sk["hand"] * (1.15 if sk.get("fat") else 1.0)
    hc = Chain(bones, ["hand" + s, "fingers" + s, "fingertips" + s], blend=0.25)
    palm_col = sk.get("palm") or sk.get("paw") or skin
    b.chain_loft(hc, [(0.0, .026 * H, .014 * H), (0.3, .036 * H, .016 * H),
                      (0.85, .04 * H, .015 * H), (1.0, .038 * H, .013 * H)],
                 seg=10, col=palm_col, cap0=False, cap1=True, tag="skin")
    # Four fingers from the knuckles.
    hand_b = [x for x in bones if x[0] == "hand" + s][0]
    k0 = Vector(hand_b[3])
    fw = 0.0105 * H * (1.3 if sk.get("fat") else 1.0)
    for i, (dx, ln) in enumerate(((-0.027, 0.8), (-0.009, 1.0), (0.009, 0.95), (0.027, 0.75))):
        off = Vector((dx * H * -side * -1, 0, 0))
        st = []
        for u, r in ((0.95, 1.0), (1.0, 1.0), (1.4, 0.9), (1.5, 0.88), (1.85, 0.75),
                     (2.0 - 0.02, 0.5 if not sk.get("claws") else 0.3)):
            uu = 1.0 + (u - 1.0) * ln
            p, t = hc.at(uu)
            st.append(Station(p + off, t, fw * r, fw * r * 0.9, None, hc.weights(uu),
                              C.NAIL if (sk.get("claws") and u > 1.9) else palm_col))
        b.loft(st, seg=8, cap0=False, cap1=0.006 if not sk.get("claws") else 0.014, tag="skin")
    tb = [x for x in bones if x[0] == "thumb" + s][0]
    a, t = Vector(tb[2]), Vector(tb[3])
    d = (t - a).normalized()
    b.loft([Station(a - d * 0.02, d, fw * 1.25, fw * 1.2, None, {"thumb" + s: 0.5, "hand" + s: 0.5},
                    palm_col),
            Station(a + (t - a) * 0.5, d, fw * 1.1, fw, None, {"thumb" + s: 1.0}, palm_col),
            Station(t, d, fw * 0.8, fw * 0.75, None, {"thumb" + s: 1.0}, palm_col)],
           seg=8, cap0=False, cap1=0.008, tag="skin")


def _fur(b, amount):
    from mathutils import noise

    def f(p, tag):
        if tag != "fur":
            return Vector((0, 0, 0))
        n = noise.noise(p * 40.0)
        return Vector((p.x * 0.0, 0, 0)) + Vector((0, 0, 1)) * 0.0 + \
            (Vector((p.x, 0, p.z)) - Vector((math.copysign(0.2, p.x), 0, -0.3))).normalized() * \
            amount * max(0.0, n + 0.3)
    b.displace(f)


# ---- the poses ------------------------------------------------------------------------------


def _frame(d, ref):
    """An orthonormal 3x3 with column y along d and x along ref (made perpendicular)."""
    y = d.normalized()
    x = (ref - y * ref.dot(y)).normalized()
    z = x.cross(y)
    return Matrix((x, y, z)).transposed()


def _two_bone(s, w, pole, a, b):
    """The elbow for shoulder s, wrist w, arm lengths a and b, bending toward `pole`."""
    d = w - s
    L = min(d.length, a + b - 1e-4)
    dn = d.normalized()
    w2 = s + dn * L
    x = (a * a - b * b + L * L) / (2 * L)
    h = math.sqrt(max(0.0, a * a - x * x))
    pdir = (pole - dn * pole.dot(dn)).normalized()
    return s + dn * x + pdir * h, w2


class HandGoal:
    def __init__(self, wrist, fwd, palm, pole, curl=70.0, tip=70.0, thumb=30.0, shoulder=None):
        self.wrist, self.fwd, self.palm, self.pole = Vector(wrist), Vector(fwd), Vector(palm), \
            Vector(pole)
        self.curl, self.tip, self.thumb = curl, tip, thumb
        self.shoulder = shoulder


def _rot_about(v, axis, deg):
    return Matrix.Rotation(math.radians(deg), 3, axis.normalized()) @ v


def solve(obj, goals):
    """{bone: (rot, loc)} for matrix_basis from the hand goals {side: HandGoal}."""
    rest = {b.name: b.matrix_local.copy() for b in obj.data.bones}
    posed = {"root": rest["root"].copy()}
    for side, g in goals.items():
        s = ".L" if side > 0 else ".R"
        sh = SHOULDER[side] + (g.shoulder if g.shoulder is not None else Vector())
        el, wr = _two_bone(sh, g.wrist, g.pole, UPPER, FORE)
        bend = (wr - el).cross(el - sh)
        if bend.length < 1e-6:
            bend = Vector((side, 0, 0))
        # Rest: arms straight ahead, palms down; the bend axis is +X at rest for both arms.
        for name, head, tail in (("upper_arm" + s, sh, el), ("forearm" + s, el, wr)):
            r3 = rest[name].to_3x3()
            m_rest = _frame(Vector((0, -1, 0)), Vector((1, 0, 0)))
            m_new = _frame(tail - head, -bend if side < 0 else -bend)
            q = m_new @ m_rest.transposed()
            m = (q @ r3).to_4x4()
            m.translation = head
            posed[name] = m
        fwd = g.fwd.normalized()
        width = fwd.cross(g.palm.normalized())
        hr = rest["hand" + s].to_3x3()
        q = _frame(fwd, width) @ _frame(Vector((0, -1, 0)), Vector((1, 0, 0))).transposed()
        mh = (q @ hr).to_4x4()
        mh.translation = wr
        posed["hand" + s] = mh
        knuckle = wr + fwd * HAND
        f1 = _rot_about(fwd, width, -g.curl) if True else fwd
        # Curl toward the palm: rotate forward about the width axis so it turns to `palm`.
        f1 = (fwd * math.cos(math.radians(g.curl)) + g.palm.normalized() *
              math.sin(math.radians(g.curl)))
        f2 = (fwd * math.cos(math.radians(g.curl + g.tip)) + g.palm.normalized() *
              math.sin(math.radians(g.curl + g.tip)))
        for name, head, d in (("fingers" + s, knuckle, f1),
                              ("fingertips" + s, knuckle + f1 * FING * 0.55, f2)):
            q = _frame(d, width) @ _frame(Vector((0, -1, 0)), Vector((1, 0, 0))).transposed()
            m = (q @ rest[name].to_3x3()).to_4x4()
            m.translation = head
            posed[name] = m
        # The thumb wraps around toward the palm side.
        tb = rest["thumb" + s]
        local = mh @ hr.to_4x4().inverted() @ Matrix.Translation(-rest["hand" + s].translation) \
            @ tb
        thumb_axis = fwd
        q = Matrix.Rotation(math.radians(g.thumb) * -side * -1, 4, width)
        m = local.copy()
        rot = (Matrix.Rotation(math.radians(g.thumb), 3, fwd * side) @ local.to_3x3()).to_4x4()
        rot.translation = local.translation
        posed["thumb" + s] = rot
    # The grip follows the right hand rigidly.
    g = rest["grip"]
    hr = rest["hand.R"]
    posed["grip"] = posed["hand.R"] @ hr.inverted() @ g
    out = {}
    for b in obj.data.bones:
        if b.parent is None:
            out[b.name] = (Quaternion(), Vector())
            continue
        pp, pr, br = posed[b.parent.name], rest[b.parent.name], rest[b.name]
        local = (pp @ pr.inverted() @ br).inverted() @ posed[b.name]
        loc, rot, _ = local.decompose()
        out[b.name] = (rot, loc)
    return out


def hold(t=0.0, off_r=None, off_l=None, tilt=0.0, lift=0.0, roll=0.0):
    """The hands on the gun, moved together by an offset, tilted (pitch, deg) and rolled."""
    off = Vector(off_r if off_r is not None else (0, 0, 0))
    offl = Vector(off_l) if off_l is not None else off
    pivot = GRIP_R
    rot = Matrix.Rotation(math.radians(tilt), 3, "X") @ Matrix.Rotation(math.radians(roll), 3, "Y")

    def place(p):
        return pivot + rot @ (p - pivot)
    fwd = rot @ Vector((0.05, -1, -0.25))
    r = HandGoal(place(GRIP_R + Vector((0.0, 0.055, 0.005))) + off, fwd, rot @ Vector((1, 0, -0.15)),
                 Vector((-1, 0.3, -1)), curl=80, tip=60, thumb=35)
    # The left hand under the handguard: palm up and turned toward the gun, the fingers round
    # its far side, the back of the hand toward the eye.
    lf = rot @ Vector((-0.7, -1, 0.05))
    l = HandGoal(place(GRIP_L + Vector((0.015, 0.06, -0.02))) + offl, lf,
                 rot @ Vector((-0.45, 0.2, 1)), Vector((0.8, 0.2, -1)), curl=45, tip=45, thumb=25)
    return {-1: r, 1: l}


def clips_for():
    """(name, seconds, goals(t), loop)."""
    TAU = 2 * math.pi
    out = []

    def idle(t):
        ph = TAU * t / 3.0
        return hold(off_r=(0.002 * math.sin(ph), 0, 0.004 * math.sin(ph)))
    out.append(("idle", 3.0, idle, True))

    def walk(t):
        ph = TAU * t / 1.0
        return hold(off_r=(0.006 * math.sin(ph), 0, 0.008 * math.sin(2 * ph)), roll=1.5 * math.sin(ph))
    out.append(("walk", 1.0, walk, True))

    def run(t):
        ph = TAU * t / 0.66
        return hold(off_r=(0.01 * math.sin(ph), 0.005, -0.008 + 0.012 * math.sin(2 * ph)),
                    tilt=-3, roll=-5 + 3 * math.sin(ph))
    out.append(("run", 0.66, run, True))

    def jump(t):
        up = hump(t, 0.0, 0.12, 0.2, 0.45)
        land = hump(t, 0.45, 0.55, 0.6, 0.8)
        return hold(off_r=(0, 0, 0.015 * up - 0.025 * land), tilt=2 * up - 3 * land)
    out.append(("jump", 0.8, jump, False))

    def fire(t):
        k = hump(t, 0.0, 0.025, 0.03, 0.15)
        return hold(off_r=(0, 0.014 * k, 0.004 * k), tilt=3 * k)
    out.append(("fire", 0.15, fire, False))

    def reload(t):
        tilt = hump(t, 0.0, 0.2, 1.3, 1.6)
        g = hold(tilt=10 * tilt, roll=25 * tilt, off_r=(0, -0.02 * tilt, 0.03 * tilt))
        # The left hand: to the magazine, pull it out and down, bring a new one, slap it in.
        mag = GRIP_R + Vector((0.0, -0.06, -0.09))
        away = mag + Vector((0.1, 0.05, -0.3))
        l = g[1]
        base = l.wrist.copy()
        to_mag = smooth((t - 0.1) / 0.25)
        pull = hump(t, 0.45, 0.65, 0.75, 1.0)
        back = smooth((t - 1.2) / 0.3)
        w = base.lerp(mag, to_mag)
        w = w.lerp(away, pull)
        w = w.lerp(base, back)
        slap = hump(t, 0.95, 1.0, 1.02, 1.1)
        w = w + Vector((0, 0, 0.02 * slap))
        l.wrist = w
        l.fwd = Vector((-0.5, -1, 0.3)).lerp(l.fwd, back)
        l.palm = Vector((-0.6, 0, 1)).lerp(l.palm, back)
        l.curl = 60 + 20 * pull
        return g
    out.append(("reload", 1.6, reload, False))

    def swap(t):
        k = hump(t, 0.0, 0.25, 0.32, 0.6)
        return hold(off_r=(0.0, 0.1 * k, -0.35 * k), tilt=-40 * k, roll=-20 * k)
    out.append(("swap", 0.6, swap, False))

    def throw(t):
        wind = hump(t, 0.0, 0.3, 0.35, 0.5)
        fling = hump(t, 0.35, 0.5, 0.55, 0.8)
        g = hold(off_r=(0, 0.15 * wind, -0.2 * (wind + fling)), tilt=-30 * (wind + fling))
        r = g[-1]
        back = Vector((-0.25, 0.1, 0.05))
        front = Vector((-0.05, -0.55, -0.05))
        r.wrist = r.wrist.lerp(back, wind).lerp(front, fling)
        r.fwd = r.fwd.lerp(Vector((0, -0.3, 1)), wind)
        r.palm = r.palm.lerp(Vector((0, -1, 0)), wind)
        r.curl = 80 - 50 * fling
        r.tip = 60 - 40 * fling
        r.pole = Vector((-1, 0.5, -0.6))
        l = g[1]
        l.wrist = l.wrist.lerp(Vector((0.05, -0.45, -0.15)), wind + fling * 0.5)
        return g
    out.append(("throw", 0.9, throw, False))

    def aim(t):
        ph = TAU * t / 2.0
        return hold(off_r=(0.001 * math.sin(ph), 0, 0.001 * math.cos(ph)))
    out.append(("aim", 2.0, aim, True))

    # With the knife: the right hand holds it where it holds a gun's grip (the knife hangs
    # there, blade forward); the left hand is a fist low in front, guarding, never an open hand
    # reaching for a barrel that is not there.
    def knife_hold(off_r=None, tilt=0.0, roll=0.0):
        off = KNIFE_OFF + (Vector(off_r) if off_r is not None else Vector())
        g = hold(off_r=off, off_l=Vector(), tilt=KNIFE_TILT + tilt, roll=roll)
        l = g[1]
        l.wrist = Vector((0.07, -0.37, -0.31))
        l.fwd = Vector((-0.4, -1, 0.4))
        l.palm = Vector((-1, 0, 0))
        l.curl = 80
        l.tip = 80
        return g

    def knife_idle(t):
        ph = TAU * t / 3.0
        return knife_hold(off_r=(0.002 * math.sin(ph), 0, 0.004 * math.sin(ph)))
    out.append(("knife_idle", 3.0, knife_idle, True))

    def knife_walk(t):
        ph = TAU * t / 1.0
        g = knife_hold(off_r=(0.006 * math.sin(ph), 0, 0.008 * math.sin(2 * ph)),
                       roll=1.5 * math.sin(ph))
        g[1].wrist = g[1].wrist + Vector((0.005 * math.sin(ph), 0, 0.01 * math.sin(2 * ph)))
        return g
    out.append(("knife_walk", 1.0, knife_walk, True))

    def knife_run(t):
        ph = TAU * t / 0.66
        g = knife_hold(off_r=(0.01 * math.sin(ph), 0.005, -0.008 + 0.012 * math.sin(2 * ph)),
                       tilt=-3, roll=-5 + 3 * math.sin(ph))
        g[1].wrist = g[1].wrist + Vector((0.01 * math.sin(ph), 0.01, -0.02 + 0.02 * math.sin(2 * ph)))
        return g
    out.append(("knife_run", 0.66, knife_run, True))

    def knife(t, kind):
        g = knife_hold()
        r, l = g[-1], g[1]
        if kind == 0:      # a thrust
            k = hump(t, 0.08, 0.2, 0.25, 0.5)
            back = hump(t, 0.0, 0.08, 0.08, 0.2)
            r.wrist = r.wrist + Vector((0.06 * k, -0.25 * k + 0.05 * back, 0.06 * k))
        elif kind == 1:    # a slash from right to left
            a = hump(t, 0.0, 0.12, 0.15, 0.2)
            s = hump(t, 0.15, 0.3, 0.35, 0.55)
            r.wrist = r.wrist + Vector((-0.12 * a + 0.3 * s, -0.1 * (a + s), 0.1 * a))
            r.fwd = r.fwd.lerp(Vector((1, -0.6, 0)), s)
        else:              # overhead, stabbing down
            a = hump(t, 0.0, 0.2, 0.25, 0.35)
            s = hump(t, 0.25, 0.38, 0.42, 0.6)
            r.wrist = r.wrist + Vector((0.05 * (a + s), -0.05 * a - 0.2 * s, 0.3 * a - 0.05 * s))
            r.fwd = r.fwd.lerp(Vector((0, -0.3, -1)), s).lerp(Vector((0, -0.2, 1)), a * 0.5)
        return g
    out.append(("stab_0", 0.5, lambda t: knife(t, 0), False))
    out.append(("stab_1", 0.55, lambda t: knife(t, 1), False))
    out.append(("stab_2", 0.6, lambda t: knife(t, 2), False))
    return out


def build_arms(name):
    sk = SKINS[name]
    bones = _bones()
    armature = rig.build_armature(name + "_rig", bones)
    b = mk.Builder(seed=sum(map(ord, name)))
    b.detail = 1.35 if sk.get("sleeve") else 1.7
    for side in (1, -1):
        _arm_mesh(b, bones, side, sk)
    if sk.get("fur"):
        _fur(b, 0.006)
    b.recolour(lambda p, col, tag: mk.grime(p, col, 0.14))
    if sk.get("blood"):
        b.recolour(lambda p, col, tag: mk.splat(p, col, (-0.2, -0.62, -0.3), 0.06, P.BLOOD_DARK,
                                                0.9))
    mats = [mk.make_material(name + "_body")]
    # The gradient runs from the shoulders (darker, in the dark below the view) to the hands.
    body = mk.to_object(_shift(b), name, armature, mats, 1.0, ao=True, gradient=(0.7, 1.0))
    for clip, seconds, fn, loop in clips_for():
        rig.key_clip(armature, clip, seconds, None, loop,
                     basis_at=lambda t, fn=fn: solve(armature, fn(t)))
    return [armature, body], len(b.faces)


def _shift(b):
    return b


ARMS = {n: n for n in SKINS}
