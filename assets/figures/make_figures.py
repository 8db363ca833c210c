"""Builds the figures and writes one .glb each.

  blender -b --factory-startup --python assets/figures/make_figures.py -- OUT_DIR [NAME...]

With no NAME every figure is built: the enemies, the player's preview bodies and first-person
arms (see kinds.py and arms.py).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "lib")]

import bpy  # noqa: E402

import arms  # noqa: E402
import clips  # noqa: E402
import meshkit as mk  # noqa: E402
import rig  # noqa: E402
from kinds import FIGURES  # noqa: E402

PREVIEW_CLIPS = {"idle", "walk", "run_0", "run_1", "run_2", "hit", "die_0", "die_1", "die_2",
                 "die_3"}


def fresh_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.render.fps = rig.FPS
    sc.frame_start = 0


def build_figure(name):
    figure = FIGURES[name]()
    p = rig.Proportions(**figure["props"])
    bones = rig.humanoid_bones(p)
    armature = rig.build_armature(name + "_rig", bones)
    builder, look = figure["body"]
    b = mk.Builder(seed=sum(map(ord, name)))
    b.detail = figure.get("detail", 1.0)
    builder(b, p, bones, look)
    b.recolour(lambda pt, col, tag: mk.grime(pt, col, 0.16 if tag != "eye" else 0.0))
    glow = figure.get("eyes") or figure.get("badge")
    glow = tuple(c / max(glow) for c in glow)  # full strength: a point that reads through fog
    mats = [mk.make_material(name + "_body"),
            mk.make_material(name + "_glow", glow, emissive=glow, roughness=0.3)]
    body = mk.to_object(b, name, armature, mats, p.height)
    for clip, seconds, fn, loop in clips.clip_set(figure["motion"], p.hip_z):
        if name.startswith("body_skin") and clip not in PREVIEW_CLIPS:
            continue
        rig.key_clip(armature, clip, seconds, fn, loop)
    return [armature, body], len(b.faces)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        print("usage: make_figures.py -- OUT_DIR [NAME...]", file=sys.stderr)
        sys.exit(2)
    out, names = argv[0], argv[1:]
    known = list(FIGURES) + list(arms.ARMS)
    names = names or known
    bad = [n for n in names if n not in known]
    if bad:
        print("make_figures: unknown figure(s) %s; known: %s" % (bad, known), file=sys.stderr)
        sys.exit(2)
    os.makedirs(out, exist_ok=True)
    for n in names:
        fresh_scene()
        if n in arms.ARMS:
            objs, faces = arms.build_arms(n)
        else:
            objs, faces = build_figure(n)
        path = os.path.join(out, n + ".glb")
        mk.export_glb(path, objs)
        print("figure %s: %d faces -> %s" % (n, faces, path), flush=True)


main()
