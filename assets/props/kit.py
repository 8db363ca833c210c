"""Shapes and rigging shared by the guns, pick-ups and map props.

Every shape is a new, painted mesh object. Positions are given the way the models are drawn:
`f` metres forward (Blender's -Y, the model's front), `z` metres up, `x` metres to Blender's +X
(the model's left when it faces front). Side profiles are polygons in (f, z) extruded across x,
which keeps guns true to their silhouette.
"""

import math
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

import bmesh  # noqa: E402
import bpy  # noqa: E402
from mathutils import Euler, Matrix, Quaternion, Vector  # noqa: E402

import materials as M  # noqa: E402

# Where the models go: content/models, or $ZDAYS_MODELS_OUT (to try changes without touching the
# committed outputs).
OUT_DIR = os.environ.get("ZDAYS_MODELS_OUT") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models"))


def P(f, z, x=0.0):
    """A point `f` forward, `z` up, `x` across, in Blender coordinates."""
    return Vector((x, -f, z))


def vcol():
    return M.vertex_color_material()


def _finish(name, bm, color, material=None, smooth=False, gradient=None, jitter=0.0,
            bevel=0.0, bone=None, auto_smooth=35.0):
    if bevel > 0.0:
        bmesh.ops.bevel(bm, geom=list(bm.edges), offset=bevel, offset_type="OFFSET", segments=1,
                        profile=0.5, affect="EDGES", clamp_overlap=True)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    obj = M.mesh_object(name, bm, material or vcol(), smooth=smooth,
                        auto_smooth_deg=auto_smooth if smooth else None)
    M.paint(obj, color, gradient=gradient, jitter=jitter, seed=zlib.crc32(name.encode()))
    if bone is not None:
        obj.vertex_groups.new(name=bone).add(range(len(obj.data.vertices)), 1.0, "REPLACE")
    return obj


def box(name, lo, hi, color, **kw):
    """An axis-aligned box between corners `lo` and `hi`, each (f, z, x)."""
    a, b = P(*lo), P(*hi)
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    size = Vector([abs(b[i] - a[i]) for i in range(3)])
    centre = (a + b) / 2
    for v in bm.verts:
        v.co = Vector((v.co.x * size.x, v.co.y * size.y, v.co.z * size.z)) + centre
    return _finish(name, bm, color, **kw)


