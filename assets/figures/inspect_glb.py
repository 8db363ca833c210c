#!/usr/bin/env python3
"""Lists what a figure .glb holds and checks it against the model contract.

  inspect_glb.py FILE.glb...        prints meshes, triangles, joints, weights and clips, and
                                    exits 1 when a file breaks a rule of the contract

Rules: one skin of at most 64 joints; every vertex at most 4 weights summing to 1; COLOR_0 on
every primitive; an enemy has a bright emissive part (eyes, a badge); no extension a plain reader needs (quantisation, compression); the clips each
kind must have; loops whose first and last keys match; triangles inside the kind's budget.
"""

import json
import math
import os
import struct
import sys

ENEMY = ["idle", "walk", "run_0", "run_1", "run_2", "dodge_left", "dodge_right", "die_0",
         "die_1", "die_2", "die_3", "stun", "hit"]
BITES = ["bite_0", "bite_1", "bite_2", "bite_3"]
ARMS = ["idle", "walk", "run", "jump", "fire", "reload", "swap", "throw", "aim", "stab_0",
        "stab_1", "stab_2", "knife_idle", "knife_walk", "knife_run"]
LOOPS = {"idle", "walk", "run", "run_0", "run_1", "run_2", "aim", "knife_idle", "knife_walk",
         "knife_run"}


def expected(name):
    """(clips, (min, max) triangles) for a figure name."""
    if name.endswith("_lod"):
        return ENEMY + BITES, (300, 800)
    if name.startswith("arms_"):
        return ARMS, (2000, 4000)
    if name.startswith("body_skin_"):
        return ["idle", "walk", "run_0"], (1500, 8000)
    if name in ("piggy", "gorilla", "foxy"):
        return ENEMY + BITES + ["rage", "leap"], (4000, 8000)
    if name == "police":
        return ENEMY + ["aim", "shoot"], (3000, 6000)
    return ENEMY + BITES, (2000, 5000)


COMP = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4),
        5126: ("f", 4)}
NUM = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


def load(path):
    data = open(path, "rb").read()
    magic, version, _ = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2:
        raise ValueError("%s: not a glTF 2.0 binary" % path)
    off, js, binary = 12, None, b""
    while off < len(data):
        ln, kind = struct.unpack_from("<II", data, off)
        chunk = data[off + 8:off + 8 + ln]
        if kind == 0x4E4F534A:
            js = json.loads(chunk)
        elif kind == 0x004E4942:
            binary = chunk
        off += 8 + ln
    return js, binary


def accessor(js, binary, i):
    a = js["accessors"][i]
    fmt, size = COMP[a["componentType"]]
    n = NUM[a["type"]]
    bv = js["bufferViews"][a["bufferView"]]
    stride = bv.get("byteStride", size * n)
    base = bv.get("byteOffset", 0) + a.get("byteOffset", 0)
    out = []
    for k in range(a["count"]):
        vals = struct.unpack_from("<%d%s" % (n, fmt), binary, base + k * stride)
        if a.get("normalized"):
            top = float((1 << (8 * size - (1 if fmt.islower() else 0))) - 1)
            vals = tuple(v / top for v in vals)
        out.append(vals)
    return out


def check(path):
    name = os.path.splitext(os.path.basename(path))[0]
    js, binary = load(path)
    errors = []
    for ext in js.get("extensionsRequired", []):
        errors.append("requires extension %s" % ext)
    tris = 0
    max_w = 0
    for mesh in js.get("meshes", []):
        for prim in mesh["primitives"]:
            idx = js["accessors"][prim["indices"]]["count"] if "indices" in prim else \
                js["accessors"][prim["attributes"]["POSITION"]]["count"]
            tris += idx // 3
            at = prim["attributes"]
            if "COLOR_0" not in at:
                errors.append("mesh %s has a primitive without COLOR_0" % mesh["name"])
            if "WEIGHTS_0" in at:
                if "WEIGHTS_1" in at:
                    errors.append("more than 4 weights a vertex")
                for w in accessor(js, binary, at["WEIGHTS_0"]):
                    nz = sum(1 for x in w if x > 1e-4)
                    max_w = max(max_w, nz)
                    if abs(sum(w) - 1) > 0.02:
                        errors.append("weights summing to %.3f" % sum(w))
                        break
    skins = js.get("skins", [])
    joints = len(skins[0]["joints"]) if skins else 0
    if len(skins) != 1:
        errors.append("%d skins (want one)" % len(skins))
    if joints > 64:
        errors.append("%d joints (at most 64)" % joints)
    anims = {a["name"]: a for a in js.get("animations", [])}
    want, (lo, hi) = expected(name)
    missing = [c for c in want if c not in anims]
    if missing:
        errors.append("missing clips %s" % missing)
    if not lo <= tris <= hi:
        errors.append("%d triangles, outside the budget %d-%d" % (tris, lo, hi))
    lengths = {}
    for cname, a in anims.items():
        t_end = 0.0
        for ch, s in zip(a["channels"], a["samplers"]):
            times = accessor(js, binary, a["samplers"][ch["sampler"]]["input"])
            t_end = max(t_end, times[-1][0])
            if cname in LOOPS:
                vals = accessor(js, binary, a["samplers"][ch["sampler"]]["output"])
                d = max(abs(x - y) for x, y in zip(vals[0], vals[-1]))
                if ch["target"]["path"] == "rotation":
                    d = min(d, max(abs(x + y) for x, y in zip(vals[0], vals[-1])))
                if d > 1e-3:
                    errors.append("loop %s does not meet itself (%s of node %d off by %.4f)" %
                                  (cname, ch["target"]["path"], ch["target"]["node"], d))
                    break
        lengths[cname] = t_end
    mats = [(m["name"], m.get("emissiveFactor")) for m in js.get("materials", [])]
    # Enemies must carry a bright emissive point (eyes, the police's badge) that reads through
    # fog, on triangles of their own.
    if not name.startswith(("arms_", "body_skin_")):
        glow = 0.0
        for mesh in js.get("meshes", []):
            for prim in mesh["primitives"]:
                e = js["materials"][prim["material"]].get("emissiveFactor") \
                    if "material" in prim else None
                if e and "indices" in prim and js["accessors"][prim["indices"]]["count"] >= 3:
                    glow = max(glow, max(e))
        if glow < 0.8:
            errors.append("no emissive part bright enough to read at night (%.2f)" % glow)
    print("%s: %d KB, %d triangles, %d joints, max %d weights a vertex" %
          (name, os.path.getsize(path) // 1024, tris, joints, max_w))
    print("  materials: %s" % ", ".join("%s%s" % (n, " (emissive)" if e else "") for n, e in mats))
    print("  clips: %s" % ", ".join("%s %.2fs" % (c, lengths[c]) for c in sorted(lengths)))
    for e in errors:
        print("  ERROR: %s" % e)
    return not errors


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ok = True
    for p in sys.argv[1:]:
        try:
            ok = check(p) and ok
        except (OSError, ValueError, KeyError) as e:
            print("%s: %s" % (p, e))
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
