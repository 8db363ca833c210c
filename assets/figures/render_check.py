"""Renders a figure .glb for review: a row of poses from its clips, or black silhouettes.

  blender -b --factory-startup --python assets/figures/render_check.py -- \
      OUT.png MODE FILE.glb [CLIP:FRAME ...]

MODE "sheet": the posed copies in vertex colour under a cold key light on a night background;
MODE "silhouette": flat black copies on the fog's grey, small, as at 25 m;
MODE "side": the sheet seen from the figure's right.
Several FILE.glb may be given before the poses (separated by "--poses"): each file is one
column then, at its idle pose.
"""

import math
import sys

import bpy
import numpy
from mathutils import Vector

if not hasattr(numpy, "bool"):  # Blender 3.4's glTF importer still spells it so
    numpy.bool = bool

argv = sys.argv[sys.argv.index("--") + 1:]
out, mode = argv[0], argv[1]
rest = argv[2:]
if "--poses" in rest:
    i = rest.index("--poses")
    files, poses = rest[:i], rest[i + 1:]
else:
    files, poses = rest[:1], rest[1:]
if not poses:
    poses = ["idle:0"]

bpy.ops.wm.read_factory_settings(use_empty=True)
sc = bpy.context.scene


def load(path):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    objs = [o for o in bpy.data.objects if o not in before]
    arm = [o for o in objs if o.type == "ARMATURE"][0]
    arm.animation_data_clear() if arm.animation_data else None
    return objs, arm


def find_action(name):
    for a in bpy.data.actions:
        if a.name == name or a.name.startswith(name + "_") or a.name.split("|")[0] == name:
            return a
    raise SystemExit("no clip %s among %s" % (name, [a.name for a in bpy.data.actions]))


cells = []
if len(files) > 1:
    for f in files:
        cells.append((f, poses[0]))
else:
    for p in poses:
        cells.append((files[0], p))

spacing = 0
loaded = {}
placed = []
for i, (f, pose) in enumerate(cells):
    objs, arm = load(f)
    clip, frame = pose.split(":")
    act = find_action(clip)
    arm.pose.apply_pose_from_action(act, evaluation_time=float(frame))
    placed.append((objs, arm))

if mode in ("fp", "fpwide", "fp90"):
    # First-person arms: the camera at the eye, as the game's (60 degrees, 16:9), no layout.
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    sc.collection.objects.link(cam)
    sc.camera = cam
    cam.data.lens_unit = "FOV"
    cam.data.sensor_fit = "VERTICAL"
    cam.data.angle = math.radians(60)
    cam.data.clip_start = 0.03
    cam.rotation_euler = (math.radians(90), 0, math.radians(180))
    if mode == "fp90":  # the eye, with a wider view: the whole hands
        cam.data.angle = math.radians(100)
    if mode == "fpwide":  # from behind and above the eye, wider: to see whole arms
        cam.data.angle = math.radians(80)
        cam.location = (0.0, 0.45, 0.2)
        cam.rotation_euler = (math.radians(72), 0, math.radians(180))
    sc.render.engine = "BLENDER_WORKBENCH"
    sc.render.resolution_x, sc.render.resolution_y = 640, 360
    sh = sc.display.shading
    sh.light = "STUDIO"
    sh.color_type = "VERTEX"
    world = bpy.data.worlds.new("w")
    sc.world = world
    world.color = (0.02, 0.03, 0.06)
    sc.view_settings.view_transform = "Standard"
    # A stand-in rifle where the game hangs the primary gun (engine (0.15, -0.18, 0.22) from the
    # eye), 0.6 m long, to see the hands against it.
    bpy.ops.mesh.primitive_cube_add(size=1)
    box = bpy.context.active_object
    box.scale = (0.05, 0.6, 0.07)
    box.location = Vector((-0.15, -0.22 - 0.3, -0.18 + 0.01))
    sc.render.filepath = out
    bpy.ops.render.render(write_still=True)
    print("wrote", out)
    raise SystemExit(0)

