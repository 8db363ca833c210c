#!/usr/bin/python3
"""Measures a recording made with `zdays --record-audio FILE.wav`: peaks, how often the limiter
bent the signal, short-term loudness (K-weighted, 3 s windows, as loudness meters show it), the
longest stretch of digital silence, and the low end of each explosion (share of the energy under
200 Hz in the 150 ms after its marker).

Usage: scripts/measure_audio.py FILE.wav        (needs python3-numpy)
"""
import struct
import sys

import numpy as np

LIMIT_FROM = 0.75  # the mixer's limiter knee (Mixer::kLimitFrom)


def read(path):
    data = open(path, "rb").read()
    rate, pcm, cues, labels = 48000, None, {}, {}
    pos = 12
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            rate = struct.unpack("<I", body[4:8])[0]
        elif tag == b"data":
            pcm = np.frombuffer(body, dtype="<i2").reshape(-1, 2).astype(np.float64) / 32767.0
        elif tag == b"cue ":
            for k in range(struct.unpack("<I", body[:4])[0]):
                ident, frame = struct.unpack("<II", body[4 + 24 * k:12 + 24 * k])
                cues[ident] = frame
        elif tag == b"LIST" and body[:4] == b"adtl":
            p = 4
            while p + 8 <= len(body):
                t, s = body[p:p + 4], struct.unpack("<I", body[p + 4:p + 8])[0]
                if t == b"labl":
                    ident = struct.unpack("<I", body[p + 8:p + 12])[0]
                    labels[ident] = body[p + 12:p + 8 + s].split(b"\0")[0].decode()
                p += 8 + s + (s % 2)
        pos += 8 + size + (size % 2)
    markers = sorted((cues[i], labels.get(i, "")) for i in cues)
    return rate, pcm, markers


def response(b, a, freqs, rate):
    z = np.exp(-2j * np.pi * freqs / rate)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weight(x, rate):
    """BS.1770's K-weighting (its high shelf and RLB high-pass), applied by its magnitude in the
    frequency domain: loudness only needs the filtered signal's power."""
    from math import pi, tan
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    f0, g, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = tan(pi * f0 / rate)
    vh = 10 ** (g / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = response([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                      (vh - vb * k / q + k * k) / a0],
                     [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], freqs, rate)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = tan(pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high = response([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], freqs, rate)
    return np.fft.irfft(np.fft.rfft(x) * np.abs(shelf * high), len(x))


def low_share(x, rate):
    power = np.abs(np.fft.rfft(x * np.hanning(len(x)))) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    total = power.sum()
    return float(power[freqs < 200].sum() / total) if total > 0 else 0.0


def main(path):
    rate, pcm, markers = read(path)
    mono = pcm.mean(axis=1)
    peak = np.max(np.abs(pcm))
    print(f"length {len(pcm) / rate:.1f} s, {len(markers)} clip markers")
    print(f"peak {20 * np.log10(max(peak, 1e-9)):.2f} dBFS, full-scale samples "
          f"{int(np.sum(np.abs(pcm) >= 32767 / 32767.0))}")
    print(f"limiter engaged on {100 * np.mean(np.abs(pcm) > LIMIT_FROM):.4f} % of samples")
    # Short-term loudness: mean square of the K-weighted signal in 3 s windows, every 1 s.
    step = rate // 10
    kw = np.stack([k_weight(pcm[:, c], rate) for c in range(2)], axis=1)
    power = np.concatenate([[0], np.cumsum((kw ** 2).sum(axis=1))])
    win = 3 * rate
    starts = np.arange(0, max(1, len(pcm) - win), step)
    st = -0.691 + 10 * np.log10(np.maximum((power[starts + win] - power[starts]) / win, 1e-12))
    print(f"short-term loudness: max {st.max():.1f} LUFS, median {np.median(st):.1f} LUFS, "
          f"90th percentile {np.percentile(st, 90):.1f} LUFS")
    silent = np.all(pcm == 0, axis=1)
    longest = run = 0
    for s in silent:
        run = run + 1 if s else 0
        longest = max(longest, run)
    print(f"longest digital silence {longest / rate:.2f} s")
    for frame, label in markers:
        if label.startswith("explosion"):
            seg = mono[frame:frame + int(0.15 * rate)]
            if len(seg) > 256:
                print(f"  {label} at {frame / rate:.2f} s: energy under 200 Hz {low_share(seg, rate):.2f}")
    shots = [low_share(mono[f:f + int(0.1 * rate)], rate) for f, l in markers if l.startswith("shot")
             and len(mono[f:f + int(0.1 * rate)]) > 256]
    if shots:
        print(f"  shots: energy under 200 Hz, median {np.median(shots):.2f} over {len(shots)}")


if __name__ == "__main__":
    main(sys.argv[1])
