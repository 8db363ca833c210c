"""The map kit: the pieces the town, the island and the training ground are laid out with.

    blender -b --factory-startup --python assets/props/make_mapkit.py -- [NAME ...]

Every piece stands on the origin (base at z = 0; the dock and the boat on the water line at
z = 0, the dock's deck 0.6 m above it) with its front, the side a player mostly sees (doors, shop
windows, the board's face), toward -Y. Lit windows and lamp heads use emissive materials.

Town: `lamp_street`, `car`, `car_b` (the same car in cream), `car_wreck`, `fence`, `house_a`,
`house_b`, `house_c`, `shop`, `shop_b` (the chemist's).
Island: `palm`, `hut_stilts`, `boat`, `dock`, `lighthouse`, `rock`, `rock_b` (a tall one), `dune`,
`torch`.
Training ground: `target`, `board` (and the fence).
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bmesh  # noqa: E402

import kit as K  # noqa: E402
from kit import P  # noqa: E402

import materials as M  # noqa: E402
import palette as C  # noqa: E402


def lit():
    return M.emissive_material("window_lit", C.WINDOW_LIT, 1.2)


def lamp_glow():
    return M.emissive_material("lamp_glow", C.LAMP_HEAD, 3.0)


def window(name, f, z0, z1, x0, x1, lit_it, frame=C.WOOD_DARK, depth=0.06, cross=True):
    """A window on a front-facing wall at `f` (the wall's outer face, facing -Y): a pane lit
    warm or dark, a frame, a sill and, when `cross`, glazing bars."""
    parts = []
    pane_mat = lit() if lit_it else None
    parts.append(K.box(name + "_pane", (f, z0, x0), (f + 0.02, z1, x1),
                       C.WINDOW_LIT if lit_it else C.WINDOW_DARK, material=pane_mat))
    t = 0.07
    parts.append(K.box(name + "_top", (f, z1, x0 - t), (f + depth, z1 + t, x1 + t), frame))
    parts.append(K.box(name + "_sill", (f, z0 - t, x0 - t * 1.5), (f + depth * 1.6, z0, x1 + t * 1.5),
                       frame))
    parts.append(K.box(name + "_l", (f, z0, x0 - t), (f + depth, z1, x0), frame))
    parts.append(K.box(name + "_r", (f, z0, x1), (f + depth, z1, x1 + t), frame))
    if cross:
        xm, zm = (x0 + x1) / 2, (z0 + z1) / 2
        parts.append(K.box(name + "_bv", (f, z0, xm - 0.025), (f + 0.035, z1, xm + 0.025), frame))
        parts.append(K.box(name + "_bh", (f, zm - 0.025, x0), (f + 0.035, zm + 0.025, x1), frame))
    return parts


def rotate_parts(parts, degrees):
    """Turns finished parts about the vertical axis through the origin (for windows on the
    side walls)."""
    for p in parts:
        p.rotation_euler = (0, 0, math.radians(degrees))
    return parts


def gable_roof(prefix, depth, width, wall_h, ridge_h, color, overhang=0.3, thick=0.12,
               along="x"):
    """A pitched roof over a `depth` (front-back) by `width` (across) box of walls
    `wall_h` high; the ridge runs across (x) or front-back (f)."""
    parts = []
    if along == "x":
        half = depth / 2 + overhang
        rise = ridge_h - wall_h
        slope = math.hypot(half, rise)
        ang = math.degrees(math.atan2(rise, half))
        for side in (-1, 1):
            parts.append(K.box_c(f"{prefix}_slope{side}",
                                 (side * half / 2, wall_h + rise / 2 + thick / 2, 0),
                                 (width + 2 * overhang, slope, thick), color,
                                 rot=(side * ang, 0, 0), jitter=0.05))
        gable = [(-depth / 2, wall_h), (depth / 2, wall_h), (0.0, ridge_h - 0.05)]
        for side in (-1, 1):
            parts.append(K.prism(f"{prefix}_gable{side}", gable, 0.1, C.PLASTER,
                                 x=side * (width / 2 - 0.05)))
    else:
        half = width / 2 + overhang
        rise = ridge_h - wall_h
        slope = math.hypot(half, rise)
        ang = math.degrees(math.atan2(rise, half))
        for side in (-1, 1):
            parts.append(K.box_c(f"{prefix}_slope{side}",
                                 (0, wall_h + rise / 2 + thick / 2, side * half / 2),
                                 (slope, depth + 2 * overhang, thick), color,
                                 rot=(0, side * ang, 0), jitter=0.05))
        gable = [(-width / 2, wall_h), (width / 2, wall_h), (0.0, ridge_h - 0.05)]
        for side in (-1, 1):
            parts.append(K.front(f"{prefix}_gable{side}", gable, 0.1, C.PLASTER,
                                 f=side * (depth / 2 - 0.05)))
    return parts


# ---------------------------------------------------------------------------------------------
# Town


def make_lamp_street():
    """A street lamp: a tapered iron pole on a plinth, a curved arm reaching forward, a hooded
    head with a warm sodium lens."""
    parts = []
    parts.append(K.lathe("plinth", [(0.0, 0.0), (0.2, 0.0), (0.2, 0.25), (0.14, 0.35),
                                    (0.0, 0.35)], C.CONCRETE, segs=8, smooth=False))
    parts.append(K.lathe("pole", [(0.09, 0.35), (0.055, 4.3), (0.0, 4.3)], C.FENCE_METAL,
                         segs=10, gradient=(0.7, 1.0)))
    parts.append(K.lathe("collar", [(0.11, 0.9), (0.12, 0.95), (0.12, 1.05), (0.1, 1.1)],
                         C.GUN_METAL, segs=10))
    # The arm: a loft along a quarter circle up and forward.
    secs = []
    for i in range(7):
        a = math.radians(90 * i / 6)
        f = 0.45 * (1 - math.cos(a))
        z = 4.2 + 0.45 * math.sin(a)
        ring = []
        for j in range(6):
            b = 2 * math.pi * j / 6
            r = 0.045
            ring.append(P(f + r * math.cos(b) * math.sin(a), z - r * math.cos(b) * math.cos(a),
                          r * math.sin(b)))
        secs.append(ring)
    parts.append(K.loft("arm", secs, C.FENCE_METAL))
    parts.append(K.cyl("arm_out", (0.45, 4.65, 0), 0.45, 0.045, C.FENCE_METAL, segs=6))
    parts.append(K.prism("hood", [(0.72, 4.72), (1.18, 4.72), (1.12, 4.58), (0.78, 4.58)], 0.34,
                         C.GUN_METAL, bevel=0.02))
    parts.append(K.box("lens", (0.78, 4.52, -0.13), (1.12, 4.58, 0.13), C.LAMP_HEAD,
                       material=lamp_glow()))
    K.finish_static("lamp_street", parts, ao=0.5, views=[(-1.0, -1.4, 0.4)])


def car_parts(body_color, wreck=False, seed=3):
    """A small hatchback, 4 m long and 1.8 m wide: body, cabin, glass, wheels, lights."""
    rnd = random.Random(seed)
    parts = []
    W = 1.8
    # The side profile, wheel arches cut in.
    prof = [(-2.0, 0.3), (-1.62, 0.3), (-1.5, 0.6), (-0.98, 0.6), (-0.86, 0.3), (0.86, 0.3),
            (0.98, 0.6), (1.5, 0.6), (1.62, 0.3), (2.0, 0.3), (2.0, 0.72), (1.75, 0.9),
            (0.45, 0.98), (-1.95, 1.0), (-2.0, 0.9)]
    color = tuple(0.3 * b + 0.7 * c for b, c in zip(body_color, C.RUST)) if wreck else body_color
    parts.append(K.prism("body", prof, W, color, bevel=0.04, gradient=(0.6, 1.05),
                         jitter=0.18 if wreck else 0.0))
    roof_h = 1.38 if not wreck else 1.26
    cabin = [(-1.85, 1.0), (0.45, 0.98), (-0.1, roof_h), (-1.7, roof_h)]
    parts.append(K.prism("cabin", cabin, W - 0.16, color, bevel=0.03))
    glass_c = C.BURNT if wreck else C.WINDOW_DARK
    # Windscreen, rear screen and side windows, just proud of the cabin.
    parts.append(K.prism("glass_side", [(-1.75, 1.04), (0.3, 1.02), (-0.13, roof_h - 0.05),
                                        (-1.62, roof_h - 0.05)], W - 0.14, glass_c))
    parts.append(K.prism("windscreen", [(0.45, 0.985), (0.5, 1.0), (-0.07, roof_h - 0.02),
                                        (-0.12, roof_h - 0.02)], W - 0.3, glass_c))
    parts.append(K.box("pillar", (-0.75, 1.0, -(W - 0.13) / 2), (-0.65, roof_h - 0.03,
                                                                 (W - 0.13) / 2), color))
    # Bumpers, grille, lights.
    bumper = C.GUN_RUBBER
    parts.append(K.box("bumper_f", (1.95, 0.28, -0.85), (2.08, 0.45, 0.85), bumper, bevel=0.03))
    parts.append(K.box("bumper_r", (-2.08, 0.28, -0.85), (-1.95, 0.45, 0.85), bumper, bevel=0.03))
    parts.append(K.box("grille", (2.0, 0.5, -0.45), (2.02, 0.66, 0.45), C.GUN_METAL))
    for s in (-1, 1):
        parts.append(K.box(f"head{s}", (1.96, 0.58, s * 0.55 - 0.2), (2.02, 0.7, s * 0.55 + 0.2),
                           C.BURNT if wreck else C.MEDICAL_WHITE))
        parts.append(K.box(f"tail{s}", (-2.02, 0.62, s * 0.62 - 0.15), (-1.98, 0.82,
                                                                        s * 0.62 + 0.15),
                           C.BURNT if wreck else C.BLOOD))
        parts.append(K.box(f"mirror{s}", (0.3, 0.95, s * 0.92), (0.4, 1.05, s * 1.02), color))
        parts.append(K.box(f"handle{s}", (-0.5, 0.82, s * 0.905), (-0.35, 0.85, s * 0.915),
                           C.CHROME))
    plate = [K.box("plate_f", (2.08, 0.32, -0.2), (2.09, 0.42, 0.2), C.MEDICAL_WHITE),
             K.box("plate_r", (-2.09, 0.32, -0.2), (-2.08, 0.42, 0.2), C.MEDICAL_WHITE)]
    parts += plate
    # Wheels: tyres with hubs; a wreck has lost one and sits on a rim at another.
    wheels = [(1.24, 1), (1.24, -1), (-1.24, 1), (-1.24, -1)]
    for i, (f, s) in enumerate(wheels):
        if wreck and i == 1:
            continue
        r = 0.3 if not (wreck and i == 2) else 0.22
        x0 = s * (W / 2 - 0.22)
        parts.append(K.cyl(f"tyre{i}", (f, r, x0), s * 0.2, r, C.TYRE, axis="x", segs=12))
        parts.append(K.cyl(f"hub{i}", (f, r, x0 + s * 0.2), s * 0.01, r * 0.55,
                           C.RUST if wreck else C.CHROME, axis="x", segs=8))
    if wreck:
        # Scorch, rust streaks and a buckled bonnet.
        for i in range(9):
            f = rnd.uniform(-1.8, 1.8)
            parts.append(K.box_c(f"rust{i}", (f, rnd.uniform(0.4, 0.8), (W / 2 + 0.01) * rnd.choice(
                (-1, 1))), (0.02, rnd.uniform(0.2, 0.5), rnd.uniform(0.08, 0.3)), C.RUST,
                rot=(0, rnd.uniform(-30, 30), 0)))
        parts.append(K.box_c("bonnet", (1.2, 0.97, 0.0), (W - 0.1, 0.9, 0.05), C.RUST,
                             rot=(8, 0, 4)))
        parts.append(K.box_c("door_off", (-0.2, 0.03, -1.45), (0.7, 1.1, 0.05), color,
                             rot=(0, 0, 20)))
        # The doorway it left, black soot over the cabin and the front, a tyre lying by it.
        parts.append(K.box("doorway", (-0.75, 0.45, -W / 2 - 0.005), (0.3, 0.97, -W / 2 + 0.02),
                           C.GUN_RUBBER))
        parts.append(K.box_c("soot_roof", (-0.9, roof_h + 0.005, 0.1), (1.2, 1.1, 0.02), C.BURNT,
                             rot=(0, 0, 12)))
        parts.append(K.box_c("soot_side", (0.9, 0.75, W / 2 + 0.01), (0.02, 1.3, 0.35), C.BURNT,
                             rot=(0, 0, 0)))
        parts.append(K.cyl("tyre_off", (1.9, 0.0, -1.6), 0.2, 0.3, C.TYRE, axis="z", segs=12))
    return parts


def make_car():
    K.finish_static("car", car_parts(C.CAR_RED), ao=0.6, views=[(-1.2, -1.2, 0.6)])


def make_car_b():
    K.finish_static("car_b", car_parts(C.CAR_CREAM, seed=4), ao=0.6, views=[(-1.2, -1.2, 0.6)])


def make_car_wreck():
    parts = car_parts(C.CAR_BLUE, wreck=True)
    mesh = M.join(parts, "car_wreck")
    # It sits low on the side that lost its wheel.
    mesh.rotation_euler = (math.radians(5), math.radians(-6), 0)
    mesh.location = (0, 0, -0.02)
    K.finish_static("car_wreck", [mesh], ao=0.6, views=[(-1.2, -1.2, 0.6)])


def make_fence():
    """A 3 m bay of iron railing: two square posts with caps, rails and pointed pickets."""
    parts = []
    L, H = 3.0, 1.8
    for x in (-L / 2, L / 2):
        parts.append(K.box(f"post{x}", (-0.06, 0.0, x - 0.06), (0.06, H + 0.1, x + 0.06),
                           C.FENCE_METAL, bevel=0.01, gradient=(0.7, 1.0)))
        parts.append(K.lathe(f"cap{x}", [(0.0, H + 0.1), (0.09, H + 0.1), (0.09, H + 0.14),
                                         (0.0, H + 0.25)], C.FENCE_METAL, segs=4, smooth=False,
                             centre=(0, 0, x)))
    for z in (0.2, H - 0.2):
        parts.append(K.box(f"rail{z}", (-0.03, z - 0.03, -L / 2), (0.03, z + 0.03, L / 2),
                           C.FENCE_METAL))
    n = 13
    for i in range(n):
        x = -L / 2 + (i + 1) * L / (n + 1)
        parts.append(K.box(f"picket{i}", (-0.015, 0.05, x - 0.015), (0.015, H - 0.05, x + 0.015),
                           C.FENCE_METAL, gradient=(0.65, 1.0)))
        parts.append(K.front(f"tip{i}", [(x - 0.03, H - 0.05), (x + 0.03, H - 0.05), (x, H + 0.06)],
                             0.03, C.FENCE_METAL))
    K.finish_static("fence", parts, ao=0.3, views=[(-0.6, -1.4, 0.5)])


def house_walls(prefix, depth, width, wall_h, color, plinth=C.CONCRETE):
    parts = [K.box(f"{prefix}_walls", (-depth / 2, 0.0, -width / 2), (depth / 2, wall_h, width / 2),
                   color, gradient=(0.75, 1.05), jitter=0.0),
             K.box(f"{prefix}_plinth", (-depth / 2 - 0.05, 0.0, -width / 2 - 0.05),
                   (depth / 2 + 0.05, 0.4, width / 2 + 0.05), plinth)]
    for s in (-1, 1):
        for t in (-1, 1):
            parts.append(K.box(f"{prefix}_corner{s}{t}", (s * depth / 2 - 0.12 * s, 0.4,
                                                          t * width / 2 - 0.12 * t),
                               (s * depth / 2 + 0.04 * s, wall_h, t * width / 2 + 0.04 * t),
                               C.CONCRETE))
    return parts


def door(prefix, f, x, w=1.0, h=2.1, color=C.WOOD_DARK):
    return [K.box(f"{prefix}_door", (f, 0.4, x - w / 2), (f + 0.05, 0.4 + h, x + w / 2), color),
            K.box(f"{prefix}_frame", (f, 0.4 + h, x - w / 2 - 0.1), (f + 0.08, 0.5 + h,
                                                                     x + w / 2 + 0.1), C.CONCRETE),
            K.box(f"{prefix}_step", (f, 0.0, x - w / 2 - 0.2), (f + 0.4, 0.25, x + w / 2 + 0.2),
                  C.CONCRETE),
            K.box(f"{prefix}_knob", (f + 0.05, 1.4, x + w / 2 - 0.15), (f + 0.09, 1.45,
                                                                        x + w / 2 - 0.1),
                  C.BRASS)]


def side_windows(prefix, depth, width, rows, lit_map):
    """Windows on the left and right walls (turned from front windows)."""
    parts = []
    for side, deg in ((1, 90), (-1, -90)):
        for i, (z0, z1) in enumerate(rows):
            for j, fc in enumerate((-depth / 4, depth / 4)):
                w = window(f"{prefix}_sw{side}{i}{j}", width / 2, z0, z1, fc - 0.4, fc + 0.4,
                           lit_map(side, i, j))
                parts += rotate_parts(w, deg if side == 1 else deg)
    return parts


def make_house_a():
    """A narrow two-storey town house, 5 x 5 m: brick, a steep gable, a chimney, warm windows
    upstairs and one downstairs."""
    depth, width, wall_h = 5.0, 5.0, 4.6
    parts = house_walls("a", depth, width, wall_h, C.BRICK)
    parts += gable_roof("a", depth, width, wall_h, 6.6, C.ROOF_TILE, along="x")
    f = depth / 2
    parts += door("a", f, -1.2)
    parts += window("a_w1", f, 1.2, 2.3, 0.4, 1.8, True)
    parts += window("a_w2", f, 2.9, 3.9, -1.9, -0.6, True)
    parts += window("a_w3", f, 2.9, 3.9, 0.6, 1.9, False)
    parts.append(K.box("a_band", (f, 2.55, -width / 2), (f + 0.06, 2.65, width / 2), C.CONCRETE))
    parts += side_windows("a", depth, width, [(1.3, 2.3), (2.9, 3.9)],
                          lambda s, i, j: (s + i + j) % 3 == 0)
    parts.append(K.box("a_chimney", (-1.2, 5.2, 1.2), (-0.5, 7.1, 1.9), C.BRICK, bevel=0.03))
    parts.append(K.box("a_chimney_cap", (-1.3, 7.1, 1.1), (-0.4, 7.2, 2.0), C.CONCRETE))
    parts.append(K.box("a_gutter", (f + 0.25, wall_h - 0.05, -width / 2 - 0.3),
                       (f + 0.35, wall_h + 0.05, width / 2 + 0.3), C.FENCE_METAL))
    parts.append(K.box("a_pipe", (f + 0.02, 0.3, width / 2 + 0.12), (f + 0.1, wall_h,
                                                                      width / 2 + 0.2),
                       C.FENCE_METAL))
    K.finish_static("house_a", parts, ao=0.8, views=[(-1.0, -1.4, 0.6)])


def make_house_b():
    """A long one-storey house, 8 x 5 m: pale blue plaster, a low roof with the ridge along its
    length, a porch over the door, a row of windows."""
    depth, width, wall_h = 5.0, 8.0, 3.2
    parts = house_walls("b", depth, width, wall_h, C.PLASTER_BLUE)
    parts += gable_roof("b", depth, width, wall_h, 4.6, C.ROOF_TIN, overhang=0.45, along="x")
    f = depth / 2
    parts += door("b", f, 0.0)
    for i, (x0, x1) in enumerate(((-3.4, -2.2), (-1.6, -0.9), (1.1, 2.3), (2.8, 3.6))):
        parts += window(f"b_w{i}", f, 1.1, 2.3, x0, x1, i in (0, 2))
    # Porch roof on two posts.
    parts.append(K.box_c("b_porch", (f + 0.8, 2.75, 0), (2.6, 1.7, 0.08), C.ROOF_TIN,
                         rot=(8, 0, 0)))
    for x in (-1.1, 1.1):
        parts.append(K.box(f"b_post{x}", (f + 1.5, 0.0, x - 0.07), (f + 1.64, 2.7, x + 0.07),
                           C.WOOD_DARK))
    parts.append(K.box("b_deck", (f, 0.0, -1.4), (f + 1.7, 0.2, 1.4), C.WOOD_CRATE, jitter=0.05))
    parts += side_windows("b", depth, width, [(1.1, 2.2)], lambda s, i, j: s > 0 and j == 0)
    parts.append(K.box("b_ac", (f, 2.4, 2.6), (f + 0.45, 2.85, 3.3), C.CONCRETE, bevel=0.03))
    parts.append(K.cyl("b_antenna", (-1.0, 4.2, -2.5), 1.6, 0.02, C.FENCE_METAL, axis="z", segs=4))
    parts.append(K.box("b_antenna_bar", (-1.02, 5.5, -2.9), (-0.98, 5.54, -2.1), C.FENCE_METAL))
    K.finish_static("house_b", parts, ao=0.8, views=[(-1.0, -1.4, 0.6)])


def hip_roof(name, depth, width, z0, rise, color, overhang=0.4):
    """A four-sided roof from the eaves at `z0` up `rise` to a short ridge across."""
    hd, hw = depth / 2 + overhang, width / 2 + overhang
    bm = bmesh.new()
    base = [bm.verts.new(P(*p)) for p in ((-hd, z0, -hw), (hd, z0, -hw), (hd, z0, hw),
                                          (-hd, z0, hw))]
    ridge = [bm.verts.new(P(0.0, z0 + rise, -hw * 0.35)), bm.verts.new(P(0.0, z0 + rise, hw * 0.35))]
    bm.faces.new((base[0], base[1], ridge[0]))
    bm.faces.new((base[1], base[2], ridge[1], ridge[0]))
    bm.faces.new((base[2], base[3], ridge[1]))
    bm.faces.new((base[3], base[0], ridge[0], ridge[1]))
    bm.faces.new(list(reversed(base)))
    return K._finish(name, bm, color, gradient=(0.8, 1.1), jitter=0.05)


def make_house_c():
    """A square two-storey house, 6 x 6 m: grey-blue plaster over a brick ground floor, a hipped
    tin roof, a balcony with a railing over the door, lit and dark windows."""
    depth, width, wall_h = 6.0, 6.0, 5.6
    parts = house_walls("c", depth, width, wall_h, C.PLASTER_BLUE)
    f = depth / 2
    parts.append(K.box("c_ground", (-f - 0.02, 0.4, -width / 2 - 0.02), (f + 0.02, 2.8,
                                                                          width / 2 + 0.02),
                       C.BRICK, gradient=(0.75, 1.0)))
    parts.append(hip_roof("c_roof", depth, width, wall_h, 1.6, C.ROOF_TIN))
    parts += door("c", f, 0.0, w=1.1)
    parts += window("c_w1", f, 1.2, 2.3, -2.4, -1.3, False)
    parts += window("c_w2", f, 1.2, 2.3, 1.3, 2.4, True)
    parts += window("c_w3", f, 3.5, 4.8, -2.4, -1.3, True)
    parts += window("c_w4", f, 3.5, 4.8, 1.3, 2.4, False)
    # The balcony door and the balcony: a slab on brackets, a railing of bars.
    parts.append(K.box("c_bdoor", (f, 3.1, -0.5), (f + 0.05, 5.0, 0.5), C.WINDOW_LIT,
                       material=lit()))
    parts.append(K.box("c_slab", (f, 3.0, -1.3), (f + 1.0, 3.15, 1.3), C.CONCRETE))
    for x in (-1.1, 1.1):
        parts.append(K.box_c(f"c_bracket{x}", (f + 0.35, 2.8, x), (0.1, 0.7, 0.1), C.CONCRETE,
                             rot=(35, 0, 0)))
    parts.append(K.box("c_rail", (f + 0.92, 4.05, -1.3), (f + 1.0, 4.12, 1.3), C.FENCE_METAL))
    for side in (-1, 1):
        parts.append(K.box(f"c_rail_side{side}", (f, 4.05, side * 1.3 - 0.04), (f + 1.0, 4.12,
                                                                                 side * 1.3 + 0.04),
                           C.FENCE_METAL))
    for i in range(11):
        x = -1.25 + i * 0.25
        parts.append(K.box(f"c_bar{i}", (f + 0.94, 3.15, x - 0.015), (f + 0.98, 4.05, x + 0.015),
                           C.FENCE_METAL))
    parts += side_windows("c", depth, width, [(1.2, 2.3), (3.5, 4.8)],
                          lambda s, i, j: (i + j + (s > 0)) % 2 == 0)
    parts.append(K.box("c_chimney", (-1.5, 5.6, -2.0), (-0.9, 7.6, -1.4), C.BRICK, bevel=0.03))
    K.finish_static("house_c", parts, ao=0.8, views=[(-1.0, -1.4, 0.6)])


def make_shop(name="shop", walls=C.PLASTER, trim=C.SHOP_AWNING, stripe=C.MEDICAL_WHITE,
              sign_color=C.WARNING_YELLOW, cross_sign=False):
    """A corner shop, 6 m wide: a flat roof behind a parapet, a big lit shop window, a striped
    awning and a glowing sign over the door (a bar of light, or a cross for the chemist's)."""
    depth, width, wall_h = 5.0, 6.0, 4.0
    parts = house_walls("s", depth, width, wall_h, walls)
    f = depth / 2
    parts.append(K.box("s_parapet", (-depth / 2 - 0.05, wall_h, -width / 2 - 0.05),
                       (depth / 2 + 0.05, wall_h + 0.5, width / 2 + 0.05), walls))
    parts.append(K.box("s_coping", (-depth / 2 - 0.1, wall_h + 0.5, -width / 2 - 0.1),
                       (depth / 2 + 0.1, wall_h + 0.6, width / 2 + 0.1), C.CONCRETE))
    parts.append(K.box("s_front", (f, 0.0, -width / 2), (f + 0.08, 0.4, width / 2), C.CONCRETE))
    parts += window("s_window", f, 0.6, 2.4, -2.6, 0.3, True, frame=trim, cross=False)
    parts.append(K.box("s_mullion", (f, 0.6, -1.2), (f + 0.06, 2.4, -1.1), trim))
    parts += door("s", f, 1.5, w=1.1, h=2.2, color=trim)
    parts.append(K.box("s_door_glass", (f + 0.05, 1.3, 1.1), (f + 0.07, 2.3, 1.9), C.WINDOW_LIT,
                       material=lit()))
    # Awning: alternating stripes sloping out over the window.
    n = 8
    for i in range(n):
        x0 = -2.9 + i * (3.5 / n)
        parts.append(K.box_c(f"s_awning{i}", (f + 0.55, 2.85, x0 + 3.5 / n / 2),
                             (3.5 / n, 1.2, 0.05), trim if i % 2 == 0 else stripe,
                             rot=(25, 0, 0)))
    parts.append(K.box("s_valance", (f + 1.07, 2.45, -2.9), (f + 1.1, 2.62, 0.6), trim))
    sign = M.emissive_material(name + "_sign", sign_color, 1.5)
    parts.append(K.box("s_signboard", (f, 3.05, -2.8), (f + 0.12, 3.75, 2.8), C.GUN_RUBBER,
                       bevel=0.03))
    if cross_sign:
        # A glowing cross standing out from the wall on a bracket, seen from along the street.
        parts.append(K.box("s_sign_bar", (f + 0.12, 3.25, -2.5), (f + 0.15, 3.55, 1.0), sign_color,
                           material=sign))
        parts.append(K.box("s_arm", (f, 3.35, 2.2), (f + 0.9, 3.45, 2.3), C.FENCE_METAL))
        parts.append(K.box("s_cross_v", (f + 0.75, 2.9, 2.2), (f + 1.05, 3.9, 2.3), sign_color,
                           material=sign))
        parts.append(K.box("s_cross_h", (f + 0.4, 3.25, 2.2), (f + 1.4, 3.55, 2.3), sign_color,
                           material=sign))
    else:
        parts.append(K.box("s_sign", (f + 0.12, 3.2, -2.5), (f + 0.15, 3.6, 2.5), sign_color,
                           material=sign))
    parts += side_windows("s", depth, width, [(1.4, 2.5)], lambda s, i, j: s < 0 and j == 1)
    parts.append(K.box("s_bin", (f + 0.2, 0.0, 2.3), (f + 0.8, 0.9, 2.9), trim, bevel=0.04))
    K.finish_static(name, parts, ao=0.8, views=[(-1.0, -1.4, 0.5)])


def make_shop_b():
    make_shop("shop_b", walls=C.BRICK, trim=C.CAR_RED, stripe=C.MEDICAL_WHITE,
              sign_color=C.DNA_GREEN, cross_sign=True)


# ---------------------------------------------------------------------------------------------
# Island


def make_palm():
    """A coconut palm: a ringed trunk leaning and curving up to 6 m, a crown of drooping
    fronds and a cluster of coconuts."""
    parts = []
    n = 10
    secs = []
    top = None
    for i in range(n + 1):
        t = i / n
        f = 0.9 * t * t
        z = 6.0 * t
        r = 0.2 - 0.08 * t
        ring = []
        for j in range(8):
            b = 2 * math.pi * j / 8
            ring.append(P(f + r * math.cos(b), z, r * math.sin(b)))
        secs.append(ring)
        top = (f, z)
    parts.append(K.loft("trunk", secs, C.PALM_TRUNK, gradient=(0.7, 1.1), smooth=True))
    for i in range(1, n, 2):
        t = i / n
        parts.append(K.lathe(f"ring{i}", [(0.2 - 0.08 * t, -0.03), (0.23 - 0.08 * t, 0.0),
                                          (0.2 - 0.08 * t, 0.03)], C.WOOD_DARK, segs=8,
                             centre=(0.9 * t * t, 6.0 * t, 0)))
    cf, cz = top
    rnd = random.Random(11)
    # Two tiers of fronds: the upper ones shorter and rising, the lower ones long and drooping
    # to below the crown, folded along the midrib.
    for k in range(12):
        upper = k % 2 == 0
        a = 2 * math.pi * k / 12 + rnd.uniform(-0.12, 0.12)
        length = rnd.uniform(1.8, 2.3) if upper else rnd.uniform(2.6, 3.2)
        rise = 0.7 if upper else 0.35
        droop = rnd.uniform(1.0, 1.4) if upper else rnd.uniform(2.0, 2.6)
        secs = []
        m = 7
        for i in range(m + 1):
            t = i / m
            d = length * t
            h = cz + rise * math.sin(t * math.pi * 0.5) - droop * t ** 2.2
            w = 0.45 * math.sin(math.pi * min(1.0, t * 1.02 + 0.03)) + 0.015
            cx, cy = math.cos(a), math.sin(a)
            px, py = -cy, cx
            c = (cf + cx * d, h, cy * d)
            fold = 0.35 * w
            sec = [P(c[0] + px * w, c[1] - fold, c[2] + py * w),
                   P(c[0], c[1] + 0.05, c[2]),
                   P(c[0] - px * w, c[1] - fold, c[2] - py * w),
                   P(c[0], c[1] - 0.03, c[2])]
            secs.append(sec)
        parts.append(K.loft(f"frond{k}", secs, C.PALM_LEAF if upper else C.GRASS_NIGHT,
                            gradient=(0.6, 1.15), smooth=True))
    for k in range(3):
        a = 2 * math.pi * k / 3
        parts.append(K.sphere(f"nut{k}", (cf + 0.16 * math.cos(a), cz - 0.2, 0.16 * math.sin(a)),
                              0.12, C.PALM_TRUNK, segs=8, rings=6))
    K.finish_static("palm", parts, ao=0.8, views=[(-1.0, -1.4, 0.3)])


def make_hut_stilts():
    """A fisher's hut on stilts, 3 x 4 m: bamboo posts, a plank platform with a ladder, woven
    walls, a deep thatched roof and a warm lit window."""
    parts = []
    depth, width = 3.0, 4.0
    floor = 1.3
    for f in (-depth / 2 + 0.15, depth / 2 - 0.15):
        for x in (-width / 2 + 0.15, 0.0, width / 2 - 0.15):
            parts.append(K.cyl(f"stilt{f}{x}", (f, 0.0, x), floor, 0.09, C.BAMBOO, axis="z",
                               segs=6))
    parts.append(K.box("platform", (-depth / 2 - 0.1, floor, -width / 2 - 0.6),
                       (depth / 2 + 0.8, floor + 0.15, width / 2 + 0.1), C.WOOD_CRATE,
                       jitter=0.06))
    for i in range(8):
        x = -width / 2 - 0.6 + i * (width + 0.7) / 8
        parts.append(K.box(f"plank{i}", (depth / 2 + 0.05, floor + 0.15, x + 0.02),
                           (depth / 2 + 0.8, floor + 0.17, x + (width + 0.7) / 8 - 0.02),
                           C.WOOD_DARK))
    wall_h = floor + 0.15 + 2.0
    parts.append(K.box("walls", (-depth / 2, floor + 0.15, -width / 2), (depth / 2, wall_h,
                                                                          width / 2), C.BAMBOO,
                       gradient=(0.75, 1.05)))
    for i in range(6):
        z = floor + 0.35 + i * 0.33
        parts.append(K.box(f"weave{i}", (depth / 2, z, -width / 2), (depth / 2 + 0.03, z + 0.06,
                                                                      width / 2), C.WOOD_CRATE))
    parts.append(K.box("door", (depth / 2, floor + 0.15, 0.5), (depth / 2 + 0.04, floor + 1.95, 1.3),
                       C.WOOD_DARK))
    parts += window("win", depth / 2, floor + 0.9, floor + 1.6, -1.5, -0.6, True, cross=False,
                    frame=C.WOOD_DARK)
    side = window("win_side", width / 2, floor + 0.9, floor + 1.5, -0.4, 0.4, True, cross=False,
                  frame=C.WOOD_DARK)
    parts += rotate_parts(side, 90)
    # Thatched hip roof: a four-sided pyramid, overhanging, two tiers for a shaggy edge.
    for tier, (grow, z0, z1) in enumerate(((0.7, wall_h - 0.2, wall_h + 1.7),
                                           (0.9, wall_h - 0.45, wall_h - 0.1))):
        hd, hw = depth / 2 + grow, width / 2 + grow
        bm = bmesh.new()
        base = [bm.verts.new(P(*p)) for p in ((-hd, z0, -hw), (hd, z0, -hw), (hd, z0, hw),
                                              (-hd, z0, hw))]
        if tier == 0:
            apex = [bm.verts.new(P(-0.2, z1, -0.5)), bm.verts.new(P(0.2, z1, 0.5))]
            bm.faces.new((base[0], base[1], apex[0]))
            bm.faces.new((base[1], base[2], apex[1], apex[0]))
            bm.faces.new((base[2], base[3], apex[1]))
            bm.faces.new((base[3], base[0], apex[0], apex[1]))
        else:
            inner = [bm.verts.new(P(p[0] * 0.75, z1, p[2] * 0.8)) for p in
                     ((-hd, 0, -hw), (hd, 0, -hw), (hd, 0, hw), (-hd, 0, hw))]
            for a in range(4):
                b = (a + 1) % 4
                bm.faces.new((base[a], base[b], inner[b], inner[a]))
        bm.faces.new(list(reversed(base)))
        parts.append(K._finish(f"thatch{tier}", bm, C.THATCH, gradient=(0.75, 1.1), jitter=0.08))
    # Ladder from the sand to the platform's front.
    for x in (0.55, 1.25):
        parts.append(K.box_c(f"rail{x}", (depth / 2 + 1.2, floor / 2 + 0.12, x),
                             (0.07, 0.07, floor + 0.2), C.BAMBOO, rot=(-18, 0, 0)))
    for i in range(4):
        z = 0.3 + i * 0.3
        parts.append(K.box(f"rung{i}", (depth / 2 + 1.35 - z * 0.32, z, 0.55), (depth / 2 + 1.42 - z * 0.32,
                                                                                 z + 0.05, 1.25),
                           C.BAMBOO))
    K.finish_static("hut_stilts", parts, ao=0.7, views=[(-1.0, -1.4, 0.5)])


def make_boat():
    """A small wooden fishing boat, 4.2 m: a blue hull with a white sheer strake, thwarts, an
    outboard motor; the waterline at z = 0."""
    parts = []
    L = 4.2
    stations = [(-2.1, 0.62, 0.3), (-1.6, 0.72, 0.1), (-0.6, 0.8, -0.05), (0.6, 0.76, -0.05),
                (1.5, 0.52, 0.05), (2.1, 0.04, 0.35)]
    secs, inner = [], []
    for f, half_w, keel in stations:
        top = 0.55 + (0.12 if f > 1.4 else 0.0)
        sec = [P(f, top, half_w), P(f, 0.2, half_w * 0.92), P(f, keel, 0.0),
               P(f, 0.2, -half_w * 0.92), P(f, top, -half_w)]
        secs.append(sec)
    bm = bmesh.new()
    rows = [[bm.verts.new(p) for p in s] for s in secs]
    for a, b in zip(rows, rows[1:]):
        for j in range(4):
            bm.faces.new((a[j], a[j + 1], b[j + 1], b[j]))
    bm.faces.new(list(reversed(rows[0])))
    # The inside of the hull: a second, smaller skin facing in, joined at the gunwale.
    irows = []
    for (f, half_w, keel), row in zip(stations, rows):
        k = 0.86
        top = row[0].co.z
        irows.append([bm.verts.new(P(f * 0.97, top, half_w * k)),
                      bm.verts.new(P(f * 0.97, 0.28, half_w * k * 0.9)),
                      bm.verts.new(P(f * 0.97, keel + 0.12, 0.0)),
                      bm.verts.new(P(f * 0.97, 0.28, -half_w * k * 0.9)),
                      bm.verts.new(P(f * 0.97, top, -half_w * k))])
    for a, b in zip(irows, irows[1:]):
        for j in range(4):
            bm.faces.new((b[j], b[j + 1], a[j + 1], a[j]))
    for a, b, ia, ib in zip(rows, rows[1:], irows, irows[1:]):
        bm.faces.new((a[0], b[0], ib[0], ia[0]))
        bm.faces.new((b[4], a[4], ia[4], ib[4]))
    bm.faces.new(irows[0])
    parts.append(K._finish("hull", bm, C.BOAT_BLUE, gradient=(0.6, 1.1)))
    for side in (-1, 1):
        strake = []
        for f, half_w, keel in stations:
            top = 0.55 + (0.12 if f > 1.4 else 0.0)
            strake.append([P(f, top + 0.02, side * (half_w + 0.02)),
                           P(f, top - 0.14, side * (half_w * 0.99 + 0.02)),
                           P(f, top - 0.14, side * (half_w * 0.9)),
                           P(f, top + 0.02, side * (half_w * 0.9))])
        parts.append(K.loft(f"strake{side}", strake, C.BOAT_WHITE, smooth=False))
    for f, w in ((-1.0, 0.72), (0.4, 0.7)):
        parts.append(K.box(f"thwart{f}", (f - 0.15, 0.36, -w), (f + 0.15, 0.42, w), C.WOOD_CRATE))
    parts.append(K.box("transom_pad", (-2.16, 0.35, -0.2), (-2.08, 0.7, 0.2), C.WOOD_DARK))
    parts.append(K.box("motor", (-2.5, 0.6, -0.15), (-2.12, 1.0, 0.15), C.GUN_RUBBER,
                       bevel=0.05))
    parts.append(K.box("motor_leg", (-2.4, -0.3, -0.05), (-2.28, 0.6, 0.05), C.GUN_METAL))
    parts.append(K.cyl("tiller", (-2.15, 0.85, 0), 0.6, 0.025, C.GUN_METAL, segs=6))
    for i, (f, x) in enumerate(((0.9, 0.3), (1.1, -0.2))):
        parts.append(K.box_c(f"oar{i}", (f - 1.0, 0.47, x), (0.08, 2.4, 0.03), C.WOOD_CRATE,
                             rot=(0, 0, 4 if i else -3)))
    K.finish_static("boat", parts, ao=0.5, ground=None, views=[(-1.0, -1.4, 0.7)])


def make_dock():
    """A 6 m bay of timber pier, 2 m wide: planks on joists over piles that go down into the
    water; the deck's top at z = 0.6, the water at 0."""
    parts = []
    L, W, deck = 6.0, 2.0, 0.6
    for f in (-L / 2 + 0.2, 0.0, L / 2 - 0.2):
        for x in (-W / 2 + 0.12, W / 2 - 0.12):
            parts.append(K.cyl(f"pile{f}{x}", (f, -1.5, x), deck + 1.5 + 0.35, 0.12, C.WOOD_DARK,
                               axis="z", segs=8, gradient=(0.5, 1.0)))
    for x in (-W / 2 + 0.12, W / 2 - 0.12):
        parts.append(K.box(f"joist{x}", (-L / 2, deck - 0.32, x - 0.08), (L / 2, deck - 0.1, x + 0.08),
                           C.WOOD_DARK))
    n = 20
    rnd = random.Random(5)
    for i in range(n):
        f = -L / 2 + i * L / n
        parts.append(K.box(f"plank{i}", (f + 0.015, deck - 0.1, -W / 2 - rnd.uniform(0, 0.05)),
                           (f + L / n - 0.015, deck, W / 2 + rnd.uniform(0, 0.05)), C.FENCE_WOOD,
                           jitter=0.1))
    parts.append(K.cyl("bollard", (L / 2 - 0.4, deck, W / 2 - 0.25), 0.35, 0.09, C.GUN_METAL,
                       axis="z", segs=8))
    parts.append(K.torus("rope", (L / 2 - 0.4, deck + 0.2, W / 2 - 0.25), 0.11, 0.025, C.SAND_MOON,
                         axis="z", segs=10, rsegs=4))
    K.finish_static("dock", parts, ao=0.5, ground=None, views=[(-1.0, -1.4, 0.6)])


def make_lighthouse():
    """A 14 m lighthouse: a tapering white tower banded red, a gallery with a rail, a glazed
    lantern with a bright lamp and a dark dome."""
    parts = []
    H = 11.0
    parts.append(K.lathe("base", [(0.0, 0.0), (2.2, 0.0), (2.2, 0.6), (1.9, 0.7), (0.0, 0.7)],
                         C.ROCK_GREY, segs=12, smooth=False))
    bands = 6
    for i in range(bands):
        z0 = 0.7 + (H - 0.7) * i / bands
        z1 = 0.7 + (H - 0.7) * (i + 1) / bands
        r0 = 1.7 - 0.7 * (z0 - 0.7) / (H - 0.7)
        r1 = 1.7 - 0.7 * (z1 - 0.7) / (H - 0.7)
        parts.append(K.lathe(f"band{i}", [(r0, z0), (r1, z1)],
                             C.LIGHTHOUSE_RED if i % 2 else C.LIGHTHOUSE_WHITE, segs=16,
                             gradient=(0.85, 1.05)))
    parts.append(K.lathe("cap_floor", [(0.0, H), (1.0, H), (1.55, H + 0.1), (1.55, H + 0.3),
                                       (0.0, H + 0.3)], C.GUN_METAL, segs=16, smooth=False))
    for i in range(16):
        a = 2 * math.pi * i / 16
        parts.append(K.cyl(f"rail{i}", (1.45 * math.cos(a), H + 0.3, 1.45 * math.sin(a)), 0.9,
                           0.03, C.GUN_METAL, axis="z", segs=4))
    parts.append(K.lathe("rail_top", [(1.42, H + 1.18), (1.5, H + 1.18), (1.5, H + 1.24),
                                      (1.42, H + 1.24)], C.GUN_METAL, segs=16))
    lamp = M.emissive_material("lighthouse_lamp", C.LAMP_HEAD, 4.0)
    parts.append(K.lathe("lantern", [(0.0, H + 0.3), (0.85, H + 0.3), (0.85, H + 1.9),
                                     (0.0, H + 1.9)], C.LAMP_HEAD, segs=10, smooth=False,
                         material=lamp))
    for i in range(10):
        a = 2 * math.pi * (i + 0.5) / 10
        parts.append(K.cyl(f"mullion{i}", (0.86 * math.cos(a), H + 0.3, 0.86 * math.sin(a)), 1.6,
                           0.035, C.GUN_RUBBER, axis="z", segs=4))
    parts.append(K.lathe("dome", [(0.0, H + 2.7), (0.35, H + 2.6), (0.75, H + 2.25), (0.98, H + 1.9),
                                  (0.0, H + 1.9)], C.GUN_RUBBER, segs=12))
    parts.append(K.cyl("vane", (0, H + 2.7, 0), 0.5, 0.03, C.GUN_METAL, axis="z", segs=4))
    parts.append(K.box("door", (1.55, 0.7, -0.45), (1.75, 2.7, 0.45), C.WOOD_DARK))
    for z in (4.0, 7.5):
        r = 1.7 - 0.7 * (z - 0.7) / (H - 0.7)
        parts.append(K.box(f"slit{z}", (r - 0.05, z, -0.2), (r + 0.05, z + 0.8, 0.2),
                           C.WINDOW_LIT, material=lit()))
    K.finish_static("lighthouse", parts, ao=1.0, views=[(-1.0, -1.4, 0.4)])


def make_rock(name="rock", seed=2, size=(3.0, 2.6, 4.0), color=C.ROCK_GREY, rough=0.45,
              flat_base=0.35):
    """A weathered boulder: a noisy, flattened icosphere, flat-shaded so the facets catch the
    moon; darker where it meets the ground."""
    rnd = random.Random(seed)
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=3, radius=0.5)
    bumps = [(Vector3((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-1, 1))).normalized(),
              rnd.uniform(-rough, rough)) for _ in range(14)]
    # Flat cleavage faces: a few random planes shear off what lies beyond them.
    cuts = [(Vector3((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-0.3, 1))).normalized(),
             rnd.uniform(0.36, 0.46)) for _ in range(6)]
    for v in bm.verts:
        d = v.co.normalized()
        k = 1.0
        for axis, amp in bumps:
            k += amp * max(0.0, d.dot(axis)) ** 3
        p = d * 0.5 * k
        for n, off in cuts:
            over = p.dot(n) - off
            if over > 0:
                p = p - n * over
        v.co = p
        v.co.x *= size[0]
        v.co.y *= size[2]
        v.co.z *= size[1]
    zs = [v.co.z for v in bm.verts]
    z0 = min(zs)
    for v in bm.verts:
        v.co.z -= z0 + flat_base
        if v.co.z < 0:
            v.co.z = 0.0
    obj = K._finish(name, bm, color, gradient=(0.55, 1.1), jitter=0.12)
    K.finish_static(name, [obj], ao=0.8, views=[(-1.0, -1.4, 0.6)])


