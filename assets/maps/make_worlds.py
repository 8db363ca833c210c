#!/usr/bin/env python3
"""Lays out the three maps' worlds: content/scenes/{town,island,training}_world.json.

Each world is generated whole from the tables below; only the objects the game's behaviours own
(the Canvas, the ambience, the training manager, the boards' texts) are carried over from the file
as it stands. Every solid prop gets its box collider from the model's bounds. The director's spawn
points, the supply places and the drop points live in the world under `MapPoints`, and the map's
scene file points the run at them.

Zombies run straight at the player and slide along what they touch, so the layouts keep the
buildings against the outer walls with their fronts to the middle, and only small things (cars,
barrels, lamps, palms) in the open: tests/run/map_reach_test.cpp checks that a zombie from every
spawn point reaches every start position.

Run: python3 assets/maps/make_worlds.py && python3 scripts/format_content.py
"""
import json
import math
import os
import re
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "content", "scenes")
MODELS = os.path.join(ROOT, "content", "models")

# Places the shared fragments fill in every map (pick-ups, police posts, the player): no collider
# may cover them.
SHARED_POINTS = [(3, -4), (-16, 2), (16, 16), (-3, -3), (20, -16), (-10, 8), (10, -8), (-8, -14),
                 (6, 12), (5, 2), (-20, 14), (-6, 8), (14, 0), (-22, 20), (22, 22), (0, -6)]


POINT_COUNTS = {}


def scene_overrides(scene, counts):
    """Points the run of `scene` at the world's own spawn points, supply places and drop points."""
    path = os.path.join(SCENES, scene + ".json")
    with open(path) as f:
        d = json.load(f)
    ov = d.setdefault("overrides", {})
    n_spawn, n_place, n_drop = counts
    gm = ov.setdefault("GameManager", {}).setdefault("gamemanager", {})
    gm["spawn_point"] = ["MapPoints/spawns/spawn_%d" % i for i in range(n_spawn)]
    sp = ov.setdefault("SupplySpawner", {}).setdefault("spawn_re", {})
    sp["position"] = ["MapPoints/places/place_%d" % i for i in range(n_place)]
    sp["position_weaponcase"] = ["MapPoints/drops/drop_%d" % i for i in range(n_drop)]
    with open(path, "w") as f:
        json.dump(d, f, ensure_ascii=False, indent=2)
        f.write("\n")


# The explosive barrels of the shared weapons fragment, round, in every map.
SHARED_BARRELS = [(9, 4, 0.55), (10.2, 4.6, 0.55), (9.6, 5.9, 0.55), (-8, -10, 0.55), (14, -14, 0.55), (-16, 12, 0.55),
                  (3, -20, 0.55)]


BARREL_TRIANGLE = (9.6, 4.83)


def model_bounds(name):
    with open(os.path.join(MODELS, name + ".glb"), "rb") as f:
        b = f.read()
    n = struct.unpack("<I", b[12:16])[0]
    j = json.loads(b[20:20 + n])
    lo, hi = [1e9] * 3, [-1e9] * 3
    for m in j["meshes"]:
        for p in m["primitives"]:
            a = j["accessors"][p["attributes"]["POSITION"]]
            lo = [min(x, y) for x, y in zip(lo, a["min"])]
            hi = [max(x, y) for x, y in zip(hi, a["max"])]
    # the game mirrors glTF's x
    return [-hi[0], lo[1], lo[2]], [-lo[0], hi[1], hi[2]]


def r2(v):
    return [round(x, 2) for x in v]


