"""A small Standard MIDI File writer: tracks of notes and controller events, format 1."""

import struct

TICKS = 480  # per beat


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    """Events on one channel, in beats; written sorted by time."""

    def __init__(self, channel, program=None, volume=100, pan=64, reverb=40, name=""):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        self.name = name
        if program is not None:
            self._add(0, 0, bytes([0xC0 | channel, program]))
        self.control(0, 7, volume)
        self.control(0, 10, pan)
        self.control(0, 91, reverb)

    def _add(self, tick, order, data):
        self.events.append((int(round(tick)), order, data))

    def control(self, beat, number, value):
        self._add(beat * TICKS, 1, bytes([0xB0 | self.channel, number, max(0, min(127, int(value)))]))

    def note(self, beat, length, pitch, velocity=90):
        on, off = beat * TICKS, (beat + length) * TICKS - 1
        self._add(on, 3, bytes([0x90 | self.channel, pitch, max(1, min(127, int(velocity)))]))
        self._add(off, 2, bytes([0x80 | self.channel, pitch, 0]))

    def chord(self, beat, length, pitches, velocity=80):
        for p in pitches:
            self.note(beat, length, p, velocity)

    def swell(self, beat, length, low, high, steps=16, number=11):
        """Expression rising from low to high and back over `length` beats."""
        for k in range(steps + 1):
            u = k / steps
            v = low + (high - low) * (1 - abs(2 * u - 1))
            self.control(beat + length * u, number, v)

    def chunk(self):
        data = bytearray()
        if self.name:
            name = self.name.encode()
            data += _vlq(0) + bytes([0xFF, 0x03]) + _vlq(len(name)) + name
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _vlq(tick - last) + ev
            last = tick
        data += _vlq(0) + bytes([0xFF, 0x2F, 0x00])
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write(path, bpm, tracks, end_beat):
    """Writes a format-1 file; a silent marker at `end_beat` keeps the render going to there."""
    tempo = bytearray()
    tempo += _vlq(0) + bytes([0xFF, 0x51, 0x03]) + struct.pack(">I", int(60_000_000 / bpm))[1:]
    tempo += _vlq(int(end_beat * TICKS)) + bytes([0xFF, 0x2F, 0x00])
    conductor = b"MTrk" + struct.pack(">I", len(tempo)) + bytes(tempo)
    # A controller event at the end so every track (and the render) lasts to end_beat.
    for t in tracks:
        t.control(end_beat, 11, 0)
    body = [conductor] + [t.chunk() for t in tracks]
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(body), TICKS))
        for c in body:
            f.write(c)
