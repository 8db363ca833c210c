"""Draws every picture the game's UI names: backgrounds, loading screens, the town map, the
tutorial pages, the resource icons and the run HUD's icons. Output: content/pictures/<name>.png.

Everything is drawn in code (no source images): gradients and silhouettes at twice the size,
then scaled down for smooth edges. The palette follows the models' (assets/lib/palette.py):
cold moonlight, warm sodium lamps, desaturated zombie greens, teal water. Pictures carry no
words, so they need no translation; key caps show only key names.

Usage: /usr/bin/python3 assets/pictures/make_pictures.py OUT_DIR [NAME...]
"""

import math
import os
import random
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 2  # supersampling factor
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def hexc(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


NIGHT_TOP = hexc("#05070f")
NIGHT_MID = hexc("#0d1a2e")
NIGHT_HORIZON = hexc("#2a3d55")
MOON = hexc("#e8eeff")
SODIUM = hexc("#ffb25a")
SODIUM_DEEP = hexc("#e07b2a")
SILHOUETTE = hexc("#04060a")
ZOMBIE_GREEN = hexc("#7f9466")
BLOOD = hexc("#7a1410")
TEAL = hexc("#1f5f66")
SAND = hexc("#c9c2a6")
UI_DARK = hexc("#141b24")
UI_MID = hexc("#27313d")
UI_LIGHT = hexc("#c9d3de")
ACCENT = hexc("#f2c14e")


# ---------------------------------------------------------------- helpers

def canvas(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * SS, h * SS), colour)


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def vertical_gradient(w, h, stops):
    """stops: list of (t, rgba) with t in 0..1 from the top."""
    W, H = w * SS, h * SS
    t = np.linspace(0, 1, H)[:, None]
    out = np.zeros((H, W, 4), np.float32)
    ts = [s[0] for s in stops]
    for c in range(4):
        vals = [s[1][c] for s in stops]
        out[:, :, c] = np.interp(t, ts, vals)
    return Image.fromarray(out.clip(0, 255).astype(np.uint8), "RGBA")


def radial_glow(img, cx, cy, radius, colour, strength=1.0):
    """Adds a soft glow (additive) centred at (cx, cy) in output pixels."""
    W, H = img.size
    cx, cy, radius = cx * SS, cy * SS, radius * SS
    y, x = np.ogrid[0:H, 0:W]
    d = np.sqrt((x - cx) ** 2 + (y - cy) ** 2) / radius
    a = np.clip(1 - d, 0, 1) ** 2.2 * strength
    arr = np.asarray(img).astype(np.float32)
    for c in range(3):
        arr[:, :, c] += a * colour[c]
    arr[:, :, 3] = np.maximum(arr[:, :, 3], a * 255)
    return Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGBA")


def vignette(img, strength=0.6):
    W, H = img.size
    y, x = np.ogrid[0:H, 0:W]
    d = np.sqrt(((x - W / 2) / (W / 2)) ** 2 + ((y - H / 2) / (H / 2)) ** 2) / math.sqrt(2)
    f = 1 - strength * np.clip(d, 0, 1) ** 2
    arr = np.asarray(img).astype(np.float32)
    for c in range(3):
        arr[:, :, c] *= f
    return Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGBA")


def fog_band(img, y0, y1, colour, alpha):
    """A horizontal band of fog between y0 and y1 (output pixels), densest in the middle."""
    W, H = img.size
    band = np.zeros((H, W, 4), np.float32)
    ys = np.arange(H)[:, None] / SS
    mid, half = (y0 + y1) / 2, (y1 - y0) / 2
    a = np.clip(1 - np.abs(ys - mid) / half, 0, 1) ** 1.5 * alpha
    band[:, :, 0], band[:, :, 1], band[:, :, 2] = colour[0], colour[1], colour[2]
    band[:, :, 3] = a * 255
    return Image.alpha_composite(img, Image.fromarray(band.astype(np.uint8), "RGBA"))


def P(*pts):
    """Scales output-pixel points to the supersampled canvas."""
    return [(x * SS, y * SS) for x, y in pts]


def draw_stars(d, w, h, count, seed, max_y):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, max_y) ** 1.0
        r = rng.choice([0.5, 0.6, 0.8, 1.0, 1.3])
        b = rng.randint(120, 255)
        d.ellipse([(x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS], fill=(b, b, 255, b))


def draw_moon(img, cx, cy, r):
    img = radial_glow(img, cx, cy, r * 5, (90, 110, 150), 0.55)
    d = ImageDraw.Draw(img)
    d.ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], fill=MOON)
    rng = random.Random(7)
    for _ in range(7):  # craters
        a, rr = rng.uniform(0, 2 * math.pi), rng.uniform(0.1, 0.6) * r
        x, y = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        s = rng.uniform(0.08, 0.2) * r
        d.ellipse([(x - s) * SS, (y - s) * SS, (x + s) * SS, (y + s) * SS], fill=hexc("#c9d2e6"))
    return img


def skyline(d, w, base_y, seed, colour, windows=True, height=(60, 190), lit=0.18):
    """Rows of houses and blocks along base_y, with warm lit windows."""
    rng = random.Random(seed)
    x = -20
    while x < w + 20:
        bw = rng.uniform(50, 130)
        bh = rng.uniform(*height)
        top = base_y - bh
        d.rectangle([x * SS, top * SS, (x + bw) * SS, base_y * SS], fill=colour)
        roof = rng.random()
        if roof < 0.35:  # pitched roof
            d.polygon(P((x - 4, top), (x + bw / 2, top - bw * 0.35), (x + bw + 4, top)), fill=colour)
        elif roof < 0.5:  # water tank or chimney
            cx = x + rng.uniform(0.2, 0.8) * bw
            d.rectangle([(cx - 6) * SS, (top - 22) * SS, (cx + 6) * SS, top * SS], fill=colour)
        if windows:
            for wy in np.arange(top + 12, base_y - 14, 22):
                for wx in np.arange(x + 8, x + bw - 12, 18):
                    if rng.random() < lit:
                        c = SODIUM if rng.random() < 0.8 else hexc("#9fc4ff")
                        d.rectangle([wx * SS, wy * SS, (wx + 8) * SS, (wy + 11) * SS], fill=c)
        x += bw + rng.uniform(-8, 14)


def zombie(d, x, base_y, scale, colour, seed, pose=0):
    """A shambling figure: hunched, arms forward, uneven legs. (x, base_y) are its feet."""
    rng = random.Random(seed)
    s = scale
    lean = rng.uniform(0.1, 0.35) + 0.1 * pose
    hip = (x, base_y - 0.95 * s)
    neck = (x + lean * 0.55 * s, base_y - 1.55 * s)
    head = (neck[0] + 0.1 * s, neck[1] - 0.17 * s)

    def limb(a, b, wdt):
        d.line(P(a, b), fill=colour, width=max(1, int(wdt * SS)))
        r = wdt / 2
        d.ellipse([(b[0] - r) * SS, (b[1] - r) * SS, (b[0] + r) * SS, (b[1] + r) * SS], fill=colour)

    step = rng.uniform(-0.25, 0.25)
    knee1 = (x + 0.1 * s + step * s * 0.5, base_y - 0.5 * s)
    knee2 = (x - 0.12 * s - step * s * 0.4, base_y - 0.48 * s)
    limb(hip, knee1, 0.16 * s)
    limb(knee1, (x + 0.05 * s + step * s, base_y), 0.13 * s)
    limb(hip, knee2, 0.16 * s)
    limb(knee2, (x - 0.2 * s - step * s * 0.5, base_y), 0.13 * s)
    # torso as a thick tapered quad
    d.polygon(P((hip[0] - 0.17 * s, hip[1]), (hip[0] + 0.17 * s, hip[1]),
                (neck[0] + 0.22 * s, neck[1] + 0.05 * s), (neck[0] - 0.2 * s, neck[1] + 0.02 * s)),
              fill=colour)
    sh = (neck[0] + 0.05 * s, neck[1] + 0.08 * s)
    reach = rng.uniform(0.45, 0.65)
    arm_drop = rng.uniform(-0.05, 0.12)
    elbow = (sh[0] + reach * 0.55 * s, sh[1] + 0.12 * s)
    limb(sh, elbow, 0.11 * s)
    limb(elbow, (sh[0] + reach * s, sh[1] + arm_drop * s), 0.09 * s)
    if rng.random() < 0.75:  # second arm, sometimes hanging
        e2 = (sh[0] + reach * 0.4 * s, sh[1] + 0.2 * s)
        limb(sh, e2, 0.1 * s)
        limb(e2, (sh[0] + reach * 0.75 * s, sh[1] + 0.28 * s), 0.08 * s)
    r = 0.13 * s
    d.ellipse([(head[0] - r) * SS, (head[1] - r * 1.1) * SS, (head[0] + r) * SS,
               (head[1] + r * 1.1) * SS], fill=colour)
    return head