# Lay the copies out in a row, spaced by their size.
width = 0.0
xs = []
for objs, arm in placed:
    meshes = [o for o in objs if o.type == "MESH"]
    bpy.context.view_layer.update()
    dg = bpy.context.evaluated_depsgraph_get()
    lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
    for m in meshes:
        ev = m.evaluated_get(dg)
        for v in ev.to_mesh().vertices:
            w = m.matrix_world @ v.co
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    xs.append((lo, hi))
gap = 0.25
x = 0.0
top = 0.0
for (objs, arm), (lo, hi) in zip(placed, xs):
    root = [o for o in objs if o.parent is None]
    if mode == "side":  # turn each figure to show its right side; re-measure
        for r in root:
            r.rotation_mode = "XYZ"
            r.rotation_euler.z += math.radians(90)
        bpy.context.view_layer.update()
        dg = bpy.context.evaluated_depsgraph_get()
        lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
        for m in [o for o in objs if o.type == "MESH"]:
            for v in m.evaluated_get(dg).to_mesh().vertices:
                w = m.matrix_world @ v.co
                lo = Vector(map(min, lo, w))
                hi = Vector(map(max, hi, w))
    w = hi.x - lo.x
    for r in root:
        r.location.x += x - lo.x
    x += w + gap
    top = max(top, hi.z)
total = x - gap

if mode != "silhouette":  # the ground, to see feet and fallen bodies meet it
    bpy.ops.mesh.primitive_plane_add(size=1, location=(total / 2, 0, -0.002))
    g = bpy.context.active_object
    g.scale = (total + 2, 3, 1)
    g.color = (0.08, 0.1, 0.08, 1)
cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
sc.collection.objects.link(cam)
sc.camera = cam
cam.data.type = "ORTHO"
aspect = 2.0 if len(cells) > 1 else 1.0
cam.data.ortho_scale = max(total, (top + 0.3) * aspect) * 1.05
cx, cz = total / 2, top / 2
if mode == "head":  # a close look at the top of the figure: faces, eyes, caps
    cam.data.ortho_scale = max(total, 0.5 * aspect) * 1.05 if len(cells) > 1 else 0.55
    cz = top - 0.22
from mathutils import Euler  # noqa: E402
yaw = {"sheet": 20.0, "head": 15.0}.get(mode, 0.0)
rot = Euler((math.radians(84), 0, math.radians(yaw)), "XYZ")
cam.rotation_euler = rot
cam.location = Vector((cx, 0, cz)) + rot.to_matrix() @ Vector((0, 0, 12))

sc.render.engine = "BLENDER_WORKBENCH"
sc.render.resolution_x = 512 * (2 if len(cells) > 1 else 1)
sc.render.resolution_y = 512
sh = sc.display.shading
sc.render.film_transparent = False
world = bpy.data.worlds.new("w")
sc.world = world
world.color = (0.02, 0.03, 0.06) if mode != "silhouette" else (0.55, 0.58, 0.62)
if mode == "silhouette":
    sh.light = "FLAT"
    sh.color_type = "SINGLE"
    sh.single_color = (0, 0, 0)
    sh.background_type = "VIEWPORT"
    sh.background_color = (0.55, 0.58, 0.62)
    sc.render.resolution_x //= 4
    sc.render.resolution_y //= 4
else:
    sh.light = "STUDIO"
    sh.color_type = "VERTEX"
    sh.background_type = "VIEWPORT"
    sh.background_color = (0.03, 0.04, 0.07)
    sh.show_cavity = False
    sh.show_backface_culling = True
    sh.show_shadows = False
sc.display_settings.display_device = "sRGB"
sc.view_settings.view_transform = "Standard"
sc.render.filepath = out
bpy.ops.render.render(write_still=True)
print("wrote", out)
