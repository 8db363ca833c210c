"""The enemies' clips: one function of time per clip, on top of each family's stance.

A `Motion` carries a family's stance (how it stands: the gorilla's hunch, the foxy's lean, a
zombie's tilt), its limp, and scales for its stride; every clip starts from the stance, so
blending between clips stays small.
"""

import math

from rig import arm, blend, ease_in, ease_out, hump, leg, merge, scale, smooth

TAU = 2 * math.pi


class Motion:
    def __init__(self, stance, limp=0.0, limp_side=-1, stride=1.0, heavy=0.0, boss=False,
                 police=False, tail=False, ears=False, arms_rest=None, one_arm=None, girth=0.0,
                 knuckles=False):
        self.stance = stance
        self.limp = limp              # 0..1: how much the limp leg drags
        self.limp_side = limp_side
        self.stride = stride
        self.heavy = heavy            # 0..1: slower, wider, more bounce
        self.boss = boss
        self.police = police
        self.tail = tail
        self.ears = ears
        self.arms_rest = arms_rest or {}
        self.one_arm = one_arm        # side of a missing forearm: that arm swings less
        self.girth = girth            # how much thicker than a man: lifts a body lying down
        self.knuckles = knuckles      # runs on its knuckles (the gorilla)


def _tail(m, t, amp=12.0, speed=1.0):
    if not m.tail:
        return {}
    ph = TAU * t * speed
    return {"tail_0": (-20 + 5 * math.sin(ph), 0, amp * math.sin(ph)),
            "tail_1": (-10, 0, amp * math.sin(ph - 0.8)),
            "tail_2": (-5, 0, amp * math.sin(ph - 1.6))}


def _ears(m, t, amp=4.0):
    if not m.ears:
        return {}
    return {"ear.L": (amp * math.sin(TAU * t * 0.7), 0, 0),
            "ear.R": (amp * math.sin(TAU * t * 0.7 + 1), 0, 0)}


def _gait(m, ph, stride, knee, bounce, sway=4.0):
    """Legs and hips for a cycle phase `ph` (radians); the limp leg takes shorter, stiffer
    steps and the hips drop on it."""
    out = {}
    for side in (1, -1):
        q = ph + (0 if side > 0 else math.pi)
        s = stride * m.stride
        kn = knee
        if m.limp and side == m.limp_side:
            s *= 1 - 0.45 * m.limp
            kn *= 1 - 0.7 * m.limp
        lift = s * math.sin(q)
        bend = 6 + kn * max(0.0, math.sin(q + 1.6)) ** 1.5
        out.update(leg(side, lift=lift, knee=bend, ankle=-0.35 * lift + 0.25 * bend * 0.5,
                       out=2 + 3 * m.heavy))
    drop = 0.0
    if m.limp:
        drop = 0.03 * m.limp * max(0.0, math.sin(ph + (0 if m.limp_side > 0 else math.pi)))
    z = -bounce * (0.5 - 0.5 * math.cos(2 * ph)) - drop
    out["hips_loc"] = (0.0, 0.0, z)
    out["hips"] = (0, sway * math.sin(ph) * (1 + m.heavy) + 6 * m.limp * m.limp_side * 0.5,
                   5 * math.sin(ph))
    out["spine"] = (0, -0.6 * sway * math.sin(ph), -4 * math.sin(ph))
    return out


def _arms_swing(m, ph, amp, base_fwd=10.0, elbow=20.0, out=8.0):
    p = {}
    for side in (1, -1):
        q = ph + (math.pi if side > 0 else 0)
        a = amp * (0.4 if m.one_arm == side else 1.0)
        p.update(arm(side, forward=base_fwd + a * math.sin(q), out=out, elbow=elbow))
    return p


