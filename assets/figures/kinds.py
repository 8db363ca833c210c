"""Every figure: its skeleton's proportions, its body plan and its motion.

Each entry of FIGURES is name -> dict(props=Proportions kwargs, body=(builder, look),
motion=Motion, eyes=emissive colour). The player's preview bodies reuse the enemy plans
with the player's own clothes.
"""

import bodies as B
import colours as C
import palette as P
from clips import Motion, police_idle_arms
from rig import arm, leg, merge


def _zombie_a():
    # The leaning walker: torn shirt, jeans, boots; the body tilts and the head hangs.
    look = dict(skin=P.ZOMBIE_SKIN, build={},
                shirt=dict(col=P.CLOTH_SHIRT, hem=0.35, jag=0.035, sleeve={1: 1.5, -1: 1.2},
                           sleeve_jag=0.02),
                trousers=dict(col=P.CLOTH_DENIM, jag=0.015, end={1: 1.85, -1: 1.6}),
                boots=P.BOOTS, hair=C.HAIR_DARK, claws=True,
                stains=[((0.05, -0.14, 1.2), 0.12, P.BLOOD_DARK, 0.9),
                        ((0.0, -0.1, 1.58), 0.05, P.BLOOD_DARK, 0.9),
                        ((-0.25, -0.05, 0.9), 0.07, P.BLOOD, 0.7)],
                extras=[lambda b, p, bones, k: B.torn_holes(b, 0.1)])
    stance = merge({"spine": (10, 8, 0), "chest": (4, 6, 4), "neck": (8, 10, 0),
                    "head": (5, 16, 10), "hips": (0, -4, 0)},
                   leg(1, lift=2, knee=6, out=3), leg(-1, lift=-3, knee=4, out=4))
    arms = merge(arm(1, forward=55, out=6, elbow=30, fingers=30),
                 arm(-1, forward=12, out=8, elbow=12, fingers=20))
    return dict(props=dict(height=1.8), body=(B.human, look),
                motion=Motion(stance, arms_rest=arms), eyes=P.EYE_GLOW)


def _zombie_b():
    # The heavy one: broad and bellied, bald, a red shirt ripped open, the left forearm gone.
    look = dict(skin=P.ZOMBIE_SKIN_PALE,
                build=dict(width=1.38, belly=0.1, limb=1.4, fore=1.1, thigh=1.2, neck=1.5,
                           depth=1.2),
                face=dict(wide=1.12, jaw=1.12, brow=1.3),
                shirt=dict(col=P.CLOTH_SHIRT_RED, hem=0.9, jag=0.03, sleeves=1.35, collar=0.095),
                trousers=dict(col=P.CLOTH_TROUSERS, length=1.55, jag=0.02, belt=C.LEATHER),
                boots=None, stump={1: 2.05}, claws=False, eye_r=0.012,
                stains=[((0.2, -0.08, 1.03), 0.09, P.BLOOD_DARK, 1.0),
                        ((0.0, -0.2, 1.05), 0.13, P.BLOOD_DARK, 0.8),
                        ((0.0, -0.1, 1.56), 0.06, P.BLOOD_DARK, 0.9)],
                extras=[lambda b, p, bones, k: B.torn_holes(b, 0.14)])
    stance = merge({"spine": (6, 0, 0), "chest": (-4, 0, 0), "neck": (18, 0, 0),
                    "head": (-6, -6, 0), "hips": (0, 0, 0)},
                   leg(1, lift=2, knee=8, out=7), leg(-1, lift=2, knee=8, out=7))
    arms = merge(arm(1, forward=20, out=14, elbow=10),
                 arm(-1, forward=35, out=18, elbow=45, fingers=40))
    return dict(props=dict(height=1.82, shoulder_w=0.135 * 1.82, hip_w=0.07 * 1.82),
                body=(B.human, look),
                motion=Motion(stance, heavy=0.8, stride=0.85, arms_rest=arms, one_arm=1,
                              girth=0.04),
                eyes=P.EYE_GLOW)


