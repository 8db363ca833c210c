"""Colours the figures need beyond the shared palette (linear RGB, see assets/lib/palette.py)."""

from palette import srgb

FUR_FOX_WHITE = srgb("#d8cbb4")     # the foxy's chest, muzzle and tail tip
FUR_FOX_DARK = srgb("#2b1d16")      # its socks and ear tips
GORILLA_FACE = srgb("#2e2b2a")      # bare skin of the gorilla's face, chest and palms
PIG_SNOUT = srgb("#a86a66")
APRON = srgb("#6f6658")             # the piggy's butcher's apron
LEATHER = srgb("#1c1a18")           # belts, holster, the police cap's peak
TANK_TOP = srgb("#9c9680")          # zombie_c's stained vest
COAT = srgb("#4a4236")              # the roamer's long coat
NAIL = srgb("#2a2a22")
LIPS_DARK = srgb("#2a0a0a")
HAIR_DARK = srgb("#1e1b19")
GORILLA_FUR_LIT = srgb("#645b55")  # the gorilla's fur, lifted so it reads at night
GORILLA_SILVER = srgb("#8d8984")   # the silvered saddle of its back
GORILLA_MUZZLE = srgb("#4a4440")
EYE_WHITE = srgb("#b8b4a8")        # the police's eyes: alive, not glowing
TEETH = srgb("#a89d7c")