def idle(m):
    def f(t):
        ph = TAU * t / 2.4
        p = merge(m.stance, m.arms_rest, {
            "spine": (1.5 * math.sin(ph), 0, 0),
            "chest": (1.5 * math.sin(ph + 0.5), 0, 0),
            "neck": (0, 0, 5 * math.sin(ph * 0.5 * 2)),
            "head": (3 * math.sin(ph + 1.0), 4 * math.sin(ph), 0),
            "jaw": (4 + 3 * math.sin(ph * 2), 0, 0),
            "hips_loc": (0, 0, -0.006 * (0.5 + 0.5 * math.sin(ph))),
        }, _arms_swing(m, ph, 4, 0, 0, 0), _tail(m, t / 2.4 * 2, 8), _ears(m, t))
        return p
    return 2.4, f, True


def walk(m):
    T = 1.25 * (1 + 0.3 * m.heavy)

    def f(t):
        ph = TAU * t / T
        if m.limp:  # an uneven rhythm: the sound leg hurries
            ph = ph + 0.25 * m.limp * math.sin(ph)
        return merge(m.stance, m.arms_rest, _gait(m, ph, 24, 38, 0.02 + 0.02 * m.heavy),
                     _arms_swing(m, ph, 14, 0, 8, 0),
                     {"head": (0, 0, 4 * math.sin(ph)), "jaw": (6, 0, 0)},
                     _tail(m, t / T, 12), _ears(m, t))
    return T, f, True


def run(m, style):
    """Three run styles: 0 upright and pumping, 1 arms out reaching, 2 low and frantic."""
    T = (0.68, 0.72, 0.6)[style] * (1 + 0.2 * m.heavy)

    def f(t):
        ph = TAU * t / T
        if m.limp:
            ph = ph + 0.3 * m.limp * math.sin(ph)
        g = _gait(m, ph, (40, 36, 46)[style], (78, 70, 90)[style], 0.04 + 0.03 * m.heavy, 3)
        if style == 0:
            body = {"spine": (14, 0, 0), "chest": (4, 0, 0), "head": (-10, 0, 0)}
            arms = {}
            for side in (1, -1):
                q = ph + (math.pi if side > 0 else 0)
                a = 40 * (0.4 if m.one_arm == side else 1.0)
                arms.update(arm(side, forward=15 + a * math.sin(q), out=10, elbow=85,
                                fingers=30))
        elif style == 1 and m.police:  # running with the gun up
            body = {"spine": (10, 0, 0), "head": (-8, 0, 0)}
            arms = _aim_pose()
            arms = {n: v for n, v in arms.items() if "arm" in n or "hand" in n or "fing" in n}
        elif style == 1:
            body = {"spine": (22, 0, 0), "chest": (6, 0, 0), "head": (-24, 0, 0),
                    "jaw": (14 + 6 * math.sin(2 * ph), 0, 0)}
            arms = {}
            for side in (1, -1):
                q = ph + (0 if side > 0 else math.pi)
                arms.update(arm(side, forward=80 + 10 * math.sin(q), out=6, elbow=10 + 8 * math.sin(q),
                                fingers=20))
        else:
            body = {"spine": (34, 0, 0), "chest": (8, 0, 0), "neck": (-10, 0, 0),
                    "head": (-30, 0, 0), "jaw": (18, 0, 0)}
            arms = {}
            for side in (1, -1):
                q = ph + (math.pi if side > 0 else 0)
                arms.update(arm(side, forward=-35 + 18 * math.sin(q), out=14, elbow=25))
        if m.knuckles:
            # Knuckle runs: the long arms reach ahead and pull the body through, alternately,
            # together (a gallop), or wide and low.
            body = {"spine": (30 + 6 * math.sin(2 * ph), 0, 0), "chest": (16, 0, 0),
                    "neck": (-20, 0, 0), "head": (-30, 0, 0), "jaw": (20, 0, 0)}
            arms = {}
            for side in (1, -1):
                q = ph + ((math.pi if side > 0 else 0) if style != 1 else 0)
                arms.update(arm(side, forward=38 + 38 * math.sin(q), out=(12, 10, 30)[style],
                                elbow=10 + 15 * max(0.0, math.cos(q)), fingers=60))
        st = scale(m.stance, 0.5)
        return merge(st, body, g, arms, _tail(m, t / T * 2, 18), _ears(m, t, 8))
    return T, f, True


