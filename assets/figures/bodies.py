"""The bodies of every figure, built around the shared rig.

`build_body(kind, p, bones)` returns a meshkit.Builder for a kind name; each kind is one plan:
proportions of the limbs, a head, clothing shells, stains. Sizes are written for a figure 1.8 m
tall and scaled by `k` = height / 1.8.
"""

import math

from mathutils import Vector, noise

import colours as C
import meshkit as mk
import palette as P
from meshkit import Chain, Station


def _torso_stations(p, bones, k, prof, col, chain_names=("hips", "spine", "chest", "neck")):
    """Stations of a torso from the crotch to the base of the neck. `prof` is
    [(u, rx, ryf, ryb)] along hips-spine-chest(-neck)."""
    ch = Chain(bones, list(chain_names), blend=0.3)
    st = [Station((0, 0.005 * k, p.hip_z - 0.075 * k), (0, 0, 1), 0.07 * k * prof[0][1] / 0.16,
                  0.05 * k, 0.06 * k, {"hips": 1.0}, col(-0.1) if callable(col) else col)]
    for u, rx, ryf, ryb in prof:
        c, t = ch.at(u)
        st.append(Station(c, (0, 0, 1), rx * k, ryf * k, ryb * k, ch.weights(u),
                          col(u) if callable(col) else col))
    return st


def _head_human(b, p, bones, k, skin, face=None, eyes=True, eye_r=0.013, glow=True):
    """A skull with jaw, brow ridge and eye sockets, an emissive eye in each socket."""
    face = face or {}
    hb = p.hip_z + p.torso + p.neck
    hs = p.head / 0.234 * 1.12  # head scale against a 1.8 m man's, a little heroic
    wide = face.get("wide", 1.0)
    jaw_f = face.get("jaw", 1.0)
    prof = [(-0.12, .042, .045, .045), (0.0, .05, .075 * jaw_f, .045), (0.14, .058, .088 * jaw_f, .06),
            (0.28, .066, .094, .082), (0.42, .071, .092, .094), (0.56, .074, .094, .1),
            (0.7, .071, .087, .097), (0.84, .06, .07, .08), (0.95, .038, .045, .05)]
    st = []
    for z, rx, ryf, ryb in prof:
        c = Vector((0, -0.012 * k * hs, hb + z * p.head))
        w = {"head": 1.0}
        if z < 0.0:
            w = {"head": 0.5, "neck": 0.5}
        st.append(Station(c, (0, 0, 1), rx * hs * k * wide, ryf * hs * k, ryb * hs * k, w, skin))
    first = len(b.v)
    b.loft(st, seg=16, cap0=False, cap1=0.012 * k * hs, tag="head")
    last = len(b.v)
    # Sockets, brow, cheekbones; the lower face follows the jaw bone.
    ez = hb + 0.44 * p.head
    ex = 0.031 * k * hs * wide
    for i in range(first, last):
        v = b.v[i]
        zf = (v.z - hb) / p.head
        front = -v.y / (0.09 * k * hs)
        if front > 0.3:
            for s in (-1, 1):
                d = ((v.x - s * ex) ** 2 + ((v.z - ez) * 1.3) ** 2) ** 0.5 / (0.024 * k * hs)
                if d < 1.0:
                    b.v[i] = b.v[i] + Vector((0, 0.012 * k * hs * (1 - d * d) * front, 0))
            if 0.52 < zf < 0.64:
                b.v[i] = b.v[i] + Vector((0, -0.012 * k * hs * face.get("brow", 1.0), 0))
        if zf < 0.22 and v.y < 0.02 * k:
            jw = min(1.0, (0.24 - zf) / 0.12) * min(1.0, (0.02 * k - v.y) / (0.05 * k))
            b.w[i] = {"jaw": jw, "head": 1 - jw}
        if front > 0.55 and 0.13 < zf < 0.2:
            b.col[i] = C.LIPS_DARK
        elif glow and front > 0.7 and 0.2 <= zf < 0.24:  # a zombie bares its teeth
            b.col[i] = C.TEETH
    # Nose and ears.
    b.blob((0, -0.1 * k * hs * face.get("nose_f", 1.0), hb + 0.34 * p.head),
           (0.013 * k * hs, 0.018 * k * hs, 0.024 * k * hs), {"head": 1.0}, skin, seg=6, rings=4)
    for s in (-1, 1):
        b.blob((s * 0.071 * k * hs * wide, 0.005 * k, hb + 0.42 * p.head),
               (0.009 * k * hs, 0.017 * k * hs, 0.027 * k * hs), {"head": 1.0}, skin, seg=6,
               rings=4)
    if eyes:
        for s in (-1, 1):
            b.blob((s * ex, -0.073 * k * hs, ez), (eye_r * k * hs,) * 3, {"head": 1.0},
                   (1, 1, 1) if glow else C.EYE_WHITE, seg=8, rings=5, mat=1 if glow else 0,
                   tag="eye")