def eyes(img, head, scale, colour=(255, 200, 70)):
    for dx in (-0.04, 0.05):
        img = radial_glow(img, head[0] + dx * scale + 0.04 * scale, head[1] - 0.01 * scale,
                          max(2.5, 0.05 * scale), colour, 1.0)
    return img


def light_eyes(img, heads):
    """The glowing eyes of every (head, scale) a scene's zombies left."""
    for hd, sc in heads:
        img = eyes(img, hd, sc)
    return img


def street_lamp(img, x, base_y, h, flip=False):
    d = ImageDraw.Draw(img)
    arm = -26 if flip else 26
    d.line(P((x, base_y), (x, base_y - h)), fill=SILHOUETTE, width=4 * SS)
    d.line(P((x, base_y - h), (x + arm, base_y - h - 6)), fill=SILHOUETTE, width=3 * SS)
    lx, ly = x + arm, base_y - h - 2
    img = radial_glow(img, lx, ly + 4, h * 0.9, (255, 150, 60), 0.5)
    img = radial_glow(img, lx, ly, 10, (255, 220, 160), 1.0)
    # the pool of light on the ground
    img = radial_glow(img, lx, base_y, h * 0.6, (120, 70, 25), 0.45)
    return img


def palm(d, x, base_y, h, colour, seed):
    rng = random.Random(seed)
    bend = rng.uniform(-0.35, 0.35) * h
    pts = []
    for i in range(13):
        t = i / 12
        pts.append((x + bend * t * t, base_y - h * t))
    for i in range(12):
        wdt = (9 - 5 * i / 12)
        d.line(P(pts[i], pts[i + 1]), fill=colour, width=int(wdt * SS))
    top = pts[-1]
    for k in range(8):
        a = -math.pi / 2 + (k - 3.5) * 0.42 + rng.uniform(-0.1, 0.1)
        length = h * rng.uniform(0.35, 0.5)
        segs = []
        for j in range(9):
            t = j / 8
            droop = t * t * length * 0.55
            segs.append((top[0] + math.cos(a) * length * t * 1.0 * (1 if k % 2 else 1),
                         top[1] + math.sin(a) * length * t * 0.55 + droop))
        for j in range(8):
            d.line(P(segs[j], segs[j + 1]), fill=colour, width=int(max(2, 7 - j * 0.6) * SS))
            # leaflets
            lx, ly = segs[j + 1]
            d.line(P((lx, ly), (lx + 5, ly + 9)), fill=colour, width=2 * SS)
            d.line(P((lx, ly), (lx - 5, ly + 9)), fill=colour, width=2 * SS)


def font(size):
    return ImageFont.truetype(FONT, int(size * SS))


# ---------------------------------------------------------------- scenes

def night_sky(w, h, horizon):
    img = vertical_gradient(w, h, [(0, NIGHT_TOP), (horizon / h * 0.7, NIGHT_MID),
                                   (horizon / h, NIGHT_HORIZON), (1, hexc("#0a0d12"))])
    d = ImageDraw.Draw(img)
    draw_stars(d, w, h, 260, 3, horizon * 0.85)
    return img


def menu_background(w=1280, h=720):
    horizon = 470
    img = night_sky(w, h, horizon)
    img = draw_moon(img, 960, 150, 58)
    d = ImageDraw.Draw(img)
    skyline(d, w, horizon + 10, 11, hexc("#0b1220"), height=(90, 230), lit=0.10)
    img = fog_band(img, horizon - 60, horizon + 40, (70, 90, 115), 0.45)
    d = ImageDraw.Draw(img)
    skyline(d, w, horizon + 70, 12, hexc("#070b12"), height=(50, 150), lit=0.2)
    # the road and the ground
    d.rectangle([0, (horizon + 70) * SS, w * SS, h * SS], fill=hexc("#07090c"))
    d.polygon(P((w * 0.38, horizon + 70), (w * 0.62, horizon + 70), (w * 1.05, h), (-w * 0.05, h)),
              fill=hexc("#101419"))
    for i in range(6):  # lane marks
        t0, t1 = i / 6, (i + 0.45) / 6
        y0, y1 = horizon + 70 + (h - horizon - 70) * t0 ** 1.6, horizon + 70 + (h - horizon - 70) * t1 ** 1.6
        w0, w1 = 1 + 5 * t0 ** 1.6, 1 + 5 * t1 ** 1.6
        d.polygon(P((w / 2 - w0, y0), (w / 2 + w0, y0), (w / 2 + w1, y1), (w / 2 - w1, y1)),
                  fill=hexc("#8a7a4a"))
    img = street_lamp(img, 300, horizon + 110, 150)
    img = street_lamp(img, 1010, horizon + 95, 130, flip=True)
    d = ImageDraw.Draw(img)
    heads = []
    rng = random.Random(5)
    for i in range(9):  # the horde coming down the road
        x = rng.uniform(380, 900)
        t = rng.uniform(0.15, 1.0)
        base = horizon + 80 + t * 150
        sc = 40 + t * 120
        heads.append((zombie(d, x, base, sc, hexc("#05070a"), i, pose=rng.random()), sc))
    img = light_eyes(img, heads)
    img = fog_band(img, h - 120, h + 60, (30, 40, 55), 0.5)
    img = vignette(img, 0.7)
    return finish(img, w, h)


def intro_background(w=1280, h=720):
    horizon = 520
    img = night_sky(w, h, horizon)
    img = draw_moon(img, 640, 250, 120)
    d = ImageDraw.Draw(img)
    # a hill with a lone survivor against the moon
    d.polygon(P((0, horizon + 30), (320, horizon - 40), (640, horizon - 70), (960, horizon - 30),
                (w, horizon + 20), (w, h), (0, h)), fill=hexc("#05070b"))
    sx, sy, s = 640, horizon - 70, 70
    d.polygon(P((sx - 9, sy), (sx - 5, sy - 48), (sx + 5, sy - 48), (sx + 9, sy)), fill=SILHOUETTE)
    d.rectangle([(sx - 12) * SS, (sy - 95) * SS, (sx + 12) * SS, (sy - 45) * SS], fill=SILHOUETTE)
    d.ellipse([(sx - 9) * SS, (sy - 117) * SS, (sx + 9) * SS, (sy - 97) * SS], fill=SILHOUETTE)
    d.line(P((sx + 10, sy - 85), (sx + 62, sy - 108)), fill=SILHOUETTE, width=6 * SS)  # rifle
    d.line(P((sx - 10, sy - 85), (sx + 30, sy - 95)), fill=SILHOUETTE, width=5 * SS)
    heads = []
    for i in range(14):  # the dead climbing the hill
        rng = random.Random(40 + i)
        x = rng.uniform(40, w - 40)
        if abs(x - sx) < 120:
            x += 240 * (1 if x > sx else -1)
        base = horizon + rng.uniform(20, 190)
        sc = 50 + (base - horizon) * 0.6
        heads.append((zombie(d, x, base, sc, hexc("#030405"), 100 + i), sc))
    img = light_eyes(img, heads)
    img = fog_band(img, horizon - 20, horizon + 140, (50, 65, 85), 0.35)
    img = vignette(img, 0.75)
    return finish(img, w, h)