def make_dune():
    """A low drift of pale moonlit sand on an oval 8 x 5 m, 1.2 m high, its crest pushed toward
    the back so the front slope is long and gentle; the rim meets the ground at z = 0."""
    bm = bmesh.new()
    rings, segs = 6, 18
    centre = bm.verts.new(P(-0.4, 1.2, 0.0))
    grid = []
    for i in range(1, rings + 1):
        r = i / rings
        row = []
        for j in range(segs):
            a = 2 * math.pi * j / segs
            x, f = 4.0 * r * math.cos(a), 2.5 * r * math.sin(a)
            back = 0.5 - 0.5 * math.sin(a)       # 1 at the back (-f), 0 at the front
            # A rounded mound, its slope steeper toward the back, a little ripple round it.
            h = 0.0 if i == rings else \
                1.2 * (1.0 - r * r) ** (2.0 - 1.2 * back) * (1.0 + 0.08 * math.sin(3 * a))
            row.append(bm.verts.new(P(f - 0.4 * (1 - r), h, x)))
        grid.append(row)
    for j in range(segs):
        bm.faces.new((centre, grid[0][j], grid[0][(j + 1) % segs]))
    for i in range(rings - 1):
        for j in range(segs):
            k = (j + 1) % segs
            bm.faces.new((grid[i][j], grid[i + 1][j], grid[i + 1][k], grid[i][k]))
    obj = K._finish("dune", bm, C.SAND_MOON, smooth=True, gradient=(0.85, 1.05), jitter=0.02)
    K.finish_static("dune", [obj], ao=1.5, views=[(-1.0, -1.4, 0.6)])