def _neck(b, p, bones, k, r, col):
    ch = Chain(bones, ["neck", "head"], blend=0.35)
    b.chain_loft(ch, [(0.0, r * k, r * 0.95 * k), (0.6, r * 0.92 * k, r * 0.9 * k),
                      (1.25, r * 0.9 * k, r * 0.9 * k)], seg=10, col=col, cap0=False, cap1=False)


def _arm(b, p, bones, k, side, skin, r=1.0, fore=1.0, hand=1.0, stump=None, claws=False,
         fur=False, fist=False):
    s = ".L" if side > 0 else ".R"
    ch = Chain(bones, ["clavicle" + s, "upper_arm" + s, "forearm" + s, "hand" + s, "fingers" + s],
               blend=0.2, extra=None)
    prof = [(0.65, .06 * r, .06 * r), (1.0, .07 * r, .066 * r), (1.3, .062 * r, .06 * r),
            (1.75, .052 * r, .05 * r), (2.0, .047 * r, .045 * r),
            (2.3, .052 * fore, .048 * fore), (2.7, .041 * fore, .036 * fore),
            (3.0, .032 * fore, .028 * fore)]
    if stump:
        prof = [x for x in prof if x[0] < stump] + [(stump, .034 * r, .032 * r)]
        b.chain_loft(ch, [(a, x * k, y * k) for a, x, y in prof], seg=10, col=skin, cap0=False,
                     cap1=True, tag="fur" if fur else "skin")
        return
    b.chain_loft(ch, [(a, x * k, y * k) for a, x, y in prof], seg=10, col=skin, cap0=False,
                 cap1=False, tag="fur" if fur else "skin")
    # Hand: a palm and a mitten of fingers, flat across the knuckles, and a thumb.
    hp = [(2.97, .019, .034), (3.3, .022, .05), (3.9, .02, .055), (4.0, .019, .053)]
    fp = [(4.0, .019, .053), (4.4, .016, .048), (4.8, .011, .036 if not claws else .024),
          (4.98, .005, .014 if not claws else .004)]
    if fist:
        fp = [(4.0, .024, .058), (4.5, .026, .058), (4.9, .014, .036)]
    hp = [(a, x * k * hand, y * k * hand) for a, x, y in hp + fp[1:]]
    b.chain_loft(ch, hp, seg=8, col=skin, cap0=False, cap1=True, tag="skin")
    c, t = ch.at(3.35)
    b.blob(c + Vector((0, -0.03 * k * hand, -0.02 * k * hand)),
           (0.011 * k * hand, 0.011 * k * hand, 0.026 * k * hand), ch.weights(3.4), skin,
           seg=6, rings=4, axis=(0.0, -0.6, -0.8))


def _leg(b, p, bones, k, side, skin, r=1.0, shin_r=1.0, foot=None, tag="skin"):
    s = ".L" if side > 0 else ".R"
    ch = Chain(bones, ["thigh" + s, "shin" + s, "foot" + s], blend=0.2)
    prof = [(0.0, .095 * r, .095 * r), (0.3, .088 * r, .088 * r), (0.75, .068 * r, .068 * r),
            (1.0, .058 * shin_r, .062 * shin_r), (1.3, .056 * shin_r, .054 * shin_r, .068 * shin_r),
            (1.7, .041 * shin_r, .041 * shin_r), (1.97, .035 * shin_r, .037 * shin_r)]
    b.chain_loft(ch, [(q[0],) + tuple(x * k for x in q[1:]) for q in prof], seg=10, col=skin,
                 cap0=False, cap1=False, tag=tag)
    _foot(b, p, bones, k, side, foot or skin, tag="boot" if foot else tag)


def _foot(b, p, bones, k, side, col, tag="boot", wide=1.0, long=1.0):
    """A foot or boot, heel to toe, riding the foot bone."""
    s = ".L" if side > 0 else ".R"
    bone = [x for x in bones if x[0] == "foot" + s][0]
    a, t = Vector(bone[2]), Vector(bone[3])
    fwd = Vector((t.x - a.x, t.y - a.y, 0)).normalized()
    ln = p.foot * long
    st = []
    for f, rx, dn, up, w in ((-0.32, .038, .03, .035, {"foot" + s: .6, "shin" + s: .4}),
                             (0.0, .044, .045, .05, {"foot" + s: .5, "shin" + s: .5}),
                             (0.45, .047, .04, .03, {"foot" + s: 1.0}),
                             (0.85, .044, .03, .022, {"foot" + s: 1.0})):
        c = Vector((a.x, a.y, 0.0)) + fwd * (f * ln) + Vector((0, 0, a.z * 0.62 if f <= 0 else
                                                               a.z * 0.5 - f * 0.012 * k))
        if f <= 0:
            c.z = max(c.z, 0.036 * k)
        st.append(Station(c, fwd, rx * k * wide, dn * k, up * k, w, col, side=Vector((1, 0, 0))))
    # Flatten the soles onto the ground plane.
    first = len(b.v)
    b.loft(st, seg=10, cap0=0.01 * k, cap1=0.025 * k, tag=tag)
    for i in range(first, len(b.v)):
        if b.v[i].z < 0.004:
            b.v[i].z = 0.004


