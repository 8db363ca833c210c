"""Shared Blender helpers for every model family: materials, vertex colours, baked ambient
occlusion, preview renders and the glTF export every model goes through.

Runs inside Blender 3.4 (`blender -b --factory-startup --python assets/<family>/<script>.py`).
A script puts assets/lib on sys.path and imports this module:

    import os, sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
    import materials as M
    import palette as P

The look lives in one colour attribute per mesh ("Col", corner domain, linear RGB), which the
exporter writes as COLOR_0; materials multiply it by a white base colour. Emissive parts use
their own material (`emissive_material`), whose emissive factor the game's loader reads.
"""

import json
import math
import os
import random
import shutil
import struct
import subprocess
import zlib

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

COLOR_ATTRIBUTE = "Col"


# ---------------------------------------------------------------------------------------------
# Scene


def reset_scene():
    """An empty scene: no objects, meshes, materials, actions or armatures left over."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for collection in (bpy.data.objects, bpy.data.meshes, bpy.data.materials, bpy.data.actions,
                       bpy.data.armatures, bpy.data.cameras, bpy.data.lights):
        for block in list(collection):
            collection.remove(block)
    scene = bpy.context.scene
    scene.render.fps = 30
    scene.unit_settings.system = "METRIC"
    scene.unit_settings.scale_length = 1.0
    return scene


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def mesh_object(name, bm, material=None, smooth=False, auto_smooth_deg=None):
    """A new mesh object from a bmesh (the bmesh is freed). Faces are flat unless `smooth`;
    `auto_smooth_deg` keeps edges sharper than that angle hard on a smooth mesh."""
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for poly in me.polygons:
        poly.use_smooth = smooth
    if auto_smooth_deg is not None:
        me.use_auto_smooth = True
        me.auto_smooth_angle = math.radians(auto_smooth_deg)
    obj = bpy.data.objects.new(name, me)
    link(obj)
    if material is not None:
        me.materials.append(material)
    return obj


def join(objects, name):
    """Joins mesh objects into one (transforms applied); materials and colours are kept."""
    objects = [o for o in objects if o is not None]
    if not objects:
        raise ValueError("join: no objects for " + name)
    for o in objects:
        _apply_transform(o)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    if len(objects) > 1:
        bpy.ops.object.join()
    out = bpy.context.view_layer.objects.active
    out.name = name
    out.data.name = name
    return out


def _apply_transform(obj):
    if obj.matrix_basis == Matrix.Identity(4) or obj.type != "MESH":
        return
    obj.data.transform(obj.matrix_basis)
    obj.matrix_basis = Matrix.Identity(4)


def triangle_count(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# ---------------------------------------------------------------------------------------------
# Materials


def _material(name):
    mat = bpy.data.materials.get(name)
    if mat is None:
        mat = bpy.data.materials.new(name)
        mat.use_nodes = True
    return mat


def vertex_color_material(name="vertex_colour", roughness=0.65, metallic=0.0, base=(1, 1, 1)):
    """The material for everything coloured by the "Col" attribute: base colour = COLOR_0 times
    `base` (white unless the whole part is one colour)."""
    mat = bpy.data.materials.get(name)
    if mat is not None:
        return mat
    mat = _material(name)
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes.get("Principled BSDF")
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    attr = nodes.new("ShaderNodeVertexColor")
    attr.layer_name = COLOR_ATTRIBUTE
    if tuple(base) == (1, 1, 1):
        links.new(attr.outputs["Color"], bsdf.inputs["Base Color"])
    else:
        mix = nodes.new("ShaderNodeMixRGB")
        mix.blend_type = "MULTIPLY"
        mix.inputs["Fac"].default_value = 1.0
        links.new(attr.outputs["Color"], mix.inputs["Color1"])
        mix.inputs["Color2"].default_value = (*base, 1)
        links.new(mix.outputs["Color"], bsdf.inputs["Base Color"])
    mat.diffuse_color = (*base, 1)
    return mat


def emissive_material(name, color, strength=1.0):
    """A glowing material (lamp heads, lit windows, eyes, the helicopter's lights): the colour
    is both base and emission, so it reads lit even where no light reaches it."""
    mat = bpy.data.materials.get(name)
    if mat is not None:
        return mat
    mat = _material(name)
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (*color, 1)
    bsdf.inputs["Emission"].default_value = (*color, 1)
    bsdf.inputs["Emission Strength"].default_value = strength
    bsdf.inputs["Roughness"].default_value = 0.5
    mat.diffuse_color = (*color, 1)
    return mat


# ---------------------------------------------------------------------------------------------
# Vertex colours


def color_layer(obj):
    me = obj.data
    layer = me.color_attributes.get(COLOR_ATTRIBUTE)
    if layer is None:
        layer = me.color_attributes.new(COLOR_ATTRIBUTE, "FLOAT_COLOR", "CORNER")
    me.color_attributes.active_color = layer
    # Fetched again by name: a wrapper kept from before may point at a reallocated layer.
    return me.color_attributes[COLOR_ATTRIBUTE]


def paint(obj, color, gradient=None, jitter=0.0, seed=0):
    """Colours every corner of `obj` with `color` (linear RGB). `gradient=(low, high)` scales it
    from `low` at the object's lowest point to `high` at its highest (dark feet, light heads);
    `jitter` varies each face's brightness a little so large flat areas are not one tone."""
    layer = color_layer(obj)
    me = obj.data
    zs = [v.co.z for v in me.vertices] or [0.0]
    z0, z1 = min(zs), max(zs)
    span = max(z1 - z0, 1e-6)
    for poly in me.polygons:
        # Each face's shade comes from where it is, not from the order Blender keeps faces in.
        k = 1.0
        if jitter:
            where = repr(sorted(tuple(me.vertices[i].co) for i in poly.vertices)).encode()
            k += random.Random(seed * 1000003 + zlib.crc32(where)).uniform(-jitter, jitter)
        for li in poly.loop_indices:
            f = k
            if gradient is not None:
                t = (me.vertices[me.loops[li].vertex_index].co.z - z0) / span
                f *= gradient[0] + (gradient[1] - gradient[0]) * t
            layer.data[li].color = (color[0] * f, color[1] * f, color[2] * f, 1.0)
    return obj


def paint_faces(obj, color_of_face):
    """Colours each face by `color_of_face(poly) -> (r, g, b)`, or leaves it when that is None."""
    layer = color_layer(obj)
    for poly in obj.data.polygons:
        c = color_of_face(poly)
        if c is None:
            continue
        for li in poly.loop_indices:
            layer.data[li].color = (c[0], c[1], c[2], 1.0)
    return obj


def canonical_order(obj):
    """Rebuilds the mesh with its vertices and faces in one fixed order (by position, each face
    starting at its least corner), keeping colours, materials, smoothing and vertex groups.
    Bevels hand back their faces in a different order from run to run; everything after this
    (the occlusion rays, the export) then sees the same mesh every time."""
    me = obj.data
    src = bmesh.new()
    src.from_mesh(me)
    col = src.loops.layers.float_color.get(COLOR_ATTRIBUTE)
    deform = src.verts.layers.deform.active
    src.verts.ensure_lookup_table()

    def vkey(v):
        w = tuple(sorted(v[deform].items())) if deform is not None else ()
        around = sorted(tuple(round(c, 5) for c in f.calc_center_median()) for f in v.link_faces)
        tint = sorted(tuple(round(c, 5) for c in lp[col]) for lp in v.link_loops) \
            if col is not None else []
        return (tuple(round(c, 6) for c in v.co), w, tuple(around), tuple(tint))

    order = sorted(src.verts, key=vkey)
    rank = {v.index: i for i, v in enumerate(order)}
    dst = bmesh.new()
    dcol = dst.loops.layers.float_color.new(COLOR_ATTRIBUTE) if col is not None else None
    ddef = dst.verts.layers.deform.verify() if deform is not None else None
    new_verts = []
    for v in order:
        nv = dst.verts.new(v.co)
        if ddef is not None:
            for g, w in v[deform].items():
                nv[ddef][g] = w
        new_verts.append(nv)
    faces = []
    for f in src.faces:
        loops = list(f.loops)
        k = min(range(len(loops)), key=lambda i: rank[loops[i].vert.index])
        loops = loops[k:] + loops[:k]
        faces.append(([rank[lp.vert.index] for lp in loops],
                      [tuple(lp[col]) if col is not None else None for lp in loops],
                      f.material_index, f.smooth))
    faces.sort(key=lambda t: (t[0], t[2], t[1]))
    for idx, cols, mat, smooth in faces:
        nf = dst.faces.new([new_verts[i] for i in idx])
        nf.material_index = mat
        nf.smooth = smooth
        if dcol is not None:
            for lp, c in zip(nf.loops, cols):
                lp[dcol] = c
    src.free()
    dst.to_mesh(me)
    dst.free()
    color_layer(obj)


def _hemisphere(n, seed=7):
    """`n` cosine-weighted directions about +Z, the same every run."""
    rnd = random.Random(seed)
    dirs = []
    for i in range(n):
        u = (i + rnd.random()) / n
        phi = 2.0 * math.pi * rnd.random()
        r = math.sqrt(u)
        dirs.append(Vector((r * math.cos(phi), r * math.sin(phi), math.sqrt(max(0.0, 1.0 - u)))))
    return dirs


def bake_ao(obj, distance=0.25, samples=24, strength=0.75, ground=None, extra=()):
    """Darkens "Col" by ambient occlusion, computed per corner by casting rays over the
    hemisphere of the face normal against the mesh itself (and the meshes in `extra`).
    `distance` is how far an occluder still counts (scale it to the model: a few centimetres on a
    gun, half a metre on a house); `ground` is a z height of a floor that occludes too (props
    standing at the origin: 0.0). Deterministic, so rebuilt outputs do not churn."""
    canonical_order(obj)
    me = obj.data
    layer = color_layer(obj)
    bm = bmesh.new()
    bm.from_mesh(me)
    for other in extra:
        tmp = other.data.copy()
        tmp.transform(obj.matrix_world.inverted() @ other.matrix_world)
        bm.from_mesh(tmp)
        bpy.data.meshes.remove(tmp)
    tree = BVHTree.FromBMesh(bm)
    bm.free()
    dirs = _hemisphere(samples)
    for poly in me.polygons:
        n = poly.normal.normalized()
        basis = n.to_track_quat("Z", "Y").to_matrix()
        world_dirs = [basis @ d for d in dirs]
        for li in poly.loop_indices:
            co = me.vertices[me.loops[li].vertex_index].co
            # Start a little inside the face, toward its centre, so rays leave from the surface
            # and not from the edge shared with the neighbour. Each corner is its own: the
            # result must not depend on the order Blender keeps the faces in.
            origin = co.lerp(poly.center, 0.08) + n * 0.002
            hits = 0.0
            for d in world_dirs:
                loc, _, _, dist = tree.ray_cast(origin, d, distance)
                if loc is not None:
                    hits += 1.0 - (dist / distance) ** 2 * 0.5
                elif ground is not None and d.z < -1e-4:
                    t = (ground - origin.z) / d.z
                    if 0.0 < t < distance:
                        hits += 1.0 - (t / distance) ** 2 * 0.5
            occ = hits / len(world_dirs)
            f = 1.0 - strength * occ
            c = layer.data[li].color
            layer.data[li].color = (c[0] * f, c[1] * f, c[2] * f, c[3])
    return obj


# ---------------------------------------------------------------------------------------------
# Export


def export_glb(path, objects, pack=False):
    """Writes `objects` (and their children) as a glTF 2.0 binary with the settings every model
    shares: modifiers applied, colours, normals, skins and one animation per action, Y up. With
    `pack`, gltfpack then reorders and deduplicates vertices without quantising (plain glTF
    readers can read the result) and keeps node, joint, material and animation names; the
    packed file is kept only when it is smaller. Off by default: on these small models it saves
    little and it renames meshes and wraps the scene in an extra node."""
    path = os.path.abspath(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    chosen = set()

    def take(o):
        if o in chosen:
            return
        chosen.add(o)
        for child in o.children:
            take(child)

    for o in objects:
        take(o)
    # Everything else is hidden and the export takes what is visible: exporting "the selection"
    # would make the exporter bake a sampled animation for every unanimated node (the muzzle).
    hidden = []
    for o in bpy.context.scene.objects:
        if o not in chosen and not o.hide_viewport:
            o.hide_viewport = True
            hidden.append(o)
    for o in chosen:
        o.select_set(True)
    bpy.context.view_layer.objects.active = next(iter(objects))
    raw = path if not pack or not shutil.which("gltfpack") else path[:-4] + ".raw.glb"
    bpy.ops.export_scene.gltf(
        filepath=raw,
        export_format="GLB",
        use_selection=False,
        use_visible=True,
        export_apply=True,
        export_colors=True,
        export_normals=True,
        export_texcoords=True,
        export_tangents=False,
        export_materials="EXPORT",
        export_animations=True,
        export_skins=True,
        export_all_influences=False,
        export_def_bones=False,
        export_nla_strips=True,
        export_anim_single_armature=True,
        export_force_sampling=True,
        export_frame_step=1,
        export_optimize_animation_size=False,
        export_yup=True,
        export_cameras=False,
        export_lights=False,
        export_extras=False,
    )
    for o in hidden:
        o.hide_viewport = False
    _canonical_order(raw)
    if raw != path:
        packed = path[:-4] + ".pack.glb"
        result = subprocess.run(["gltfpack", "-i", raw, "-o", packed, "-noq", "-kn", "-km", "-ke"],
                                capture_output=True, text=True)
        if result.returncode == 0 and os.path.exists(packed) and \
                os.path.getsize(packed) < os.path.getsize(raw):
            os.replace(packed, path)
            os.remove(raw)
        else:
            if os.path.exists(packed):
                os.remove(packed)
            os.replace(raw, path)
    return path


_COMPONENTS = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4),
               5126: ("f", 4)}
_WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def _canonical_order(path):
    """Puts every primitive's vertices and triangles in one fixed order: vertices sorted by
    their attributes, each triangle turned to start at its lowest index (winding kept), the
    triangles sorted. The exporter's order follows Blender's internal loop order, which a bevel
    does not keep from run to run; this keeps a rebuilt model byte-identical when nothing in it
    changed, so outputs do not churn in the history."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    json_len, = struct.unpack_from("<I", data, 12)
    doc = json.loads(data[20:20 + json_len])
    bin_start = 20 + json_len + 8

    def where(index):
        acc = doc["accessors"][index]
        view = doc["bufferViews"][acc["bufferView"]]
        fmt, size = _COMPONENTS[acc["componentType"]]
        width = _WIDTH[acc["type"]]
        stride = view.get("byteStride", size * width)
        return acc, bin_start + view.get("byteOffset", 0) + acc.get("byteOffset", 0), fmt, width, \
            stride == size * width

    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "indices" not in prim or prim.get("mode", 4) != 4:
                continue
            attrs = sorted(prim["attributes"].items(), key=lambda kv: (kv[0] != "POSITION", kv[0]))
            places = [where(i) for _, i in attrs]
            shared = any(sum(1 for m in doc["meshes"] for p in m["primitives"]
                             if i in p["attributes"].values()) > 1 for _, i in attrs)
            if shared or not all(tight for *_, tight in places):
                continue
            n = places[0][0]["count"]
            columns = [struct.unpack_from(f"<{n * w}{fmt}", data, start)
                       for _, start, fmt, w, _ in places]
            rows = [tuple(v for (_, _, _, w, _), col in zip(places, columns)
                          for v in col[k * w:(k + 1) * w]) for k in range(n)]
            order = sorted(range(n), key=lambda k: rows[k])
            new_index = [0] * n
            for new, old in enumerate(order):
                new_index[old] = new
            for (_, start, fmt, w, _), col in zip(places, columns):
                flat = [v for old in order for v in col[old * w:(old + 1) * w]]
                struct.pack_into(f"<{n * w}{fmt}", data, start, *flat)
            acc, start, fmt, _, _ = where(prim["indices"])
            count = acc["count"]
            idx = [new_index[i] for i in struct.unpack_from(f"<{count}{fmt}", data, start)]
            tris = []
            for i in range(0, count - count % 3, 3):
                t = tuple(idx[i:i + 3])
                k = t.index(min(t))
                tris.append(t[k:] + t[:k])
            tris.sort()
            flat = [v for t in tris for v in t]
            struct.pack_into(f"<{len(flat)}{fmt}", data, start, *flat)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# Preview renders (for looking at a model, not for the game)


def _look_at(obj, target):
    direction = Vector(target) - obj.location
    obj.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()


def _bounds(objects):
    lo = Vector((1e9, 1e9, 1e9))
    hi = Vector((-1e9, -1e9, -1e9))
    for o in objects:
        if o.type != "MESH":
            continue
        deps = bpy.context.evaluated_depsgraph_get()
        ev = o.evaluated_get(deps)
        for corner in ev.bound_box:
            w = ev.matrix_world @ Vector(corner)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    return lo, hi


def render_preview(path, objects, view=(-1.0, -1.4, 0.7), size=512, silhouette=False,
                   samples=24, ortho=False, camera=None):
    """Renders `objects` to a PNG: Cycles on the CPU under a cold moon key and a warm fill on a
    dark background, or, with `silhouette`, a black shape on white (Workbench). `view` is the
    direction from the model toward the camera (Blender axes; the front is -Y); `camera`, when
    given, is used instead of one placed from `view`."""
    scene = bpy.context.scene
    lo, hi = _bounds(objects)
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.05)
    cam_data = bpy.data.cameras.new("preview_cam")
    cam = bpy.data.objects.new("preview_cam", cam_data)
    link(cam)
    d = Vector(view).normalized()
    if ortho:
        cam_data.type = "ORTHO"
        cam_data.ortho_scale = radius * 2.1
    else:
        cam_data.lens = 50
    cam.location = centre + d * radius * 3.2
    cam_data.clip_end = radius * 20
    cam_data.clip_start = radius * 0.02
    _look_at(cam, centre)
    scene.camera = cam if camera is None else camera
    scene.render.resolution_x = size
    scene.render.resolution_y = size
    scene.render.filepath = path
    scene.render.image_settings.file_format = "PNG"
    extra = [cam]
    hidden = []
    for o in scene.objects:
        if o not in objects and o.type == "MESH" and o.parent not in objects and not o.hide_render:
            o.hide_render = True
            hidden.append(o)
    if silhouette:
        scene.render.engine = "BLENDER_WORKBENCH"
        shading = scene.display.shading
        shading.light = "FLAT"
        shading.color_type = "SINGLE"
        shading.single_color = (0, 0, 0)
        if scene.world is None:
            scene.world = bpy.data.worlds.new("preview_world")
        scene.world.color = (1, 1, 1)
        scene.view_settings.view_transform = "Standard"
    else:
        scene.render.engine = "CYCLES"
        scene.cycles.device = "CPU"
        scene.cycles.samples = samples
        scene.cycles.use_denoising = False
        scene.view_settings.view_transform = "Standard"
        world = bpy.data.worlds.new("preview_world")
        world.use_nodes = True
        world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.012, 0.015, 0.025, 1)
        world.node_tree.nodes["Background"].inputs["Strength"].default_value = 1.0
        scene.world = world
        moon = bpy.data.objects.new("preview_moon", bpy.data.lights.new("preview_moon", "SUN"))
        moon.data.energy = 3.0
        moon.data.color = (0.75, 0.83, 1.0)
        moon.data.angle = math.radians(8)
        moon.rotation_euler = (math.radians(50), math.radians(-20), math.radians(-35))
        link(moon)
        fill = bpy.data.objects.new("preview_fill", bpy.data.lights.new("preview_fill", "POINT"))
        fill.data.energy = 60.0 * radius * radius
        fill.data.color = (1.0, 0.72, 0.42)
        fill.location = centre + Vector((radius * 2.5, -radius * 1.0, radius * 0.5))
        link(fill)
        sky = bpy.data.objects.new("preview_sky", bpy.data.lights.new("preview_sky", "SUN"))
        sky.data.energy = 0.6
        sky.data.color = (0.55, 0.65, 0.9)
        sky.rotation_euler = (math.radians(-120), 0, 0)
        link(sky)
        extra += [moon, fill, sky]
    bpy.ops.render.render(write_still=True)
    for o in extra:
        data = o.data
        bpy.data.objects.remove(o)
        if isinstance(data, bpy.types.Camera):
            bpy.data.cameras.remove(data)
        elif isinstance(data, bpy.types.Light):
            bpy.data.lights.remove(data)
    for o in hidden:
        o.hide_render = False
    return path


def preview_dir():
    """Where preview PNGs go: $ZDAYS_PREVIEW_DIR, or none (previews off) when it is unset."""
    return os.environ.get("ZDAYS_PREVIEW_DIR") or None
