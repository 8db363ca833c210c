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

# Guns in detail (props).
GUN_STEEL = srgb("#9aa0a6")        # bright stainless: the heavy pistol
GUN_BLUED = srgb("#4a525c")        # blued steel with a cold sheen
GUN_PARKERIZED = srgb("#52565b")   # matt grey-black finish
GUN_WOOD_LIGHT = srgb("#9a6a3c")   # oiled walnut, the sporting rifle's stock
GUN_RUBBER = srgb("#1a1b1d")
GUN_DRAB = srgb("#5a5a3c")         # olive drab furniture
SCOPE_LENS = srgb("#4fb7c9")       # emissive, faint: the scope's glint
BLADE_STEEL = srgb("#c3c8cc")
BLADE_EDGE = srgb("#eef1f3")
GRENADE_OLIVE = srgb("#4b5a30")

# Pick-ups and resources.
AMMO_OLIVE = srgb("#5b6b3a")
MEDICAL_GREEN = srgb("#3f8f5a")
BATTERY_CYAN = srgb("#2fb3c9")
POTION_RED = srgb("#d0302a")
POTION_BLUE = srgb("#2f7fe0")
PILL_WHITE = srgb("#f0efe6")
DNA_GREEN = srgb("#5fe07a")        # emissive accent
GLASS = srgb("#b9d6d9")
CASE_ORANGE = srgb("#d9731f")      # the supply case reads from the air

# Vehicles and buildings.
CAR_RED = srgb("#7e2a24")
CAR_BLUE = srgb("#2f4a6b")
CAR_CREAM = srgb("#b9ad8a")
TYRE = srgb("#1c1c1e")
CHROME = srgb("#aab0b6")
WINDOW_DARK = srgb("#1d2a33")
RUST = srgb("#7a4426")
BURNT = srgb("#2a2522")
BRICK = srgb("#7a4a3a")
PLASTER = srgb("#a49a88")
PLASTER_BLUE = srgb("#6f8290")
ROOF_TILE = srgb("#5a3a30")
ROOF_TIN = srgb("#6a6f72")
SHOP_AWNING = srgb("#2f6b5a")
WINDOW_LIT = srgb("#ffc47a")       # emissive: warm windows
LAMP_HEAD = srgb("#ffcf8a")        # emissive: the lamp's bulb
HELI_OLIVE = srgb("#4a5536")
HELI_LIGHT_RED = srgb("#ff3020")   # emissive: the helicopter's beacon
HELI_LIGHT_GREEN = srgb("#30ff60")
PALM_TRUNK = srgb("#6d5a40")
PALM_LEAF = srgb("#3d6b34")
THATCH = srgb("#9a8452")
BAMBOO = srgb("#a08a58")
BOAT_WHITE = srgb("#d2d4cf")
BOAT_BLUE = srgb("#2a5c7c")
ROCK_GREY = srgb("#6b6a66")
LIGHTHOUSE_WHITE = srgb("#dcdcd4")
LIGHTHOUSE_RED = srgb("#a8322a")
TARGET_RED = srgb("#c23a2a")
TARGET_WHITE = srgb("#e8e4d8")
BOARD_GREEN = srgb("#2e4a3a")
FENCE_METAL = srgb("#6c7377")
FENCE_WOOD = srgb("#7a6242")