def _sleeve_shell(b, bones, k, side, col, end=1.45, r=1.0, jag=0.012, start=0.72):
    s = ".L" if side > 0 else ".R"
    ch = Chain(bones, ["clavicle" + s, "upper_arm" + s, "forearm" + s], blend=0.2)
    prof = [(start, .062 * r, .06 * r), (0.9, .074 * r, .07 * r), (1.0, .079 * r, .075 * r), (1.3, .075 * r, .071 * r),
            (1.75, .064 * r, .061 * r), (2.0, .06 * r, .058 * r), (2.3, .063 * r, .059 * r),
            (2.7, .053 * r, .048 * r)]
    pr = [q for q in prof if q[0] < end]
    last = [q for q in prof if q[0] >= end]
    pr.append((end,) + (last[0][1:] if last else prof[-1][1:]))
    b.chain_loft(ch, [(u, x * k, y * k) for u, x, y in pr], seg=10, col=col, cap0=False,
                 cap1=False, tag="cloth", jag_last=jag * k)


def _trouser_shell(b, p, bones, k, side, col, end=1.8, r=1.0, jag=0.0):
    s = ".L" if side > 0 else ".R"
    ch = Chain(bones, ["thigh" + s, "shin" + s], blend=0.2)
    prof = [(0.0, .11, .11), (0.3, .102, .1), (0.75, .081, .081), (1.0, .072, .075),
            (1.3, .07, .072), (1.6, .062, .062), (1.85, .058, .058)]
    pr = [q for q in prof if q[0] < end] + [(end,) + [q for q in prof if q[0] >= end][0][1:]
                                             if end < 1.85 else (end, .058, .058)]
    b.chain_loft(ch, [(u, x * k * r, y * k * r) for u, x, y in pr], seg=10, col=col,
                 cap0=False, cap1=False, tag="cloth", jag_last=jag * k)


def _pelvis_shell(b, p, bones, k, col, prof_scale=1.0, top=1.15, belt=None):
    """Trousers' seat and waist over the hips (with a belt ring at the top)."""
    pr = [(0.0, .172, .108, .12), (0.5, .17, .106, .118), (1.0, .157, .105, .105),
          (top, .155, .106, .104)]
    pr = [(u, rx * prof_scale, f * prof_scale, bk * prof_scale) for u, rx, f, bk in pr]
    st = _torso_stations(p, bones, k, pr, col)
    st[0].rx *= 1.25
    st[0].ryf *= 1.3
    st[0].ryb *= 1.3
    b.loft(st, seg=14, cap0=True, cap1=False, tag="cloth")
    if belt:
        ch = Chain(bones, ["hips", "spine", "chest"], blend=0.3)
        c, t = ch.at(top - 0.12)
        c2, _ = ch.at(top + 0.02)
        b.loft([Station(c, t, .162 * k * prof_scale, .112 * k * prof_scale, .11 * k * prof_scale,
                        ch.weights(top - 0.1), belt),
                Station(c2, t, .162 * k * prof_scale, .112 * k * prof_scale, .11 * k * prof_scale,
                        ch.weights(top), belt)], seg=14, cap0=False, cap1=False, tag="cloth")


def _shirt_shell(b, p, bones, k, col, prof, hem=0.25, jag=0.02, collar=0.075):
    st = _torso_stations(p, bones, k, [q for q in prof if q[0] >= hem], col)[1:]
    st[0].jag = jag * k
    c = st[-1].c + Vector((0, 0, 0.012 * k))
    st.append(Station(c, (0, 0, 1), collar * k, collar * k, collar * 0.9 * k,
                      {"chest": 0.5, "neck": 0.5}, col))
    b.loft(st, seg=16, cap0=False, cap1=False, tag="cloth")


HUMAN_TORSO = [(0.0, .16, .1, .112), (0.5, .158, .098, .11), (1.0, .14, .094, .094),
               (1.6, .148, .1, .094), (2.0, .165, .108, .098), (2.45, .182, .112, .104),
               (2.8, .198, .1, .1), (2.95, .165, .085, .085), (3.02, .075, .06, .058)]


def _scale_prof(prof, sx=1.0, sf=1.0, sb=1.0, belly=0.0):
    out = []
    for u, rx, f, bk in prof:
        bl = belly * math.exp(-((u - 1.4) / 0.55) ** 2)
        out.append((u, rx * sx + bl * 0.4, f * sf + bl, bk * sb))
    return out


def _stains(b, spots, tags=None):
    def f(p, col, tag):
        if tags and tag not in tags:
            return col
        for centre, radius, colour, strength in spots:
            col = mk.splat(p, col, centre, radius, colour, strength)
        return col
    b.recolour(f)


