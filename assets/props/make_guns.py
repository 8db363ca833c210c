"""The knife, the seven guns and the grenade, first-person scale.

    blender -b --factory-startup --python assets/props/make_guns.py -- [NAME ...]

Each gun: origin where the hand grips (the top of the pistol grip, or the stock's wrist), the
barrel running forward, a `muzzle` empty at the muzzle, bones `root` plus `slide` or `bolt` and
`mag` where the gun has them, and the clips `idle`, `fire` (the slide or bolt cycles) and
`reload` (the magazine drops away and a fresh one comes back; as long as the gun's reload).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402

import kit as K  # noqa: E402

import materials as M  # noqa: E402
import palette as C  # noqa: E402

BORE = 0.024   # height of the bore axis above the grip's top


def guard(name, f0, f1, z_top, depth, color, width=0.012):
    """A trigger guard: a U under the frame from `f0` (rear) to `f1` (front)."""
    t = 0.006
    pts = [(f0, z_top), (f1, z_top), (f1 + 0.004, z_top - depth * 0.35), (f1 - 0.006, z_top - depth),
           (f0, z_top - depth), (f0, z_top - depth + t), (f1 - 0.01, z_top - depth + t),
           (f1 - 0.002, z_top - depth * 0.35), (f1 - t, z_top - t), (f0, z_top - t)]
    return K.prism(name, pts, width, color, bevel=0.001)


def trigger(name, f, z_top, color):
    pts = [(f, z_top), (f + 0.008, z_top), (f + 0.004, z_top - 0.018), (f - 0.003, z_top - 0.026),
           (f - 0.004, z_top - 0.022), (f - 0.001, z_top - 0.016)]
    return K.prism(name, pts, 0.006, color)


def pistol_grip(name, top_f0, top_f1, bottom_f0, bottom_f1, z_top, z_bottom, width, color,
                bone="root", bevel=0.003):
    pts = [(top_f0, z_top), (top_f1, z_top), (bottom_f1 + (top_f1 - bottom_f1) * 0.4,
                                                (z_top + z_bottom) * 0.5),
           (bottom_f1, z_bottom), (bottom_f0, z_bottom),
           (bottom_f0 + (top_f0 - bottom_f0) * 0.55, (z_top + z_bottom) * 0.5 + 0.01)]
    return K.prism(name, pts, width, color, bevel=bevel, bone=bone)


def finish_gun(name, parts, bones, muzzles, clips, ao=0.03):
    for part in parts:
        if not part.vertex_groups:
            part.vertex_groups.new(name="root").add(range(len(part.data.vertices)), 1.0, "REPLACE")
    mesh = M.join(parts, name + "_mesh")
    M.bake_ao(mesh, distance=ao, samples=20, strength=0.7)
    arm = K.rig(name, mesh, bones, muzzles)
    for clip_name, seconds, keys, interp in clips:
        K.clip(arm, clip_name, seconds, keys, interp)
    K.rest(arm)
    tris = M.triangle_count(mesh)
    path = M.export_glb(K.out_path(name), [arm])
    K.previews(name, [mesh], views=[(-1.0, -0.9, 0.5), (1.2, 0.6, 0.5)])
    # A frame from the middle of the moving clips, to see the parts move the right way, and the
    # gun as the player sees it: held 0.16 m right, 0.17 m down and 0.3 m ahead of the eye.
    if M.preview_dir():
        fp_preview(os.path.join(M.preview_dir(), f"{name}_fp.png"), mesh)
        for clip_name, at in (("fire", 0.45), ("reload", 0.42)):
            action = bpy.data.actions.get(clip_name)
            if action is None:
                continue
            arm.animation_data.action = action
            bpy.context.scene.frame_set(round(action.frame_range[1] * at))
            M.render_preview(os.path.join(M.preview_dir(), f"{name}_{clip_name}.png"), [mesh],
                             view=(-1.0, -0.9, 0.5), size=384, samples=12)
        K.rest(arm)
    print(f"[props] {name}: {tris} triangles -> {path}")
    return arm, mesh


def fp_preview(path, mesh):
    cam_data = bpy.data.cameras.new("fp_cam")
    cam_data.angle = math.radians(60)
    cam_data.clip_start = 0.01
    cam = bpy.data.objects.new("fp_cam", cam_data)
    M.link(cam)
    cam.location = (0.16, 0.3, 0.17)
    cam.rotation_euler = (math.radians(90), 0, math.radians(180))
    scene = bpy.context.scene
    old_cam = scene.camera
    M.render_preview(path, [mesh], size=384, samples=12, camera=cam)
    scene.camera = old_cam
    bpy.data.objects.remove(cam)
    bpy.data.cameras.remove(cam_data)


def reload_keys(seconds, drop=(0.0, -0.22, 0.0), tilt=("f", -12), cycle="slide", pull=0.03):
    """A magazine change over `seconds`: the old magazine drops away, a fresh one comes up and
    seats, then the slide or bolt is worked."""
    T = seconds
    mag = [(0.12 * T, (0, 0, 0), None, None),
           (0.32 * T, drop, tilt, None),
           (0.55 * T, drop, tilt, None),
           (0.74 * T, (0, 0.006, 0), None, None),
           (0.78 * T, (0, 0, 0), None, None)]
    work = [(0.8 * T, (0, 0, 0), None, None),
            (0.86 * T, (-pull, 0, 0), None, None),
            (0.92 * T, (0, 0, 0), None, None)]
    return {"mag": mag, cycle: work}


def fire_keys(part="slide", pull=0.03, back=0.04, home=0.14):
    return {part: [(back, (-pull, 0, 0), None, None), (home, (0, 0, 0), None, None)]}


IDLE = ("idle", 1.0, {}, "BEZIER")


# ---------------------------------------------------------------------------------------------


def make_knife():
    parts = []
    blade = [(0.02, 0.012), (0.17, 0.012), (0.2, 0.02), (0.235, 0.004), (0.2, -0.012),
             (0.12, -0.016), (0.02, -0.014)]
    parts.append(K.prism("blade", blade, 0.0045, C.BLADE_STEEL, bevel=0.0012, bone="root"))
    edge = [(0.03, -0.011), (0.12, -0.013), (0.2, -0.0095), (0.232, 0.004), (0.2, -0.016),
            (0.12, -0.02), (0.03, -0.016)]
    parts.append(K.prism("edge", edge, 0.0018, C.BLADE_EDGE, bone="root"))
    teeth = []
    for i in range(6):
        f = 0.045 + i * 0.013
        teeth += [(f, 0.012), (f + 0.0065, 0.0175), (f + 0.013, 0.012)]
    parts.append(K.prism("spine", [(0.04, 0.008)] + teeth + [(0.123, 0.008)], 0.003,
                         C.BLADE_STEEL, bone="root"))
    parts.append(K.box("guard", (0.008, -0.03, -0.011), (0.02, 0.024, 0.011), C.GUN_METAL,
                       bevel=0.002, bone="root"))
    handle = [(-0.1, 0.012), (0.008, 0.014), (0.008, -0.016), (-0.02, -0.02), (-0.035, -0.014),
              (-0.05, -0.021), (-0.065, -0.015), (-0.08, -0.021), (-0.1, -0.016)]
    parts.append(K.prism("handle", handle, 0.022, C.GUN_RUBBER, bevel=0.004, bone="root"))
    parts.append(K.box("pommel", (-0.115, -0.018, -0.012), (-0.1, 0.014, 0.012), C.GUN_METAL_LIGHT,
                       bevel=0.003, bone="root"))
    for i, f in enumerate((-0.085, -0.055, -0.025)):
        parts.append(K.box(f"wrap{i}", (f, -0.022, -0.0118), (f + 0.008, 0.016, 0.0118),
                           C.GUN_DRAB, bone="root"))
    # A fuller: the groove along the blade, and a lanyard ring through the pommel.
    for side in (-1, 1):
        parts.append(K.prism(f"fuller{side}", [(0.035, 0.004), (0.15, 0.004), (0.16, 0.0),
                                               (0.15, -0.003), (0.035, -0.003)], 0.0008,
                             C.GUN_METAL_LIGHT, x=side * 0.0024, bone="root"))
    parts.append(K.torus("lanyard", (-0.122, -0.002, 0), 0.009, 0.0018, C.GUN_METAL_LIGHT,
                         axis="x", segs=12, rsegs=5, bone="root"))
    parts.append(K.cyl("screw_a", (-0.08, 0.0, 0.011), 0.002, 0.004, C.GUN_METAL_LIGHT, axis="x",
                       segs=8, bone="root"))
    parts.append(K.cyl("screw_b", (-0.03, -0.002, 0.011), 0.002, 0.004, C.GUN_METAL_LIGHT,
                       axis="x", segs=8, bone="root"))
    finish_gun("knife", parts, [("root", (0, 0, 0), (0.05, 0, 0), None)],
               [], [IDLE], ao=0.015)


def make_scot():
    """A compact service pistol: a squared polymer frame, a dark slide with rear serrations."""
    parts = []
    slide = [(-0.035, 0.006), (0.185, 0.006), (0.185, 0.036), (0.178, 0.043), (-0.03, 0.043),
             (-0.035, 0.037)]
    parts.append(K.prism("slide", slide, 0.027, C.GUN_PARKERIZED, bevel=0.002, bone="slide"))
    for i in range(5):
        f = -0.028 + i * 0.0055
        for side in (-1, 1):
            parts.append(K.box(f"serr{i}{side}", (f, 0.012, side * 0.0134),
                               (f + 0.0025, 0.039, side * 0.0142), C.GUN_METAL, bone="slide"))
    parts.append(K.box("port", (0.045, 0.027, -0.0142), (0.085, 0.041, -0.004), C.GUN_RUBBER,
                       bone="slide"))
    parts.append(K.box("sight_f", (0.168, 0.043, -0.002), (0.176, 0.05, 0.002), C.GUN_METAL,
                       bone="slide"))
    for side in (-1, 1):
        parts.append(K.box(f"sight_r{side}", (-0.028, 0.043, side * 0.002),
                           (-0.018, 0.05, side * 0.0075), C.GUN_METAL, bone="slide"))
    parts.append(K.cyl("barrel", (0.18, BORE, 0), 0.008, 0.0075, C.GUN_METAL, segs=10))
    parts.append(K.cyl("bore", (0.185, BORE, 0), 0.0012, 0.0045, C.GUN_RUBBER, segs=8))
    frame = [(-0.03, -0.018), (0.165, -0.018), (0.178, -0.01), (0.178, 0.006), (-0.035, 0.006)]
    parts.append(K.prism("frame", frame, 0.025, C.GUN_POLYMER, bevel=0.002))
    parts.append(K.box("rail", (0.1, -0.024, -0.01), (0.165, -0.018, 0.01), C.GUN_POLYMER))
    parts.append(guard("guard", 0.018, 0.085, -0.018, 0.038, C.GUN_POLYMER))
    parts.append(trigger("trigger", 0.045, -0.018, C.GUN_METAL))
    parts.append(pistol_grip("grip", -0.036, 0.024, -0.058, 0.0, -0.005, -0.108, 0.03,
                             C.GUN_POLYMER))
    for side in (-1, 1):
        parts.append(K.prism(f"stipple{side}", [(-0.03, -0.025), (0.012, -0.025), (0.002, -0.09),
                                                (-0.045, -0.09)], 0.002, C.GUN_RUBBER,
                             x=side * 0.0152))
    mag = [(-0.034, -0.004), (0.01, -0.004), (-0.004, -0.106), (-0.05, -0.106)]
    parts.append(K.prism("mag", mag, 0.022, C.GUN_METAL, bone="mag"))
    parts.append(K.box("mag_base", (-0.057, -0.116, -0.0145), (0.002, -0.106, 0.0145),
                       C.GUN_POLYMER, bevel=0.002, bone="mag"))
    parts.append(K.cyl("round", (-0.028, 0.0, 0), 0.028, 0.0045, C.BRASS, segs=8, bone="mag"))
    # Controls on the frame: slide stop, takedown lever, magazine release, a beavertail.
    parts.append(K.prism("slide_stop", [(0.02, 0.0), (0.075, 0.0), (0.078, 0.006), (0.03, 0.008)],
                         0.003, C.GUN_METAL, x=0.0135))
    parts.append(K.cyl("takedown", (0.1, -0.004, 0.0125), 0.004, 0.005, C.GUN_METAL, axis="x",
                       segs=8))
    parts.append(K.cyl("mag_release", (0.014, -0.024, 0.015), 0.003, 0.005, C.GUN_METAL,
                       axis="x", segs=8))
    parts.append(K.prism("beavertail", [(-0.036, 0.006), (-0.03, -0.004), (-0.05, -0.008),
                                        (-0.056, -0.002)], 0.024, C.GUN_POLYMER, bevel=0.002))
    parts.append(K.box("extractor", (0.05, 0.03, -0.0142), (0.075, 0.034, -0.0134), C.GUN_METAL,
                       bone="slide"))
    for i in range(4):
        f = 0.105 + i * 0.015
        parts.append(K.box(f"rail_slot{i}", (f, -0.0262, -0.0102), (f + 0.006, -0.0238, 0.0102),
                           C.GUN_RUBBER))
    for side in (-1, 1):
        parts.append(K.box(f"dot{side}", (-0.024, 0.046, side * 0.0048), (-0.023, 0.048,
                                                                             side * 0.0058),
                           C.MEDICAL_WHITE, bone="slide"))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("slide", (0.0, BORE, 0), (0.05, BORE, 0), "root"),
             ("mag", (-0.025, -0.05, 0), (-0.025, -0.1, 0), "root")]
    finish_gun("scot", parts, bones, [("muzzle", (0.19, BORE, 0))],
               [IDLE, ("fire", 0.15, fire_keys("slide", 0.032), "LINEAR"),
                ("reload", 1.2, reload_keys(1.2, pull=0.035), "BEZIER")])


def make_eagle():
    """The heavy pistol: bright steel, a long flat-topped slide over a triangular barrel block,
    a hammer spur, a squared guard with a hook, wood grip panels."""
    parts = []
    top = 0.052
    slide = [(-0.045, 0.006), (0.12, 0.006), (0.12, top - 0.004), (0.115, top), (-0.04, top),
             (-0.047, top - 0.01)]
    parts.append(K.prism("slide", slide, 0.032, C.GUN_STEEL, bevel=0.0025, bone="slide"))
    barrel_block = [(0.12, 0.004), (0.255, 0.004), (0.262, 0.016), (0.262, 0.046), (0.255, top),
                    (0.12, top)]
    parts.append(K.prism("block", barrel_block, 0.026, C.GUN_STEEL, bevel=0.003))
    parts.append(K.prism("block_lo", [(0.12, 0.004), (0.255, 0.004), (0.262, 0.016),
                                      (0.12, 0.016)], 0.032, C.GUN_STEEL, bevel=0.002))
    parts.append(K.box("rib", (0.0, top, -0.005), (0.255, top + 0.005, 0.005), C.GUN_METAL_LIGHT))
    for i in range(7):
        f = -0.038 + i * 0.0065
        for side in (-1, 1):
            parts.append(K.box(f"serr{i}{side}", (f, 0.012, side * 0.0158),
                               (f + 0.003, top - 0.006, side * 0.0168), C.GUN_METAL_LIGHT,
                               bone="slide"))
    parts.append(K.box("port", (0.04, 0.03, -0.0168), (0.09, 0.048, -0.004), C.GUN_METAL,
                       bone="slide"))
    parts.append(K.box("sight_f", (0.24, top + 0.005, -0.002), (0.25, top + 0.013, 0.002),
                       C.GUN_METAL, bone="root"))
    parts.append(K.box("sight_r", (-0.035, top, -0.008), (-0.024, top + 0.009, 0.008),
                       C.GUN_METAL, bone="slide"))
    parts.append(K.cyl("bore", (0.258, 0.03, 0), 0.006, 0.0055, C.GUN_RUBBER, segs=10))
    frame = [(-0.048, -0.02), (0.1, -0.02), (0.12, -0.005), (0.12, 0.006), (-0.048, 0.006)]
    parts.append(K.prism("frame", frame, 0.03, C.GUN_STEEL, bevel=0.002))
    hammer = [(-0.046, 0.02), (-0.05, 0.028), (-0.068, 0.044), (-0.072, 0.04), (-0.06, 0.02),
              (-0.052, 0.006)]
    parts.append(K.prism("hammer", hammer, 0.009, C.GUN_METAL, bevel=0.001, bone="slide"))
    g = [(0.012, -0.02), (0.092, -0.02), (0.092, -0.058), (0.1, -0.064), (0.096, -0.068),
         (0.085, -0.062), (0.012, -0.062), (0.012, -0.055), (0.084, -0.055), (0.084, -0.027),
         (0.012, -0.027)]
    parts.append(K.prism("guard", g, 0.013, C.GUN_STEEL, bevel=0.001))
    parts.append(trigger("trigger", 0.045, -0.02, C.GUN_METAL))
    parts.append(pistol_grip("grip", -0.05, 0.018, -0.07, -0.004, -0.005, -0.125, 0.033,
                             C.GUN_STEEL))
    for side in (-1, 1):
        parts.append(K.prism(f"panel{side}", [(-0.042, -0.02), (0.008, -0.02), (-0.004, -0.112),
                                              (-0.06, -0.112)], 0.004, C.GUN_WOOD,
                             x=side * 0.0165, bevel=0.0012))
    mag = [(-0.046, -0.004), (0.008, -0.004), (-0.006, -0.123), (-0.062, -0.123)]
    parts.append(K.prism("mag", mag, 0.024, C.GUN_METAL_LIGHT, bone="mag"))
    parts.append(K.box("mag_base", (-0.07, -0.133, -0.0165), (0.0, -0.123, 0.0165), C.GUN_METAL,
                       bevel=0.002, bone="mag"))
    parts.append(K.cyl("round", (-0.04, 0.0, 0), 0.034, 0.0055, C.BRASS, segs=8, bone="mag"))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("slide", (0.0, BORE, 0), (0.05, BORE, 0), "root"),
             ("mag", (-0.03, -0.06, 0), (-0.03, -0.11, 0), "root")]
    finish_gun("eagle", parts, bones, [("muzzle", (0.264, 0.03, 0))],
               [IDLE, ("fire", 0.18, fire_keys("slide", 0.04, 0.05, 0.17), "LINEAR"),
                ("reload", 1.4, reload_keys(1.4, pull=0.04), "BEZIER")])


def make_smg():
    """A compact sub-machine gun: a boxy receiver, a long straight magazine ahead of the grip,
    a perforated barrel shroud and a folded wire stock."""
    parts = []
    recv = [(-0.07, -0.012), (0.27, -0.012), (0.28, 0.0), (0.28, 0.04), (0.26, 0.052),
            (-0.06, 0.052), (-0.07, 0.04)]
    parts.append(K.prism("receiver", recv, 0.042, C.GUN_PARKERIZED, bevel=0.003))
    parts.append(K.box("top_rail", (-0.03, 0.052, -0.009), (0.24, 0.058, 0.009), C.GUN_METAL))
    for i in range(10):
        f = -0.025 + i * 0.027
        parts.append(K.box(f"slot{i}", (f, 0.058, -0.009), (f + 0.012, 0.061, 0.009), C.GUN_METAL))
    parts.append(K.cyl("shroud", (0.28, BORE, 0), 0.13, 0.017, C.GUN_METAL, segs=12))
    for i in range(4):
        parts.append(K.box(f"vent{i}", (0.3 + i * 0.028, BORE - 0.006, -0.0175),
                           (0.315 + i * 0.028, BORE + 0.006, -0.015), C.GUN_RUBBER))
        parts.append(K.box(f"ventl{i}", (0.3 + i * 0.028, BORE - 0.006, 0.015),
                           (0.315 + i * 0.028, BORE + 0.006, 0.0175), C.GUN_RUBBER))
    parts.append(K.cyl("barrel", (0.41, BORE, 0), 0.07, 0.0085, C.GUN_METAL, segs=10))
    parts.append(K.cyl("bore", (0.478, BORE, 0), 0.003, 0.005, C.GUN_RUBBER, segs=8))
    parts.append(K.prism("sight_f", [(0.24, 0.058), (0.262, 0.058), (0.258, 0.076),
                                     (0.248, 0.076)], 0.012, C.GUN_METAL))
    parts.append(K.prism("sight_r", [(-0.03, 0.058), (-0.005, 0.058), (-0.01, 0.074),
                                     (-0.025, 0.074)], 0.016, C.GUN_METAL))
    # The charging knob rides on the left side and runs back with the bolt.
    parts.append(K.cyl("bolt_knob", (0.2, 0.036, 0.021), 0.018, 0.006, C.GUN_METAL, axis="x",
                       segs=8, bone="bolt"))
    parts.append(K.box("bolt_slot", (0.1, 0.032, 0.0205), (0.215, 0.04, 0.0215), C.GUN_RUBBER))
    parts.append(K.box("port", (0.08, 0.02, -0.0215), (0.15, 0.045, -0.01), C.GUN_RUBBER))
    parts.append(guard("guard", 0.02, 0.075, -0.012, 0.036, C.GUN_POLYMER, 0.014))
    parts.append(trigger("trigger", 0.045, -0.012, C.GUN_METAL))
    parts.append(pistol_grip("grip", -0.035, 0.02, -0.062, -0.008, -0.008, -0.115, 0.032,
                             C.GUN_POLYMER))
    parts.append(K.box("magwell", (0.085, -0.045, -0.017), (0.145, -0.012, 0.017), C.GUN_POLYMER,
                       bevel=0.002))
    mag = [(0.09, -0.02), (0.14, -0.02), (0.15, -0.225), (0.102, -0.225)]
    parts.append(K.prism("mag", mag, 0.024, C.GUN_METAL, bevel=0.0015, bone="mag"))
    parts.append(K.box("mag_base", (0.097, -0.234, -0.015), (0.155, -0.225, 0.015), C.GUN_POLYMER,
                       bevel=0.002, bone="mag"))
    # Wire stock folded back: two rods and a butt plate.
    for z in (0.03, -0.002):
        parts.append(K.box(f"rod{z}", (-0.25, z - 0.004, -0.018), (-0.07, z + 0.004, -0.012),
                           C.GUN_METAL))
        parts.append(K.box(f"rodl{z}", (-0.25, z - 0.004, 0.012), (-0.07, z + 0.004, 0.018),
                           C.GUN_METAL))
    parts.append(K.box("butt", (-0.262, -0.03, -0.02), (-0.25, 0.05, 0.02), C.GUN_RUBBER,
                       bevel=0.003))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("bolt", (0.2, 0.036, 0), (0.25, 0.036, 0), "root"),
             ("mag", (0.12, -0.05, 0), (0.12, -0.1, 0), "root")]
    finish_gun("smg", parts, bones, [("muzzle", (0.481, BORE, 0))],
               [IDLE, ("fire", 0.1, fire_keys("bolt", 0.05, 0.03, 0.09), "LINEAR"),
                ("reload", 1.6, reload_keys(1.6, drop=(0.02, -0.26, 0), tilt=("x", 10),
                                            cycle="bolt", pull=0.08), "BEZIER")])


def make_ak47():
    """The assault rifle: wood stock, grip and handguard, a curved magazine, a gas tube over
    the barrel and a tall front sight."""
    parts = []
    recv = [(-0.085, -0.02), (0.215, -0.02), (0.215, 0.035), (0.2, 0.045), (-0.06, 0.045),
            (-0.085, 0.035)]
    parts.append(K.prism("receiver", recv, 0.04, C.GUN_BLUED, bevel=0.002))
    cover = [(-0.08, 0.035), (0.2, 0.04), (0.2, 0.05), (-0.04, 0.055), (-0.075, 0.048)]
    parts.append(K.prism("cover", cover, 0.036, C.GUN_BLUED, bevel=0.004))
    stock = [(-0.085, 0.04), (-0.085, -0.03), (-0.13, -0.045), (-0.32, -0.085), (-0.325, -0.08),
             (-0.325, 0.01), (-0.3, 0.018), (-0.2, 0.03)]
    parts.append(K.prism("stock", stock, 0.036, C.GUN_WOOD, bevel=0.004, jitter=0.04))
    parts.append(K.prism("buttplate", [(-0.325, -0.082), (-0.333, -0.085), (-0.333, 0.013),
                                       (-0.325, 0.01)], 0.038, C.GUN_METAL, bevel=0.001))
    parts.append(pistol_grip("grip", -0.03, 0.012, -0.065, -0.02, -0.018, -0.12, 0.03,
                             C.GUN_WOOD, bevel=0.004))
    parts.append(guard("guard", 0.02, 0.085, -0.02, 0.034, C.GUN_BLUED, 0.01))
    parts.append(trigger("trigger", 0.042, -0.02, C.GUN_METAL))
    # Curved magazine: two arcs about a centre ahead of and below the magazine well.
    back = K.arc(0.46, -0.015, 0.35, 180, 218, 6)
    frontedge = K.arc(0.46, -0.015, 0.292, 218, 180, 6)
    mag = back + frontedge
    parts.append(K.prism("mag", mag, 0.026, C.GUN_BLUED, bevel=0.002, bone="mag"))
    ribs = K.arc(0.46, -0.015, 0.352, 195, 210, 3)
    for i, (f, z) in enumerate(ribs):
        parts.append(K.box_c(f"magrib{i}", (f + 0.028, z, 0), (0.028, 0.045, 0.006), C.GUN_METAL,
                             rot=(-(15 + i * 5), 0, 0), bone="mag"))
    parts.append(K.box("trunnion", (0.18, -0.032, -0.019), (0.215, -0.02, 0.019), C.GUN_BLUED))
    parts.append(K.prism("handguard", [(0.215, -0.018), (0.42, -0.014), (0.425, 0.0),
                                       (0.42, 0.02), (0.215, 0.022)], 0.044, C.GUN_WOOD,
                         bevel=0.005, jitter=0.04))
    parts.append(K.cyl("gastube", (0.215, 0.043, 0), 0.2, 0.012, C.GUN_BLUED, segs=10))
    parts.append(K.prism("gasblock", [(0.415, BORE - 0.012), (0.45, BORE - 0.012), (0.45, 0.05),
                                      (0.425, 0.058), (0.415, 0.058)], 0.022, C.GUN_BLUED,
                         bevel=0.002))
    parts.append(K.cyl("barrel", (0.215, BORE, 0), 0.46, 0.0085, C.GUN_METAL, segs=10))
    parts.append(K.prism("sight_f", [(0.6, BORE - 0.01), (0.64, BORE - 0.01), (0.64, 0.04),
                                     (0.632, 0.07), (0.622, 0.07), (0.61, 0.04)], 0.016,
                         C.GUN_BLUED, bevel=0.001))
    parts.append(K.prism("sight_r", [(0.18, 0.045), (0.215, 0.045), (0.215, 0.062),
                                     (0.19, 0.058)], 0.022, C.GUN_BLUED))
    parts.append(K.cyl("brake", (0.665, BORE, 0), 0.06, 0.012, C.GUN_BLUED, radius2=0.01, segs=10))
    parts.append(K.cyl("bore", (0.724, BORE, 0), 0.002, 0.005, C.GUN_RUBBER, segs=8))
    # Charging handle on the right side, part of the bolt carrier.
    parts.append(K.box("bolt_carrier", (0.08, 0.022, -0.0215), (0.17, 0.036, -0.019), C.GUN_METAL,
                       bone="bolt"))
    parts.append(K.cyl("bolt_handle", (0.165, 0.03, -0.02), -0.025, 0.005, C.GUN_METAL,
                       axis="x", segs=6, bone="bolt"))
    parts.append(K.box("selector", (0.0, 0.005, -0.022), (0.13, 0.014, -0.02), C.GUN_METAL))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("bolt", (0.15, 0.03, 0), (0.2, 0.03, 0), "root"),
             ("mag", (0.13, -0.06, 0), (0.15, -0.12, 0), "root")]
    finish_gun("ak47", parts, bones, [("muzzle", (0.726, BORE, 0))],
               [IDLE, ("fire", 0.12, fire_keys("bolt", 0.07, 0.04, 0.11), "LINEAR"),
                ("reload", 2.0, reload_keys(2.0, drop=(0.05, -0.28, 0), tilt=("x", 14),
                                            cycle="bolt", pull=0.09), "BEZIER")])


def make_shotgun():
    """The pump shotgun: a long barrel over a magazine tube, a ribbed wooden pump, a straight
    wooden stock and no magazine below. Reloading feeds shells one by one into the port."""
    parts = []
    recv = [(-0.02, -0.025), (0.2, -0.025), (0.2, 0.042), (0.19, 0.05), (-0.005, 0.05),
            (-0.02, 0.04)]
    parts.append(K.prism("receiver", recv, 0.04, C.GUN_BLUED, bevel=0.003))
    parts.append(K.box("port", (0.06, 0.02, -0.0205), (0.14, 0.04, -0.012), C.GUN_RUBBER))
    parts.append(K.box("loading", (0.06, -0.0255, -0.012), (0.15, -0.022, 0.012), C.GUN_RUBBER))
    stock = [(-0.02, 0.04), (-0.02, -0.03), (-0.06, -0.055), (-0.36, -0.1), (-0.365, -0.095),
             (-0.365, 0.0), (-0.33, 0.012), (-0.1, 0.03)]
    parts.append(K.prism("stock", stock, 0.038, C.GUN_WOOD, bevel=0.005, jitter=0.04))
    parts.append(K.prism("pad", [(-0.365, -0.097), (-0.385, -0.1), (-0.385, 0.003),
                                 (-0.365, 0.0)], 0.04, C.GUN_RUBBER, bevel=0.003))
    parts.append(guard("guard", 0.01, 0.08, -0.025, 0.034, C.GUN_BLUED, 0.012))
    parts.append(trigger("trigger", 0.035, -0.025, C.GUN_METAL))
    parts.append(K.cyl("barrel", (0.2, BORE + 0.006, 0), 0.49, 0.0115, C.GUN_BLUED, segs=12))
    parts.append(K.box("vent_rib", (0.2, BORE + 0.017, -0.003), (0.685, BORE + 0.021, 0.003),
                       C.GUN_METAL))
    parts.append(K.sphere("bead", (0.68, BORE + 0.024, 0), 0.003, C.BRASS, segs=6, rings=4))
    parts.append(K.cyl("bore", (0.687, BORE + 0.006, 0), 0.004, 0.009, C.GUN_RUBBER, segs=10))
    parts.append(K.cyl("tube", (0.2, -0.006, 0), 0.42, 0.011, C.GUN_BLUED, segs=12))
    parts.append(K.cyl("tube_cap", (0.62, -0.006, 0), 0.02, 0.012, C.GUN_METAL, segs=12))
    parts.append(K.box("band", (0.6, -0.01, -0.006), (0.615, BORE + 0.006, 0.006), C.GUN_BLUED))
    # The pump slides along the tube: the `slide` bone.
    parts.append(K.cyl("pump", (0.29, -0.004, 0), 0.17, 0.021, C.GUN_WOOD, segs=12, bone="slide"))
    for i in range(6):
        parts.append(K.cyl(f"pump_rib{i}", (0.305 + i * 0.024, -0.004, 0), 0.008, 0.0225,
                           C.WOOD_DARK, segs=12, bone="slide"))
    parts.append(K.box("action_bar", (0.12, -0.006, -0.0215), (0.29, 0.002, -0.019),
                       C.GUN_METAL, bone="slide"))
    # One shell, hidden in the receiver until the reload feeds it.
    parts.append(K.cyl("shell", (0.07, -0.012, 0), 0.06, 0.0095, C.BLOOD, segs=8, bone="mag"))
    parts.append(K.cyl("shell_base", (0.062, -0.012, 0), 0.012, 0.0098, C.BRASS, segs=8,
                       bone="mag"))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("slide", (0.37, -0.004, 0), (0.42, -0.004, 0), "root"),
             ("mag", (0.09, -0.012, 0), (0.14, -0.012, 0), "root")]
    # The shell rests scaled to nothing; each load shows it under the port and pushes it in.
    T = 2.4
    shell = [(0.0, (0, 0, 0), None, 0.0)]
    for i in range(3):
        # Keys on whole frames, so showing the shell is one frame's step and not a grow.
        t0 = round((0.15 + i * 0.55) * 30) / 30
        shell += [(t0, (-0.02, -0.06, 0), None, 0.0), (t0 + 1 / 30, (-0.02, -0.06, 0), None, 1.0),
                  (t0 + 0.22, (-0.02, 0.0, 0), None, 1.0), (t0 + 0.34, (0.05, 0.0, 0), None, 1.0),
                  (t0 + 0.36, (0.05, 0.0, 0), None, 0.0)]
    shell.append((T, (0, 0, 0), None, 0.0))
    pump = [(1.9, (0, 0, 0), None, None), (2.05, (-0.09, 0, 0), None, None),
            (2.22, (0, 0, 0), None, None)]
    idle = ("idle", 1.0, {"mag": [(0.0, (0, 0, 0), None, 0.0), (1.0, (0, 0, 0), None, 0.0)]},
            "BEZIER")
    fire_pump = {"slide": [(0.2, (0, 0, 0), None, None), (0.36, (-0.09, 0, 0), None, None),
                           (0.55, (0, 0, 0), None, None)],
                 "mag": [(0.0, (0, 0, 0), None, 0.0), (0.6, (0, 0, 0), None, 0.0)]}
    finish_gun("shotgun", parts, bones,
               [("muzzle", (0.69, BORE + 0.006, 0))] +
               [(f"muzzle_{i}", (0.69, BORE + 0.006, 0)) for i in range(1, 6)],
               [idle, ("fire", 0.6, fire_pump, "LINEAR"),
                ("reload", T, {"mag": shell, "slide": pump}, "LINEAR")])


def make_m60():
    """The machine gun: long and heavy, a drab ammunition box on the left feeding a brass belt,
    a carry handle over a thick barrel, bipod legs folded under it, a tall stock."""
    parts = []
    recv = [(-0.1, -0.03), (0.3, -0.03), (0.3, 0.05), (0.28, 0.058), (-0.09, 0.058),
            (-0.1, 0.045)]
    parts.append(K.prism("receiver", recv, 0.052, C.GUN_PARKERIZED, bevel=0.003))
    parts.append(K.prism("feed_cover", [(-0.02, 0.058), (0.2, 0.058), (0.19, 0.075), (0.0, 0.078),
                                        (-0.02, 0.07)], 0.048, C.GUN_PARKERIZED, bevel=0.003))
    parts.append(K.box("tray", (0.06, 0.02, 0.026), (0.16, 0.05, 0.034), C.GUN_METAL))
    stock = [(-0.1, 0.05), (-0.1, -0.035), (-0.38, -0.07), (-0.38, 0.048), (-0.34, 0.056)]
    parts.append(K.prism("stock", stock, 0.044, C.GUN_POLYMER, bevel=0.004))
    parts.append(K.prism("shoulder", [(-0.38, -0.072), (-0.395, -0.075), (-0.395, 0.052),
                                      (-0.38, 0.05)], 0.05, C.GUN_METAL, bevel=0.002))
    parts.append(pistol_grip("grip", -0.03, 0.015, -0.062, -0.012, -0.028, -0.13, 0.032,
                             C.GUN_POLYMER))
    parts.append(guard("guard", 0.02, 0.09, -0.03, 0.036, C.GUN_PARKERIZED, 0.014))
    parts.append(trigger("trigger", 0.048, -0.03, C.GUN_METAL))
    parts.append(K.cyl("barrel", (0.3, BORE, 0), 0.53, 0.0145, C.GUN_METAL, segs=12))
    parts.append(K.cyl("hider", (0.82, BORE, 0), 0.07, 0.019, C.GUN_PARKERIZED, segs=6,
                       smooth=False))
    parts.append(K.cyl("bore", (0.888, BORE, 0), 0.002, 0.009, C.GUN_RUBBER, segs=8))
    parts.append(K.cyl("gas", (0.3, BORE - 0.03, 0), 0.3, 0.012, C.GUN_PARKERIZED, segs=10))
    parts.append(K.prism("handguard", [(0.3, -0.03), (0.52, -0.028), (0.53, -0.005),
                                       (0.3, 0.01)], 0.05, C.GUN_POLYMER, bevel=0.004))
    # Carry handle over the barrel.
    handle = [(0.38, BORE + 0.012), (0.4, BORE + 0.012), (0.41, BORE + 0.06), (0.5, BORE + 0.065),
              (0.52, BORE + 0.058), (0.51, BORE + 0.05), (0.42, BORE + 0.052), (0.39, BORE + 0.02)]
    parts.append(K.prism("carry", handle, 0.014, C.GUN_PARKERIZED, bevel=0.002, x=0.012))
    parts.append(K.box("sight_f", (0.79, BORE + 0.013, -0.003), (0.805, BORE + 0.045, 0.003),
                       C.GUN_METAL))
    parts.append(K.box("sight_r", (-0.05, 0.078, -0.01), (-0.03, 0.1, 0.01), C.GUN_METAL))
    # Bipod legs folded forward under the barrel.
    parts.append(K.box("bipod_yoke", (0.56, BORE - 0.035, -0.02), (0.59, BORE - 0.01, 0.02),
                       C.GUN_PARKERIZED))
    for side in (-1, 1):
        parts.append(K.box_c(f"leg{side}", (0.69, BORE - 0.03, side * 0.016), (0.008, 0.24, 0.012),
                             C.GUN_METAL, rot=(-4, 0, side * 3)))
        parts.append(K.box(f"foot{side}", (0.8, BORE - 0.045, side * 0.016 - 0.008),
                           (0.815, BORE - 0.02, side * 0.016 + 0.008), C.GUN_METAL))
    # Ammunition box on the left (the `mag` bone), a belt of brass to the feed tray.
    parts.append(K.box("ammo_box", (0.03, -0.15, 0.03), (0.17, -0.03, 0.095), C.GUN_DRAB,
                       bevel=0.004, bone="mag"))
    parts.append(K.box("ammo_lid", (0.028, -0.036, 0.028), (0.172, -0.028, 0.097), C.AMMO_GREEN,
                       bone="mag"))
    for i in range(6):
        t = i / 5
        f = 0.11
        z = -0.028 + 0.07 * t
        x = 0.06 - 0.032 * t
        parts.append(K.cyl(f"round{i}", (f - 0.03, z, x), 0.05, 0.005, C.BRASS, segs=6,
                           bone="mag"))
        parts.append(K.box(f"link{i}", (f - 0.025, z - 0.006, x - 0.003),
                           (f + 0.015, z + 0.006, x + 0.003), C.GUN_METAL, bone="mag"))
    parts.append(K.cyl("bolt_handle", (0.2, 0.01, -0.026), -0.03, 0.007, C.GUN_METAL, axis="x",
                       segs=8, bone="bolt"))
    parts.append(K.box("bolt_slot", (0.12, 0.004, -0.0265), (0.22, 0.016, -0.025), C.GUN_RUBBER))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("bolt", (0.2, 0.01, 0), (0.25, 0.01, 0), "root"),
             ("mag", (0.1, -0.09, 0.06), (0.1, -0.14, 0.06), "root")]
    finish_gun("m60", parts, bones, [("muzzle", (0.89, BORE, 0))],
               [IDLE, ("fire", 0.1, fire_keys("bolt", 0.04, 0.03, 0.09), "LINEAR"),
                ("reload", 4.0, reload_keys(4.0, drop=(0.0, -0.3, 0.04), tilt=("f", 18),
                                            cycle="bolt", pull=0.1), "BEZIER")], ao=0.04)


def make_m700():
    """The bolt-action sniper rifle: a long oiled-walnut stock, a slim barrel, a big scope on
    rings, a bolt handle out to the right."""
    parts = []
    stock = [(-0.34, -0.11), (-0.34, 0.02), (-0.3, 0.03), (-0.12, 0.035), (-0.07, 0.015),
             (-0.04, 0.008), (0.0, 0.006), (0.06, 0.008), (0.52, 0.01), (0.54, 0.0),
             (0.54, -0.022), (0.3, -0.038), (0.08, -0.04), (0.03, -0.035), (0.01, -0.05),
             (-0.01, -0.095), (-0.04, -0.1), (-0.05, -0.05), (-0.08, -0.04), (-0.2, -0.07)]
    parts.append(K.prism("stock", stock, 0.04, C.GUN_WOOD_LIGHT, bevel=0.005, jitter=0.04))
    parts.append(K.prism("pad", [(-0.34, -0.112), (-0.36, -0.115), (-0.36, 0.024),
                                 (-0.34, 0.021)], 0.042, C.GUN_RUBBER, bevel=0.003))
    parts.append(K.prism("grip_cap", [(-0.012, -0.093), (-0.04, -0.098), (-0.042, -0.104),
                                      (-0.01, -0.1)], 0.032, C.GUN_RUBBER))
    parts.append(K.cyl("action", (-0.08, BORE, 0), 0.24, 0.017, C.GUN_BLUED, segs=12))
    parts.append(K.cyl("barrel", (0.16, BORE, 0), 0.83, 0.011, C.GUN_BLUED, radius2=0.008,
                       segs=12))
    parts.append(K.cyl("crown", (0.985, BORE, 0), 0.005, 0.0085, C.GUN_METAL, segs=12))
    parts.append(K.cyl("bore", (0.988, BORE, 0), 0.003, 0.004, C.GUN_RUBBER, segs=8))
    parts.append(guard("guard", 0.02, 0.085, -0.036, 0.032, C.GUN_BLUED, 0.012))
    parts.append(trigger("trigger", 0.04, -0.036, C.GUN_METAL))
    # A small detachable box magazine under the action.
    parts.append(K.box("mag", (0.095, -0.062, -0.014), (0.155, -0.02, 0.014), C.GUN_BLUED,
                       bevel=0.002, bone="mag"))
    parts.append(K.box("mag_base", (0.092, -0.07, -0.016), (0.158, -0.062, 0.016), C.GUN_METAL,
                       bevel=0.002, bone="mag"))
    # The bolt: its body behind the action and the handle out to the right.
    parts.append(K.cyl("bolt_body", (-0.11, BORE, 0), 0.04, 0.01, C.GUN_METAL, segs=10,
                       bone="bolt"))
    parts.append(K.cyl("bolt_arm", (-0.075, BORE, -0.01), -0.045, 0.0045, C.GUN_METAL, axis="x",
                       segs=6, bone="bolt"))
    parts.append(K.sphere("bolt_knob", (-0.078, BORE - 0.004, -0.058), 0.01, C.GUN_METAL,
                          segs=8, rings=6, bone="bolt"))
    # The scope on two rings.
    sz = 0.085
    parts.append(K.cyl("scope", (-0.04, sz, 0), 0.26, 0.0135, C.GUN_RUBBER, segs=14))
    parts.append(K.cyl("objective", (0.22, sz, 0), 0.08, 0.0135, C.GUN_RUBBER, radius2=0.024,
                       segs=14))
    parts.append(K.cyl("objective_tube", (0.3, sz, 0), 0.02, 0.024, C.GUN_RUBBER, segs=14))
    parts.append(K.cyl("ocular", (-0.12, sz, 0), 0.08, 0.02, C.GUN_RUBBER, radius2=0.0135,
                       segs=14))
    lens = M.emissive_material("scope_lens", C.SCOPE_LENS, 0.35)
    parts.append(K.cyl("lens", (0.318, sz, 0), 0.003, 0.021, C.SCOPE_LENS, segs=14,
                       material=lens))
    parts.append(K.cyl("lens_rear", (-0.123, sz, 0), 0.003, 0.017, C.SCOPE_LENS, segs=14,
                       material=lens))
    parts.append(K.cyl("turret_top", (0.09, sz + 0.01, 0), 0.018, 0.011, C.GUN_RUBBER, axis="z",
                       segs=10))
    parts.append(K.cyl("turret_side", (0.09, sz, -0.01), -0.018, 0.011, C.GUN_RUBBER, axis="x",
                       segs=10))
    for f in (0.0, 0.15):
        parts.append(K.box(f"ring_base{f}", (f - 0.008, BORE + 0.012, -0.009),
                           (f + 0.008, sz - 0.01, 0.009), C.GUN_METAL))
        parts.append(K.cyl(f"ring{f}", (f - 0.009, sz, 0), 0.018, 0.0155, C.GUN_METAL, segs=14))
    bones = [("root", (0, 0, 0), (0.05, 0, 0), None),
             ("bolt", (-0.09, BORE, 0), (-0.04, BORE, 0), "root"),
             ("mag", (0.125, -0.04, 0), (0.125, -0.09, 0), "root")]
    # Work the bolt: lift the handle (up on the right), draw it back, push it home, turn it down.
    def cycle(t0, speed=1.0):
        s = speed
        return [(t0, (0, 0, 0), None, None), (t0 + 0.06 * s, (0, 0, 0), ("f", -60), None),
                (t0 + 0.16 * s, (-0.09, 0, 0), ("f", -60), None),
                (t0 + 0.26 * s, (0, 0, 0), ("f", -60), None), (t0 + 0.32 * s, (0, 0, 0), None, None)]
    reload = reload_keys(3.0, drop=(0.0, -0.2, 0), tilt=("x", 8), cycle="bolt")
    # Bolt open for the whole change, closed once the fresh magazine is in.
    reload["bolt"] = cycle(0.1)[:3] + [(2.3, (-0.09, 0, 0), ("f", -60), None),
                                       (2.45, (0, 0, 0), ("f", -60), None),
                                       (2.55, (0, 0, 0), None, None)]
    finish_gun("m700", parts, bones, [("muzzle", (0.99, BORE, 0))],
               [IDLE, ("fire", 0.75, {"bolt": cycle(0.3, 1.35)}, "BEZIER"),
                ("reload", 3.0, reload, "BEZIER")])


def make_grenade():
    """The fragmentation grenade: a ribbed olive body, a fuze cap, the spoon down its side and
    the pin's ring. The `pin` bone pulls the ring away (clip `fire`)."""
    parts = []
    profile = [(0.0, -0.055), (0.02, -0.053), (0.034, -0.042), (0.04, -0.02), (0.041, 0.005),
               (0.037, 0.028), (0.026, 0.045), (0.014, 0.05), (0.0, 0.05)]
    parts.append(K.lathe("body", profile, C.GRENADE_OLIVE, segs=14, bone="root",
                         gradient=(0.8, 1.1)))
    # Serrated bands around the body: the "pineapple" reads even as a silhouette.
    for i in range(5):
        z = -0.036 + i * 0.017
        r = (0.036, 0.04, 0.041, 0.04, 0.036)[i]
        parts.append(K.lathe(f"band{i}", [(r - 0.001, z - 0.0035), (r + 0.0035, z - 0.002),
                                          (r + 0.0035, z + 0.002), (r - 0.001, z + 0.0035)],
                             C.GUN_DRAB, segs=14, bone="root"))
    parts.append(K.cyl("fuze", (0, 0.048, 0), 0.022, 0.013, C.GUN_METAL_LIGHT, axis="z", segs=10,
                       bone="root"))
    spoon = [(-0.006, 0.07), (0.018, 0.07), (0.03, 0.06), (0.046, 0.03), (0.047, -0.02),
             (0.042, -0.02), (0.04, 0.028), (0.025, 0.058), (0.014, 0.064), (-0.006, 0.064)]
    parts.append(K.prism("spoon", spoon, 0.014, C.GUN_METAL_LIGHT, bevel=0.001, bone="root"))
    parts.append(K.torus("ring", (-0.012, 0.058, -0.018), 0.012, 0.0018, C.BRASS, axis="x",
                         segs=12, rsegs=4, bone="pin"))
    parts.append(K.cyl("pin", (-0.012, 0.058, -0.016), 0.03, 0.0016, C.BRASS, axis="x", segs=5,
                       bone="pin"))
    bones = [("root", (0, 0, 0), (0, 0.05, 0), None),
             ("pin", (-0.012, 0.058, -0.018), (-0.012, 0.058, -0.06), "root")]
    pull = {"pin": [(0.05, (0, 0, 0), None, None), (0.2, (0, 0.01, -0.06), ("f", 25), None),
                    (0.35, (0, 0.0, -0.3), ("f", 40), None), (0.5, (0, 0.0, -0.3), ("f", 40), None)]}
    finish_gun("grenade", parts, bones, [],
               [IDLE, ("fire", 0.5, pull, "BEZIER")], ao=0.02)


MAKERS = {"knife": make_knife, "scot": make_scot, "eagle": make_eagle, "smg": make_smg,
          "ak47": make_ak47, "shotgun": make_shotgun, "m60": make_m60, "m700": make_m700,
          "grenade": make_grenade}


def main():
    names = K.script_args() or list(MAKERS)
    for name in names:
        if name not in MAKERS:
            raise SystemExit(f"make_guns: no model '{name}' (have {', '.join(MAKERS)})")
        M.reset_scene()
        MAKERS[name]()


main()