class World:
    def __init__(self):
        self.groups = {}
        self.order = []
        self.solids = []  # (x, z, half_x, half_z, yaw) for the keep-out check
        self.counter = {}
        self.rounds = []  # (x, z, radius) of the round ones
        self.runs = []
        self.keep_clear = []

    def add(self, group, obj):
        if group not in self.groups:
            self.groups[group] = []
            self.order.append(group)
        self.groups[group].append(obj)
        return obj

    def name(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return "%s_%d" % (base, self.counter[base])

    def prop(self, group, model, pos, yaw=0, solid=True, shrink=0.9, tag="object", y=0,
             children=None, base=None, height=None, rnd=None):
        lo, hi = model_bounds(model)
        sx = (hi[0] - lo[0]) * shrink
        sz = (hi[2] - lo[2]) * shrink
        sy = height if height else hi[1] - max(lo[1], 0)
        if solid and rnd and self.runs:
            lo_, hi_ = lo, hi
            a = math.radians(yaw)
            cx, cz = (hi_[0] + lo_[0]) / 2, (hi_[2] + lo_[2]) / 2
            off = (cx * math.cos(a) + cz * math.sin(a), -cx * math.sin(a) + cz * math.cos(a))
            c = self.free((pos[0] + off[0], pos[1] + off[1]), rnd)
            if c is None:
                print("left out: %s near %s, in the zombies' way" % (model, pos))
                return None
            pos = (round(c[0] - off[0], 2), round(c[1] - off[1], 2))
        o = {"name": self.name(base or model), "position": r2([pos[0], y, pos[1]])}
        if tag:
            o["tag"] = tag
        if yaw:
            o["rotation"] = [0, yaw, 0]
        if solid:
            cx, cz = (hi[0] + lo[0]) / 2, (hi[2] + lo[2]) / 2
            if rnd:
                # Round: a zombie pressed against it slides round it, never pinned on a face.
                h = max(sy, 2 * rnd + 0.1)
                o["collider"] = {"shape": "capsule", "radius": rnd, "height": round(h, 2), "center": r2([cx, h / 2, cz])}
                sx = sz = 2 * rnd
                self.rounds.append((pos[0] + cx * math.cos(math.radians(yaw)) + cz * math.sin(math.radians(yaw)),
                                    pos[1] - cx * math.sin(math.radians(yaw)) + cz * math.cos(math.radians(yaw)), rnd))
            else:
                o["collider"] = {"shape": "box", "size": r2([sx, sy, sz]), "center": r2([cx, sy / 2, cz])}
            a = math.radians(yaw)
            wx = pos[0] + cx * math.cos(a) + cz * math.sin(a)
            wz = pos[1] - cx * math.sin(a) + cz * math.cos(a)
            self.solids.append((wx, wz, sx / 2, sz / 2, yaw))
        o["mesh"] = {"model": model}
        if children:
            o["children"] = children
        return self.add(group, o)

    def pole(self, group, model, pos, yaw, radius, height, light):
        if self.runs:
            pos = self.free(pos, radius)
            if pos is None:
                print("left out: %s, in the zombies' way" % model)
                return None
        o = self.prop(group, model, pos, yaw=yaw, solid=False, base=group[:-1] if group.endswith("s") else group,
                      children=[light])
        o["collider"] = {"shape": "capsule", "radius": radius, "height": height, "center": [0, height / 2, 0]}
        self.solids.append((pos[0], pos[1], radius, radius, 0))
        self.rounds.append((pos[0], pos[1], radius))
        return o

    def flat(self, group, pos, size, material, y=0.01, yaw=0, shape="box"):
        o = {"name": self.name(group), "position": r2([pos[0], y, pos[1]])}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        o["mesh"] = {"shape": shape, "size": r2([size[0], 0.02, size[1]]), "material": material}
        return self.add(group, o)

    def wall(self, group, pos, size, yaw=0, material=None, tag="object"):
        o = {"name": self.name(group), "position": r2([pos[0], size[1] / 2, pos[1]])}
        if tag:
            o["tag"] = tag
        if yaw:
            o["rotation"] = [0, yaw, 0]
        o["collider"] = {"shape": "box", "size": r2(size)}
        if material:
            o["mesh"] = {"shape": "box", "size": r2(size), "material": material}
        return self.add(group, o)

    def light(self, color, intensity, rng, at):
        return {"name": "light", "position": r2(at),
                "light": {"kind": "point", "color": color, "intensity": intensity, "range": rng}}

    def plan(self, spawns, starts, keep_clear):
        """Notes the straight runs the zombies take, from every spawn point to every start
        position. A spawn point whose run grazes one of the shared explosive barrels (square
        shells) moves a little along the edge until its runs pass them by."""
        self.keep_clear = keep_clear
        moved = []
        for a in spawns:
            q = self.nudge(a, 0.0, lambda c: all(self.clears_barrels(c, b) for b in starts), 5.0)
            if q is None:
                print("left out: the spawn point %s, its runs cross the barrels" % (a,))
                continue
            moved.append(q)
        if len(moved) < 12:
            raise SystemExit("only %d spawn points left" % len(moved))
        self.runs = [(a, b) for a in moved for b in starts]
        return moved

    def clears_barrels(self, a, b):
        # a shell's corner reaches 0.55 m from its barrel's centre, a zombie is 0.35 m round
        if seg_dist(BARREL_TRIANGLE, a, b) < 2.6:
            return False
        return all(seg_dist((x, z), a, b) >= 1.4 for (x, z, r) in SHARED_BARRELS[3:])

    def clear_of_runs(self, c, r):
        # 0.35 m of zombie and a metre for its dodges
        return all(seg_dist(c, a, b) >= r + 0.35 + 1.0 for (a, b) in self.runs)

    @staticmethod
    def nudge(c, r, ok, reach=6.0):
        if ok(c):
            return c
        cands = []
        k = int(reach / 0.5)
        for i in range(-k, k + 1):
            for j in range(-k, k + 1):
                d = 0.5 * math.hypot(i, j)
                if 0 < d <= reach:
                    cands.append((d, (round(c[0] + 0.5 * i, 2), round(c[1] + 0.5 * j, 2))))
        for _, q in sorted(cands):
            if ok(q):
                return q
        return None

    def free(self, pos, r):
        """The nearest place to `pos` where a round prop of radius r stands off every run, off
        the other solids and off the places the run fills in."""
        def ok(c):
            if not self.clear_of_runs(c, r):
                return False
            for (x, z, r2_) in self.rounds + SHARED_BARRELS:
                if math.hypot(c[0] - x, c[1] - z) - r - r2_ < 1.0:
                    return False
            for (bx, bz, hx, hz, yaw) in self.solids:
                a = math.radians(yaw)
                dx, dz = c[0] - bx, c[1] - bz
                lx = dx * math.cos(a) - dz * math.sin(a)
                lz = dx * math.sin(a) + dz * math.cos(a)
                if math.hypot(max(abs(lx) - hx, 0), max(abs(lz) - hz, 0)) - r < 1.0:
                    return False
            return all(math.hypot(c[0] - px, c[1] - pz) > 1.42 * r + 1.0 for (px, pz) in self.keep_clear)
        return self.nudge(pos, r, ok)

    def gaps(self, extra=()):
        """Round things stand apart, so that no zombie is wedged in the notch between two."""
        rounds = self.rounds + list(extra)
        bad = []
        for i, (x, z, r) in enumerate(rounds):
            for (x2, z2, r2_) in rounds[i + 1:]:
                if i >= len(self.rounds):
                    break
                if math.hypot(x - x2, z - z2) - r - r2_ < 1.0:
                    bad.append("round props at %s and %s stand too close" % ((x, z), (x2, z2)))
            for (bx, bz, hx, hz, yaw) in self.solids:
                if hx == hz == r and (bx, bz) == (x, z):
                    continue
                if any((bx, bz, hx) == (a, b, c) for (a, b, c) in rounds if c == hx == hz):
                    continue
                a = math.radians(yaw)
                dx, dz = x - bx, z - bz
                lx = dx * math.cos(a) - dz * math.sin(a)
                lz = dx * math.sin(a) + dz * math.cos(a)
                ox, oz = max(abs(lx) - hx, 0), max(abs(lz) - hz, 0)
                if math.hypot(ox, oz) - r < 1.0:
                    bad.append("round prop at %s stands too close to the solid at %s" % ((x, z), (bx, bz)))
        if bad:
            raise SystemExit("\n".join(bad))

    def runs_clear_of_boxes(self):
        """No straight run meets a box (a house, a wall): a zombie meeting a flat face head-on
        stays pressed against it."""
        bad = []
        for (a, b) in self.runs:
            n = int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.25) + 1
            for (bx, bz, hx, hz, yaw) in self.solids:
                if any(abs(hx - r) < 1e-6 and abs(hz - r) < 1e-6 and (bx, bz) == (x, z) for (x, z, r) in self.rounds):
                    continue
                ang = math.radians(yaw)
                for i in range(n + 1):
                    t = i / n
                    dx, dz = a[0] + t * (b[0] - a[0]) - bx, a[1] + t * (b[1] - a[1]) - bz
                    lx = dx * math.cos(ang) - dz * math.sin(ang)
                    lz = dx * math.sin(ang) + dz * math.cos(ang)
                    if abs(lx) < hx + 0.4 and abs(lz) < hz + 0.4:
                        bad.append("run %s -> %s meets the box at %s" % (a, b, (round(bx, 1), round(bz, 1))))
                        break
        if bad:
            raise SystemExit("\n".join(bad))

    def check(self, points):
        self.runs_clear_of_boxes()
        self.gaps(SHARED_BARRELS)
        for (px, pz) in points:
            for (x, z, hx, hz, yaw) in self.solids:
                a = math.radians(yaw)
                dx, dz = px - x, pz - z
                lx = dx * math.cos(a) - dz * math.sin(a)
                lz = dx * math.sin(a) + dz * math.cos(a)
                if abs(lx) < hx + 0.6 and abs(lz) < hz + 0.6:
                    raise SystemExit("point %s lies in a solid at %s" % ((px, pz), (x, z)))

    def objects(self):
        return [{"name": g, "children": self.groups[g]} for g in self.order]