def _fur(b, k, amount=0.012, tags=("fur",)):
    """Tufted fur: pushes fur vertices out along their radial direction by a noise."""
    def f(p, tag):
        n = noise.noise(p * 23.0)
        d = Vector((p.x, p.y, 0))
        d = d.normalized() if d.length > 1e-4 else Vector((0, 0, 1))
        return d * (amount * k * max(0.0, n + 0.35))
    b.displace(f, tags)


# ---- the kinds ------------------------------------------------------------------------------


def human(b, p, bones, look):
    """Zombies, the police and the player's human skins."""
    k = p.height / 1.8
    skin = look["skin"]
    build = look.get("build", {})
    sx, belly = build.get("width", 1.0), build.get("belly", 0.0)
    limb = build.get("limb", 1.0)
    torso = _scale_prof(HUMAN_TORSO, sx, build.get("depth", 1.0), build.get("depth", 1.0), belly)
    b.loft(_torso_stations(p, bones, k, torso, skin), seg=16, cap0=True, cap1=False)
    _neck(b, p, bones, k, 0.05 * build.get("neck", 1.0), skin)
    _head_human(b, p, bones, k, skin, look.get("face"), eye_r=look.get("eye_r", 0.013),
                glow=look.get("eyes_glow", True))
    for side in (1, -1):
        stump = look.get("stump", {}).get(side)
        _arm(b, p, bones, k, side, skin, r=limb, fore=limb * build.get("fore", 1.0), stump=stump,
             claws=look.get("claws", False), fist=side < 0 and look.get("fist_right", False))
        _leg(b, p, bones, k, side, skin, r=limb * build.get("thigh", 1.0), shin_r=limb,
             foot=look.get("boots"))
    shirt = look.get("shirt")
    if shirt:
        sp = [(u, rx + .012, f + .012, bk + .012) for u, rx, f, bk in torso]
        _shirt_shell(b, p, bones, k, shirt["col"], sp, hem=shirt.get("hem", 0.25),
                     jag=shirt.get("jag", 0.02), collar=shirt.get("collar", 0.072))
        for side in (1, -1):
            end = shirt.get("sleeve", {}).get(side, shirt.get("sleeves", 1.45))
            if end:
                _sleeve_shell(b, bones, k, side, shirt["col"], end=end, r=limb,
                              jag=shirt.get("sleeve_jag", 0.012))
    trousers = look.get("trousers")
    if trousers:
        ps = 1.0 + (0.04 if belly else 0.0)
        _pelvis_shell(b, p, bones, k, trousers["col"], ps * sx ** 0.5 * 1.04, belt=trousers.get("belt"))
        for side in (1, -1):
            end = trousers.get("end", {}).get(side, trousers.get("length", 1.85))
            _trouser_shell(b, p, bones, k, side, trousers["col"], end=end,
                           r=limb * build.get("thigh", 1.0), jag=trousers.get("jag", 0.0))
    for extra in look.get("extras", []):
        extra(b, p, bones, k)
    stains = list(look.get("stains", []))
    for side in look.get("stump", {}):  # the torn end of a missing forearm, bloody
        el = [x for x in bones if x[0] == "forearm" + (".L" if side > 0 else ".R")][0][2]
        stains.append((el, 0.07 * k, P.BLOOD_DARK, 1.0))
    _stains(b, stains)
    if look.get("hair"):
        _hair(b, p, k, look["hair"])
    return b


def _hair(b, p, k, col):
    hb = p.hip_z + p.torso + p.neck
    hs = p.head / 0.234 * 1.12

    def f(pt, c, tag):
        if tag != "head":
            return c
        zf = (pt.z - hb) / p.head
        if zf > 0.68 - 0.25 * max(0.0, pt.y / (0.1 * k * hs)) and pt.y > -0.07 * k * hs:
            n = noise.noise(pt * 30)
            return c if n > 0.45 else col
        return c
    b.recolour(f)


def police_cap(b, p, bones, k):
    hb = p.hip_z + p.torso + p.neck
    hs = p.head / 0.234 * 1.12
    z0 = hb + 0.7 * p.head
    w = {"head": 1.0}
    cy = -0.012 * k * hs
    st = [Station((0, cy, z0), (0, 0, 1), .079 * k * hs, .1 * k * hs, .104 * k * hs, w, P.POLICE_CAP),
          Station((0, cy, z0 + 0.055 * k * hs), (0, 0, 1), .084 * k * hs, .11 * k * hs,
                  .11 * k * hs, w, P.POLICE_CAP),
          Station((0, cy - 0.008 * k, z0 + 0.095 * k * hs), (0, 0, 1), .094 * k * hs,
                  .13 * k * hs, .112 * k * hs, w, P.POLICE_CAP)]
    b.loft(st, seg=14, cap0=False, cap1=0.005 * k, tag="cloth")
    # The peak, and a gold band badge.
    st = [Station((0, cy - 0.085 * k * hs, z0 + 0.01 * k), (0, -1, 0.25), .08 * k * hs, .004 * k,
                  .006 * k, w, C.LEATHER),
          Station((0, cy - 0.15 * k * hs, z0 - 0.005 * k), (0, -1, 0.35), .07 * k * hs, .003 * k,
                  .004 * k, w, C.LEATHER)]
    b.loft(st, seg=8, cap0=True, cap1=True, tag="cloth")
    b.blob((0, cy - 0.118 * k * hs, z0 + 0.06 * k * hs), (0.014 * k, 0.006 * k, 0.016 * k), w,
           P.POLICE_BADGE, seg=6, rings=4, mat=1, tag="badge")