def bite(m, variant):
    """Anticipation (pull back), strike, hold, recover."""
    T = 1.0

    def f(t):
        back = hump(t, 0.0, 0.28, 0.3, 0.42)
        hit = hump(t, 0.3, 0.42, 0.55, 0.95)
        jaw = hump(t, 0.28, 0.4, 0.5, 0.7)
        base = merge(m.stance, m.arms_rest)
        if variant == 0:      # both hands grab, the head lunges in
            wind = merge({"spine": (-12, 0, 0), "head": (-10, 0, 0)},
                         arm(1, forward=50, out=30, elbow=60), arm(-1, forward=50, out=30, elbow=60))
            strike = merge({"spine": (30, 0, 0), "chest": (8, 0, 0), "head": (-30, 0, 0),
                            "hips_loc": (0, -0.12, -0.03)},
                           arm(1, forward=95, out=-8, elbow=10, fingers=50),
                           arm(-1, forward=95, out=-8, elbow=10, fingers=50),
                           leg(1, lift=20, knee=25), leg(-1, lift=-15, knee=10))
        elif variant in (1, 2):  # a claw swipe across, left or right
            s = 1 if variant == 1 else -1
            wind = merge({"spine": (-6, 5 * -s, 25 * s), "chest": (0, 0, 10 * s)},
                         arm(s, forward=120, out=60, elbow=40))
            strike = merge({"spine": (22, 6 * s, -30 * s), "chest": (6, 0, -15 * s),
                            "hips_loc": (0, -0.08, -0.02)},
                           arm(s, forward=70, out=-40, elbow=15, fingers=60),
                           arm(-s, forward=30, out=10, elbow=40),
                           leg(s, lift=-10, knee=8), leg(-s, lift=18, knee=22))
        else:                 # a lunge with the teeth, arms flung back
            wind = merge({"spine": (-15, 0, 0), "neck": (-10, 0, 0), "head": (-15, 0, 0)},
                         arm(1, forward=-10, out=20), arm(-1, forward=-10, out=20))
            strike = merge({"spine": (38, 0, 0), "chest": (10, 0, 0), "neck": (-5, 0, 0),
                            "head": (-40, 0, 0), "hips_loc": (0, -0.15, -0.05)},
                           arm(1, forward=-40, out=25, elbow=20), arm(-1, forward=-40, out=25,
                                                                       elbow=20),
                           leg(1, lift=30, knee=40), leg(-1, lift=-20, knee=15))
        p = merge(base, scale(wind, back), scale(strike, hit))
        p = merge(p, {"jaw": (40 * jaw + 4, 0, 0)}, _tail(m, t * 2, 25))
        return p
    return T, f, False


def dodge(m, side):
    """A quick sidestep to `side` (+1 the figure's left) and back: push, lean, recover."""
    T = 0.6

    def f(t):
        w = hump(t, 0.0, 0.2, 0.3, 0.6)
        d = merge({"hips_loc": (side * 0.45, 0, -0.1), "hips": (0, side * 12, 0),
                   "spine": (8, -side * 18, 0), "head": (0, -side * 10, 0)},
                  leg(side, lift=15, knee=30, out=25), leg(-side, lift=5, knee=20, out=-8),
                  arm(side, forward=20, out=45, elbow=30), arm(-side, forward=40, out=10, elbow=50))
        return merge(m.stance, m.arms_rest, scale(d, w), _tail(m, t * 2, 30))
    return T, f, False