def loading_town(w=1280, h=720):
    horizon = 360
    img = night_sky(w, h, horizon)
    img = draw_moon(img, 230, 110, 40)
    d = ImageDraw.Draw(img)
    # a street in perspective: two rows of houses converging
    vp = (w / 2, horizon)
    d.rectangle([0, horizon * SS, w * SS, h * SS], fill=hexc("#0b0e12"))
    d.polygon(P((vp[0] - 30, horizon), (vp[0] + 30, horizon), (w * 0.9, h), (w * 0.1, h)),
              fill=hexc("#15191e"))
    rng = random.Random(21)
    for side in (-1, 1):
        for k in range(9):
            t0 = (k / 9) ** 1.7
            t1 = ((k + 0.8) / 9) ** 1.7
            x0 = vp[0] + side * (40 + t0 * (w * 0.48))
            x1 = vp[0] + side * (40 + t1 * (w * 0.48))
            hgt0, hgt1 = 30 + t0 * 380, 30 + t1 * 380
            col = hexc("#0a0f18")
            d.polygon(P((x0, horizon + t0 * 40), (x1, horizon + t1 * 200), (x1, horizon + t1 * 200 - hgt1),
                        (x0, horizon + t0 * 40 - hgt0)), fill=col)
            for j in range(3):
                for i in range(2):
                    if rng.random() < 0.45:
                        fx = x0 + (x1 - x0) * (0.25 + 0.4 * i)
                        fy0 = horizon + t0 * 40 - hgt0 * (0.3 + 0.25 * j)
                        fy1 = horizon + t1 * 200 - hgt1 * (0.3 + 0.25 * j)
                        fy = fy0 + (fy1 - fy0) * (0.25 + 0.4 * i)
                        sz = 3 + t0 * 20
                        d.rectangle([(fx - sz / 2) * SS, (fy - sz) * SS, (fx + sz / 2) * SS, fy * SS],
                                    fill=SODIUM)
    for k, t in enumerate([0.15, 0.3, 0.5, 0.8]):
        x = vp[0] + (-1 if k % 2 else 1) * (60 + t * w * 0.42)
        img = street_lamp(img, x, horizon + t * 260, 40 + t * 260, flip=(k % 2 == 0))
    d = ImageDraw.Draw(img)
    # a wrecked car on the road
    cx, cy = w * 0.42, h - 170
    d.polygon(P((cx - 120, cy), (cx + 110, cy - 10), (cx + 130, cy + 55), (cx - 130, cy + 60)), fill=SILHOUETTE)
    d.polygon(P((cx - 70, cy), (cx - 40, cy - 45), (cx + 50, cy - 50), (cx + 80, cy - 8)), fill=SILHOUETTE)
    img = radial_glow(img, cx - 20, cy - 30, 60, (160, 50, 20), 0.5)  # smouldering
    d = ImageDraw.Draw(img)
    heads = []
    for i in range(5):
        x, base, sc = 520 + i * 70, horizon + 120 + (i % 3) * 30, 70 + (i % 3) * 20
        heads.append((zombie(d, x, base, sc, hexc("#040608"), 200 + i), sc))
    img = light_eyes(img, heads)
    img = fog_band(img, horizon - 40, horizon + 160, (60, 75, 95), 0.4)
    img = vignette(img, 0.7)
    return finish(img, w, h)


def loading_island(w=1280, h=720):
    horizon = 380
    img = vertical_gradient(w, h, [(0, hexc("#040a14")), (0.4, hexc("#0c2436")), (horizon / h, hexc("#2a5566")),
                                   (horizon / h + 0.001, hexc("#0f3a42")), (1, hexc("#061a1f"))])
    d = ImageDraw.Draw(img)
    draw_stars(d, w, h, 220, 9, horizon * 0.8)
    img = draw_moon(img, 820, 130, 50)
    d = ImageDraw.Draw(img)
    rng = random.Random(4)
    for i in range(160):  # the moon's path on the water
        y = horizon + 4 + (i / 160) ** 1.4 * (h - horizon)
        half = 6 + (y - horizon) * 0.35 * rng.uniform(0.3, 1.0)
        x = 820 + rng.uniform(-1, 1) * (y - horizon) * 0.12
        d.line(P((x - half, y), (x + half, y)), fill=(170, 200, 230, rng.randint(60, 170)), width=SS)
    for i in range(90):  # swell
        y = horizon + rng.uniform(5, h - horizon)
        x = rng.uniform(0, w)
        d.line(P((x, y), (x + rng.uniform(20, 80), y)), fill=(60, 120, 130, 90), width=SS)
    # beach and dunes
    d.polygon(P((0, h - 210), (300, h - 250), (620, h - 230), (900, h - 190), (w, h - 150), (w, h), (0, h)),
              fill=hexc("#4a4a42"))
    d.polygon(P((0, h - 150), (350, h - 175), (760, h - 130), (w, h - 100), (w, h), (0, h)), fill=hexc("#5e5c50"))
    for i in range(5):  # surf line
        y = h - 235 + i * 8
        d.line(P((0, y + 20), (620, y - 5), (w, y + 60)), fill=(210, 225, 230, 70 - i * 12), width=2 * SS)
    # a lighthouse on the headland with its beam
    lx, ly = 180, h - 250
    img = Image.alpha_composite(img, beam(w, h, lx, ly - 150, -0.28, 0.09))
    d = ImageDraw.Draw(img)
    d.polygon(P((lx - 22, ly), (lx - 13, ly - 150), (lx + 13, ly - 150), (lx + 22, ly)), fill=hexc("#0a0d12"))
    d.rectangle([(lx - 16) * SS, (ly - 175) * SS, (lx + 16) * SS, (ly - 150) * SS], fill=hexc("#0a0d12"))
    img = radial_glow(img, lx, ly - 162, 40, (255, 230, 160), 0.9)
    d = ImageDraw.Draw(img)
    # a hut on stilts with a warm window
    hx, hy = 1020, h - 200
    for sx in (-50, -15, 20, 55):
        d.line(P((hx + sx, hy), (hx + sx, hy + 60)), fill=SILHOUETTE, width=4 * SS)
    d.rectangle([(hx - 65) * SS, (hy - 70) * SS, (hx + 70) * SS, hy * SS], fill=SILHOUETTE)
    d.polygon(P((hx - 85, hy - 65), (hx + 2, hy - 120), (hx + 90, hy - 65)), fill=SILHOUETTE)
    d.rectangle([(hx + 15) * SS, (hy - 50) * SS, (hx + 45) * SS, (hy - 25) * SS], fill=SODIUM)
    img = radial_glow(img, hx + 30, hy - 38, 70, (255, 150, 60), 0.45)
    d = ImageDraw.Draw(img)
    palm(d, 380, h - 230, 260, SILHOUETTE, 1)
    palm(d, 470, h - 215, 190, SILHOUETTE, 2)
    palm(d, 1180, h - 150, 300, SILHOUETTE, 3)
    palm(d, 860, h - 190, 170, SILHOUETTE, 4)
    heads = []
    for i in range(4):
        x, base, sc = 600 + i * 60, h - 150 + (i % 2) * 25, 80 + (i % 2) * 20
        heads.append((zombie(d, x, base, sc, hexc("#05080a"), 300 + i), sc))
    img = light_eyes(img, heads)
    img = vignette(img, 0.6)
    return finish(img, w, h)


def beam(w, h, x, y, angle, spread):
    layer = canvas(w, h)
    d = ImageDraw.Draw(layer)
    length = 1400
    a0, a1 = angle - spread, angle + spread
    d.polygon(P((x, y), (x + math.cos(a0) * length, y + math.sin(a0) * length),
                (x + math.cos(a1) * length, y + math.sin(a1) * length)), fill=(255, 240, 200, 40))
    return layer.filter(ImageFilter.GaussianBlur(12 * SS))