def police_badge(b, p, bones, k):
    z = p.hip_z + 0.78 * p.torso
    b.blob((0.07 * k, -0.128 * k, z), (0.016 * k, 0.008 * k, 0.02 * k),
           {"chest": 1.0}, P.POLICE_BADGE, seg=6, rings=4, mat=1, tag="badge")


def pistol(b, p, bones, k):
    """A pistol in the right fist. At rest the arm hangs, so the barrel points down along it
    and the grip goes back into the fist; raising the arm levels the gun."""
    g = [x for x in bones if x[0] == "gun"][0]
    a = Vector(g[2])
    w = {"gun": 1.0}
    b._flat = True
    down = Vector((0, 0, -1))
    sd = Vector((1, 0, 0))
    st = [Station(a + Vector((0, -0.045 * k, 0.035 * k)), down, .017 * k, .022 * k, .022 * k, w,
                  P.GUN_METAL_LIGHT, side=sd),
          Station(a + Vector((0, -0.045 * k, -0.2 * k)), down, .017 * k, .022 * k, .022 * k, w,
                  P.GUN_METAL_LIGHT, side=sd)]
    b.loft(st, seg=4, phase=0.5, tag="hard")
    back = Vector((0, 1, 0.15)).normalized()
    st = [Station(a + Vector((0, -0.03 * k, 0.0)), back, .015 * k, .026 * k, .026 * k, w,
                  P.GUN_METAL, side=sd),
          Station(a + Vector((0, 0.08 * k, 0.014 * k)), back, .015 * k, .024 * k, .024 * k, w,
                  P.GUN_METAL, side=sd)]
    b.loft(st, seg=4, phase=0.5, tag="hard")
    b._flat = False


def torn_holes(b, rate=0.12):
    """Darkens random patches of cloth as rips showing the lining."""
    def f(pt, col, tag):
        if tag != "cloth":
            return col
        n = noise.noise(pt * 11.0 + Vector((3.1, 0, 0)))
        return mk.mul3(col, 0.45) if n > 1 - rate * 4 else col
    b.recolour(f)


def roamer_coat(b, p, bones, k):
    """A long open coat flaring to the knees over the trousers."""
    ch_t = Chain(bones, ["hips", "spine", "chest", "neck"], blend=0.3)
    st = []
    for side in (1, -1):
        s = ".L" if side > 0 else ".R"
        lg = Chain(bones, ["thigh" + s, "shin" + s], blend=0.3)
        c0, _ = lg.at(0.05)
        c1, _ = lg.at(0.85)
        cx = c0.x
        # Each coat skirt panel hangs from the hips and follows its thigh.
        st = [Station((cx * 0.9, c0.y, p.hip_z + 0.03 * k), (0, 0, -1), .115 * k, .12 * k, .13 * k,
                      {"hips": 0.7, "thigh" + s: 0.3}, C.COAT),
              Station((c1.x * 1.3, c1.y + 0.01 * k, c1.z), (0, 0.05, -1), .11 * k, .13 * k, .15 * k,
                      {"thigh" + s: 1.0}, C.COAT, jag=0.03 * k)]
        b.loft(st, seg=10, cap0=False, cap1=False, tag="cloth")


def bald_patch(b, p, bones, k):
    pass


# ---- bosses ---------------------------------------------------------------------------------


