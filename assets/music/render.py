"""Renders the composed pieces to Ogg Vorbis under content/audio/music/.

Each MIDI file is played through FluidSynth with Debian's General MIDI bank. A loop is rendered
with a few seconds of tail past its last bar; the tail (reverb, releases) is added back onto the
start and the render cut at the loop length, so the end runs on into the start as the music
would. Every piece is brought to one loudness and its peaks kept under -3 dBFS.
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

import compose
import midi

RATE = 44100
BANK = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TARGET_RMS_DB = -18.0
PEAK_DB = -3.0


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 2
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, 2).astype(np.float64) / 32768.0


def write_wav(path, audio):
    pcm = np.clip(np.round(audio * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def shape(audio, seconds, loop):
    length = int(round(seconds * RATE))
    if loop:
        body = audio[:length].copy()
        tail = audio[length:]
        body[: len(tail)] += tail[: length]
    else:
        body = audio.copy()
        # The ring-out of the last chord fades over its final second.
        fade = min(len(body), RATE)
        body[-fade:] *= np.linspace(1, 0, fade)[:, None] ** 2
    body -= body.mean(axis=0)
    rms = np.sqrt(np.mean(body ** 2))
    body *= 10 ** (TARGET_RMS_DB / 20) / max(rms, 1e-9)
    peak = np.max(np.abs(body))
    ceiling = 10 ** (PEAK_DB / 20)
    if peak > ceiling:
        body *= ceiling / peak
    return body


def main(out_dir):
    here = os.path.dirname(os.path.abspath(__file__))
    midi_dir = os.path.join(here, "midi")
    compose.main(midi_dir)
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in compose.PIECES.items():
            bpm, _, beats, loop = make()
            seconds = beats * 60 / bpm
            raw = os.path.join(tmp, name + ".raw.wav")
            subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", raw,
                            BANK, os.path.join(midi_dir, name + ".mid")], check=True,
                           stdout=subprocess.DEVNULL)
            audio = shape(read_wav(raw), seconds, loop)
            cooked = os.path.join(tmp, name + ".wav")
            write_wav(cooked, audio)
            out = os.path.join(out_dir, name + ".ogg")
            subprocess.run(["oggenc", "-Q", "-q", "2", "-o", out, cooked], check=True)
            print(f"{name}: {len(audio) / RATE:.1f} s, loop={loop}, "
                  f"{os.path.getsize(out) // 1024} KB", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1])