def seg_dist(p, a, b):
    ax, az = b[0] - a[0], b[1] - a[1]
    if ax == 0 and az == 0:
        return math.hypot(p[0] - a[0], p[1] - a[1])
    t = max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * az) / (ax * ax + az * az)))
    return math.hypot(a[0] + t * ax - p[0], a[1] + t * az - p[1])


def points(spawns, places, drops, starts):
    def kids(base, pts, y=0.05):
        return [{"name": "%s_%d" % (base, i), "position": r2([p[0], y, p[1]])} for i, p in enumerate(pts)]
    POINT_COUNTS[len(POINT_COUNTS)] = (len(spawns), len(places), len(drops))
    return {"name": "MapPoints", "children": [
        {"name": "spawns", "children": kids("spawn", spawns)},
        {"name": "places", "children": kids("place", places)},
        {"name": "drops", "children": kids("drop", drops)},
        {"name": "starts", "children": kids("start", starts)},
    ]}


def load(name):
    with open(os.path.join(SCENES, name)) as f:
        return json.loads(re.sub(r"^\s*//.*$", "", f.read(), flags=re.M))


def keep(old, names):
    return [o for o in old["objects"] if o["name"] in names]


def write(name, materials, objects):
    with open(os.path.join(SCENES, name), "w") as f:
        json.dump({"materials": materials, "objects": objects}, f, ensure_ascii=False, indent=2)
        f.write("\n")