def _zombie_c():
    # The thin one: tall, grey, hunched on a long neck, a stained vest and torn shorts; limps.
    look = dict(skin=P.ZOMBIE_SKIN_GREY,
                build=dict(width=0.82, limb=0.78, fore=0.9, thigh=0.85, neck=0.8, depth=0.85),
                face=dict(wide=0.9, jaw=0.95, brow=1.4, nose_f=1.05),
                shirt=dict(col=C.TANK_TOP, hem=0.45, jag=0.04, sleeves=0.0, collar=0.065),
                trousers=dict(col=P.CLOTH_TROUSERS, end={1: 0.75, -1: 0.95}, jag=0.03),
                boots=None, claws=True, hair=C.HAIR_DARK,
                stains=[((0.0, -0.09, 1.25), 0.1, P.BLOOD_DARK, 0.9),
                        ((-0.05, -0.06, 0.55), 0.12, P.BLOOD_DARK, 0.8),
                        ((0.0, -0.1, 1.68), 0.05, P.BLOOD_DARK, 1.0)],
                extras=[lambda b, p, bones, k: B.torn_holes(b, 0.12)])
    stance = merge({"spine": (20, -4, 0), "chest": (18, 0, 0), "neck": (34, 0, 0),
                    "head": (-36, -8, 0), "hips": (0, 5, 0), "hips_loc": (0, 0, -0.02)},
                   leg(1, lift=6, knee=10, out=3), leg(-1, lift=-4, knee=2, out=6, turn=18))
    arms = merge(arm(1, forward=8, out=6, elbow=18, fingers=35),
                 arm(-1, forward=14, out=4, elbow=25, fingers=35))
    return dict(props=dict(height=1.95, neck=0.08 * 1.95, torso=0.29 * 1.95,
                           forearm=0.17 * 1.95, hand=0.062 * 1.95),
                body=(B.human, look),
                motion=Motion(stance, limp=0.9, limp_side=-1, stride=1.1, arms_rest=arms),
                eyes=P.EYE_GLOW)


def _roamer():
    # The roaming zombie: a long coat to the knees, shoulders hunched, head low.
    look = dict(skin=P.ZOMBIE_SKIN,
                build=dict(width=1.05, limb=1.0),
                shirt=dict(col=C.COAT, hem=0.1, jag=0.02, sleeves=2.55, sleeve_jag=0.02,
                           collar=0.085),
                trousers=dict(col=P.CLOTH_TROUSERS, jag=0.01),
                boots=P.BOOTS, claws=True,
                stains=[((0.0, -0.12, 1.1), 0.1, P.BLOOD_DARK, 0.9),
                        ((0.0, -0.1, 1.57), 0.05, P.BLOOD_DARK, 1.0)],
                extras=[B.roamer_coat, lambda b, p, bones, k: B.torn_holes(b, 0.08)])
    stance = merge({"spine": (16, 0, 0), "chest": (10, 0, 0), "neck": (10, 0, 0),
                    "head": (-4, 0, -8), "clavicle.L": (0, -10, 0), "clavicle.R": (0, 10, 0)},
                   leg(1, lift=4, knee=8, out=3), leg(-1, lift=4, knee=8, out=3))
    arms = merge(arm(1, forward=30, out=4, elbow=30, fingers=30),
                 arm(-1, forward=36, out=4, elbow=24, fingers=30))
    return dict(props=dict(height=1.78), body=(B.human, look),
                motion=Motion(stance, stride=0.9, arms_rest=arms), eyes=P.EYE_GLOW)


def _police(gun=True, skin=None):
    look = dict(skin=skin or P.PLAYER_SKIN_TONE,
                build=dict(width=1.05, limb=1.05),
                shirt=dict(col=P.POLICE_UNIFORM, hem=0.3, jag=0.0, sleeves=2.75, sleeve_jag=0.0,
                           collar=0.07),
                trousers=dict(col=P.POLICE_CAP, belt=C.LEATHER),
                boots=C.LEATHER, hair=C.HAIR_DARK, eye_r=0.009, fist_right=gun, eyes_glow=False,
                extras=[B.police_cap, B.police_badge] + ([B.pistol] if gun else []))
    stance = merge({"spine": (0, 0, 0), "head": (0, 0, 0)},
                   leg(1, out=4, turn=6), leg(-1, out=4, turn=6))
    return dict(props=dict(height=1.8, gun=gun), body=(B.human, look),
                motion=Motion(stance, police=True, arms_rest=police_idle_arms() if gun else
                              merge(arm(1, forward=5, out=8, elbow=12),
                                    arm(-1, forward=5, out=8, elbow=12))),
                eyes=None, badge=P.POLICE_BADGE, detail=1.3)


def _piggy(height=2.2):
    h = height
    stance = merge({"spine": (-6, 0, 0), "chest": (4, 0, 0), "neck": (14, 0, 0),
                    "head": (-4, 0, 0), "hips_loc": (0, 0, -0.02)},
                   leg(1, out=10, knee=8, lift=4, turn=10), leg(-1, out=10, knee=8, lift=4, turn=10))
    arms = merge(arm(1, forward=18, out=26, elbow=25), arm(-1, forward=18, out=26, elbow=25))
    return dict(props=dict(height=h, hip_z=0.4 * h, hip_w=0.095 * h, torso=0.36 * h,
                           neck=0.03 * h, head=0.16 * h, shoulder_w=0.14 * h, upper_arm=0.14 * h,
                           forearm=0.13 * h, hand=0.05 * h, fingers=0.035 * h, knee_z=0.21 * h,
                           ankle_z=0.04 * h, foot=0.1 * h, arm_spread=18),
                body=(B.piggy, {}),
                motion=Motion(stance, heavy=1.0, stride=0.75, boss=True, arms_rest=arms,
                              girth=0.14 * h / 2.2),
                eyes=P.EYE_GLOW_BOSS, detail=2.0)


