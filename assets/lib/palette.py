"""The shared palette: every colour a model may use, named for what it is.

Colours are linear RGB in 0..1 (Blender's colour space for vertex colours and base colours).
Stay inside these families so every model belongs to one night: cold moonlit neutrals, warm
lamp light, desaturated zombie skin, dark blood, and a few saturated accents that read at a
distance (emissive eyes, warning paint, pick-up markings).
"""


def srgb(hex_code):
    """A colour written as sRGB hex ("#7a8b6c"), returned in linear RGB."""
    hex_code = hex_code.lstrip("#")
    out = []
    for i in (0, 2, 4):
        c = int(hex_code[i:i + 2], 16) / 255.0
        out.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return tuple(out)


# Zombie skin, clothing and wounds.
ZOMBIE_SKIN = srgb("#8a9a74")
ZOMBIE_SKIN_PALE = srgb("#a7ad92")
ZOMBIE_SKIN_GREY = srgb("#7d8384")
BLOOD_DARK = srgb("#4a0c0c")
BLOOD = srgb("#7a1410")
EYE_GLOW = srgb("#ffd24a")      # emissive: reads through fog
EYE_GLOW_BOSS = srgb("#ff3b1f")
CLOTH_SHIRT = srgb("#5d6b7a")
CLOTH_SHIRT_RED = srgb("#7d3a33")
CLOTH_TROUSERS = srgb("#3b3f4a")
CLOTH_DENIM = srgb("#3c4d6b")
BOOTS = srgb("#2a2420")

# Bosses.
PIGGY_SKIN = srgb("#c98f86")
GORILLA_FUR = srgb("#3a3533")
FOXY_FUR = srgb("#b5602a")

# Police.
POLICE_UNIFORM = srgb("#22324f")
POLICE_CAP = srgb("#1a243a")
POLICE_BADGE = srgb("#d9b54a")

# Player skins (arms and preview bodies).
PLAYER_SKIN_TONE = srgb("#c99a7a")
PLAYER_JACKET = srgb("#4f5a3a")

# Metal, wood and plastic of guns and props.
GUN_METAL = srgb("#2e3134")
GUN_METAL_LIGHT = srgb("#5b6066")
GUN_WOOD = srgb("#6b4427")
GUN_POLYMER = srgb("#1f2224")
BRASS = srgb("#c2953e")
WOOD_CRATE = srgb("#8a6a42")
WOOD_DARK = srgb("#4d3a26")

# Markings that must read at a glance.
BARREL_RED = srgb("#b3261e")
WARNING_YELLOW = srgb("#e8b923")
MEDICAL_WHITE = srgb("#e6e6e0")
MEDICAL_RED = srgb("#c42b2b")
AMMO_GREEN = srgb("#4e5e32")
BATTERY_BLUE = srgb("#2f6fb3")

# Places.
ASPHALT = srgb("#2d2f33")
CONCRETE = srgb("#7b7d7f")
GRASS_NIGHT = srgb("#2f4a2a")
SAND_MOON = srgb("#c9c2a6")
WATER_TEAL = srgb("#1f5f66")
LAMP_SODIUM = srgb("#ffb25a")    # emissive: warm windows and street lamps
MOON = srgb("#dfe8ff")