def ring(n, radius, phase=0.0):
    return [(round(radius * math.sin(math.radians(phase + 360.0 * i / n)), 2),
             round(radius * math.cos(math.radians(phase + 360.0 * i / n)), 2)) for i in range(n)]


# ---------------------------------------------------------------------------------------- town
def town():
    old = load("town_world.json")
    w = World()
    spawns = [(0, 37), (0, -31), (32, 1), (-32, 1), (29.5, 31), (-29.5, 31), (-34, -30), (31, -36.5),
              (-20.2, 31.5), (-11.8, 31.5), (11.8, 31.5), (20.2, 31.5), (-31, -19), (31, 8), (-31, 19),
              (-20, -31), (5, -37), (31, -19)]
    places = [(-13, -2), (9, -2), (-14, 10), (14, 12), (0, 14), (-22, -6), (22, 2), (-10, -22), (10, -22), (-24, 20),
              (24, -24), (3, 24), (-30, 0), (30, -2), (0, 28), (-12, -30), (12, -30), (-30, 22), (30, 8), (-18, 25),
              (18, 27), (-28, -28)]
    drops = [(0, 8), (-16, 16), (16, -12)]
    starts = [(-28.5, -20.5), (0, 11), (28.5, -20.5)]  # lower left, top middle, lower right of the map picture
    spawns = w.plan(spawns, starts, places + drops + SHARED_POINTS)
    H = 40  # half the town's side
    mats = {
        "ground": {"color": [0.16, 0.17, 0.15, 1]},
        "asphalt": {"color": [0.09, 0.09, 0.1, 1]},
        "kerb": {"color": [0.3, 0.3, 0.31, 1]},
        "line": {"color": [0.75, 0.7, 0.45, 1]},
        "crossing": {"color": [0.7, 0.7, 0.68, 1]},
        "grass": {"color": [0.12, 0.19, 0.1, 1]},
        "lot": {"color": [0.2, 0.2, 0.22, 1]},
        "wall": {"color": [0.3, 0.22, 0.19, 1]},
        "exit": {"color": [0.2, 0.9, 0.35, 1], "emissive": 0.8},
        "fire": {"color": [1, 0.45, 0.15, 1], "emissive": 1},
    }
    objs = [{"name": "ground", "tag": "ground", "position": [0, -0.5, 0],
             "collider": {"shape": "box", "size": [2 * H + 2, 1, 2 * H + 2]},
             "mesh": {"shape": "box", "size": [2 * H + 2, 1, 2 * H + 2], "material": "ground"}}]
    for i, (x, z, sx, sz) in enumerate([(0, H + 0.5, 2 * H + 2, 1), (0, -H - 0.5, 2 * H + 2, 1),
                                        (H + 0.5, 0, 1, 2 * H), (-H - 0.5, 0, 1, 2 * H)]):
        w.wall("walls", (x, z), (sx, 6, sz), material="wall")

    # Streets: the main street east-west, the high street north-south, the ring in front of the rows.
    for (x, z, sx, sz) in [(0, 0, 2 * H, 9), (0, 0, 9, 2 * H), (0, 27, 2 * H - 10, 7),
                           (0, -27, 2 * H - 10, 7), (27, 0, 7, 2 * H - 10), (-27, 0, 7, 2 * H - 10)]:
        w.flat("streets", (x, z), (sx, sz), "asphalt", y=0.01)
    for (x, z, sx, sz) in [(0, 5, 2 * H, 0.6), (0, -5, 2 * H, 0.6), (5, 0, 0.6, 2 * H), (-5, 0, 0.6, 2 * H)]:
        w.flat("kerbs", (x, z), (sx, sz), "kerb", y=0.03)
    for k in range(-36, 37, 4):
        if abs(k) > 6:
            w.flat("lines", (k, 0), (2, 0.2), "line", y=0.02)
            w.flat("lines", (0, k), (0.2, 2), "line", y=0.02)
    for k in range(-4, 5, 1):  # zebra crossings around the crossroads
        for (x, z, sx, sz) in [(k * 0.9, 7, 0.45, 3), (k * 0.9, -7, 0.45, 3), (7, k * 0.9, 3, 0.45), (-7, k * 0.9, 3, 0.45)]:
            w.flat("crossings", (x, z), (sx, sz), "crossing", y=0.02)
    w.flat("park", (-17, 17), (18, 16), "grass", y=0.015)
    w.flat("lot", (17, 17), (18, 16), "lot", y=0.015)

    # North: the shop row of the high street (market district).
    for x, m in [(-33, "shop_b"), (-24.5, "shop"), (-16, "shop_b"), (-7.5, "shop"), (7.5, "shop_b"), (16, "shop"),
                 (24.5, "shop_b"), (33, "shop")]:
        w.prop("shops", m, (x, 36.2), yaw=180)
    # South-west: the houses of the old quarter; south-east: the garage yard.
    for x, m in [(-30, "house_a"), (-21.5, "house_c"), (-11.5, "house_b")]:
        w.prop("houses", m, (x, -35.6), yaw=0)
    for z, m in [(-24, "house_a"), (-14, "house_b"), (14, "house_c"), (24, "house_a")]:
        w.prop("houses", m, (-35.8, z), yaw=90)
    for z, m in [(-24, "house_b"), (14, "house_a"), (24, "house_c")]:
        w.prop("houses", m, (35.8, z), yaw=-90)
    w.prop("shops", "shop_b", (35.8, -13), yaw=-90, base="chemist")
    for x in [10, 13.2, 16.4, 22.8, 26, 29.2, 32.4, 35.6]:
        w.prop("fences", "fence", (x, -38.6), yaw=0)
    for k, (x, z, yaw) in enumerate([(14, -33, 40), (22, -32.5, -70), (31, -33, 15)]):
        w.prop("wrecks", "car_wreck", (x, z), yaw=yaw, base="wreck", rnd=1.6)

    # Parked cars along the streets, the crashed ones at the crossroads and in the south-east.
    # Parked in front of the rows, out of the zombies' runs where there is room.
    for k, (x, z, yaw) in enumerate([(-33, 31.8, 90), (-24.5, 32, 90), (-7.5, 32, 90), (7.5, 32, 90), (16, 32, 90),
                                     (24.5, 32, 90), (33, 31.8, 90), (-31.5, -24, 0), (-31.5, 14, 0), (-31.5, 24, 0),
                                     (31.5, -24, 0), (31.5, 14, 0), (31.5, 24, 0), (-21.5, -31, 90), (-30, -31.5, 90)]):
        w.prop("cars", "car" if k % 2 else "car_b", (x, z), yaw=yaw, rnd=1.45)
    for (x, z, yaw, m) in [(-13, 6.3, 90, "car"), (-22, 6.3, 90, "car_b"), (19, 6.3, 90, "car"),
                           (26, -6.3, 90, "car_b"), (-25, -6.3, 90, "car"), (6.3, 16, 0, "car_b"),
                           (-6.3, 24, 0, "car"), (6.3, -14, 0, "car"), (-6.3, -26, 0, "car_b"),
                           (13, 20, 0, "car_b"), (17, 20, 0, "car"), (25, 14, 0, "car")]:
        w.prop("cars", m, (x, z), yaw=yaw, rnd=1.45)
    burning = 0
    for (x, z, yaw) in [(7, 8, 35), (-8, -7, 150), (18, -20, 110), (25, -12, 60), (12, -4, 80)]:
        o = w.prop("wrecks", "car_wreck", (x, z), yaw=yaw, base="wreck", rnd=1.6)
        if o and burning < 2:  # the burning ones
            burning += 1
            o["children"] = [{"name": "fire", "position": [0, 1.1, 0.3],
                              "mesh": {"shape": "sphere", "size": [0.5, 0.4, 0.5], "material": "fire"},
                              "light": {"kind": "point", "color": [1, 0.45, 0.15, 1], "intensity": 2.2, "range": 12}}]
    for (x, z) in [(5.5, 5.5), (-12, -9.5), (14, -21), (21.5, -25), (-30, -8.5), (30, 30.5),
                   (-3, 30.5), (3, 30.5), (-24, -20), (22, -8.5)]:
        w.prop("barrels", "barrel", (x, z), rnd=0.42)
    for (x, z, yaw) in [(-25.5, -30.5, 10), (27.5, -20.5, 40), (-24, 29.5, 0)]:
        w.prop("crates", "crate", (x, z), yaw=yaw, rnd=0.7)

    warm = [1, 0.7, 0.35, 1]
    lamp_places = [(-6, 6, 180), (6, -6, 0), (-17.5, 5.6, 180), (20, -5.6, 0), (5.6, 20, 270), (-5.6, -17, 90),
                   (-27, 31, 0), (27, 31, 0), (-31, -27, 0), (30, -29, 0), (-17, -29.5, 0), (14, 31, 180)]
    for (x, z, yaw) in lamp_places:
        w.pole("lamps", "lamp_street", (x, z), yaw, 0.18, 4.5, w.light(warm, 1.8, 14, [0, 4.3, 0.9]))
    objs += w.objects()
    objs.append({"name": "exit_zone", "position": [0, 1.5, -38], "collider": {"shape": "box", "size": [4, 3, 3], "trigger": True},
                 "mesh": {"shape": "box", "size": [4, 0.1, 3], "offset": [0, -1.45, 0], "material": "exit"},
                 "behaviours": [{"type": "exit_to_menu"}]})

    w.check(spawns + places + drops + starts + SHARED_POINTS)
    objs.append(points(spawns, places, drops, starts))
    objs += keep(old, ["moon", "Canvas", "Ambience"])
    write("town_world.json", mats, objs)