def piggy(b, p, bones, look):
    k = p.height / 2.2 * 1.22
    hs = p.head / 0.234
    skin = look.get("skin", P.PIGGY_SKIN)
    torso = [(0.0, .2, .15, .15), (0.5, .235, .2, .16), (1.0, .27, .26, .17),
             (1.5, .28, .285, .175), (2.0, .265, .25, .17), (2.45, .24, .19, .16),
             (2.8, .22, .13, .14), (2.95, .16, .1, .1), (3.02, .09, .08, .075)]
    b.loft(_torso_stations(p, bones, k, torso, skin), seg=18, cap0=True, cap1=False)
    _neck(b, p, bones, k, 0.085, skin)
    hb = p.hip_z + p.torso + p.neck
    # A big round head with a snout, small ears and small glowing eyes.
    st = []
    for z, rx, ryf, ryb in ((-0.1, .08, .09, .08), (0.05, .1, .12, .09), (0.25, .115, .13, .105),
                            (0.45, .118, .125, .11), (0.65, .11, .11, .105), (0.82, .085, .085, .08),
                            (0.95, .05, .05, .05)):
        w = {"head": 1.0} if z >= 0 else {"head": .5, "neck": .5}
        st.append(Station((0, 0, hb + z * p.head), (0, 0, 1), rx * k * hs, ryf * k * hs,
                          ryb * k * hs, w, skin))
    first = len(b.v)
    b.loft(st, seg=16, cap0=False, cap1=0.01 * k, tag="head")
    for i in range(first, len(b.v)):
        v = b.v[i]
        zf = (v.z - hb) / p.head
        if zf < 0.22 and v.y < 0:
            b.w[i] = {"jaw": min(1.0, (0.25 - zf) / 0.15), "head": 1 - min(1.0, (0.25 - zf) / 0.15)}
        if -v.y > 0.09 * k * hs and 0.1 < zf < 0.16:
            b.col[i] = C.LIPS_DARK
    sz = hb + 0.33 * p.head
    st = [Station((0, -0.1 * k * hs, sz), (0, -1, 0), .055 * k * hs, .045 * k * hs, .045 * k * hs,
                  {"head": 1.0}, skin, side=Vector((1, 0, 0))),
          Station((0, -0.165 * k * hs, sz), (0, -1, 0), .058 * k * hs, .046 * k * hs, .046 * k * hs,
                  {"head": 1.0}, C.PIG_SNOUT, side=Vector((1, 0, 0)))]
    b.loft(st, seg=12, cap0=False, cap1=0.004 * k, tag="snout")
    for s in (-1, 1):
        b.blob((s * 0.02 * k * hs, -0.17 * k * hs, sz), (0.01 * k, 0.004 * k, 0.014 * k),
               {"head": 1.0}, C.LIPS_DARK, seg=6, rings=3)
        b.blob((s * 0.05 * k * hs, -0.112 * k * hs, hb + 0.52 * p.head), (0.014 * k * hs,) * 3,
               {"head": 1.0}, (1, 1, 1), seg=8, rings=5, mat=1, tag="eye")
        # Ears: flaps tipped forward.
        e0 = Vector((s * 0.085 * k * hs, 0.01 * k, hb + 0.78 * p.head))
        d = Vector((s * 0.5, -0.55, 0.55)).normalized()
        b.loft([Station(e0, d, .04 * k * hs, .012 * k, .012 * k, {"head": 1.0}, skin,
                        side=Vector((0, 0, 1)).cross(d).normalized()),
                Station(e0 + d * 0.07 * k * hs, d, .028 * k * hs, .006 * k, .006 * k, {"head": 1.0},
                        C.PIG_SNOUT, side=Vector((0, 0, 1)).cross(d).normalized())],
               seg=6, cap0=True, cap1=0.025 * k * hs, tag="skin")
    for side in (1, -1):
        _arm(b, p, bones, k, side, skin, r=1.85, fore=1.85, hand=1.6, fist=True)
        _leg(b, p, bones, k, side, skin, r=1.65, shin_r=1.55, foot=C.NAIL)
        _trouser_shell(b, p, bones, k, side, P.CLOTH_TROUSERS, end=0.75, r=1.62, jag=0.02)
    _pelvis_shell(b, p, bones, k, P.CLOTH_TROUSERS, prof_scale=1.38)
    # The butcher's apron over the belly.
    ch = Chain(bones, ["hips", "spine", "chest"], blend=0.3)
    st = []
    for u, rx, f in ((-0.75, .21, .19), (-0.3, .22, .2), (0.3, .24, .225), (1.0, .275, .275),
                     (1.5, .285, .3),
                     (2.1, .27, .265), (2.45, .245, .205)):
        c, t = ch.at(max(u, 0.0))
        if u < 0:
            c = c + Vector((0, -0.03 * k, u * 0.28 * k))
        st.append(Station(c, (0, 0, 1), rx * k, f * k, 0.12 * k, ch.weights(max(u, 0)), C.APRON,
                          jag=0.02 * k if u < 0 else 0))
    first = len(b.v)
    b.loft(st, seg=18, cap0=False, cap1=False, tag="cloth")
    # Keep only the apron's front: fold its back half inside the body.
    for i in range(first, len(b.v)):
        if b.v[i].y > -0.02 * k:
            b.v[i].y = min(b.v[i].y, 0.02 * k) * 0.2 - 0.05 * k
    z = p.hip_z
    _stains(b, [((0, -0.3 * k, z + 0.2 * k), 0.2 * k, P.BLOOD_DARK, 0.9),
                ((0.1 * k, -0.28 * k, z + 0.45 * k), 0.1 * k, P.BLOOD, 0.8),
                ((0, -0.15 * k, hb + 0.12 * p.head), 0.09 * k, P.BLOOD_DARK, 0.9)])
    return b