def loading_training(w=1280, h=720):
    horizon = 400
    img = vertical_gradient(w, h, [(0, hexc("#1d2633")), (0.45, hexc("#3d4c5e")), (horizon / h, hexc("#6b7a86")),
                                   (horizon / h + 0.001, hexc("#4a5047")), (1, hexc("#2b2f2a"))])
    d = ImageDraw.Draw(img)
    # the fence around the yard, in perspective
    for i in range(0, w + 40, 40):
        d.line(P((i, horizon - 60), (i, horizon + 10)), fill=hexc("#262b30"), width=3 * SS)
    for y in (horizon - 55, horizon - 25, horizon):
        d.line(P((0, y), (w, y)), fill=hexc("#30363c"), width=2 * SS)
    for i in range(0, w, 20):  # chain link mesh
        d.line(P((i, horizon - 55), (i + 30, horizon)), fill=(60, 66, 72, 120), width=SS)
        d.line(P((i + 30, horizon - 55), (i, horizon)), fill=(60, 66, 72, 120), width=SS)
    # the yard floor: painted lanes
    for k in range(-6, 7):
        d.line(P((w / 2 + k * 30, horizon + 10), (w / 2 + k * 260, h)), fill=(200, 190, 120, 60), width=2 * SS)
    # targets on stands at different distances
    for (x, y, s) in [(420, horizon + 30, 34), (640, horizon + 15, 24), (860, horizon + 40, 40),
                      (300, horizon + 140, 70), (1000, horizon + 160, 80)]:
        d.line(P((x, y), (x, y + s * 1.6)), fill=hexc("#2a2520"), width=max(2, int(s / 10)) * SS)
        for ring, col in enumerate([hexc("#e6e2d6"), hexc("#b3261e"), hexc("#e6e2d6"), hexc("#b3261e")]):
            rr = s * (1 - ring * 0.24)
            d.ellipse([(x - rr) * SS, (y - rr) * SS, (x + rr) * SS, (y + rr) * SS], fill=col)
    # crates and a board
    for (x, y, s) in [(150, h - 150, 90), (240, h - 120, 70), (1130, h - 170, 100)]:
        d.rectangle([(x - s / 2) * SS, (y - s) * SS, (x + s / 2) * SS, y * SS], fill=hexc("#6e5434"))
        d.line(P((x - s / 2, y - s), (x + s / 2, y)), fill=hexc("#4d3a26"), width=4 * SS)
        d.line(P((x + s / 2, y - s), (x - s / 2, y)), fill=hexc("#4d3a26"), width=4 * SS)
        d.rectangle([(x - s / 2) * SS, (y - s) * SS, (x + s / 2) * SS, y * SS], outline=hexc("#3b2c1c"), width=3 * SS)
    bx, by = 640, horizon - 10
    d.rectangle([(bx - 110) * SS, (by - 120) * SS, (bx + 110) * SS, (by - 50) * SS], fill=hexc("#2f3a2c"),
                outline=hexc("#c9c2a6"), width=3 * SS)
    for i in range(4):  # chalk lines on the board, no words
        d.line(P((bx - 90, by - 105 + i * 15), (bx + 60 - i * 25, by - 105 + i * 15)), fill=(220, 220, 210, 160),
               width=2 * SS)
    d.line(P((bx - 80, by - 50), (bx - 80, by)), fill=hexc("#2a2520"), width=5 * SS)
    d.line(P((bx + 80, by - 50), (bx + 80, by)), fill=hexc("#2a2520"), width=5 * SS)
    img = radial_glow(img, 640, 120, 500, (60, 70, 80), 0.35)
    img = vignette(img, 0.5)
    return finish(img, w, h)


def map_town(w=560, h=300):
    """A top view of the town as content/scenes/town_world.json lays it out: the streets, the
    rows of houses and shops along the walls, the park and the car park, the cars, the lamps and
    the exit. North is up; the town's 80 m square is stretched to the picture, so the three start
    buttons of the map choice (top middle, lower left, lower right) sit on the start positions."""
    import json
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "content", "scenes", "town_world.json")) as f:
        world = json.load(f)
    sx, sz = w / 80.0, h / 80.0

    def px(x, z):
        return (w / 2 + x * sx, h / 2 - z * sz)

    def footprint(o, size, centre):
        x, z = o["position"][0], o["position"][2]
        a = math.radians(o.get("rotation", [0, 0, 0])[1])
        hx, hz = size[0] / 2, size[2] / 2
        pts = []
        for (lx, lz) in ((-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)):
            lx, lz = lx + centre[0], lz + centre[2]
            pts.append(px(x + lx * math.cos(a) + lz * math.sin(a), z - lx * math.sin(a) + lz * math.cos(a)))
        return P(*pts)

    groups = {o["name"]: o.get("children", []) for o in world["objects"]}
    mats = world["materials"]
    img = canvas(w, h, hexc("#1b211d"))
    d = ImageDraw.Draw(img)
    fills = {"asphalt": hexc("#3a3f45"), "grass": hexc("#2f4a2a"), "lot": hexc("#2c3034"),
             "kerb": hexc("#55595c"), "line": hexc("#b8a86a"), "crossing": hexc("#9a9a94")}
    for g in ("park", "lot", "streets", "kerbs", "crossings", "lines"):
        for o in groups.get(g, []):
            m = o["mesh"]
            d.polygon(footprint(o, m["size"], [0, 0, 0]), fill=fills.get(m["material"], hexc("#3a3f45")))
    rng = random.Random(8)
    for o in groups.get("park", []):
        x, z = o["position"][0], o["position"][2]
        for _ in range(10):
            tx, ty = px(x + rng.uniform(-7, 7), z + rng.uniform(-6, 6))
            d.ellipse([(tx - 5) * SS, (ty - 5) * SS, (tx + 5) * SS, (ty + 5) * SS], fill=hexc("#23381f"))
    roofs = {"shop": hexc("#4f565c"), "shop_b": hexc("#46505a"), "house_a": hexc("#6a4a3e"),
             "house_b": hexc("#5b5048"), "house_c": hexc("#6a5a4a")}
    for g in ("shops", "houses"):
        for o in groups.get(g, []):
            c = o["collider"]
            pts = footprint(o, c["size"], c.get("center", [0, 0, 0]))
            d.polygon(pts, fill=roofs.get(o["mesh"]["model"], hexc("#5b5048")))
            d.polygon(pts, outline=(0, 0, 0, 120), width=SS)
            # lit windows on the roofs' edges
            cx = sum(q[0] for q in pts) / 4 / SS
            cy = sum(q[1] for q in pts) / 4 / SS
            d.rectangle([(cx - 3) * SS, (cy - 2) * SS, (cx + 3) * SS, (cy + 2) * SS], fill=hexc("#e8c070"))
    for g, colour in (("cars", hexc("#3c4d6b")), ("wrecks", hexc("#7d3a33")), ("fences", hexc("#6b6b60")),
                      ("barrels", hexc("#8a5a2a")), ("crates", hexc("#7a6a48"))):
        for o in groups.get(g, []):
            c = o["collider"]
            if c["shape"] == "box":
                d.polygon(footprint(o, c["size"], c.get("center", [0, 0, 0])), fill=colour)
            else:
                cx, cy = px(o["position"][0] + c["center"][0], o["position"][2] + c["center"][2])
                rx, ry = c["radius"] * sx * 0.8, c["radius"] * sz * 0.8
                if g in ("cars", "wrecks"):
                    rx, ry = (rx * 0.6, ry * 1.4) if o.get("rotation", [0, 0, 0])[1] % 180 == 0 else (rx * 1.3, ry * 0.6)
                d.rectangle([(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS], fill=colour)
    exit_zone = next((o for o in world["objects"] if o["name"] == "exit_zone"), None)
    if exit_zone:
        x, y = px(exit_zone["position"][0], exit_zone["position"][2])
        d.rectangle([(x - 12) * SS, (y - 5) * SS, (x + 12) * SS, (y + 5) * SS], fill=hexc("#3fcf6a"))
    for o in groups.get("lamps", []):
        x, y = px(o["position"][0], o["position"][2])
        img = radial_glow(img, x, y, 10, (255, 170, 80), 0.7)
    for o in groups.get("wrecks", []):
        if o.get("children"):
            x, y = px(o["position"][0], o["position"][2])
            img = radial_glow(img, x, y, 12, (255, 110, 40), 0.9)
    d = ImageDraw.Draw(img)
    # the walls round the town
    d.rectangle([SS, SS, (w - 1) * SS, (h - 1) * SS], outline=hexc("#4a3a34"), width=4 * SS)
    d.rectangle([3 * SS, 3 * SS, (w - 3) * SS, (h - 3) * SS], outline=hexc("#c9c2a6", 200), width=2 * SS)
    img = vignette(img, 0.3)
    return finish(img, w, h)


def phone_frame(w, h):
    """The page: a dimmed game view with the HUD outlined, as the player sees it."""
    img = vertical_gradient(w, h, [(0, hexc("#0b1320")), (0.55, hexc("#1d2c3f")), (0.56, hexc("#151a1f")),
                                   (1, hexc("#0c0f12"))])
    d = ImageDraw.Draw(img)
    skyline(d, w, int(h * 0.56), 31, hexc("#0a1019"), height=(30, 110), lit=0.12)
    return img


def control_circle(d, cx, cy, r, active=False, label=None, size=None):
    ring = ACCENT if active else (200, 210, 220, 110)
    fill = (242, 193, 78, 60) if active else (255, 255, 255, 25)
    d.ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], fill=fill, outline=ring,
              width=(4 if active else 2) * SS)
    if label:
        f = font(size or r * 0.7)
        d.text((cx * SS, cy * SS), label, fill=(255, 255, 255, 230 if active else 140), font=f, anchor="mm")