# -------------------------------------------------------------------------------------- island
def island():
    old = load("island_world.json")
    w = World()
    spawns = [p for i, p in enumerate(ring(18, 30.5, 10)) if i != 14]
    places = [(0, 8), (-8, 4), (8, 2), (-14, -6), (14, -6), (0, -14), (-6, -20), (6, -22), (-20, 0), (20, 4),
              (-18, 16), (18, 16), (-6, 27), (6, 27), (26, -6), (-26, 0), (-10, -10), (10, 12), (0, 20), (-12, -22), (12, -20)]
    drops = [(0, 4), (-12, -16), (14, 8)]
    starts = [(-14, -4), (-2, 18), (16, -6)]
    spawns = w.plan(spawns, starts, places + drops + SHARED_POINTS)
    R = 33  # the beach's radius
    mats = {
        "sand": {"color": [0.66, 0.58, 0.4, 1]},
        "wet_sand": {"color": [0.42, 0.38, 0.28, 1]},
        "grass": {"color": [0.2, 0.3, 0.14, 1]},
        "water": {"color": [0.05, 0.32, 0.36, 1], "emissive": 0.25},
        "fire": {"color": [1, 0.55, 0.2, 1], "emissive": 1},
        "beam": {"color": [1, 0.95, 0.7, 1], "emissive": 1},
    }
    objs = [
        # The sea: its top face is drawn as moving water, breaking in foam on the wet sand's edge.
        {"name": "sea", "position": [0, -0.22, 0], "mesh": {"shape": "box", "size": [400, 0.2, 400], "material": "water"},
         "water": {"shore_radius": R + 3, "shallows": 7, "shallow_color": [0.08, 0.42, 0.42, 1], "waves": 0.16}},
        {"name": "ground", "tag": "ground", "position": [0, -0.5, 0], "collider": {"shape": "box", "size": [120, 1, 120]},
         "mesh": {"shape": "cylinder", "size": [2 * R + 6, 1, 2 * R + 6], "material": "wet_sand"}},
        {"name": "beach", "position": [0, 0.005, 0], "mesh": {"shape": "cylinder", "size": [2 * R + 1, 0.02, 2 * R + 1], "material": "sand"}},
        {"name": "meadow", "position": [0, 0.015, 2], "mesh": {"shape": "cylinder", "size": [26, 0.02, 22], "material": "grass"}},
    ]
    n = 28
    for i in range(n):  # the waterline nobody crosses
        a = 360.0 * i / n
        x, z = (R + 1.2) * math.sin(math.radians(a)), (R + 1.2) * math.cos(math.radians(a))
        w.wall("shore", (x, z), (0.8, 3, 2 * math.pi * (R + 1.2) / n + 0.4), yaw=a + 90, tag=None)

    beam = [1, 0.92, 0.7, 1]
    w.prop("lighthouse", "lighthouse", (0, 27), rnd=2.2,
           children=[w.light(beam, 3, 30, [0, 12.8, 0])])
    for (x, z, yaw) in [(-24.62, -4.34, 80), (-25.4, 9.2, 110), (-8.55, 23.49, 160)]:
        w.prop("huts", "hut_stilts", (x, z), yaw=yaw, base="hut", rnd=2.4,
               children=[w.light([1, 0.65, 0.3, 1], 1.2, 9, [0, 3, 2.6])])
    # The dock reaches from the east beach into the sea, the boats tied beside it.
    for k in range(3):
        w.prop("dock", "dock", (R + 1 + 6 * k, 0), yaw=90, solid=False, y=-0.55, tag=None, base="dock")
    for (x, z, yaw) in [(40, 3.2, 85), (45, -3.4, 100), (38, -9, 30), (52, 6, 140)]:
        w.prop("boats", "boat", (x, z), yaw=yaw, solid=False, y=-0.25, tag=None, base="boat")
    for (x, z, yaw) in [(18.6, -22.2, 140), (-1, -27.5, 0), (-18.6, -22.2, 40)]:
        w.prop("dunes", "dune", (x, z), yaw=yaw, base="dune", rnd=2.0)
    for (x, z, yaw, m) in [(19.9, 23.7, 40, "rock"), (26.8, 15.5, 80, "rock_b"), (26.8, -15.5, 0, "rock"), (-30.5, 5.4, 120, "rock_b"),
                           (-19.9, 23.7, 200, "rock")]:
        w.prop("rocks", m, (x, z), yaw=yaw, rnd=1.5 if m == "rock" else 0.85)
    palm_places = [(-20, 20), (-15, 24), (15, 18), (20, 10), (25, 2), (-10, -24), (9, -22), (-28, -16),
                   (-3, 15), (11, 9.5), (-12, 8), (22, -12), (-24, 13), (5, -12), (-6, 22), (13, 27)]
    for k, (x, z) in enumerate(palm_places):
        pos = w.free((x, z), 0.28)
        if pos is None:
            print("left out: palm near %s, in the zombies' way" % ((x, z),))
            continue
        o = w.prop("palms", "palm", pos, yaw=(k * 67) % 360, solid=False)
        o["collider"] = {"shape": "capsule", "radius": 0.28, "height": 6, "center": [0, 3, 0]}
        w.solids.append((pos[0], pos[1], 0.28, 0.28, 0))
        w.rounds.append((pos[0], pos[1], 0.28))
    fire = [1, 0.55, 0.2, 1]
    for (x, z) in [(-19, -0.5), (-14, -14), (28.5, 4), (8, 22), (-8, 18), (12, -16)]:
        w.pole("torches", "torch", (x, z), 0, 0.18, 2.6, w.light(fire, 1.6, 12, [0, 2.5, 0]))
    for (x, z) in [(-19.5, -9), (-14, 17.5)]:
        w.prop("barrels", "barrel", (x, z), rnd=0.42)
    for (x, z, yaw) in [(29, -3.5, 20), (-18.5, 7, 0)]:
        w.prop("crates", "crate", (x, z), yaw=yaw, rnd=0.7)
    objs += w.objects()
    objs.append({"name": "campfire", "position": [5, 0.2, 3], "mesh": {"shape": "cone", "size": [0.5, 0.4, 0.5], "material": "fire"},
                 "light": {"kind": "point", "color": [1, 0.5, 0.2, 1], "intensity": 2, "range": 11}})

    w.check(spawns + places + drops + starts + SHARED_POINTS)
    objs.append(points(spawns, places, drops, starts))
    objs += keep(old, ["moon", "Canvas", "Ambience"])
    write("island_world.json", mats, objs)