def gorilla(b, p, bones, look):
    k = p.height / 2.4 * 1.33
    fur = look.get("skin", C.GORILLA_FUR_LIT)
    face = C.GORILLA_FACE
    torso = [(0.0, .18, .13, .15), (0.5, .2, .15, .17), (1.0, .23, .17, .2), (1.5, .27, .2, .23),
             (2.0, .31, .23, .25), (2.45, .33, .24, .25), (2.8, .3, .18, .22), (2.95, .22, .13, .16),
             (3.05, .11, .09, .1)]

    def tcol(u):
        return face if 1.6 < u < 2.6 else fur
    st = _torso_stations(p, bones, k, torso, fur)
    first = len(b.v)
    b.loft(st, seg=18, cap0=True, cap1=False, tag="fur")
    for i in range(first, len(b.v)):  # a bare grey chest and a silvered back
        v = b.v[i]
        if v.y < -0.12 * k and p.hip_z + 0.35 * p.torso < v.z < p.hip_z + 0.85 * p.torso:
            b.col[i] = face
            b.tag[i] = "skin"
        elif v.y > 0.05 * k and v.z < p.hip_z + 0.8 * p.torso:
            b.col[i] = C.GORILLA_SILVER
    _neck(b, p, bones, k, 0.11, fur)
    hb = p.hip_z + p.torso + p.neck
    hs = p.head / 0.234
    st = []
    for z, rx, ryf, ryb, col in ((-0.1, .09, .1, .1, fur), (0.05, .095, .13, .1, face),
                                 (0.22, .1, .14, .11, face), (0.4, .1, .115, .115, face),
                                 (0.55, .1, .13, .12, fur), (0.7, .09, .1, .115, fur),
                                 (0.88, .065, .07, .09, fur), (1.0, .03, .035, .05, fur)):
        w = {"head": 1.0} if z >= 0 else {"head": .5, "neck": .5}
        st.append(Station((0, 0, hb + z * p.head), (0, 0, 1), rx * k * hs, ryf * k * hs,
                          ryb * k * hs, w, col))
    first = len(b.v)
    b.loft(st, seg=16, cap0=False, cap1=0.01 * k, tag="head")
    ez = hb + 0.46 * p.head
    for i in range(first, len(b.v)):
        v = b.v[i]
        zf = (v.z - hb) / p.head
        if zf < 0.25 and v.y < 0:
            jw = min(1.0, (0.28 - zf) / 0.15)
            b.w[i] = {"jaw": jw, "head": 1 - jw}
        if -v.y > 0.1 * k * hs and 0.14 < zf < 0.2:
            b.col[i] = C.LIPS_DARK
        if -v.y > 0.05 * k * hs:
            for s in (-1, 1):
                d = ((v.x - s * 0.04 * k * hs) ** 2 + ((v.z - ez) * 1.4) ** 2) ** 0.5 / (0.03 * k * hs)
                if d < 1:
                    b.v[i] = b.v[i] + Vector((0, 0.02 * k * hs * (1 - d * d), 0))
    for s in (-1, 1):
        b.blob((s * 0.04 * k * hs, -0.095 * k * hs, ez), (0.013 * k * hs,) * 3, {"head": 1.0},
               (1, 1, 1), seg=8, rings=5, mat=1, tag="eye")
    # A jutting muzzle (on the jaw below the lip) and a heavy brow ridge.
    b.blob((0, -0.13 * k * hs, hb + 0.2 * p.head), (0.07 * k * hs, 0.05 * k * hs, 0.05 * k * hs),
           {"head": 0.6, "jaw": 0.4}, C.GORILLA_MUZZLE, seg=10, rings=6)
    b.blob((0, -0.11 * k * hs, hb + 0.58 * p.head), (0.085 * k * hs, 0.03 * k * hs,
                                                     0.022 * k * hs),
           {"head": 1.0}, face, seg=10, rings=5)
    for side in (1, -1):
        _arm(b, p, bones, k, side, fur, r=2.0, fore=2.4, hand=1.9, fist=True, fur=True)
        _leg(b, p, bones, k, side, fur, r=1.6, shin_r=1.5, foot=face, tag="fur")
    _fur(b, k, 0.032)
    hb = p.hip_z + p.torso + p.neck
    _stains(b, [((0, -0.2 * k, p.hip_z + 0.7 * p.torso), 0.13 * k, P.BLOOD_DARK, 0.8),
                ((0, -0.15 * k, hb + 0.1 * p.head), 0.07 * k, P.BLOOD_DARK, 0.9)])
    return b