def _ground_pose(variant):
    """How each death ends, lying on the ground."""
    if variant == 0:    # forward onto the face, arms thrown out
        return merge({"hips_loc": (0, -0.55, -0.84), "hips": (88, 0, 0), "spine": (4, 0, 0),
                      "neck": (-10, 0, 0), "head": (-15, 0, 20), "jaw": (20, 0, 0),
                      "tail_0": (-64, 0, 10)},
                     arm(1, forward=180, out=35, elbow=15), arm(-1, forward=-15, out=30, elbow=10),
                     leg(1, lift=-5, knee=10, ankle=40), leg(-1, lift=10, knee=30, ankle=40))
    if variant == 1:    # backward onto the back, one knee up
        return merge({"hips_loc": (0, 0.5, -0.8), "hips": (-86, 0, 0), "spine": (-6, 0, 0),
                      "neck": (5, 0, 0), "head": (10, 0, -25), "jaw": (30, 0, 0),
                      "tail_0": (-70, 0, 15)},
                     arm(1, forward=5, out=80, elbow=30), arm(-1, forward=40, out=60, elbow=90),
                     leg(1, lift=50, knee=95, ankle=10), leg(-1, lift=10, knee=10, ankle=20))
    if variant == 2:    # twists and drops on its left side
        return merge({"hips_loc": (0.55, 0.0, -0.82), "hips": (0, 84, 20), "spine": (10, 0, 0),
                      "head": (0, 15, 0), "jaw": (15, 0, 0)},
                     arm(1, forward=90, out=-10, elbow=40), arm(-1, forward=40, out=-12, elbow=40),
                     leg(1, lift=30, knee=60), leg(-1, lift=10, knee=30))
    # the knees give, it kneels, then pitches forward onto its right side
    return merge({"hips_loc": (-0.2, -0.5, -0.84), "hips": (86, -12, 0), "spine": (4, 0, 0),
                  "head": (-10, 0, -35), "jaw": (25, 0, 0), "tail_0": (-60, 0, -20)},
                 arm(1, forward=180, out=20, elbow=25), arm(-1, forward=-10, out=45, elbow=15),
                 leg(1, lift=-5, knee=70, ankle=30), leg(-1, lift=5, knee=40, ankle=30))


def die(m, variant, hip_z):
    """A stagger, a fall that accelerates, a small bounce on impact, and the body at rest."""
    T = 1.6
    end = _ground_pose(variant)
    k = hip_z / 0.94
    x, y, z = end["hips_loc"]
    end["hips_loc"] = (x * k, y * k, z * k + m.girth)
    if not m.tail:
        end = {n: v for n, v in end.items() if not n.startswith("tail")}

    def f(t):
        if variant == 3:
            kneel = merge({"hips_loc": (0, -0.05 * k, -0.42 * k), "spine": (20, 0, 0),
                           "head": (20, 0, 0)},
                          leg(1, lift=80, knee=150, ankle=-30), leg(-1, lift=70, knee=140, ankle=-30),
                          arm(1, forward=10, out=10), arm(-1, forward=15, out=10))
            a = smooth(t / 0.45)
            b = ease_in((t - 0.45) / 0.45)
            p = blend(merge(m.stance, m.arms_rest), kneel, a)
            p = blend(p, end, b)
        else:
            stagger = {0: {"spine": (-15, 0, 0), "head": (-25, 0, 0)},
                       1: {"spine": (18, 0, 0), "head": (20, 0, 0)},
                       2: {"spine": (0, -15, 20), "head": (0, -20, 0)}}[variant]
            s = hump(t, 0.0, 0.18, 0.22, 0.5)
            fall = ease_in((t - 0.2) / 0.55)
            p = blend(merge(m.stance, m.arms_rest, scale(stagger, s)), end, fall)
        # The impact: the body bounces a little and settles.
        tb = t - (0.9 if variant == 3 else 0.75)
        if 0 < tb < 0.35:
            bounce = math.sin(math.pi * tb / 0.35) * 0.03 * k
            p = merge(p, {"hips_loc": (0, 0, bounce), "head": (6 * math.sin(math.pi * tb / 0.35),
                                                                0, 0)})
        return p
    return T, f, False


