"""Pick-ups and the things of a run: the explosive barrel, the crate, the four pick-up boxes,
the four resources, the supply case and the helicopter.

    blender -b --factory-startup --python assets/props/make_pickups.py -- [NAME ...]

Static props stand on the origin (base at z = 0) with their front toward -Y; sizes follow the
pick-ups in the scenes. The helicopter is rigged: bones `root`, `rotor`, `tail_rotor`, clip
`spin` (a seamless loop) and `idle`.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit as K  # noqa: E402
from kit import P  # noqa: E402

import materials as M  # noqa: E402
import palette as C  # noqa: E402


def cross(name, f, z, x, size, thick, color, plane="front", material=None):
    """A flat cross (the medical mark) on a face: "front" faces -Y, "top" faces up."""
    a, t = size / 2, thick
    if plane == "front":
        return [K.box(name + "_v", (f, z - a, x - a / 3), (f + t, z + a, x + a / 3), color,
                      material=material),
                K.box(name + "_h", (f, z - a / 3, x - a), (f + t, z + a / 3, x + a), color,
                      material=material)]
    return [K.box(name + "_v", (f - a, z, x - a / 3), (f + a, z + t, x + a / 3), color,
                  material=material),
            K.box(name + "_h", (f - a / 3, z, x - a), (f + a / 3, z + t, x + a), color,
                  material=material)]


def make_barrel():
    """The explosive barrel: a red steel drum with rolled hoops, a hazard band and a bung."""
    parts = []
    r, h = 0.4, 1.2
    prof = [(0.0, 0.0), (r - 0.02, 0.0), (r, 0.02), (r, h - 0.02), (r - 0.02, h), (0.0, h)]
    parts.append(K.lathe("drum", prof, C.BARREL_RED, segs=16, gradient=(0.7, 1.05),
                         smooth=True))
    for z in (0.04, 0.4, 0.8, 1.16):
        parts.append(K.lathe(f"hoop{z}", [(r - 0.005, z - 0.025), (r + 0.018, z - 0.012),
                                          (r + 0.018, z + 0.012), (r - 0.005, z + 0.025)],
                             C.BARREL_RED, segs=16, gradient=(0.75, 0.8)))
    parts.append(K.lathe("band", [(r + 0.002, 0.5), (r + 0.004, 0.52), (r + 0.004, 0.68),
                                  (r + 0.002, 0.7)], C.WARNING_YELLOW, segs=16))
    # Hazard diamonds on the band, front and back.
    for side in (-1, 1):
        d = 0.075
        parts.append(K.front(f"mark{side}", [(-d, 0.6), (0, 0.6 + d), (d, 0.6), (0, 0.6 - d)],
                             0.02, C.GUN_RUBBER, f=side * -(r + 0.004)))
    parts.append(K.lathe("lid", [(0.0, h), (r - 0.03, h), (r - 0.03, h + 0.012), (0.0, h + 0.012)],
                         C.GUN_METAL_LIGHT, segs=16))
    parts.append(K.cyl("bung", (0.15, h, 0.18), 0.03, 0.045, C.GUN_METAL, axis="z", segs=8))
    parts.append(K.cyl("vent", (-0.15, h, -0.2), 0.02, 0.025, C.GUN_METAL, axis="z", segs=8))
    # A dribble of rust and a dent keep it from being a clean cylinder.
    parts.append(K.box_c("rust", (-0.2, 0.2, 0.345), (0.015, 0.12, 0.3), C.RUST,
                         rot=(0, 0, 60)))
    K.finish_static("barrel", parts, ao=0.3)


def make_crate():
    """A wooden crate, 1.2 m: planks, corner posts and diagonal braces on every side."""
    parts = []
    s = 1.2
    a = s / 2
    parts.append(K.box("core", (-a + 0.02, 0.02, -a + 0.02), (a - 0.02, s - 0.02, a - 0.02),
                       C.WOOD_DARK))
    # Planks on each vertical face, with small gaps between.
    n = 5
    for face in range(4):
        for i in range(n):
            z0 = 0.03 + i * (s - 0.06) / n
            z1 = z0 + (s - 0.06) / n - 0.012
            if face in (0, 1):
                f = -a if face == 0 else a
                parts.append(K.box(f"plank{face}{i}", (f - 0.025 * (1 if face == 0 else -1), z0,
                                                        -a + 0.06),
                                   (f, z1, a - 0.06), C.WOOD_CRATE, jitter=0.08))
            else:
                x = -a if face == 2 else a
                parts.append(K.box(f"plank{face}{i}", (-a + 0.06, z0, x),
                                   (a - 0.06, z1, x - 0.025 * (1 if face == 2 else -1)),
                                   C.WOOD_CRATE, jitter=0.08))
    for i in range(n):
        z = -a + 0.06 + i * (s - 0.12) / n
        parts.append(K.box(f"top{i}", (z, s - 0.02, -a + 0.04), (z + (s - 0.12) / n - 0.012, s,
                                                                   a - 0.04), C.WOOD_CRATE,
                           jitter=0.08))
    for fx in (-1, 1):
        for xx in (-1, 1):
            parts.append(K.box(f"post{fx}{xx}", (fx * a - 0.07 * fx, 0, xx * a - 0.07 * xx),
                               (fx * a + 0.01 * fx, s, xx * a + 0.01 * xx), C.WOOD_DARK,
                               bevel=0.01))
    # Rims around top and bottom and a diagonal brace on each side.
    brace_len = math.hypot(s - 0.14, s - 0.14)
    ang = 45.0
    for f, xoff, rot in ((-a - 0.035, 0, (0, ang, 0)), (a + 0.035, 0, (0, -ang, 0))):
        parts.append(K.box_c(f"brace{f}", (f, s / 2, xoff), (brace_len, 0.04, 0.12),
                             C.WOOD_DARK, rot=rot))
    for x, rot in ((-a - 0.035, (ang, 0, 0)), (a + 0.035, (-ang, 0, 0))):
        parts.append(K.box_c(f"bracex{x}", (0, s / 2, x), (0.04, brace_len, 0.12), C.WOOD_DARK,
                             rot=rot))
    for z in (0.0, s - 0.1):
        for f in (-1, 1):
            parts.append(K.box(f"rimf{z}{f}", (f * a - 0.04 * f, z, -a), (f * a + 0.01 * f, z + 0.1, a),
                               C.WOOD_DARK))
            parts.append(K.box(f"rimx{z}{f}", (-a, z, f * a - 0.04 * f), (a, z + 0.1, f * a + 0.01 * f),
                               C.WOOD_DARK))
    # A stencilled mark on the front.
    parts.append(K.box("stencil", (a + 0.03, 0.5, -0.18), (a + 0.026, 0.62, 0.18),
                       C.WARNING_YELLOW))
    K.finish_static("crate", parts, ao=0.25)


def latch_pair(prefix, f_front, z, xs, color):
    return [K.box(f"{prefix}{x}", (f_front + 0.012, z - 0.03, x - 0.02), (f_front, z + 0.03,
                                                                           x + 0.02), color,
                  bevel=0.003) for x in xs]


def make_box_ammo():
    """An open steel ammunition can: olive, its lid swung up behind, rows of brass rounds
    standing in it with their tips showing, so even its outline says ammunition."""
    parts = []
    w, d, h = 0.55, 0.32, 0.26  # across, deep, high
    parts.append(K.box("can", (-d / 2, 0.0, -w / 2), (d / 2, h, w / 2), C.AMMO_OLIVE,
                       bevel=0.012, gradient=(0.8, 1.05)))
    parts.append(K.box("rim", (-d / 2 - 0.006, h - 0.03, -w / 2 - 0.006),
                       (d / 2 + 0.006, h, w / 2 + 0.006), C.AMMO_GREEN))
    parts.append(K.box("inside", (-d / 2 + 0.015, h - 0.004, -w / 2 + 0.015),
                       (d / 2 - 0.015, h + 0.001, w / 2 - 0.015), C.GUN_RUBBER))
    # The lid, hinged at the back and swung up past upright.
    parts.append(K.box_c("lid", (-d / 2 - 0.03, h + d / 2 - 0.02, 0), (w + 0.016, 0.03, d),
                         C.AMMO_GREEN, rot=(-14, 0, 0), bevel=0.006))
    parts.append(K.box_c("lid_handle", (-d / 2 - 0.065, h + d / 2 - 0.02, 0), (0.22, 0.02, 0.03),
                         C.GUN_METAL, rot=(-14, 0, 0)))
    parts.append(K.box("clamp", (d / 2 + 0.02, h - 0.1, -0.05), (d / 2 + 0.004, h + 0.005, 0.05),
                       C.GUN_METAL_LIGHT, bevel=0.004))
    # Two rows of rounds: brass cases and copper tips.
    for row, f in enumerate((-0.06, 0.06)):
        for i in range(6):
            x = -0.2 + i * 0.08 + (0.04 if row else 0.0)
            if x > 0.23:
                continue
            parts.append(K.cyl(f"case{row}{i}", (f, h - 0.05, x), 0.1, 0.018, C.BRASS, axis="z",
                               segs=6))
            parts.append(K.cyl(f"tip{row}{i}", (f, h + 0.05, x), 0.045, 0.0165, C.RUST, axis="z",
                               radius2=0.004, segs=6))
    for side in (-1, 1):
        parts.append(K.box(f"rib{side}", (-d / 2 + 0.03, 0.03, side * (w / 2 + 0.004)),
                           (d / 2 - 0.03, h - 0.06, side * (w / 2 - 0.004)), C.AMMO_OLIVE))
    parts.append(K.box("stencil", (d / 2 + 0.003, 0.07, -0.16), (d / 2, 0.15, 0.16),
                       C.WARNING_YELLOW))
    K.finish_static("box_ammo", parts, ao=0.12)


def make_box_battery():
    """A big battery cell: a cyan jacket with a glowing charge band, a bright cap and a
    terminal on top, a black base."""
    parts = []
    r, h = 0.09, 0.36
    glow = M.emissive_material("battery_glow", C.BATTERY_CYAN, 1.5)
    parts.append(K.lathe("base", [(0.0, 0.0), (r, 0.0), (r + 0.004, 0.04), (0.0, 0.04)],
                         C.GUN_RUBBER, segs=16))
    parts.append(K.lathe("jacket", [(r, 0.04), (r, h - 0.05), (0.0, h - 0.05)], C.BATTERY_BLUE,
                         segs=16, gradient=(0.8, 1.1)))
    parts.append(K.lathe("band", [(r + 0.003, 0.12), (r + 0.003, 0.2), ], C.BATTERY_CYAN,
                         segs=16, material=glow))
    parts.append(K.lathe("cap", [(r, h - 0.05), (r + 0.004, h - 0.05), (r, h - 0.01),
                                 (0.0, h - 0.01)], C.GUN_METAL_LIGHT, segs=16))
    parts.append(K.cyl("terminal", (0, h - 0.01, 0), 0.03, 0.03, C.CHROME, axis="z", segs=10))
    # A lightning mark on the front, in the cap colour.
    bolt = [(-0.02, 0.31), (0.015, 0.31), (0.0, 0.27), (0.025, 0.27), (-0.02, 0.21),
            (-0.005, 0.255), (-0.03, 0.255)]
    parts.append(K.front("mark", bolt, 0.01, C.WARNING_YELLOW, f=r + 0.001))
    K.finish_static("box_battery", parts, ao=0.08)


def make_box_grenade():
    """A wooden grenade crate: green boards, rope handles, a yellow band and a stencilled
    grenade on the front."""
    parts = []
    w, d, h = 0.5, 0.36, 0.28
    parts.append(K.box("body", (-d / 2, 0.0, -w / 2), (d / 2, h - 0.04, w / 2), C.GRENADE_OLIVE,
                       bevel=0.008, jitter=0.06))
    parts.append(K.box("lid", (-d / 2 - 0.01, h - 0.045, -w / 2 - 0.01),
                       (d / 2 + 0.01, h, w / 2 + 0.01), C.AMMO_GREEN, bevel=0.008))
    for z in (0.06, 0.13):
        parts.append(K.box(f"board{z}", (-d / 2 - 0.004, z, -w / 2), (d / 2 + 0.004, z + 0.008,
                                                                       w / 2), C.WOOD_DARK))
    parts.append(K.box("band", (-d / 2 - 0.006, 0.0, -0.04), (d / 2 + 0.006, h + 0.004, 0.04),
                       C.WARNING_YELLOW))
    for side in (-1, 1):
        parts.append(K.torus(f"rope{side}", (0.0, 0.16, side * (w / 2 + 0.004)), 0.035, 0.008,
                             C.SAND_MOON, axis="x", segs=10, rsegs=5))
    # The stencilled grenade: an oval body and a lever.
    for i, x in enumerate((-0.14, 0.14)):
        parts.append(K.sphere(f"icon{i}", (d / 2 + 0.004, 0.115, x), 0.05, C.WARNING_YELLOW,
                              scale=(0.8, 0.15, 1.05), segs=10, rings=6, smooth=False))
        parts.append(K.box(f"icon_cap{i}", (d / 2 + 0.01, 0.165, x - 0.015), (d / 2, 0.19, x + 0.015),
                           C.WARNING_YELLOW))
        parts.append(K.box(f"icon_lever{i}", (d / 2 + 0.01, 0.1, x + 0.03), (d / 2, 0.185, x + 0.042),
                           C.WARNING_YELLOW))
    # A grenade standing on the lid: the crate's outline names what is in it.
    gz = h + 0.055
    parts.append(K.lathe("g_body", [(0.0, gz - 0.055), (0.02, gz - 0.053), (0.034, gz - 0.042),
                                    (0.04, gz - 0.02), (0.041, gz + 0.005), (0.037, gz + 0.028),
                                    (0.026, gz + 0.045), (0.0, gz + 0.05)], C.GRENADE_OLIVE,
                         segs=10, centre=(0.02, 0, 0.08)))
    for i in range(3):
        z = gz - 0.025 + i * 0.022
        parts.append(K.lathe(f"g_band{i}", [(0.04, z - 0.003), (0.044, z), (0.04, z + 0.003)],
                             C.GUN_DRAB, segs=10, centre=(0.02, 0, 0.08)))
    parts.append(K.cyl("g_fuze", (0.02, gz + 0.045, 0.08), 0.025, 0.013, C.GUN_METAL_LIGHT,
                       axis="z", segs=8))
    parts.append(K.prism("g_spoon", [(0.014, gz + 0.07), (0.03, gz + 0.07), (0.06, gz + 0.02),
                                     (0.062, gz - 0.02), (0.056, gz - 0.02), (0.054, gz + 0.018),
                                     (0.027, gz + 0.062), (0.014, gz + 0.064)], 0.014,
                         C.GUN_METAL_LIGHT, x=0.08))
    parts.append(K.torus("g_ring", (0.0, gz + 0.06, 0.06), 0.013, 0.002, C.BRASS, axis="x",
                         segs=10, rsegs=4))
    K.finish_static("box_grenade", parts, ao=0.1)


def make_box_medical():
    """The medical kit: a white case with a red cross on front and top, a grey handle and
    green corner guards."""
    parts = []
    w, d, h = 0.5, 0.35, 0.3
    parts.append(K.box("case", (-d / 2, 0.0, -w / 2), (d / 2, h, w / 2), C.MEDICAL_WHITE,
                       bevel=0.02, gradient=(0.8, 1.05)))
    parts.append(K.box("seam", (-d / 2 - 0.004, h * 0.62, -w / 2 - 0.004),
                       (d / 2 + 0.004, h * 0.62 + 0.012, w / 2 + 0.004), C.CONCRETE))
    red = M.emissive_material("medical_red", C.MEDICAL_RED, 0.25)
    parts += cross("front", d / 2, h * 0.42, 0.0, 0.16, 0.006, C.MEDICAL_RED, material=red)
    parts += cross("top", 0.0, h, 0.0, 0.18, 0.006, C.MEDICAL_RED, plane="top", material=red)
    parts.append(K.box("handle_l", (-0.015, h, -0.1), (0.015, h + 0.04, -0.08), C.GUN_METAL_LIGHT))
    parts.append(K.box("handle_r", (-0.015, h, 0.08), (0.015, h + 0.04, 0.1), C.GUN_METAL_LIGHT))
    parts.append(K.box("handle", (-0.018, h + 0.035, -0.1), (0.018, h + 0.055, 0.1),
                       C.GUN_METAL_LIGHT, bevel=0.006))
    parts += latch_pair("latch", d / 2, h * 0.62, (-0.17, 0.17), C.GUN_METAL_LIGHT)
    for f in (-1, 1):
        for x in (-1, 1):
            parts.append(K.box(f"corner{f}{x}", (f * d / 2 - 0.03 * f, 0.0, x * w / 2 - 0.03 * x),
                               (f * d / 2 + 0.006 * f, 0.05, x * w / 2 + 0.006 * x),
                               C.MEDICAL_GREEN, bevel=0.006))
    K.finish_static("box_medical", parts, ao=0.1)


def potion(name, color, glow_name):
    """A round-bellied flask: the belly is the glowing liquid (it reads at a distance), the
    shoulder and neck clear glass, a cork and a paper label."""
    parts = []
    liquid = M.emissive_material(glow_name, color, 0.8)
    parts.append(K.lathe("belly", [(0.0, 0.0), (0.07, 0.0), (0.115, 0.04), (0.125, 0.11),
                                   (0.113, 0.17), (0.0, 0.17)], color, segs=14, material=liquid))
    parts.append(K.lathe("glass", [(0.113, 0.17), (0.06, 0.22), (0.035, 0.25), (0.035, 0.32),
                                   (0.042, 0.33), (0.042, 0.345), (0.0, 0.345)], C.GLASS, segs=14))
    parts.append(K.lathe("cork", [(0.0, 0.33), (0.032, 0.33), (0.036, 0.4), (0.0, 0.4)],
                         C.WOOD_CRATE, segs=10))
    parts.append(K.lathe("label", [(0.125, 0.095), (0.128, 0.1), (0.128, 0.118), (0.125, 0.122)],
                         C.SAND_MOON, segs=14))
    K.finish_static(name, parts, ao=0.08)


def make_res_pill():
    """A big two-tone capsule lying on a small white pill tub: white and red, bright."""
    parts = []
    tub = [(0.0, 0.0), (0.075, 0.0), (0.078, 0.16), (0.0, 0.16)]
    parts.append(K.lathe("tub", tub, C.PILL_WHITE, segs=14, gradient=(0.8, 1.0)))
    parts.append(K.lathe("lid", [(0.0, 0.16), (0.082, 0.16), (0.082, 0.2), (0.0, 0.2)],
                         C.MEDICAL_RED, segs=14))
    parts.append(K.lathe("label", [(0.079, 0.04), (0.08, 0.045), (0.08, 0.12), (0.079, 0.125)],
                         C.MEDICAL_GREEN, segs=14))
    # The capsule rests across the lid: its silhouette is the pill, not the tub.
    r = 0.045
    half = [(0.0, 0.0), (r * 0.7, 0.01), (r, 0.035), (r, 0.1)]
    white = K.lathe("cap_white", half, C.PILL_WHITE, segs=12, axis="x", centre=(0, 0.25, -0.1))
    red = K.lathe("cap_red", [(r, 0.0), (r, 0.065), (r * 0.7, 0.09), (0.0, 0.1)], C.MEDICAL_RED,
                  segs=12, axis="x", centre=(0, 0.25, 0.0))
    parts += [white, red]
    K.finish_static("res_pill", parts, ao=0.08)


def make_res_dna():
    """A sealed tube holding a glowing green double helix, on a metal base with a cap."""
    parts = []
    parts.append(K.lathe("base", [(0.0, 0.0), (0.07, 0.0), (0.07, 0.05), (0.055, 0.06),
                                  (0.0, 0.06)], C.GUN_METAL_LIGHT, segs=12))
    parts.append(K.lathe("cap", [(0.0, 0.49), (0.055, 0.49), (0.07, 0.5), (0.07, 0.55),
                                 (0.0, 0.55)], C.GUN_METAL_LIGHT, segs=12))
    for i in range(3):
        a = 2 * math.pi * i / 3
        parts.append(K.cyl(f"rod{i}", (0.055 * math.cos(a), 0.06, 0.055 * math.sin(a)), 0.43,
                           0.006, C.GUN_METAL_LIGHT, axis="z", segs=6))
    glow = M.emissive_material("dna_glow", C.DNA_GREEN, 1.2)
    # Two strands winding round, rungs between them.
    n = 18
    for strand in (0, 1):
        secs = []
        for i in range(n + 1):
            t = i / n
            a = 2 * math.pi * 1.5 * t + strand * math.pi
            c = (0.03 * math.cos(a), 0.08 + 0.38 * t, 0.03 * math.sin(a))
            ring = []
            for j in range(4):
                b = 2 * math.pi * j / 4
                ring.append(P(c[0] + 0.007 * math.cos(b), c[1] + 0.007 * math.sin(b), c[2]))
            secs.append(ring)
        parts.append(K.loft(f"strand{strand}", secs, C.DNA_GREEN, material=glow))
    for i in range(1, n, 2):
        t = i / n
        a = 2 * math.pi * 1.5 * t
        z = 0.08 + 0.38 * t
        parts.append(K.box_c(f"rung{i}", (0.0, z, 0.0), (0.005, 0.056, 0.005), C.PILL_WHITE,
                             rot=(0, 0, math.degrees(a) + 90)))
    K.finish_static("res_dna", parts, ao=0.04)


def make_supply_case():
    """The dropped supply case: a ribbed olive hard case with orange edges that read from the
    air, latches, handles and a blinking beacon on top."""
    parts = []
    w, d, h = 1.2, 0.8, 0.7
    parts.append(K.box("shell", (-d / 2, 0.04, -w / 2), (d / 2, h - 0.02, w / 2), C.GUN_DRAB,
                       bevel=0.03, gradient=(0.75, 1.05)))
    parts.append(K.box("lid_seam", (-d / 2 - 0.01, h * 0.62, -w / 2 - 0.01),
                       (d / 2 + 0.01, h * 0.62 + 0.025, w / 2 + 0.01), C.GUN_METAL))
    for i in range(4):
        x = -0.45 + i * 0.3
        parts.append(K.box(f"rib{i}", (-d / 2 - 0.015, 0.1, x - 0.03), (d / 2 + 0.015, h - 0.08,
                                                                         x + 0.03), C.GUN_DRAB,
                           bevel=0.01))
    for f in (-1, 1):
        for x in (-1, 1):
            parts.append(K.box(f"corner{f}{x}", (f * d / 2 - 0.1 * f, 0.0, x * w / 2 - 0.1 * x),
                               (f * d / 2 + 0.02 * f, h, x * w / 2 + 0.02 * x), C.CASE_ORANGE,
                               bevel=0.015))
    parts += latch_pair("latch", d / 2 + 0.015, h * 0.62, (-0.3, 0.3), C.GUN_METAL_LIGHT)
    for side in (-1, 1):
        parts.append(K.box(f"handle{side}", (-0.12, h * 0.5, side * (w / 2 + 0.02)),
                           (0.12, h * 0.5 + 0.05, side * (w / 2 + 0.05)), C.GUN_RUBBER,
                           bevel=0.01))
    parts.append(K.box("stencil", (d / 2 + 0.016, 0.2, -0.25), (d / 2 + 0.012, 0.34, 0.25),
                       C.SAND_MOON))
    beacon = M.emissive_material("beacon_red", C.HELI_LIGHT_RED, 2.0)
    parts.append(K.cyl("beacon_base", (0, h - 0.02, 0), 0.04, 0.05, C.GUN_RUBBER, axis="z",
                       segs=10))
    parts.append(K.sphere("beacon", (0, h + 0.04, 0), 0.035, C.HELI_LIGHT_RED, segs=10, rings=6,
                          material=beacon))
    K.finish_static("supply_case", parts, ao=0.3)


def make_helicopter():
    """A utility helicopter: an olive fuselage with a dark glazed nose, a tapering tail boom, a
    fin and tail rotor, skids, and a four-blade main rotor on the `rotor` bone."""
    parts = []

    def section(f, w, hb, ht, zc):
        """A rounded fuselage section: width `w`, from `hb` below to `ht` above centre `zc`."""
        pts = []
        for i in range(10):
            a = 2 * math.pi * i / 10
            x = 0.5 * w * math.cos(a)
            z = zc + (ht if math.sin(a) > 0 else hb) * math.sin(a)
            pts.append(P(f, z, x))
        return pts

    secs = [section(4.6, 0.6, 0.35, 0.3, 1.25), section(4.2, 1.4, 0.75, 0.8, 1.45),
            section(3.3, 2.0, 0.85, 1.1, 1.6), section(1.5, 2.2, 0.9, 1.15, 1.65),
            section(-0.8, 2.1, 0.85, 1.1, 1.65), section(-2.0, 1.3, 0.5, 0.8, 1.8)]
    parts.append(K.loft("fuselage", secs, C.HELI_OLIVE, bone="root", gradient=(0.7, 1.05)))
    glass = [section(4.55, 0.58, 0.25, 0.36, 1.32), section(4.2, 1.44, 0.45, 0.85, 1.5),
             section(3.3, 2.04, 0.25, 1.12, 1.6)]
    # The glazing: the nose's upper half, in a dark glass colour.
    gsecs = []
    for sec in glass:
        gsecs.append([p for p in sec if p.z > sec[0].z - 0.05])
    for i, s in enumerate(gsecs):
        while len(s) < 6:
            s.append(s[-1].copy())
        gsecs[i] = s[:6]
    parts.append(K.loft("glass", gsecs, C.WINDOW_DARK, bone="root", caps=False))
    # Cabin door windows.
    for side in (-1, 1):
        parts.append(K.box(f"door_win{side}", (0.6, 1.9, side * 1.05), (2.2, 2.4, side * 1.12),
                           C.WINDOW_DARK, bone="root"))
        parts.append(K.box(f"door{side}", (-0.6, 0.95, side * 1.06), (0.5, 2.45, side * 1.11),
                           C.HELI_OLIVE, bone="root"))
    # Engine housing and exhausts on top.
    parts.append(K.box("engine", (-1.6, 2.7, -0.55), (1.4, 3.15, 0.55), C.HELI_OLIVE, bevel=0.12,
                       bone="root"))
    for side in (-1, 1):
        parts.append(K.cyl(f"exhaust{side}", (-1.5, 2.95, side * 0.4), -0.5, 0.14, C.BURNT,
                           segs=8, bone="root"))
    # Tail boom, fin, stabiliser.
    boom = [section(-2.0, 0.9, 0.35, 0.45, 2.1), section(-7.6, 0.28, 0.14, 0.16, 2.55)]
    parts.append(K.loft("boom", boom, C.HELI_OLIVE, bone="root"))
    fin = [(-7.0, 2.5), (-7.9, 2.5), (-8.4, 4.0), (-7.9, 4.1), (-7.4, 2.9)]
    parts.append(K.prism("fin", fin, 0.1, C.HELI_OLIVE, bone="root"))
    parts.append(K.box("stab", (-6.6, 2.48, -1.0), (-6.0, 2.56, 1.0), C.HELI_OLIVE, bone="root"))
    # Skids.
    for side in (-1, 1):
        parts.append(K.cyl(f"skid{side}", (-1.8, 0.06, side * 1.2), 5.0, 0.06, C.GUN_METAL,
                           segs=8, bone="root"))
        parts.append(K.cyl(f"skid_tip{side}", (3.2, 0.06, side * 1.2), 0.5, 0.06, C.GUN_METAL,
                           segs=8, bone="root"))
        for f in (-0.8, 2.0):
            parts.append(K.box_c(f"strut{side}{f}", (f, 0.45, side * 1.05), (0.08, 0.1, 0.9),
                                 C.GUN_METAL, rot=(0, side * -18, 0), bone="root"))
    # Lights: a red beacon on the engine, red and green on the flanks.
    red = M.emissive_material("heli_red", C.HELI_LIGHT_RED, 3.0)
    green = M.emissive_material("heli_green", C.HELI_LIGHT_GREEN, 3.0)
    parts.append(K.sphere("beacon", (-1.2, 3.22, 0), 0.1, C.HELI_LIGHT_RED, segs=8, rings=4,
                          material=red, bone="root"))
    parts.append(K.sphere("nav_l", (0.0, 1.3, 1.12), 0.08, C.HELI_LIGHT_RED, segs=8, rings=4,
                          material=red, bone="root"))
    parts.append(K.sphere("nav_r", (0.0, 1.3, -1.12), 0.08, C.HELI_LIGHT_GREEN, segs=8, rings=4,
                          material=green, bone="root"))
    parts.append(K.sphere("tail_light", (-8.3, 4.05, 0), 0.07, C.HELI_LIGHT_RED, segs=8, rings=4,
                          material=red, bone="root"))
    # A searchlight under the nose, and a pale band round the boom so the shape reads at night.
    lamp = M.emissive_material("heli_search", C.LAMP_HEAD, 3.0)
    parts.append(K.cyl("search_mount", (3.6, 0.75, 0), -0.25, 0.12, C.GUN_METAL, axis="z", segs=8,
                       bone="root"))
    parts.append(K.cyl("search", (3.62, 0.62, 0), 0.12, 0.16, C.LAMP_HEAD, segs=10,
                       material=lamp, bone="root"))
    parts.append(K.loft("boom_band", [section(-4.4, 0.69, 0.3, 0.37, 2.29),
                                      section(-4.9, 0.63, 0.28, 0.35, 2.333)], C.SAND_MOON,
                        bone="root"))
    # Main rotor: mast, hub and four blades on the `rotor` bone.
    mast_top = 3.65
    parts.append(K.cyl("mast", (0, 3.1, 0), 0.5, 0.09, C.GUN_METAL, axis="z", segs=8,
                       bone="rotor"))
    parts.append(K.cyl("hub", (0, mast_top - 0.08, 0), 0.18, 0.28, C.GUN_METAL, axis="z", segs=8,
                       bone="rotor"))
    for i in range(4):
        blade = K.box(f"blade{i}", (-0.14, mast_top, 0.25), (0.14, mast_top + 0.05, 5.6),
                      C.GUN_RUBBER, bone="rotor")
        blade.rotation_euler = (0, 0, math.radians(90 * i + 10))
        parts.append(blade)
    # Tail rotor on the left of the fin.
    parts.append(K.cyl("tail_hub", (-8.0, 3.6, 0.05), 0.18, 0.1, C.GUN_METAL, axis="x", segs=8,
                       bone="tail_rotor"))
    for i in range(2):
        b = K.box(f"tblade{i}", (-8.06, 3.6 - 0.04, 0.15), (-7.94, 3.6 + 0.04, 0.2), C.GUN_RUBBER,
                  bone="tail_rotor")
        parts.append(b)
    tb = []
    for i in range(2):
        b = K.box_c(f"tail_blade{i}", (-8.0, 3.6, 0.2), (0.03, 0.12, 1.5), C.GUN_RUBBER,
                    rot=(0, 90 * i, 0), bone="tail_rotor")
        tb.append(b)
    parts += tb
    mesh = M.join(parts, "helicopter_mesh")
    M.bake_ao(mesh, distance=1.2, samples=20, strength=0.7, ground=0.0)
    arm = K.rig("helicopter", mesh,
                [("root", (0, 0, 0), (0, 1.0, 0), None),
                 ("rotor", (0, 3.1, 0), (0, 4.1, 0), "root"),
                 ("tail_rotor", (-8.0, 3.6, 0.2), (-8.0, 3.6, 0.8), "root")])
    spin = {"rotor": [(i / 30, (0, 0, 0), ("z", -1080 * i / 30), None) for i in range(31)],
            "tail_rotor": [(i / 30, (0, 0, 0), ("x", 2160 * i / 30), None) for i in range(31)]}
    K.clip(arm, "spin", 1.0, spin, "LINEAR")
    K.clip(arm, "idle", 1.0, {}, "LINEAR")
    K.rest(arm)
    tris = M.triangle_count(mesh)
    path = M.export_glb(K.out_path("helicopter"), [arm])
    K.previews("helicopter", [mesh], views=[(-1.0, -1.4, 0.8), (1.3, 0.6, 0.5)],
               silhouette_view=(-1, 0, 0.0))
    print(f"[props] helicopter: {tris} triangles -> {path}")


MAKERS = {
    "barrel": make_barrel, "crate": make_crate, "box_ammo": make_box_ammo,
    "box_battery": make_box_battery, "box_grenade": make_box_grenade,
    "box_medical": make_box_medical,
    "res_potion1": lambda: potion("res_potion1", C.POTION_RED, "potion_red"),
    "res_potion2": lambda: potion("res_potion2", C.POTION_BLUE, "potion_blue"),
    "res_pill": make_res_pill, "res_dna": make_res_dna, "supply_case": make_supply_case,
    "helicopter": make_helicopter,
}


def main():
    names = K.script_args() or list(MAKERS)
    for name in names:
        if name not in MAKERS:
            raise SystemExit(f"make_pickups: no model '{name}' (have {', '.join(MAKERS)})")
        M.reset_scene()
        MAKERS[name]()


main()