def box_c(name, centre, size, color, rot=None, **kw):
    """A box of `size` (along x, f, z) about `centre` (f, z, x), turned by `rot` (Euler degrees
    about Blender's x, y, z) about its centre."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    sx, sf, sz = size
    m = Matrix.Identity(4)
    if rot is not None:
        m = Euler([math.radians(r) for r in rot]).to_matrix().to_4x4()
    c = P(*centre)
    for v in bm.verts:
        v.co = (m @ Vector((v.co.x * sx, v.co.y * sf, v.co.z * sz))) + c
    return _finish(name, bm, color, **kw)


def prism(name, pts, width, color, x=0.0, **kw):
    """A side profile (list of (f, z), any winding, no self-crossing) extruded `width` across,
    centred on `x`."""
    bm = bmesh.new()
    verts = [bm.verts.new(P(f, z, x - width / 2)) for f, z in pts]
    face = bm.faces.new(verts)
    ext = bmesh.ops.extrude_face_region(bm, geom=[face])
    moved = [g for g in ext["geom"] if isinstance(g, bmesh.types.BMVert)]
    bmesh.ops.translate(bm, verts=moved, vec=(width, 0, 0))
    return _finish(name, bm, color, **kw)


def plan(name, pts, z0, z1, color, **kw):
    """A top-view outline (list of (f, x)) extruded from height `z0` to `z1`."""
    bm = bmesh.new()
    verts = [bm.verts.new(P(f, z0, x)) for f, x in pts]
    face = bm.faces.new(verts)
    ext = bmesh.ops.extrude_face_region(bm, geom=[face])
    moved = [g for g in ext["geom"] if isinstance(g, bmesh.types.BMVert)]
    bmesh.ops.translate(bm, verts=moved, vec=(0, 0, z1 - z0))
    return _finish(name, bm, color, **kw)


def front(name, pts, depth, color, f=0.0, **kw):
    """A front-view outline (list of (x, z)) extruded `depth` along the front axis, centred on
    `f`."""
    bm = bmesh.new()
    verts = [bm.verts.new(P(f - depth / 2, z, x)) for x, z in pts]
    face = bm.faces.new(verts)
    ext = bmesh.ops.extrude_face_region(bm, geom=[face])
    moved = [g for g in ext["geom"] if isinstance(g, bmesh.types.BMVert)]
    bmesh.ops.translate(bm, verts=moved, vec=(0, -depth, 0))
    return _finish(name, bm, color, **kw)


_AXES = {
    # Cone's own axis is +Z; these turn it so radius1 sits at the start of the axis.
    "f": Euler((math.radians(90), 0, 0)).to_matrix().to_4x4(),    # +Z -> -Y (forward)
    "z": Matrix.Identity(4),
    "x": Euler((0, math.radians(90), 0)).to_matrix().to_4x4(),    # +Z -> +X
}


def cyl(name, start, end_along, radius, color, axis="f", radius2=None, segs=12, smooth=True,
        **kw):
    """A cylinder (or a cone when `radius2` differs) from `start` (f, z, x) running
    `end_along` metres along `axis` ("f" forward, "z" up, "x" across)."""
    r2 = radius if radius2 is None else radius2
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segs, radius1=radius,
                          radius2=r2, depth=abs(end_along))
    bmesh.ops.translate(bm, verts=bm.verts, vec=(0, 0, abs(end_along) / 2))
    m = _AXES[axis]
    if end_along < 0:
        m = m @ Euler((math.radians(180), 0, 0)).to_matrix().to_4x4()
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    bmesh.ops.translate(bm, verts=bm.verts, vec=P(*start))
    return _finish(name, bm, color, smooth=smooth, **kw)


def sphere(name, centre, radius, color, scale=(1, 1, 1), segs=12, rings=8, smooth=True, **kw):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segs, v_segments=rings, radius=radius)
    for v in bm.verts:
        v.co = Vector((v.co.x * scale[0], v.co.y * scale[1], v.co.z * scale[2])) + P(*centre)
    return _finish(name, bm, color, smooth=smooth, **kw)


def torus(name, centre, major, minor, color, axis="x", segs=12, rsegs=6, **kw):
    """A ring of radius `major` about `axis` through `centre`."""
    bm = bmesh.new()
    rings = []
    for i in range(segs):
        a = 2 * math.pi * i / segs
        ring = []
        for j in range(rsegs):
            b = 2 * math.pi * j / rsegs
            r = major + minor * math.cos(b)
            ring.append(bm.verts.new((r * math.cos(a), r * math.sin(a), minor * math.sin(b))))
        rings.append(ring)
    for i in range(segs):
        for j in range(rsegs):
            a, b = rings[i], rings[(i + 1) % segs]
            bm.faces.new((a[j], b[j], b[(j + 1) % rsegs], a[(j + 1) % rsegs]))
    m = {"z": Matrix.Identity(4), "x": _AXES["x"], "f": _AXES["f"]}[axis]
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    bmesh.ops.translate(bm, verts=bm.verts, vec=P(*centre))
    return _finish(name, bm, color, smooth=True, **kw)


def arc(cf, cz, r, a0, a1, n):
    """Points of a circular arc in (f, z), angles in degrees."""
    return [(cf + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cz + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def loft(name, sections, color, smooth=True, caps=True, **kw):
    """A shape through a list of sections, each a list of points (Vectors, the same count),
    closed around; the first and last sections are capped."""
    bm = bmesh.new()
    rows = [[bm.verts.new(p) for p in sec] for sec in sections]
    n = len(rows[0])
    for a, b in zip(rows, rows[1:]):
        for j in range(n):
            bm.faces.new((a[j], a[(j + 1) % n], b[(j + 1) % n], b[j]))
    if caps:
        bm.faces.new(rows[0])
        bm.faces.new(list(reversed(rows[-1])))
    return _finish(name, bm, color, smooth=smooth, **kw)


def lathe(name, profile, color, segs=12, axis="z", centre=(0, 0, 0), smooth=True, **kw):
    """Turns a profile (list of (radius, height)) about `axis` through `centre`."""
    secs = []
    for r, h in profile:
        ring = []
        for i in range(segs):
            a = 2 * math.pi * i / segs
            ring.append(Vector((r * math.cos(a), r * math.sin(a), h)))
        secs.append(ring)
    bm = bmesh.new()
    rows = [[bm.verts.new(p) for p in sec] for sec in secs]
    for a, b in zip(rows, rows[1:]):
        for j in range(segs):
            bm.faces.new((a[j], a[(j + 1) % segs], b[(j + 1) % segs], b[j]))
    if profile[0][0] > 1e-6:
        bm.faces.new(list(reversed(rows[0])))
    if profile[-1][0] > 1e-6:
        bm.faces.new(rows[-1])
    bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-6)
    m = {"z": Matrix.Identity(4), "x": _AXES["x"], "f": _AXES["f"]}[axis]
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
    bmesh.ops.translate(bm, verts=bm.verts, vec=P(*centre))
    return _finish(name, bm, color, smooth=smooth, **kw)


# ---------------------------------------------------------------------------------------------
# Rigged models


def rig(name, mesh, bones, empties=()):
    """An armature for `mesh`: `bones` is a list of (bone, head (f, z, x), tail (f, z, x),
    parent or None); the mesh's vertex groups name the bone that moves them. `empties` are
    (name, (f, z, x)) nodes under the armature (the muzzle). Returns the armature object."""
    arm_data = bpy.data.armatures.new(name + "_rig")
    arm = bpy.data.objects.new(name, arm_data)
    M.link(arm)
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.view_layer.objects.active = arm
    arm.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for bone, head, tail, parent in bones:
        eb = arm_data.edit_bones.new(bone)
        eb.head = P(*head)
        eb.tail = P(*tail)
        eb.roll = 0.0
        if parent is not None:
            eb.parent = made[parent]
        made[bone] = eb
    bpy.ops.object.mode_set(mode="OBJECT")
    mesh.name = name + "_mesh"
    mesh.data.name = name + "_mesh"
    mesh.parent = arm
    mod = mesh.modifiers.new("rig", "ARMATURE")
    mod.object = arm
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    for ename, pos in empties:
        # Under the root bone, so the exporter writes it as a child of the `root` joint
        # (parented to the armature object itself, it would get a sampled animation of its own).
        e = bpy.data.objects.new(ename, None)
        e.empty_display_size = 0.02
        M.link(e)
        e.parent = arm
        e.parent_type = "BONE"
        e.parent_bone = bones[0][0]
        bpy.context.view_layer.update()
        e.matrix_world = Matrix.Translation(P(*pos))
    return arm


def _local(pb, vec_world):
    return pb.bone.matrix_local.to_3x3().inverted() @ Vector(vec_world)


def clip(arm, clip_name, seconds, keys, interpolation="BEZIER"):
    """One action named `clip_name`, `seconds` long. `keys` maps a bone to a list of
    (time s, offset (f, z, x) in metres, rotation (axis "f"/"z"/"x", degrees) or None,
    scale or None). Every listed bone is keyed at 0 and at the end at rest unless its list says
    otherwise; unlisted bones are keyed at rest so a clip never inherits another's pose."""
    fps = bpy.context.scene.render.fps
    action = bpy.data.actions.new(clip_name)
    action.use_fake_user = True
    arm.animation_data_create()
    arm.animation_data.action = action
    end = max(1, round(seconds * fps))
    axes = {"f": Vector((0, -1, 0)), "z": Vector((0, 0, 1)), "x": Vector((1, 0, 0))}
    for pb in arm.pose.bones:
        track = list(keys.get(pb.name, []))
        times = {round(t * fps) for t, *_ in track}
        if 0 not in times:
            track.insert(0, (0.0, (0, 0, 0), None, None))
        if end not in times:
            track.append((seconds, (0, 0, 0), None, None))
        for t, off, rot, scale in track:
            frame = round(t * fps)
            pb.location = _local(pb, P(*off) - P(0, 0, 0))
            if rot is None:
                pb.rotation_quaternion = Quaternion()
            else:
                ax, deg = rot
                pb.rotation_quaternion = Quaternion(_local(pb, axes[ax]), math.radians(deg))
            s = 1.0 if scale is None else scale
            pb.scale = (s, s, s)
            for path in ("location", "rotation_quaternion", "scale"):
                pb.keyframe_insert(path, frame=frame, group=pb.name)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = interpolation
    action.frame_range = (0, end)
    return action