def hand(d, x, y, scale=1.0, colour=(235, 225, 215, 255)):
    """A fingertip pressing at (x, y): a simple hand with the index finger down."""
    s = scale
    d.rounded_rectangle([(x - 9 * s) * SS, (y - 4 * s) * SS, (x + 9 * s) * SS, (y + 46 * s) * SS],
                        radius=int(9 * s * SS), fill=colour, outline=(40, 40, 40, 255), width=2 * SS)
    d.rounded_rectangle([(x - 14 * s) * SS, (y + 30 * s) * SS, (x + 40 * s) * SS, (y + 95 * s) * SS],
                        radius=int(18 * s * SS), fill=colour, outline=(40, 40, 40, 255), width=2 * SS)
    for k in range(3):
        fx = x + 13 * s + k * 10 * s
        d.rounded_rectangle([(fx - 5 * s) * SS, (y + 22 * s) * SS, (fx + 5 * s) * SS, (y + 45 * s) * SS],
                            radius=int(5 * s * SS), fill=colour, outline=(40, 40, 40, 255), width=2 * SS)
    r = 10 * s
    d.ellipse([(x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS], outline=ACCENT, width=3 * SS)


def arrow(d, a, b, colour=ACCENT, width=6, head=18):
    d.line(P(a, b), fill=colour, width=width * SS)
    ang = math.atan2(b[1] - a[1], b[0] - a[0])
    p1 = (b[0] - head * math.cos(ang - 0.45), b[1] - head * math.sin(ang - 0.45))
    p2 = (b[0] - head * math.cos(ang + 0.45), b[1] - head * math.sin(ang + 0.45))
    d.polygon(P(b, p1, p2), fill=colour)


def keycap(d, x, y, label, wdt=44, active=True):
    fill = (60, 70, 82, 255) if active else (40, 46, 54, 200)
    d.rounded_rectangle([x * SS, y * SS, (x + wdt) * SS, (y + 44) * SS], radius=8 * SS, fill=fill,
                        outline=ACCENT if active else (120, 130, 140, 255), width=2 * SS)
    d.text(((x + wdt / 2) * SS, (y + 22) * SS), label, fill=(240, 240, 240, 255), font=font(18), anchor="mm")


def mouse_icon(d, x, y, left=False, right=False):
    d.rounded_rectangle([x * SS, y * SS, (x + 50) * SS, (y + 76) * SS], radius=24 * SS, fill=(60, 70, 82, 255),
                        outline=(200, 210, 220, 255), width=2 * SS)
    d.line(P((x + 25, y), (x + 25, y + 30)), fill=(200, 210, 220, 255), width=2 * SS)
    d.line(P((x, y + 30), (x + 50, y + 30)), fill=(200, 210, 220, 255), width=2 * SS)
    if left:
        d.rounded_rectangle([(x + 3) * SS, (y + 3) * SS, (x + 23) * SS, (y + 28) * SS], radius=14 * SS, fill=ACCENT)
    if right:
        d.rounded_rectangle([(x + 27) * SS, (y + 3) * SS, (x + 47) * SS, (y + 28) * SS], radius=14 * SS, fill=ACCENT)


def pad_button(d, x, y, label, colour):
    d.ellipse([(x - 20) * SS, (y - 20) * SS, (x + 20) * SS, (y + 20) * SS], fill=colour, outline=(20, 20, 20, 255),
              width=2 * SS)
    d.text((x * SS, y * SS), label, fill=(255, 255, 255, 255), font=font(18), anchor="mm")


def hud_sketch(d, w, h, highlight):
    """The run's touch controls in place; `highlight` names the ones this page teaches."""
    H = highlight
    control_circle(d, 150, h - 140, 90, "move" in H)
    control_circle(d, 150, h - 140, 34, "move" in H)
    control_circle(d, w - 170, h - 150, 80, "fire" in H, "")
    control_circle(d, w - 170, h - 150, 30, "fire" in H)
    for name, (x, y, r) in {"aim": (w - 300, h - 70, 34), "reload": (w - 70, h - 270, 34),
                            "run": (300, h - 70, 32), "jump": (w - 300, h - 190, 32),
                            "grenade": (w - 70, h - 60, 30), "night": (w - 70, 60, 28),
                            "perk": (w - 170, 60, 28), "pause": (60, 50, 24)}.items():
        control_circle(d, x, y, r, name in H)
    for k in range(3):
        x = w / 2 - 90 + k * 90
        d.rounded_rectangle([(x - 34) * SS, (h - 70) * SS, (x + 34) * SS, (h - 30) * SS], radius=8 * SS,
                            fill=(242, 193, 78, 60) if "slots" in H else (255, 255, 255, 25),
                            outline=ACCENT if "slots" in H else (200, 210, 220, 110), width=2 * SS)
        d.text((x * SS, (h - 50) * SS), str(k + 1), fill=(255, 255, 255, 220), font=font(20), anchor="mm")


def crosshair(d, cx, cy):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        d.line(P((cx + dx * 8, cy + dy * 8), (cx + dx * 22, cy + dy * 22)), fill=(255, 255, 255, 200), width=2 * SS)


def tutorial_page(n, w=1024, h=576):
    # Translucent controls are drawn on their own layer, then laid over the dimmed view.
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if n == 1:  # move with the left stick, look by dragging on the right
        hud_sketch(d, w, h, {"move"})
        arrow(d, (150, h - 140), (150, h - 215))
        arrow(d, (150, h - 140), (230, h - 140))
        hand(d, 165, h - 150, 0.9)
        arrow(d, (600, 260), (760, 230))
        arrow(d, (600, 260), (470, 240))
        hand(d, 600, 262, 0.9)
        crosshair(d, w / 2, 200)
        keys = [("W", 700, 40), ("A", 652, 88), ("S", 700, 88), ("D", 748, 88)]
        for k, x, y in keys:
            keycap(d, x, y, k)
        mouse_icon(d, 820, 52)
    elif n == 2:  # fire with the right stick, aim and reload
        hud_sketch(d, w, h, {"fire", "aim", "reload"})
        hand(d, w - 160, h - 160, 0.9)
        arrow(d, (w - 170, h - 150), (w - 250, h - 180))
        crosshair(d, w / 2, 200)
        # the muzzle flash in the middle of the view
        for k in range(8):
            a = k * math.pi / 4
            d.line(P((w / 2, 300), (w / 2 + math.cos(a) * 50, 300 + math.sin(a) * 50)), fill=(255, 210, 120, 230),
                   width=5 * SS)
        d.polygon(P((w / 2 - 60, h), (w / 2 - 20, 320), (w / 2 + 20, 320), (w / 2 + 70, h)), fill=hexc("#1f2224"))
        mouse_icon(d, 60, 60, left=True, right=True)
        keycap(d, 130, 76, "R")
        pad_button(d, 240, 98, "RT", hexc("#3a3f45"))
        pad_button(d, 290, 98, "LT", hexc("#3a3f45"))
        pad_button(d, 340, 98, "X", hexc("#2f6fb3"))
    elif n == 3:  # weapons, grenades, run, jump, night vision
        hud_sketch(d, w, h, {"slots", "grenade", "run", "jump", "night"})
        hand(d, w / 2, h - 60, 0.8)
        # a grenade's arc
        pts = [(w - 90 + t * -380, h - 90 - 300 * t + 330 * t * t) for t in np.linspace(0, 1, 20)]
        for i in range(0, 19, 2):
            d.line(P(pts[i], pts[i + 1]), fill=ACCENT, width=4 * SS)
        d.ellipse([(pts[-1][0] - 12) * SS, (pts[-1][1] - 14) * SS, (pts[-1][0] + 12) * SS, (pts[-1][1] + 14) * SS],
                  fill=hexc("#4e5e32"))
        for i, k in enumerate(["1", "2", "3", "G", "N", "Shift"]):
            keycap(d, 60 + i * 54 if k != "Shift" else 60 + 5 * 54, 50, k, 44 if k != "Shift" else 80)
        keycap(d, 60, 104, "Space", 140)
    else:  # pick up boxes and resources, survive the days, buy perks between runs
        hud_sketch(d, w, h, {"perk"})
        icons = [icon_pill(), icon_potion(1), icon_potion(2), icon_dna()]
        for i, ic in enumerate(icons):
            ic = ic.resize((110 * SS, 110 * SS), Image.LANCZOS)
            img.alpha_composite(ic, ((200 + i * 160) * SS, 170 * SS))
        d = ImageDraw.Draw(img)
        arrow(d, (w / 2, 300), (w - 180, 90))
        keycap(d, w - 250, 40, "Q")
        # a medical box and an ammunition box on the ground
        for x, c, mark in ((300, hexc("#e6e6e0"), hexc("#c42b2b")), (720, hexc("#4e5e32"), hexc("#c2953e"))):
            d.rectangle([(x - 50) * SS, 360 * SS, (x + 50) * SS, 420 * SS], fill=c, outline=(20, 20, 20, 255),
                        width=2 * SS)
            d.rectangle([(x - 8) * SS, 370 * SS, (x + 8) * SS, 410 * SS], fill=mark)
            d.rectangle([(x - 20) * SS, 382 * SS, (x + 20) * SS, 398 * SS], fill=mark)
    img = Image.alpha_composite(phone_frame(w, h), img)
    img = vignette(img, 0.4)
    return finish(img, w, h)


# The options page: eight tiles, each an icon on the left and a dark plate on the right where the
# panel lays that option's words (menu_main.json, Canvas/panel_tutorial/notes_options).
# Tiles are placed in the panel's page box (800 x 440, the picture covering it at 0.78125 and
# cropped 5 px top and bottom), so both files use the same numbers.
OPTION_TILES = [(24 + col * 388, 24 + row * 100) for row in range(4) for col in range(2)]
OPTION_TILE_W, OPTION_TILE_H = 364, 88


def page_px(x, y):
    """A point of the page box in the picture's pixels."""
    return x / 0.78125, (y + 5) / 0.78125


def option_icon(d, img, kind, cx, cy, r):
    """One option's mark, centred at (cx, cy) in picture pixels, about r across the half."""
    light, dim = (220, 228, 236, 255), (140, 155, 170, 255)
    if kind == "language":  # a globe
        d.ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], outline=light, width=3 * SS)
        d.ellipse([(cx - r * 0.45) * SS, (cy - r) * SS, (cx + r * 0.45) * SS, (cy + r) * SS], outline=light,
                  width=2 * SS)
        d.line(P((cx, cy - r), (cx, cy + r)), fill=light, width=2 * SS)
        for k in (-0.5, 0, 0.5):
            half = r * math.sqrt(1 - k * k)
            d.line(P((cx - half, cy + k * r), (cx + half, cy + k * r)), fill=light, width=2 * SS)
    elif kind == "layout":  # the screen's controls, one being moved
        d.rounded_rectangle([(cx - r * 1.15) * SS, (cy - r * 0.75) * SS, (cx + r * 1.15) * SS, (cy + r * 0.75) * SS],
                            radius=6 * SS, outline=light, width=3 * SS)
        d.ellipse([(cx - r * 0.95) * SS, (cy - r * 0.05) * SS, (cx - r * 0.35) * SS, (cy + r * 0.55) * SS],
                  outline=dim, width=2 * SS)
        bx, by, half = cx + r * 0.45, cy - r * 0.05, r * 0.4
        for k in range(4):  # the dashed outline of the control being dragged
            t0, t1 = -half + k * half * 0.5, -half + k * half * 0.5 + half * 0.3
            for x0, y0, x1, y1 in ((bx + t0, by - half, bx + t1, by - half), (bx + t0, by + half, bx + t1, by + half),
                                   (bx - half, by + t0, bx - half, by + t1), (bx + half, by + t0, bx + half, by + t1)):
                d.line(P((x0, y0), (x1, y1)), fill=ACCENT, width=2 * SS)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            arrow(d, (bx, by), (bx + dx * half * 0.8, by + dy * half * 0.8), width=2, head=6)
    elif kind == "look":  # an eye between the up and down arrows of the inverted look
        e = r * 0.7
        d.chord([(cx - e) * SS, (cy - e * 0.6) * SS, (cx + e) * SS, (cy + e * 0.6) * SS], 0, 360, outline=light,
                width=3 * SS)
        d.ellipse([(cx - e * 0.32) * SS, (cy - e * 0.32) * SS, (cx + e * 0.32) * SS, (cy + e * 0.32) * SS],
                  fill=light)
        arrow(d, (cx + r * 1.05, cy + r * 0.7), (cx + r * 1.05, cy - r * 0.8), width=3, head=9)
        arrow(d, (cx - r * 1.05, cy - r * 0.7), (cx - r * 1.05, cy + r * 0.8), width=3, head=9)
    elif kind == "rebind":  # the key that opens the bindings
        keycap(d, cx - 34, cy - 22, "F2", 68)
    elif kind == "progress":  # a sheet, with an arrow out and an arrow in
        d.polygon(P((cx - r * 0.55, cy - r), (cx + r * 0.25, cy - r), (cx + r * 0.55, cy - r * 0.7),
                    (cx + r * 0.55, cy + r), (cx - r * 0.55, cy + r)), outline=light, width=3 * SS)
        for k in range(3):
            y = cy - r * 0.35 + k * r * 0.38
            d.line(P((cx - r * 0.35, y), (cx + r * 0.35, y)), fill=dim, width=2 * SS)
        arrow(d, (cx + r * 0.3, cy + r * 0.1), (cx + r * 1.15, cy + r * 0.1), width=3, head=9)
        arrow(d, (cx - r * 1.15, cy - r * 0.45), (cx - r * 0.3, cy - r * 0.45), width=3, head=9)
    elif kind == "captions":  # a speaker over the dark band a caption is drawn in
        d.polygon(P((cx - r * 0.9, cy - r * 0.6), (cx - r * 0.55, cy - r * 0.6), (cx - r * 0.15, cy - r),
                    (cx - r * 0.15, cy - r * 0.05), (cx - r * 0.55, cy - r * 0.45), (cx - r * 0.9, cy - r * 0.45)),
                  fill=light)
        for k in (1, 2):
            rr = r * 0.3 * k
            d.arc([(cx - r * 0.15 - rr) * SS, (cy - r * 0.52 - rr) * SS, (cx - r * 0.15 + rr) * SS,
                   (cy - r * 0.52 + rr) * SS], -50, 50, fill=light, width=2 * SS)
        d.rounded_rectangle([(cx - r) * SS, (cy + r * 0.25) * SS, (cx + r) * SS, (cy + r * 0.85) * SS],
                            radius=5 * SS, fill=(0, 0, 0, 200), outline=dim, width=1 * SS)
        d.line(P((cx - r * 0.7, cy + r * 0.55), (cx + r * 0.7, cy + r * 0.55)), fill=hexc("#faf0c8"), width=3 * SS)
    elif kind == "palette":  # the safe palette's colours, told apart without red or green
        swatches = [hexc("#d64d00"), hexc("#56b4e9"), hexc("#f0e442"), hexc("#e69f00")]
        for k, c in enumerate(swatches):
            x = cx - r + (k % 2) * r * 1.05
            y = cy - r + (k // 2) * r * 1.05
            d.rounded_rectangle([x * SS, y * SS, (x + r * 0.95) * SS, (y + r * 0.95) * SS], radius=5 * SS, fill=c)
    else:  # shake and flashes turned down: a view frame, a shake mark and a star, a down arrow
        d.rectangle([(cx - r) * SS, (cy - r * 0.7) * SS, (cx + r * 0.5) * SS, (cy + r * 0.7) * SS], outline=light,
                    width=3 * SS)
        for k in range(6):
            a = k * math.pi / 3
            d.line(P((cx - r * 0.25, cy), (cx - r * 0.25 + math.cos(a) * r * 0.45, cy + math.sin(a) * r * 0.45)),
                   fill=(255, 210, 120, 255), width=3 * SS)
        for k in (-1, 1):
            x = cx - r * 0.25 + k * r * 0.95
            d.line(P((x - 3, cy - r * 0.3), (x + 3, cy - r * 0.1), (x - 3, cy + r * 0.1), (x + 3, cy + r * 0.3)),
                   fill=dim, width=2 * SS)
        arrow(d, (cx + r * 0.85, cy - r * 0.7), (cx + r * 0.85, cy + r * 0.7), width=3, head=9)


OPTION_KINDS = ["language", "layout", "look", "rebind", "progress", "captions", "palette", "calm"]


def tutorial_options_page(w=1024, h=576):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    for (x, y), kind in zip(OPTION_TILES, OPTION_KINDS):
        x0, y0 = page_px(x, y)
        x1, y1 = page_px(x + OPTION_TILE_W, y + OPTION_TILE_H)
        d.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], radius=10 * SS, fill=(12, 17, 24, 225),
                            outline=(90, 105, 120, 255), width=2 * SS)
        ix0, iy0 = page_px(x + 10, y + 10)
        ix1, iy1 = page_px(x + 78, y + 78)
        d.rounded_rectangle([ix0 * SS, iy0 * SS, ix1 * SS, iy1 * SS], radius=8 * SS, fill=UI_MID)
        option_icon(d, img, kind, (ix0 + ix1) / 2, (iy0 + iy1) / 2, (ix1 - ix0) * 0.34)
    img = Image.alpha_composite(vignette(phone_frame(w, h), 0.4), img)
    return finish(img, w, h)