def make_torch():
    """A beach torch: a bamboo pole with a lashed bowl and a glowing flame, 2.4 m."""
    parts = []
    parts.append(K.cyl("pole", (0, 0, 0), 2.0, 0.05, C.BAMBOO, axis="z", segs=6, radius2=0.04))
    for z in (0.6, 1.2, 1.8):
        parts.append(K.lathe(f"knot{z}", [(0.045, z - 0.02), (0.06, z), (0.045, z + 0.02)],
                             C.WOOD_DARK, segs=6))
    parts.append(K.lathe("bowl", [(0.04, 1.95), (0.16, 2.05), (0.2, 2.2), (0.16, 2.22),
                                  (0.0, 2.2)], C.WOOD_DARK, segs=8, smooth=False))
    flame = M.emissive_material("torch_flame", C.LAMP_SODIUM, 4.0)
    parts.append(K.lathe("flame", [(0.13, 2.2), (0.1, 2.35), (0.05, 2.5), (0.0, 2.62)],
                         C.LAMP_SODIUM, segs=6, smooth=False, material=flame))
    K.finish_static("torch", parts, ao=0.3, views=[(-1.0, -1.4, 0.4)])


# ---------------------------------------------------------------------------------------------
# Training ground


def make_target():
    """A shooting target: a round painted face, white and red rings, on a timber A-frame
    stand; the face about 1.4 m up."""
    parts = []
    cz = 1.35
    # Painted on both faces, so it reads whichever way it is turned; each ring stands a little
    # proud of the one around it.
    rings = ((0.5, C.TARGET_WHITE), (0.4, C.TARGET_RED), (0.3, C.TARGET_WHITE),
             (0.2, C.TARGET_RED), (0.1, C.TARGET_WHITE), (0.04, C.TARGET_RED))
    for i, (r, c) in enumerate(rings):
        depth = 0.032 + 0.006 * (i + 1)
        parts.append(K.cyl(f"ring{i}", (-0.03 - depth, cz, 0), 2 * depth, r, c, axis="f",
                           segs=20 if r > 0.1 else 10, smooth=False))
    parts.append(K.box("backer", (-0.06, cz - 0.6, -0.6), (0.0, cz + 0.6, 0.6), C.FENCE_WOOD,
                       jitter=0.08))
    for x in (-0.45, 0.45):
        parts.append(K.box_c(f"leg{x}", (-0.3, 0.72, x), (0.1, 0.1, 1.3), C.WOOD_DARK,
                             rot=(20, 0, 0)))
        parts.append(K.box(f"post{x}", (-0.11, 0.0, x - 0.05), (-0.03, cz - 0.55, x + 0.05),
                           C.WOOD_DARK))
    parts.append(K.box("foot", (-0.7, 0.0, -0.6), (0.1, 0.08, 0.6), C.WOOD_DARK))
    parts.append(K.box("sandbag", (-0.5, 0.0, -0.3), (-0.2, 0.18, 0.3), C.SAND_MOON, bevel=0.05))
    K.finish_static("target", parts, ao=0.4, views=[(-0.8, -1.4, 0.4)])