def stun(m):
    """Dazed: head lolls, arms drop, the knees give a little, then it gathers itself."""
    T = 1.4

    def f(t):
        w = hump(t, 0.0, 0.15, 1.1, 1.4)
        ph = TAU * t / 0.7
        d = merge({"spine": (-10 + 6 * math.sin(ph), 4 * math.sin(ph), 0),
                   "neck": (10 * math.sin(ph + 1), 12 * math.cos(ph), 0),
                   "head": (-15 + 12 * math.sin(ph + 2), 15 * math.cos(ph + 1), 0),
                   "jaw": (20, 0, 0), "hips_loc": (0, 0.05, -0.06)},
                  arm(1, forward=-10, out=5, elbow=5), arm(-1, forward=-10, out=5, elbow=5),
                  leg(1, lift=15, knee=25, ankle=-5), leg(-1, lift=8, knee=18))
        base = merge(m.stance, m.arms_rest)
        return merge(blend(base, merge(scale(m.stance, 0.3), d), w), _tail(m, t, 20))
    return T, f, False


def hit(m):
    """A short stagger back from a blow."""
    T = 0.4

    def f(t):
        w = hump(t, 0.0, 0.06, 0.1, 0.4)
        d = merge({"spine": (-18, 6, 0), "chest": (-8, 0, 0), "head": (-22, 0, 10),
                   "hips_loc": (0, 0.06, -0.02), "jaw": (15, 0, 0)},
                  arm(1, forward=-15, out=25, elbow=20), arm(-1, forward=-10, out=30, elbow=30),
                  leg(1, lift=-12, knee=15), leg(-1, lift=8, knee=10))
        return merge(m.stance, m.arms_rest, scale(d, w))
    return T, f, False


def rage(m):
    """A boss's roar: it gathers itself low, rears up with the arms high, beats the air."""
    T = 1.8

    def f(t):
        crouch = hump(t, 0.0, 0.3, 0.35, 0.55)
        up = hump(t, 0.35, 0.6, 1.4, 1.8)
        beat = math.sin(TAU * t * 4) * hump(t, 0.6, 0.7, 1.3, 1.4)
        c = merge({"spine": (25, 0, 0), "head": (10, 0, 0), "hips_loc": (0, 0, -0.1)},
                  leg(1, lift=30, knee=50), leg(-1, lift=30, knee=50),
                  arm(1, forward=10, out=30, elbow=60), arm(-1, forward=10, out=30, elbow=60))
        r = merge({"spine": (-20, 0, 0), "chest": (-12, 0, 0), "neck": (-10, 0, 0),
                   "head": (-30, 0, 0), "jaw": (45, 0, 0)},
                  scale(m.stance, -0.6),
                  arm(1, forward=140 + 15 * beat, out=35, elbow=30 + 20 * beat, fingers=40),
                  arm(-1, forward=140 - 15 * beat, out=35, elbow=30 - 20 * beat, fingers=40),
                  leg(1, out=10), leg(-1, out=10))
        return merge(m.stance, m.arms_rest, scale(c, crouch), scale(r, up),
                     _tail(m, t * 3, 30 * up), _ears(m, t * 3, 15 * up))
    return T, f, False