# ---------------------------------------------------------------- icons (128 px)

def icon_base(s=128):
    img = canvas(s, s)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([4 * SS, 4 * SS, (s - 4) * SS, (s - 4) * SS], radius=22 * SS, fill=UI_DARK,
                        outline=(90, 105, 120, 255), width=3 * SS)
    return img


def icon_pill():
    img = icon_base()
    img = radial_glow(img, 64, 64, 60, (80, 40, 40), 0.4)
    d = ImageDraw.Draw(img)
    # a capsule across the icon, red half and white half
    cx, cy, L, r = 64, 64, 40, 20
    layer = canvas(128, 128)
    ld = ImageDraw.Draw(layer)
    ld.rounded_rectangle([(cx - L) * SS, (cy - r) * SS, cx * SS, (cy + r) * SS], radius=r * SS, fill=hexc("#c42b2b"))
    ld.rectangle([(cx - 10) * SS, (cy - r) * SS, cx * SS, (cy + r) * SS], fill=hexc("#c42b2b"))
    ld.rounded_rectangle([cx * SS, (cy - r) * SS, (cx + L) * SS, (cy + r) * SS], radius=r * SS, fill=hexc("#ecebe4"))
    ld.rectangle([cx * SS, (cy - r) * SS, (cx + 10) * SS, (cy + r) * SS], fill=hexc("#ecebe4"))
    ld.line(P((cx - L + 12, cy - 9), (cx + L - 12, cy - 9)), fill=(255, 255, 255, 140), width=4 * SS)
    layer = layer.rotate(-35, resample=Image.BICUBIC, center=(cx * SS, cy * SS))
    img.alpha_composite(layer)
    d = ImageDraw.Draw(img)
    return img