def make_board():
    """A notice board for the training ground's texts: a dark green face 2.4 x 1.6 m centred
    2 m up, in a timber frame on two posts, with a little roof; the face toward -Y."""
    parts = []
    w, h, cz = 2.4, 1.6, 2.0
    parts.append(K.box("face", (0.06, cz - h / 2, -w / 2), (0.1, cz + h / 2, w / 2), C.BOARD_GREEN))
    parts.append(K.box("back", (-0.1, cz - h / 2 - 0.1, -w / 2 - 0.1),
                       (0.06, cz + h / 2 + 0.1, w / 2 + 0.1), C.FENCE_WOOD))
    for z in (cz - h / 2 - 0.1, cz + h / 2):
        parts.append(K.box(f"rail{z}", (0.06, z, -w / 2 - 0.1), (0.14, z + 0.1, w / 2 + 0.1),
                           C.WOOD_DARK))
    for x in (-w / 2 - 0.1, w / 2):
        parts.append(K.box(f"stile{x}", (0.06, cz - h / 2 - 0.1, x), (0.14, cz + h / 2 + 0.1, x + 0.1),
                           C.WOOD_DARK))
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        parts.append(K.box(f"post{x}", (-0.18, 0.0, x - 0.07), (-0.04, cz + h / 2 + 0.35, x + 0.07),
                           C.WOOD_DARK, gradient=(0.7, 1.0)))
    parts.append(K.prism("roof", [(-0.35, cz + h / 2 + 0.25), (0.4, cz + h / 2 + 0.12),
                                  (0.4, cz + h / 2 + 0.2), (-0.35, cz + h / 2 + 0.4)],
                         w + 0.5, C.ROOF_TIN))
    K.finish_static("board", parts, ao=0.5, views=[(-0.8, -1.4, 0.3)])


from mathutils import Vector as Vector3  # noqa: E402

MAKERS = {
    "lamp_street": make_lamp_street, "car": make_car, "car_b": make_car_b,
    "car_wreck": make_car_wreck,
    "fence": make_fence, "house_a": make_house_a, "house_b": make_house_b, "house_c": make_house_c,
    "shop": make_shop, "shop_b": make_shop_b,
    "palm": make_palm, "hut_stilts": make_hut_stilts, "boat": make_boat, "dock": make_dock,
    "lighthouse": make_lighthouse, "rock": make_rock,
    "rock_b": lambda: make_rock("rock_b", seed=7, size=(1.8, 3.4, 2.2), rough=0.5, flat_base=0.25),
    "dune": make_dune, "torch": make_torch,
    "target": make_target, "board": make_board,
}


def main():
    names = K.script_args() or list(MAKERS)
    for name in names:
        if name not in MAKERS:
            raise SystemExit(f"make_mapkit: no model '{name}' (have {', '.join(MAKERS)})")
        M.reset_scene()
        MAKERS[name]()


main()
