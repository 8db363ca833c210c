#!/usr/bin/env python3
"""Prints what a .glb holds: meshes and triangle counts, materials, nodes, skins and joints,
animations with their lengths, and the file size. Plain Python, no Blender.
Usage: assets/props/gltf_info.py content/models/ak47.glb [...]"""

import json
import os
import struct
import sys


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2:
        raise ValueError(f"{path}: not a glTF 2.0 binary")
    off = 12
    doc, binary = None, b""
    while off < length:
        clen, ctype = struct.unpack_from("<II", data, off)
        chunk = data[off + 8:off + 8 + clen]
        if ctype == 0x4E4F534A:
            doc = json.loads(chunk)
        elif ctype == 0x004E4942:
            binary = chunk
        off += 8 + clen
    return doc, binary


def triangles(doc, mesh):
    n = 0
    for prim in mesh["primitives"]:
        if prim.get("mode", 4) != 4:
            continue
        if "indices" in prim:
            n += doc["accessors"][prim["indices"]]["count"] // 3
        else:
            n += doc["accessors"][prim["attributes"]["POSITION"]]["count"] // 3
    return n


def summary(path):
    doc, binary = read_glb(path)
    out = {"file": path, "bytes": os.path.getsize(path), "meshes": [], "nodes": [], "skins": [],
           "animations": [], "materials": [], "extensions": doc.get("extensionsUsed", [])}
    for mesh in doc.get("meshes", []):
        attrs = sorted(set(a for p in mesh["primitives"] for a in p["attributes"]))
        out["meshes"].append({"name": mesh.get("name"), "triangles": triangles(doc, mesh),
                              "attributes": attrs})
    for mat in doc.get("materials", []):
        pbr = mat.get("pbrMetallicRoughness", {})
        out["materials"].append({"name": mat.get("name"), "base": pbr.get("baseColorFactor"),
                                 "emissive": mat.get("emissiveFactor")})
    for node in doc.get("nodes", []):
        out["nodes"].append({"name": node.get("name"), "mesh": node.get("mesh"),
                             "skin": node.get("skin"), "t": node.get("translation"),
                             "children": node.get("children", [])})
    for skin in doc.get("skins", []):
        out["skins"].append([doc["nodes"][j].get("name") for j in skin["joints"]])
    for anim in doc.get("animations", []):
        length = 0.0
        for s in anim["samplers"]:
            m = doc["accessors"][s["input"]].get("max")
            if m:
                length = max(length, m[0])
        targets = sorted(set(doc["nodes"][c["target"]["node"]].get("name") + "." + c["target"]["path"]
                             for c in anim["channels"]))
        out["animations"].append({"name": anim.get("name"), "seconds": round(length, 3),
                                  "targets": targets})
    return out


def main(argv):
    total = 0
    for path in argv:
        s = summary(path)
        total += s["bytes"]
        tris = sum(m["triangles"] for m in s["meshes"])
        print(f"{os.path.basename(path)}: {s['bytes']} bytes, {tris} triangles, "
              f"extensions {s['extensions']}")
        for m in s["meshes"]:
            print(f"  mesh {m['name']}: {m['triangles']} tris {m['attributes']}")
        for m in s["materials"]:
            print(f"  material {m['name']}: base {m['base']} emissive {m['emissive']}")
        print("  nodes: " + ", ".join(f"{n['name']}" + (f"@{[round(x, 3) for x in n['t']]}" if n['t'] else "")
                                      for n in s["nodes"]))
        for joints in s["skins"]:
            print(f"  skin joints: {joints}")
        for a in s["animations"]:
            print(f"  anim {a['name']}: {a['seconds']} s {a['targets']}")
    if len(argv) > 1:
        print(f"total {total} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