def _gorilla(height=2.4):
    h = height
    stance = merge({"spine": (34, 0, 0), "chest": (24, 0, 0), "neck": (-22, 0, 0),
                    "head": (-32, 0, 0), "hips_loc": (0, 0.03, -0.06),
                    "clavicle.L": (0, -8, 0), "clavicle.R": (0, 8, 0)},
                   leg(1, lift=28, knee=38, ankle=-10, out=12, turn=12),
                   leg(-1, lift=28, knee=38, ankle=-10, out=12, turn=12))
    arms = merge(arm(1, forward=30, out=14, elbow=12, fingers=60),
                 arm(-1, forward=30, out=14, elbow=12, fingers=60))
    return dict(props=dict(height=h, hip_z=0.4 * h, hip_w=0.085 * h, torso=0.38 * h,
                           neck=0.03 * h, head=0.12 * h, shoulder_w=0.16 * h, upper_arm=0.25 * h,
                           forearm=0.24 * h, hand=0.06 * h, fingers=0.045 * h, knee_z=0.2 * h,
                           ankle_z=0.04 * h, foot=0.11 * h, arm_spread=14),
                body=(B.gorilla, {}),
                motion=Motion(stance, heavy=0.7, stride=0.8, boss=True, arms_rest=arms,
                              girth=0.1 * h / 2.4, knuckles=True),
                eyes=P.EYE_GLOW_BOSS, detail=2.4)


def _foxy(height=2.0):
    h = height
    stance = merge({"spine": (22, 0, 0), "chest": (8, 0, 0), "neck": (20, 0, 0),
                    "head": (-38, 0, 0), "hips_loc": (0, 0.02, -0.05)},
                   leg(1, lift=20, knee=34, ankle=-14), leg(-1, lift=20, knee=34, ankle=-14))
    arms = merge(arm(1, forward=40, out=12, elbow=50, wrist=20, fingers=40),
                 arm(-1, forward=40, out=12, elbow=50, wrist=20, fingers=40))
    return dict(props=dict(height=h, hip_z=0.55 * h, hip_w=0.05 * h, torso=0.27 * h,
                           neck=0.07 * h, head=0.11 * h, shoulder_w=0.095 * h,
                           upper_arm=0.17 * h, forearm=0.16 * h, knee_z=0.3 * h,
                           ankle_z=0.07 * h, foot=0.15 * h, tail=0.55 * h * 0.9,
                           ears=0.1 * h),
                body=(B.foxy, {}),
                motion=Motion(stance, stride=1.15, boss=True, tail=True, ears=True,
                              arms_rest=arms),
                eyes=P.EYE_GLOW_BOSS, detail=2.2)


def _player_zombie():
    f = _zombie_a()
    look = dict(f["body"][1])
    look["shirt"] = dict(col=P.PLAYER_JACKET, hem=0.2, jag=0.02, sleeves=2.5, sleeve_jag=0.015,
                         collar=0.08)
    look["trousers"] = dict(col=P.CLOTH_DENIM, jag=0.0)
    look["stains"] = [((0.0, -0.1, 1.58), 0.04, P.BLOOD_DARK, 0.8)]
    f["body"] = (B.human, look)
    f["motion"].stance = merge(leg(1, out=3), leg(-1, out=3))
    f["motion"].arms_rest = merge(arm(1, forward=6, out=8, elbow=12),
                                  arm(-1, forward=6, out=8, elbow=12))
    return f


def _preview(make):
    """A preview body: the family's figure without the menace of its stance."""
    f = make()
    f["preview"] = True
    return f


FIGURES = {
    "zombie_a": _zombie_a,
    "zombie_b": _zombie_b,
    "zombie_c": _zombie_c,
    "roamer": _roamer,
    "police": _police,
    "piggy": _piggy,
    "gorilla": _gorilla,
    "foxy": _foxy,
    # The player's skins, in the order of the skin selector: police, zombie, gorilla, piggy,
    # foxy; at a man's height.
    "body_skin_0": lambda: _police(gun=False),
    "body_skin_1": _player_zombie,
    "body_skin_2": lambda: _gorilla(1.9),
    "body_skin_3": lambda: _piggy(1.85),
    "body_skin_4": lambda: _foxy(1.85),
}