def leap(m, hip_z):
    """Crouch (anticipation), spring, tuck in the air, land heavy and rise."""
    T = 1.4
    k = hip_z / 0.94

    def f(t):
        crouch = hump(t, 0.0, 0.35, 0.38, 0.5)
        spring = hump(t, 0.38, 0.5, 0.52, 0.62)
        air = hump(t, 0.5, 0.62, 0.78, 0.9)
        land = hump(t, 0.85, 0.95, 1.05, 1.4)
        # Height of the hips: down, a ballistic arc, down on landing.
        hz = 0.0
        if 0.45 < t < 0.92:
            x = (t - 0.45) / 0.47
            hz = 0.9 * k * 4 * x * (1 - x)
        c = merge({"spine": (35, 0, 0), "head": (-25, 0, 0), "hips_loc": (0, 0, -0.3 * k)},
                  leg(1, lift=70, knee=110, ankle=-30), leg(-1, lift=70, knee=110, ankle=-30),
                  arm(1, forward=-40, out=20, elbow=30), arm(-1, forward=-40, out=20, elbow=30))
        s = merge({"spine": (-8, 0, 0), "head": (-15, 0, 0)},
                  leg(1, lift=-10, knee=5, ankle=40), leg(-1, lift=-10, knee=5, ankle=40),
                  arm(1, forward=150, out=20, elbow=20), arm(-1, forward=150, out=20, elbow=20))
        a = merge({"spine": (20, 0, 0), "head": (-20, 0, 0), "jaw": (35, 0, 0)},
                  leg(1, lift=85, knee=100), leg(-1, lift=60, knee=80),
                  arm(1, forward=110, out=30, elbow=40, fingers=50),
                  arm(-1, forward=110, out=30, elbow=40, fingers=50))
        l = merge({"spine": (40, 0, 0), "head": (-30, 0, 0), "hips_loc": (0, 0, -0.28 * k)},
                  leg(1, lift=65, knee=100, ankle=-25), leg(-1, lift=70, knee=105, ankle=-25),
                  arm(1, forward=60, out=40, elbow=30), arm(-1, forward=60, out=40, elbow=30))
        p = merge(m.stance, m.arms_rest, scale(c, crouch), scale(s, spring), scale(a, air),
                  scale(l, land), {"hips_loc": (0, 0, hz)}, _tail(m, t, 35))
        return p
    return T, f, False


def aim(m):
    """The police: standing, the pistol raised in both hands (held; a slight sway)."""
    T = 2.0

    def f(t):
        ph = TAU * t / T
        return merge(_aim_pose(), {"spine": (1 * math.sin(ph), 0, 0),
                                   "chest": (0, 0, 1.5 * math.sin(ph))})
    return T, f, True


def _aim_pose():
    return merge({"spine": (0, 0, 6), "chest": (-2, 0, 8), "neck": (0, 0, -6),
                  "head": (4, 0, -8)},
                 arm(-1, forward=86, out=-4, elbow=6, wrist=-4),
                 arm(1, forward=78, out=-40, elbow=28, wrist=-10, fingers=40),
                 leg(1, lift=8, knee=10, out=6), leg(-1, lift=-6, knee=6, out=6))


def shoot(m):
    """One shot from the aim: the hands kick up, the body gives, and they settle."""
    T = 0.35

    def f(t):
        k = hump(t, 0.0, 0.04, 0.06, 0.3)
        d = merge({"chest": (-4, 0, 0), "head": (-3, 0, 0)},
                  arm(-1, forward=10, elbow=6, wrist=14), arm(1, forward=8, elbow=6, wrist=10))
        return merge(_aim_pose(), scale(d, k))
    return T, f, False


def police_idle_arms():
    """Gun held low and ready, the free hand by the side."""
    return merge(arm(-1, forward=25, out=6, elbow=40, wrist=-30), arm(1, forward=6, out=6, elbow=15))


def clip_set(m, hip_z):
    """(name, seconds, fn, loop) for every clip of a figure."""
    out = []

    def add(name, made):
        T, f, loop = made
        out.append((name, T, f, loop))
    add("idle", idle(m))
    add("walk", walk(m))
    for i in range(3):
        add("run_%d" % i, run(m, i))
    if not m.police:
        for i in range(4):
            add("bite_%d" % i, bite(m, i))
    add("dodge_left", dodge(m, 1))
    add("dodge_right", dodge(m, -1))
    for i in range(4):
        add("die_%d" % i, die(m, i, hip_z))
    add("stun", stun(m))
    add("hit", hit(m))
    if m.boss:
        add("rage", rage(m))
        add("leap", leap(m, hip_z))
    if m.police:
        add("aim", aim(m))
        add("shoot", shoot(m))
    return out
