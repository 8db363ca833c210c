"""The game's music, composed as MIDI: one function per piece, written to assets/music/midi/.

Every piece is in D minor and shares one short theme (D A G F E | F E D C | D A Bb A G | A),
so the intro, the menu, the rest and the fight sound like one game. Loops are written as whole
bars; `build` renders them with a tail that is folded back onto the start, so they meet without
a seam.
"""

import os
import sys

import midi

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'D4' -> 62, 'Bb3' -> 58, 'F#5' -> 78."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "b#":
        shift += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE[letter] + shift


# The theme: (beat in the four-bar phrase, length, note).
THEME = [
    (0, 1, "D4"), (1, 1, "A4"), (2, 0.5, "G4"), (2.5, 0.5, "F4"), (3, 1, "E4"),
    (4, 1.5, "F4"), (5.5, 0.5, "E4"), (6, 1, "D4"), (7, 1, "C4"),
    (8, 1, "D4"), (9, 1, "A4"), (10, 1, "Bb4"), (11, 0.5, "A4"), (11.5, 0.5, "G4"),
    (12, 4, "A4"),
]
# One chord a bar: Dm, Bb, Gm, A.
CHORDS = [["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["G2", "Bb2", "D3"], ["A2", "C#3", "E3"]]
ROOTS = ["D2", "Bb1", "G1", "A1"]

# General MIDI programs (0-based).
STRINGS, SLOW_STRINGS, TREMOLO, PIZZICATO, CELLO, CONTRABASS = 48, 49, 44, 45, 42, 43
CHOIR, WARM_PAD, SWEEP_PAD, HALO_PAD = 52, 89, 95, 94
CELESTA, MUSIC_BOX, HARP, HORN, TROMBONE, TIMPANI, TAIKO = 8, 10, 46, 60, 57, 47, 116
DRUMS = 9  # the percussion channel
KICK, SNARE, LOW_TOM, MID_TOM, HIGH_TOM, CRASH, RIDE, CLOSED_HAT = 36, 38, 41, 45, 48, 49, 51, 42


def theme(track, start, octave=0, velocity=80, bars=4):
    for beat, length, note in THEME:
        if beat < 4 * bars:
            track.note(start + beat, length, n(note) + 12 * octave, velocity)


def intro_theme():
    """Once, under the intro's pictures (about 40 s): the theme grows from a music box to the
    whole orchestra and settles on D minor."""
    bpm, bars = 84, 14
    pad = midi.Track(0, SLOW_STRINGS, volume=92, reverb=70, name="strings")
    low = midi.Track(1, CONTRABASS, volume=100, reverb=50, name="bass")
    box = midi.Track(2, MUSIC_BOX, volume=80, pan=50, reverb=80, name="music box")
    horn = midi.Track(3, HORN, volume=92, pan=76, reverb=70, name="horn")
    choir = midi.Track(4, CHOIR, volume=78, reverb=80, name="choir")
    timp = midi.Track(5, TIMPANI, volume=100, reverb=60, name="timpani")
    drums = midi.Track(DRUMS, None, volume=90, reverb=50, name="drums")
    for bar in range(12):
        b = 4 * bar
        chord, root = CHORDS[bar % 4], ROOTS[bar % 4]
        pad.chord(b, 4, [n(p) for p in chord], 52 + 3 * bar)
        low.note(b, 4, n(root) + 12, 70 + 3 * bar)
        if bar >= 4:
            timp.note(b, 1, n(root) + 12, 60 + 4 * bar)
        if bar >= 8:
            choir.chord(b, 4, [n(p) + 12 for p in chord], 70)
            for k in range(4):
                drums.note(b + k, 0.5, LOW_TOM if k % 2 == 0 else MID_TOM, 60 + 6 * k)
    theme(box, 0, octave=1, velocity=70)
    theme(horn, 16, velocity=88)
    theme(pad, 32, octave=1, velocity=96)
    theme(horn, 32, velocity=100)
    # The close: D minor held, a last low note and a crash.
    end = 48
    pad.chord(end, 8, [n("D3"), n("F3"), n("A3"), n("D4")], 80)
    choir.chord(end, 8, [n("D4"), n("F4"), n("A4")], 70)
    low.note(end, 8, n("D2"), 95)
    timp.note(end, 2, n("D2"), 110)
    drums.note(end, 2, CRASH, 90)
    box.note(end + 2, 2, n("A5"), 60)
    box.note(end + 4, 4, n("D5"), 55)
    return bpm, [pad, low, box, horn, choir, timp, drums], 4 * bars, False


def music_menu():
    """The main menu's loop (8 bars): a harp and music box over warm strings, the theme once."""
    bpm, bars = 76, 8
    pad = midi.Track(0, WARM_PAD, volume=80, reverb=80, name="pad")
    strings = midi.Track(1, SLOW_STRINGS, volume=82, reverb=70, name="strings")
    harp = midi.Track(2, HARP, volume=88, pan=44, reverb=70, name="harp")
    box = midi.Track(3, MUSIC_BOX, volume=84, pan=84, reverb=80, name="music box")
    low = midi.Track(4, CELLO, volume=84, reverb=60, name="cello")
    for bar in range(bars):
        b = 4 * bar
        chord, root = CHORDS[bar % 4], ROOTS[bar % 4]
        pad.chord(b, 4, [n(p) + 12 for p in chord], 60)
        strings.chord(b, 4, [n(p) for p in chord], 58)
        low.note(b, 4, n(root) + 12, 74)
        notes = [n(p) + 12 for p in chord] + [n(chord[0]) + 24]
        for k in range(8):  # rising and falling eighths
            harp.note(b + 0.5 * k, 1, notes[[0, 1, 2, 3, 2, 1, 2, 1][k]], 62 + (8 if k == 0 else 0))
    theme(box, 16, octave=1, velocity=76)
    return bpm, [pad, strings, harp, box, low], 4 * bars, True


def music_rest():
    """Under a rest between days (a loop of 6 slow bars): pads and low strings, tense and still,
    the theme's first notes far away."""
    bpm, bars = 60, 6
    pad = midi.Track(0, SWEEP_PAD, volume=78, reverb=90, name="pad")
    trem = midi.Track(1, TREMOLO, volume=70, reverb=70, name="tremolo")
    cello = midi.Track(2, CELLO, volume=90, pan=52, reverb=60, name="cello")
    bass = midi.Track(3, CONTRABASS, volume=96, reverb=50, name="bass")
    cel = midi.Track(4, CELESTA, volume=64, pan=90, reverb=100, name="celesta")
    halo = midi.Track(5, HALO_PAD, volume=62, reverb=90, name="halo")
    for bar in range(bars):
        b = 4 * bar
        bass.note(b, 4, n("D2"), 72)
        pad.chord(b, 4, [n("D3"), n("A3"), n("E4")] if bar % 2 == 0 else [n("D3"), n("Bb3"), n("F4")], 58)
        trem.swell(b, 4, 30, 100)
        trem.chord(b, 4, [n("A3"), n("D4")] if bar % 3 != 2 else [n("Bb3"), n("D4")], 50)
    trem.control(0, 11, 30)
    for beat, length, note in [(0, 3, "D3"), (3, 1, "E3"), (4, 4, "F3"), (8, 2, "E3"), (10, 2, "C3"),
                               (12, 4, "D3"), (16, 3, "A2"), (19, 1, "Bb2"), (20, 4, "A2")]:
        cello.note(beat, length, n(note), 70)
    for beat, note in [(2, "D6"), (6.5, "A5"), (13, "G5"), (14, "F5"), (21, "E5")]:
        cel.note(beat, 2, n(note), 50)
    halo.chord(8, 8, [n("D5"), n("A5")], 40)
    return bpm, [pad, trem, cello, bass, cel, halo], 4 * bars, True


def music_fight():
    """While a day's zombies come (a loop of 16 bars): drums and taiko, a string ostinato on D,
    brass on the chords, the theme in the horns in the second half."""
    bpm, bars = 128, 16
    ost = midi.Track(0, STRINGS, volume=92, reverb=40, name="ostinato")
    bass = midi.Track(1, CONTRABASS, volume=104, reverb=30, name="bass")
    brass = midi.Track(2, TROMBONE, volume=88, pan=54, reverb=50, name="brass")
    horn = midi.Track(3, HORN, volume=96, pan=76, reverb=50, name="horn")
    taiko = midi.Track(4, TAIKO, volume=108, reverb=40, name="taiko")
    timp = midi.Track(5, TIMPANI, volume=96, reverb=50, name="timpani")
    drums = midi.Track(DRUMS, None, volume=98, reverb=35, name="drums")
    pattern = [0, 0, 3, 0, 1, 0, -2, 0]  # semitones over the bar's root, in eighths
    for bar in range(bars):
        b = 4 * bar
        chord, root = CHORDS[bar % 4], ROOTS[bar % 4]
        r = n(root) + 24
        for k, step in enumerate(pattern):
            ost.note(b + 0.5 * k, 0.4, r + step, 84 + (12 if k == 0 else 0))
            bass.note(b + 0.5 * k, 0.45, n(root) + 12, 96 if k % 2 == 0 else 76)
        brass.chord(b, 1.5, [n(p) for p in chord], 82)
        brass.chord(b + 2.5, 1, [n(p) for p in chord], 70)
        for k, (beat, vel) in enumerate([(0, 118), (1.5, 96), (2, 104), (3, 90), (3.5, 80)]):
            taiko.note(b + beat, 0.5, n("C3") if k % 2 == 0 else n("G2"), vel)
        timp.note(b, 1, n(root) + 12, 96)
        for k in range(8):
            drums.note(b + 0.5 * k, 0.25, CLOSED_HAT, 70 if k % 2 else 86)
        for beat in (0, 1.5, 2.5):
            drums.note(b + beat, 0.5, KICK, 110)
        for beat in (1, 3):
            drums.note(b + beat, 0.5, SNARE, 104)
        if bar % 4 == 3:
            for k, tom in enumerate([HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM]):
                drums.note(b + 2 + 0.33 * k, 0.3, tom, 96 + 4 * k)
        if bar % 8 == 0:
            drums.note(b, 1, CRASH, 100)
    theme(horn, 32, velocity=104)
    theme(horn, 48, octave=1, velocity=96, bars=3)
    horn.chord(60, 4, [n("A3"), n("E4")], 96)
    return bpm, [ost, bass, brass, horn, taiko, timp, drums], 4 * bars, True


PIECES = {f.__name__: f for f in (intro_theme, music_menu, music_rest, music_fight)}


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, make in PIECES.items():
        bpm, tracks, beats, loop = make()
        tail = 6 if loop else 4  # seconds of ring-out rendered past the end
        end = beats + tail * bpm / 60
        midi.write(os.path.join(out_dir, name + ".mid"), bpm, tracks, end)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "midi"))