def icon_potion(kind):
    img = icon_base()
    liquid = hexc("#e0412b") if kind == 1 else hexc("#3fbf6a")
    glow = (120, 30, 20) if kind == 1 else (20, 110, 50)
    img = radial_glow(img, 64, 78, 55, glow, 0.6)
    d = ImageDraw.Draw(img)
    # a round flask with a long neck and a cork
    d.ellipse([28 * SS, 50 * SS, 100 * SS, 118 * SS], fill=hexc("#9fb3c6", 90), outline=(220, 230, 240, 255),
              width=3 * SS)
    d.chord([31 * SS, 53 * SS, 97 * SS, 115 * SS], 10, 170, fill=liquid)
    d.rectangle([54 * SS, 22 * SS, 74 * SS, 56 * SS], fill=hexc("#9fb3c6", 90), outline=(220, 230, 240, 255),
                width=3 * SS)
    d.rectangle([52 * SS, 12 * SS, 76 * SS, 26 * SS], fill=hexc("#8a6a42"))
    d.ellipse([44 * SS, 62 * SS, 56 * SS, 74 * SS], fill=(255, 255, 255, 150))
    if kind == 1:  # rage: a flame mark
        d.polygon(P((64, 76), (74, 92), (69, 106), (59, 106), (54, 92)), fill=hexc("#ffd24a"))
    else:  # revive: a cross
        d.rectangle([60 * SS, 80 * SS, 68 * SS, 106 * SS], fill=hexc("#f4f4ec"))
        d.rectangle([51 * SS, 89 * SS, 77 * SS, 97 * SS], fill=hexc("#f4f4ec"))
    return img


def icon_dna():
    img = icon_base()
    img = radial_glow(img, 64, 64, 60, (40, 60, 140), 0.5)
    d = ImageDraw.Draw(img)
    pts_a, pts_b = [], []
    for i in range(41):
        t = i / 40
        y = 16 + t * 96
        x1 = 64 + 26 * math.sin(t * 2 * math.pi * 1.5)
        x2 = 64 - 26 * math.sin(t * 2 * math.pi * 1.5)
        pts_a.append((x1, y))
        pts_b.append((x2, y))
    for i in range(0, 41, 4):
        d.line(P(pts_a[i], pts_b[i]), fill=(170, 190, 255, 200), width=3 * SS)
    d.line(P(*pts_a), fill=hexc("#6f8cff"), width=7 * SS, joint="curve")
    d.line(P(*pts_b), fill=hexc("#c07bff"), width=7 * SS, joint="curve")
    return img


def icon_perk_none():
    img = icon_base()
    d = ImageDraw.Draw(img)
    for k in range(16):  # a dashed empty slot
        a0 = k * 22.5
        d.arc([28 * SS, 28 * SS, 100 * SS, 100 * SS], a0, a0 + 12, fill=(140, 155, 170, 255), width=5 * SS)
    d.line(P((50, 64), (78, 64)), fill=(140, 155, 170, 255), width=5 * SS)
    return img


def icon_perk(kind):
    """The perk button's face: rage (a flame), regeneration (a heart with a plus), invisibility
    (a fading figure), revive (a heart with a pulse)."""
    img = icon_base()
    glow = {"rage": (150, 40, 10), "regen": (20, 120, 50), "invi": (60, 70, 150),
            "revive": (150, 120, 30)}[kind]
    img = radial_glow(img, 64, 64, 58, glow, 0.6)
    d = ImageDraw.Draw(img)

    def heart(colour):
        d.ellipse([30 * SS, 34 * SS, 66 * SS, 70 * SS], fill=colour)
        d.ellipse([62 * SS, 34 * SS, 98 * SS, 70 * SS], fill=colour)
        d.polygon(P((32, 60), (96, 60), (64, 100)), fill=colour)

    if kind == "rage":
        d.polygon(P((64, 18), (86, 52), (92, 80), (80, 104), (48, 104), (36, 80), (44, 58), (54, 66)),
                  fill=hexc("#e0412b"))
        d.polygon(P((64, 50), (76, 72), (74, 96), (54, 96), (52, 78)), fill=hexc("#ffd24a"))
    elif kind == "regen":
        heart(hexc("#3fbf6a"))
        d.rectangle([58 * SS, 48 * SS, 70 * SS, 84 * SS], fill=hexc("#f4f4ec"))
        d.rectangle([46 * SS, 60 * SS, 82 * SS, 72 * SS], fill=hexc("#f4f4ec"))
    elif kind == "invi":
        layer = canvas(128, 128)
        ld = ImageDraw.Draw(layer)
        ld.ellipse([50 * SS, 20 * SS, 78 * SS, 48 * SS], fill=(190, 205, 255, 255))
        ld.polygon(P((40, 110), (44, 62), (64, 52), (84, 62), (88, 110)), fill=(190, 205, 255, 255))
        arr = np.asarray(layer).astype(np.float32)
        fade = np.linspace(1.0, 0.15, arr.shape[1])[None, :]  # fading out to the right
        arr[:, :, 3] *= fade
        img.alpha_composite(Image.fromarray(arr.astype(np.uint8), "RGBA"))
        d = ImageDraw.Draw(img)
    else:  # revive
        heart(hexc("#d9b54a"))
        d.line(P((26, 66), (48, 66), (56, 50), (66, 84), (74, 60), (80, 66), (102, 66)),
               fill=hexc("#1a1a1a"), width=5 * SS, joint="curve")
    return img


# ---------------------------------------------------------------- HUD icons (128 px)
# The small pictures beside the run HUD's numbers: a silhouette in its own colours inside a dark
# outline, so it reads over the night street, a bright sky or a coloured bar alike. No tile: they
# sit in a line of text.

OUTLINE = (8, 10, 14, 235)