def foxy(b, p, bones, look):
    k = p.height / 2.0 * 1.11
    fur = look.get("skin", P.FOXY_FUR)
    white, dark = C.FUR_FOX_WHITE, C.FUR_FOX_DARK
    torso = [(0.0, .14, .09, .1), (0.5, .14, .09, .1), (1.0, .115, .085, .085),
             (1.6, .125, .1, .085), (2.0, .145, .115, .09), (2.45, .16, .115, .1),
             (2.8, .16, .09, .09), (2.95, .11, .07, .07), (3.02, .06, .055, .05)]
    first = len(b.v)
    b.loft(_torso_stations(p, bones, k, torso, fur), seg=16, cap0=True, cap1=False, tag="fur")
    for i in range(first, len(b.v)):
        if b.v[i].y < -0.06 * k and b.v[i].z > p.hip_z + 0.4 * p.torso:
            b.col[i] = white
    _neck(b, p, bones, k, 0.055, fur)
    hb = p.hip_z + p.torso + p.neck
    hs = p.head / 0.234
    st = []
    for z, rx, ryf, ryb in ((-0.1, .05, .06, .055), (0.1, .065, .08, .07), (0.3, .075, .085, .085),
                            (0.5, .078, .08, .088), (0.7, .065, .065, .075), (0.88, .04, .04, .05)):
        w = {"head": 1.0} if z >= 0 else {"head": .5, "neck": .5}
        st.append(Station((0, 0, hb + z * p.head), (0, 0, 1), rx * k * hs, ryf * k * hs,
                          ryb * k * hs, w, fur))
    b.loft(st, seg=14, cap0=False, cap1=0.01 * k, tag="head")
    # The long muzzle: upper snout on the head, lower jaw on the jaw bone.
    mz = hb + 0.32 * p.head
    for part, dz, rr, bone, cols in (("upper", 0.012, 1.0, "head", (fur, fur, white, dark)),
                                     ("lower", -0.03, 0.7, "jaw", (white, white, white, white))):
        pts = [(-0.06, .05, .04), (-0.12, .04, .032), (-0.18, .026, .022), (-0.225, .012, .012)]
        st = []
        for (y, rx, rz), c in zip(pts, cols):
            st.append(Station((0, y * k * hs, mz + dz * k * hs + (y + 0.06) * 0.12 * k * hs),
                              (0, -1, -0.1), rx * k * hs * rr, rz * k * hs * rr, rz * k * hs * rr,
                              {bone: 1.0}, c, side=Vector((1, 0, 0))))
        b.loft(st, seg=10, cap0=False, cap1=0.006 * k, tag="snout")
    b.blob((0, -0.25 * k * hs, mz + 0.008 * k), (0.013 * k, 0.012 * k, 0.011 * k), {"head": 1.0},
           dark, seg=6, rings=4)
    for s in (-1, 1):  # white cheek ruffs
        b.blob((s * 0.05 * k * hs, -0.045 * k * hs, hb + 0.2 * p.head),
               (0.02 * k * hs, 0.03 * k * hs, 0.03 * k * hs), {"head": 0.7, "jaw": 0.3}, white,
               seg=8, rings=5, tag="fur")
    for s in (-1, 1):
        b.blob((s * 0.04 * k * hs, -0.075 * k * hs, hb + 0.48 * p.head),
               (0.013 * k * hs, 0.01 * k * hs, 0.009 * k * hs), {"head": 1.0}, (1, 1, 1), seg=8,
               rings=5, mat=1, tag="eye")
        # Tall pointed ears along the ear bones.
        sx = ".L" if s > 0 else ".R"
        eb = [x for x in bones if x[0] == "ear" + sx][0]
        a, t = Vector(eb[2]), Vector(eb[3])
        d = (t - a).normalized()
        side = Vector((0, 1, 0)).cross(d).normalized()
        b.loft([Station(a - d * 0.01 * k, d, .045 * k, .015 * k, .012 * k, {"ear" + sx: 1.0}, fur,
                        side=side),
                Station(a.lerp(t, 0.5), d, .03 * k, .01 * k, .008 * k, {"ear" + sx: 1.0}, fur,
                        side=side),
                Station(a.lerp(t, 0.85), d, .012 * k, .005 * k, .004 * k, {"ear" + sx: 1.0}, dark,
                        side=side)], seg=6, cap0=True, cap1=float((t - a).length * 0.15))
    for side in (1, -1):
        def limb_col(u, f=fur):
            return dark if u > 1.9 else f
        _arm(b, p, bones, k, side, fur, r=0.9, fore=0.85, hand=0.9, claws=True, fur=True)
        _leg(b, p, bones, k, side, fur, r=1.0, shin_r=0.85, foot=dark, tag="fur")
    # Dark socks on the forearms and shins.
    def socks(pt, col, tag):
        if tag in ("fur", "skin", "boot") and pt.z < 0.2 * p.height:
            return dark
        return col
    b.recolour(socks)
    for i in range(len(b.v)):
        pass
    # A bushy tail with a white tip.
    ch = Chain(bones, ["tail_0", "tail_1", "tail_2"], blend=0.3)
    b.chain_loft(ch, [(0.0, .04 * k, .04 * k), (0.6, .08 * k, .08 * k), (1.4, .1 * k, .1 * k),
                      (2.2, .08 * k, .08 * k), (2.7, .05 * k, .05 * k), (3.0, .01 * k, .01 * k)],
                 seg=10, col=lambda u: white if u > 2.3 else fur, cap0=True, cap1=True, tag="fur")
    _fur(b, k, 0.024)
    _stains(b, [((0, -0.2 * k * hs, mz - 0.02 * k), 0.06 * k, P.BLOOD_DARK, 0.9),
                ((0.05 * k, -0.12 * k, p.hip_z + 0.8 * p.torso), 0.07 * k, P.BLOOD_DARK, 0.8)])
    return b
