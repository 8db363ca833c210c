"""Procedural skinned meshes for the figures: lofts along bone chains, weights computed from the
chain, vertex colours with a foot-to-head gradient, grime and baked ambient occlusion.

The builder collects vertices with a colour and up to four bone weights each, and faces with a
material index (0: the body, vertex coloured; 1: emissive eyes); `to_object` turns it into a
Blender mesh skinned to an armature.
"""

import math
import random

import bpy
from mathutils import Vector, noise
from mathutils.bvhtree import BVHTree


def V(*a):
    return Vector(a[0] if len(a) == 1 else a)


def lerp3(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def mul3(a, k):
    return tuple(x * k for x in a)


class Chain:
    """A bone chain of the rest skeleton, walked by a parameter u: u in [i, i+1] runs along the
    i-th bone. Weights blend linearly across each joint over `blend` (in u)."""

    def __init__(self, bones, names, blend=0.22, extra=None):
        self.names = names
        heads = {n: Vector(h) for n, _, h, _ in bones}
        tails = {n: Vector(t) for n, _, _, t in bones}
        self.pts = [heads[names[0]]] + [tails[n] for n in names]
        self.blend = blend
        self.extra = extra  # (bone, weight) blended in at u < 0.3: a limb root into the torso

    def at(self, u):
        n = len(self.names)
        u = min(max(u, 0.0), n - 1e-6 if u >= n else u)
        i = min(int(math.floor(u)), n - 1) if u >= 0 else 0
        f = u - i
        a, b = self.pts[i], self.pts[i + 1]
        p = a.lerp(b, f)
        t = (b - a).normalized()
        return p, t

    def weights(self, u):
        n = len(self.names)
        i = min(max(int(math.floor(u)), 0), n - 1)
        f = u - i
        w = {self.names[i]: 1.0}
        h = self.blend
        if f < h and i > 0:
            k = 0.5 + 0.5 * f / h
            w = {self.names[i]: k, self.names[i - 1]: 1 - k}
        elif f > 1 - h and i < n - 1:
            k = 0.5 + 0.5 * (1 - f) / h
            w = {self.names[i]: k, self.names[i + 1]: 1 - k}
        if self.extra and u < self.extra[2]:
            k = self.extra[1] * (1 - u / self.extra[2])
            w = {b: x * (1 - k) for b, x in w.items()}
            w[self.extra[0]] = w.get(self.extra[0], 0) + k
        return w


class Station:
    """One ring of a loft: centre, axis, half widths (side, front, back), weights, colour."""

    def __init__(self, c, t, rx, ryf, ryb=None, w=None, col=(1, 1, 1), jag=0.0, side=None):
        self.c = Vector(c)
        self.t = Vector(t).normalized()
        self.rx, self.ryf = rx, ryf
        self.ryb = ryf if ryb is None else ryb
        self.w = w or {}
        self.col = col
        self.jag = jag        # ragged hem: random height and radius noise of this ring
        self.side = side      # preferred side axis (defaults to X, or Z for sideways bones)


class Builder:
    def __init__(self, seed=1):
        self.v, self.col, self.w, self.faces = [], [], [], []
        self.rng = random.Random(seed)
        self.tag = []  # per vertex: "skin", "cloth", ... (for post passes)
        self.flat = []  # per face: flat shaded (hard-surface parts such as a gun)
        self._flat = False
        self.detail = 1.0  # scales the segments around every loft (not hard-surface parts)

    def vert(self, p, col, w, tag="skin"):
        self.v.append(Vector(p))
        self.col.append(tuple(col))
        self.w.append(dict(w))
        self.tag.append(tag)
        return len(self.v) - 1

    def face(self, idx, mat=0):
        self.faces.append((tuple(idx), mat))
        self.flat.append(self._flat)

    def loft(self, stations, seg=10, cap0=True, cap1=True, mat=0, tag="skin", phase=0.0):
        """Rings through the stations joined by quads; caps close the ends with a fan."""
        if not self._flat:
            seg = max(4, int(round(seg * self.detail / 2)) * 2)
        rings = []
        for s in stations:
            side = s.side
            if side is None:
                side = Vector((1, 0, 0)) if abs(s.t.x) < 0.8 else Vector((0, 0, 1))
            a = (side - s.t * side.dot(s.t)).normalized()
            b = s.t.cross(a)
            ring = []
            for k in range(seg):
                th = 2 * math.pi * (k + phase) / seg
                ca, sa = math.cos(th), math.sin(th)
                ry = s.ryb if sa > 0 else s.ryf
                r_j = 1.0
                dz = 0.0
                if s.jag:
                    r_j += self.rng.uniform(-0.15, 0.25) * min(1.0, s.jag * 8)
                    dz = self.rng.uniform(-1, 1) * s.jag
                p = s.c + a * (s.rx * ca * r_j) + b * (ry * sa * r_j) + s.t * dz
                ring.append(self.vert(p, s.col, s.w, tag))
            rings.append(ring)
        for r0, r1 in zip(rings, rings[1:]):
            for k in range(seg):
                k1 = (k + 1) % seg
                self.face((r0[k], r0[k1], r1[k1], r1[k]), mat)
        for end, ring, s, flip in ((cap0, rings[0], stations[0], True),
                                   (cap1, rings[-1], stations[-1], False)):
            if not end:
                continue
            off = (-1 if flip else 1) * (end if isinstance(end, float) else 0.0)
            c = self.vert(s.c + s.t * off, s.col, s.w, tag)
            for k in range(seg):
                k1 = (k + 1) % seg
                self.face((ring[k1], ring[k], c) if flip else (ring[k], ring[k1], c), mat)
        return rings

    def chain_loft(self, chain, profile, seg=10, col=(1, 1, 1), cap0=True, cap1=True, mat=0,
                   tag="skin", side=None, offset=None, jag_last=0.0, jag_first=0.0):
        """A loft along a chain; `profile` is [(u, rx, ry_front[, ry_back])]; `col` a colour or
        a function of u; `offset(u)` shifts a ring's centre."""
        st = []
        for i, pr in enumerate(profile):
            u, rx, ryf = pr[0], pr[1], pr[2]
            ryb = pr[3] if len(pr) > 3 else ryf
            p, t = chain.at(u)
            if offset:
                p = p + Vector(offset(u))
            c = col(u) if callable(col) else col
            jag = jag_last if i == len(profile) - 1 else (jag_first if i == 0 else 0.0)
            st.append(Station(p, t, rx, ryf, ryb, chain.weights(u), c, jag, side))
        return self.loft(st, seg, cap0, cap1, mat, tag)

    def blob(self, centre, radii, w, col, seg=8, rings=6, mat=0, tag="skin", axis=(0, 0, 1)):
        """An ellipsoid (radii along side, front, up): eyes, knuckles, snouts, bellies."""
        c = Vector(centre)
        ax = Vector(axis).normalized()
        st = []
        for i in range(1, rings):
            a = math.pi * i / rings
            z = -math.cos(a)
            r = math.sin(a)
            st.append(Station(c + ax * (z * radii[2]), ax, radii[0] * r, radii[1] * r, None, w,
                              col))
        pole = float(radii[2] * (1 - math.cos(math.pi / rings)))
        return self.loft(st, seg, cap0=pole, cap1=pole, mat=mat, tag=tag)

    def displace(self, fn, tags=None):
        """Moves vertices by fn(p, tag) -> offset vector."""
        for i, p in enumerate(self.v):
            if tags is None or self.tag[i] in tags:
                self.v[i] = p + fn(p, self.tag[i])

    def recolour(self, fn):
        """col = fn(p, col, tag) for every vertex."""
        for i, p in enumerate(self.v):
            self.col[i] = fn(p, self.col[i], self.tag[i])


def grime(p, col, amount=0.12, freq=7.0):
    """Low-frequency dirt and a finer mottle: colour times a noise between 1-amount and 1."""
    n = noise.noise(Vector(p) * freq) * 0.6 + noise.noise(Vector(p) * freq * 3.1) * 0.4
    k = 1.0 - amount * (0.5 + 0.5 * n)
    return mul3(col, k)


def splat(p, col, centre, radius, colour, strength=1.0, freq=9.0):
    """A stain (blood, mud) around `centre`, ragged by noise."""
    d = (Vector(p) - Vector(centre)).length / radius
    d += 0.35 * noise.noise(Vector(p) * freq)
    if d >= 1.0:
        return col
    k = strength * min(1.0, (1.0 - d) * 2.5)
    return lerp3(col, colour, k)


def make_material(name, colour=(1, 1, 1), emissive=None, roughness=0.8):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Roughness"].default_value = roughness
    if emissive:
        bsdf.inputs["Emission"].default_value = (*emissive, 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    else:
        # The vertex colours carry the look; shown in Blender's material preview too.
        attr = m.node_tree.nodes.new("ShaderNodeVertexColor")
        attr.layer_name = "Col"
        m.node_tree.links.new(attr.outputs["Color"], bsdf.inputs["Base Color"])
    return m


def to_object(b, name, armature, materials, height, ao=True, gradient=(0.55, 1.05)):
    """The Blender mesh of a builder, skinned to `armature`. Bakes the foot-to-head gradient and
    ambient occlusion into the vertex colours, keeps at most 4 weights a vertex."""
    me = bpy.data.meshes.new(name)
    me.from_pydata([tuple(p) for p in b.v], [], [f for f, _ in b.faces])
    for poly, (_, m), flat in zip(me.polygons, b.faces, b.flat):
        poly.material_index = m
        poly.use_smooth = not flat
    for m in materials:
        me.materials.append(m)
    me.update()
    me.validate(clean_customdata=False)
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)

    occ = [1.0] * len(me.vertices)
    if ao:
        occ = bake_ao(me, reach=0.22 * height / 1.8)
    ca = me.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    g0, g1 = gradient
    cols = []
    for i, v in enumerate(me.vertices):
        z = max(0.0, min(1.0, v.co.z / height))
        k = (g0 + (g1 - g0) * math.sqrt(z)) * occ[i]
        c = b.col[i]
        cols += [c[0] * k, c[1] * k, c[2] * k, 1.0]
    ca.data.foreach_set("color", cols)
    me.color_attributes.active_color = ca

    groups = {}
    for i, w in enumerate(b.w):
        top = sorted(w.items(), key=lambda kv: -kv[1])[:4]
        s = sum(x for _, x in top) or 1.0
        for bone, x in top:
            if x / s < 1e-3:
                continue
            g = groups.get(bone)
            if g is None:
                g = groups[bone] = obj.vertex_groups.new(name=bone)
            g.add([i], x / s, "REPLACE")
    obj.parent = armature
    mod = obj.modifiers.new("skin", "ARMATURE")
    mod.object = armature
    return obj


def bake_ao(me, reach=0.22, rays=24, seed=3):
    """Ambient occlusion per vertex: the share of short rays over the normal's hemisphere that
    hit the mesh, nearer hits counting more. Returns a factor in (0.3, 1]."""
    verts = [v.co.copy() for v in me.vertices]
    polys = [tuple(p.vertices) for p in me.polygons]
    tree = BVHTree.FromPolygons(verts, polys)
    rng = random.Random(seed)
    dirs = []
    for i in range(rays):  # cosine-weighted on the +Z hemisphere, turned onto each normal
        u, v = (i + rng.random()) / rays, rng.random()
        r, th = math.sqrt(u), 2 * math.pi * v
        dirs.append(Vector((r * math.cos(th), r * math.sin(th), math.sqrt(max(0.0, 1 - u)))))
    out = []
    for v in me.vertices:
        n = v.normal.copy()
        if n.length < 0.5:
            out.append(1.0)
            continue
        q = Vector((0, 0, 1)).rotation_difference(n)
        o = v.co + n * 0.003
        hit = 0.0
        for d in dirs:
            loc, _, _, dist = tree.ray_cast(o, q @ d, reach)
            if loc is not None:
                hit += 1.0 - 0.6 * dist / reach
        out.append(1.0 - 0.7 * hit / rays)
    return out


def export_glb(path, objects):
    """Writes the scene's armature, mesh and every NLA clip as one binary glTF."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_apply=True,
        export_colors=True, export_normals=True, export_texcoords=False,
        export_animations=True, export_skins=True, export_yup=True, export_nla_strips=True,
        export_def_bones=False, export_force_sampling=True, export_frame_step=1,
        export_all_influences=False, export_morph=False, export_materials="EXPORT",
        export_current_frame=False)