def hud_icon(draw_fn, outline=9):
    """draw_fn(d) paints the shape on a clear canvas; a dark rim `outline` px wide goes round it."""
    layer = canvas(128, 128)
    draw_fn(ImageDraw.Draw(layer))
    alpha = layer.split()[3]
    rim = alpha.filter(ImageFilter.MaxFilter(2 * outline * SS + 1)).filter(ImageFilter.GaussianBlur(SS))
    img = Image.new("RGBA", layer.size, OUTLINE[:3] + (0,))
    img.putalpha(rim.point(lambda v: v * OUTLINE[3] // 255))
    img.alpha_composite(layer)
    return img


def heart_shape(d, colour):
    """Two lobes and a point, filling about 20..108 across."""
    d.ellipse(P((20, 24), (68, 72)), fill=colour)
    d.ellipse(P((60, 24), (108, 72)), fill=colour)
    d.polygon(P((22.5, 58), (105.5, 58), (64, 108)), fill=colour)
    d.rectangle(P((44, 30), (84, 60)), fill=colour)


def icon_hud_health():
    def f(d):
        heart_shape(d, hexc("#f6efe8"))
        d.rectangle(P((57, 40), (71, 84)), fill=hexc("#c8232b"))  # a red cross in it
        d.rectangle(P((42, 55), (86, 69)), fill=hexc("#c8232b"))
    return hud_icon(f)


def icon_hud_stamina():
    def f(d):  # a lightning bolt
        d.polygon(P((74, 8), (26, 72), (58, 72), (46, 120), (102, 50), (68, 50), (84, 8)),
                  fill=hexc("#ffe27a"))
        d.polygon(P((74, 8), (84, 8), (68, 50), (60, 50)), fill=hexc("#fff4c4"))
    return hud_icon(f)


def icon_hud_hunger():
    def f(d):  # a drumstick: the meat of the gauge
        d.ellipse(P((14, 14), (86, 86)), fill=hexc("#b8643a"))
        d.ellipse(P((26, 22), (62, 52)), fill=hexc("#d98a5a"))
        d.polygon(P((62, 72), (72, 62), (100, 90), (90, 100)), fill=hexc("#efe6d6"))  # the bone
        for c in ((98, 82), (84, 98)):
            d.ellipse(P((c[0] - 11, c[1] - 11), (c[0] + 11, c[1] + 11)), fill=hexc("#efe6d6"))
    return hud_icon(f)


def icon_hud_battery():
    def f(d):  # a battery on its side, three lit cells
        d.rounded_rectangle(P((8, 34), (110, 94)), radius=10 * SS, fill=hexc("#eef2f6"))
        d.rectangle(P((110, 50), (122, 78)), fill=hexc("#eef2f6"))
        d.rounded_rectangle(P((18, 44), (100, 84)), radius=5 * SS, fill=hexc("#1c2630"))
        for i in range(3):
            x = 23 + i * 26
            d.rectangle(P((x, 49), (x + 20, 79)), fill=hexc("#5fd16a"))
    return hud_icon(f)


def icon_hud_ammo():
    def f(d):  # three cartridges standing side by side
        for i, x in enumerate((26, 64, 102)):
            top = 12 + (i % 2) * 6
            d.rectangle(P((x - 13, top + 30), (x + 13, 118)), fill=hexc("#e0b04a"))
            d.rectangle(P((x - 13, 106), (x + 13, 112)), fill=hexc("#a77a2a"))
            d.pieslice(P((x - 13, top), (x + 13, top + 56)), 180, 360, fill=hexc("#c9773e"))
            d.rectangle(P((x - 13, top + 27), (x + 13, top + 31)), fill=hexc("#c9773e"))
            d.rectangle(P((x - 9, top + 36), (x - 4, 102)), fill=(255, 236, 170, 255))  # the shine
    return hud_icon(f, outline=7)


def icon_hud_grenade():
    def f(d):  # a fragmentation grenade with its lever and ring
        d.ellipse(P((22, 36), (98, 120)), fill=hexc("#6f7d3c"))
        for y in (58, 78, 98):
            d.line(P((26, y), (94, y)), fill=hexc("#4a5428"), width=4 * SS)
        d.line(P((60, 38), (60, 118)), fill=hexc("#4a5428"), width=4 * SS)
        d.ellipse(P((34, 46), (52, 62)), fill=hexc("#93a35a"))
        d.rectangle(P((46, 20), (74, 40)), fill=hexc("#9aa3ad"))
        d.polygon(P((70, 22), (106, 30), (104, 62), (96, 62), (96, 36), (70, 32)), fill=hexc("#c3ccd6"))
        d.ellipse(P((26, 8), (50, 32)), outline=hexc("#c3ccd6"), width=5 * SS)
    return hud_icon(f)


def icon_hud_alive():
    def f(d):  # a zombie's head: green, one torn ear, glowing eyes
        d.ellipse(P((22, 10), (106, 100)), fill=hexc("#86a06a"))
        d.rectangle(P((40, 80), (88, 120)), fill=hexc("#86a06a"))
        d.polygon(P((40, 104), (88, 104), (82, 120), (46, 120)), fill=hexc("#6d8456"))
        d.ellipse(P((34, 46), (60, 70)), fill=hexc("#1b2216"))
        d.ellipse(P((68, 46), (94, 70)), fill=hexc("#1b2216"))
        d.ellipse(P((42, 53), (52, 63)), fill=hexc("#ffd24a"))
        d.ellipse(P((76, 53), (86, 63)), fill=hexc("#ffd24a"))
        d.rectangle(P((46, 86), (82, 96)), fill=hexc("#1b2216"))  # the mouth, teeth in it
        for x in (52, 62, 72):
            d.rectangle(P((x, 86), (x + 5, 91)), fill=hexc("#e8e2c8"))
        d.line(P((60, 14), (52, 34), (64, 40)), fill=hexc("#5b7046"), width=4 * SS)  # a scar
    return hud_icon(f)


def icon_hud_score():
    def f(d):  # a gold coin
        d.ellipse(P((10, 10), (118, 118)), fill=hexc("#c8922a"))
        d.ellipse(P((20, 20), (108, 108)), fill=hexc("#f2c14e"))
        d.ellipse(P((28, 28), (100, 100)), outline=hexc("#c8922a"), width=3 * SS)
        star = [(64 + (30 if k % 2 == 0 else 13) * math.sin(k * math.pi / 5),
                 66 - (30 if k % 2 == 0 else 13) * math.cos(k * math.pi / 5)) for k in range(10)]
        d.polygon(P(*star), fill=hexc("#b07d20"))  # a star struck on it
        d.ellipse(P((32, 26), (58, 44)), fill=hexc("#ffe29a"))  # the shine
    return hud_icon(f)


def icon_hud_clock():
    def f(d):  # a clock face, hands at ten past ten
        d.ellipse(P((8, 8), (120, 120)), fill=hexc("#eef2f6"))
        d.ellipse(P((18, 18), (110, 110)), fill=hexc("#27313d"))
        for k in range(12):
            a = k * math.pi / 6
            r0 = 36 if k % 3 else 30
            d.line(P((64 + r0 * math.sin(a), 64 - r0 * math.cos(a)),
                     (64 + 42 * math.sin(a), 64 - 42 * math.cos(a))), fill=hexc("#c9d3de"), width=3 * SS)
        d.line(P((64, 64), (64 - 22, 64 - 14)), fill=hexc("#eef2f6"), width=8 * SS)
        d.line(P((64, 64), (64 + 24, 64 - 30)), fill=hexc("#eef2f6"), width=6 * SS)
        d.ellipse(P((58, 58), (70, 70)), fill=hexc("#f2c14e"))
    return hud_icon(f)


def icon(fn):
    return lambda: finish(fn(), 128, 128)


PICTURES = {
    "menu_background": menu_background,
    "intro_background": intro_background,
    "loading_town": loading_town,
    "loading_island": loading_island,
    "loading_training": loading_training,
    "map_town": map_town,
    "tutorial_1": lambda: tutorial_page(1),
    "tutorial_2": lambda: tutorial_page(2),
    "tutorial_3": lambda: tutorial_page(3),
    "tutorial_4": lambda: tutorial_page(4),
    "tutorial_5": tutorial_options_page,
    "pill": icon(icon_pill),
    "potion1": icon(lambda: icon_potion(1)),
    "potion2": icon(lambda: icon_potion(2)),
    "dna": icon(icon_dna),
    "perk_none": icon(icon_perk_none),
    "perk_rage": icon(lambda: icon_perk("rage")),
    "perk_regen": icon(lambda: icon_perk("regen")),
    "perk_invi": icon(lambda: icon_perk("invi")),
    "perk_revive": icon(lambda: icon_perk("revive")),
    "hud_health": icon(icon_hud_health),
    "hud_stamina": icon(icon_hud_stamina),
    "hud_hunger": icon(icon_hud_hunger),
    "hud_battery": icon(icon_hud_battery),
    "hud_ammo": icon(icon_hud_ammo),
    "hud_grenade": icon(icon_hud_grenade),
    "hud_alive": icon(icon_hud_alive),
    "hud_score": icon(icon_hud_score),
    "hud_clock": icon(icon_hud_clock),
}


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[0]
    names = argv[1:] or sorted(PICTURES)
    os.makedirs(out, exist_ok=True)
    for name in names:
        if name not in PICTURES:
            print(f"make_pictures: no picture named '{name}'", file=sys.stderr)
            return 2
        img = PICTURES[name]()
        opaque = name not in ("pill", "potion1", "potion2", "dna") and not name.startswith(("perk_", "hud_"))
        if opaque:
            img = img.convert("RGB")
        path = os.path.join(out, name + ".png")
        img.save(path, optimize=True)
        print(f"{path}: {img.size[0]}x{img.size[1]}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