def rest(arm):
    """Leaves the armature in its rest pose with no active action (the exporter writes every
    action as its own animation)."""
    if arm.animation_data is not None:
        arm.animation_data.action = None
    for pb in arm.pose.bones:
        pb.location = (0, 0, 0)
        pb.rotation_quaternion = Quaternion()
        pb.scale = (1, 1, 1)
    bpy.context.scene.frame_set(0)


def out_path(name):
    return os.path.join(OUT_DIR, name + ".glb")


def previews(name, objects, views=None, silhouette_view=(1, 0, 0), ortho_sil=True):
    """Writes preview PNGs of a finished model to $ZDAYS_PREVIEW_DIR, when set."""
    d = M.preview_dir()
    if not d:
        return []
    os.makedirs(d, exist_ok=True)
    paths = []
    for i, v in enumerate(views or [(-1.0, -1.4, 0.7)]):
        paths.append(M.render_preview(os.path.join(d, f"{name}_{i}.png"), objects, view=v))
    if silhouette_view is not None:
        paths.append(M.render_preview(os.path.join(d, f"{name}_sil.png"), objects,
                                      view=silhouette_view, silhouette=True, ortho=ortho_sil))
    return paths


def script_args():
    """The arguments after `--` on Blender's command line."""
    argv = sys.argv
    return argv[argv.index("--") + 1:] if "--" in argv else []


def finish_static(name, parts, ao=0.3, ground=0.0, views=None, ao_strength=0.75, samples=20):
    """Joins the parts of a static prop into one mesh named `name`, bakes occlusion (`ground`
    is the floor's height, None for none), exports it and writes its previews."""
    mesh = M.join(parts, name)
    M.bake_ao(mesh, distance=ao, samples=samples, strength=ao_strength, ground=ground)
    tris = M.triangle_count(mesh)
    path = M.export_glb(out_path(name), [mesh])
    previews(name, [mesh], views=views or [(-1.0, -1.4, 0.8)], silhouette_view=(-0.6, -1, 0.25),
             ortho_sil=False)
    print(f"[props] {name}: {tris} triangles -> {path}")
    return mesh