# ------------------------------------------------------------------------------------ training
def training():
    old = load("training_world.json")
    w = World()
    spawns = ring(16, 26.5, 11.25)
    places = [(-20, -2), (20, -2), (-14, 10), (14, 10), (-18, 20), (18, 20), (-8, -18), (8, -18), (-26, -6), (26, -6),
              (-26, 14), (26, 14), (0, -26), (-14, -26), (14, -26), (-20, 26), (20, 26), (16, 0), (-16, 2), (0, -14)]
    drops = [(0, -12), (-18, 8), (18, 8)]
    starts = [(0, -6), (-18, -14), (20, -8)]
    spawns = w.plan(spawns, starts, places + drops + SHARED_POINTS)
    H = 30
    mats = {
        "ground": {"color": [0.27, 0.25, 0.2, 1]},
        "grass": {"color": [0.18, 0.24, 0.12, 1]},
        "range": {"color": [0.36, 0.32, 0.24, 1]},
        "stripe": {"color": [0.85, 0.82, 0.7, 1]},
        "exit": {"color": [0.2, 0.9, 0.35, 1], "emissive": 0.8},
        "sandbag": {"color": [0.45, 0.4, 0.3, 1]},
    }
    objs = [{"name": "ground", "tag": "ground", "position": [0, -0.5, 0],
             "collider": {"shape": "box", "size": [2 * H + 2, 1, 2 * H + 2]},
             "mesh": {"shape": "box", "size": [2 * H + 2, 1, 2 * H + 2], "material": "grass"}}]
    for (x, z, sx, sz) in [(0, H + 0.5, 2 * H + 2, 1), (0, -H - 0.5, 2 * H + 2, 1), (H + 0.5, 0, 1, 2 * H), (-H - 0.5, 0, 1, 2 * H)]:
        w.wall("walls", (x, z), (sx, 3, sz), tag="object")
    step = 3.18
    k = -H + step / 2
    while k < H:
        for (x, z, yaw) in [(k, H - 0.1, 0), (k, -H + 0.1, 0), (H - 0.1, k, 90), (-H + 0.1, k, 90)]:
            w.prop("fences", "fence", (x, z), yaw=yaw, solid=False, tag=None)
        k += step
    # The firing range: a sand strip with lane stripes out to the targets, sandbags at the line.
    w.flat("range", (0, 14), (22, 30), "range", y=0.01)
    for x in [-9, -3, 3, 9]:
        w.flat("stripes", (x, 14), (0.15, 30), "stripe", y=0.02)
    w.flat("stripes", (0, 0), (22, 0.3), "stripe", y=0.02)
    for (x, z) in [(-6, 28), (0, 28.5), (6, 28), (-12, 22), (12, 22), (-3, 18), (3, 18)]:
        w.prop("targets", "target", (x, z), rnd=0.6, base="target")
    for (x, z, yaw) in [(-16, -6, 0), (16, -6, 0), (-24, 8, 90), (24, 8, 90)]:
        w.prop("crates", "crate", (x, z), yaw=yaw, rnd=0.7)
    for (x, z) in [(-22, -20), (-19, -23), (22, -22), (-25, 25), (25, 25)]:
        w.prop("barrels", "barrel", (x, z), rnd=0.42)
    warm = [1, 0.8, 0.55, 1]
    for (x, z, yaw) in [(-12, -2, 90), (12, -2, 270), (-22, 16, 90), (22, 16, 270), (0, -22, 0)]:
        w.pole("lamps", "lamp_street", (x, z), yaw, 0.18, 4.5, w.light(warm, 1.6, 16, [0, 4.3, 0.9]))
    objs += w.objects()

    # The boards stand in an arc before the start, their faces turned to it; their texts are the
    # training manager's.
    old_boards = {o["name"]: o for o in next(x for x in old["objects"] if x["name"] == "boards")["children"]}
    boards = []
    for name, (x, z) in [("board_move", (-9, 4)), ("board_fire", (-3, 6)), ("board_pickups", (3, 6)), ("board_exit", (13, 2.8))]:
        b = old_boards[name]
        # They stand in the runs to the first start on purpose (round, so zombies slide past;
        # the reach test holds them to it).
        w.rounds.append((x, z, 1.3))
        yaw = math.degrees(math.atan2(x - 0, z - (-6)))
        nb = {"name": name, "position": r2([x, 0, z]), "rotation": [0, round(yaw + 180, 1), 0],
              "collider": [{"shape": "capsule", "radius": 0.15, "height": 3.2, "center": [-1.3, 1.6, 0]},
                           {"shape": "capsule", "radius": 0.15, "height": 3.2, "center": [1.3, 1.6, 0]}],
              "mesh": {"model": "board"}, "behaviours": b["behaviours"], "children": b["children"]}
        for c in nb["children"]:
            if c["name"] == "text":
                c["position"] = [0, 2.2, 0.45]
        boards.append(nb)
        w.solids.append((x, z, 1.3, 1.3, 0))
    objs.append({"name": "boards", "children": boards})
    objs += keep(old, ["exit_zone", "Training", "moon", "Canvas", "Ambience"])
    # One pick-up of every kind on the pad by the start.
    kinds = ["@pickup_ammo", "@pickup_battery", "@pickup_genade", "@pickup_medkit", "@pickup_potion1",
             "@pickup_potion2", "@pickup_pill", "@pickup_dna", "@pickup_weapon_case"]
    pads = []
    for i, t in enumerate(kinds):
        pads.append({"name": "kind_%d" % i, "template": t, "position": r2([-20 + 2.2 * (i % 5), 0.05, -14 - 3 * (i // 5)])})

    w.check(spawns + places + drops + starts + SHARED_POINTS)
    objs.append(points(spawns, places, drops, starts))
    write("training_world.json", mats, objs + pads)


if __name__ == "__main__":
    town()
    island()
    training()
    for i, scene in enumerate(["Maingameplay", "map_island", "training"]):
        scene_overrides(scene, POINT_COUNTS[i])
