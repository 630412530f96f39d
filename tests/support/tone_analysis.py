#!/usr/bin/python3
"""Tone analysis of captured sound: signed 16-bit little-endian mono samples.

  tone_analysis.py level RATE FILE FREQ...   one line "FREQ DB" per frequency:
        the level of that tone in dB relative to a full-scale sine (32767),
        measured with a Hann-windowed Goertzel filter
  tone_analysis.py peak RATE FILE            "FREQ DB": the strongest tone,
        from a Hann-windowed FFT with the peak interpolated between bins
  tone_analysis.py rms FILE                  "DB": RMS level relative to a
        full-scale sine

Standard library only.
"""

import cmath
import math
import struct
import sys

FULL_SCALE = 32767.0


def read_samples(path):
    with open(path, "rb") as f:
        data = f.read()
    n = len(data) // 2
    return list(struct.unpack("<%dh" % n, data[: 2 * n]))


def hann(n):
    if n == 1:
        return [1.0]
    return [0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1)) for i in range(n)]


def db(amplitude):
    return 20 * math.log10(amplitude / FULL_SCALE) if amplitude > 0 else -999.0


def goertzel_amplitude(samples, rate, freq):
    """Amplitude of the sine at freq (Hann window, coherent gain removed)."""
    n = len(samples)
    w = hann(n)
    k = 2 * math.pi * freq / rate
    coeff = 2 * math.cos(k)
    s1 = s2 = 0.0
    for x, wi in zip(samples, w):
        s0 = x * wi + coeff * s1 - s2
        s2, s1 = s1, s0
    re = s1 - s2 * math.cos(k)
    im = s2 * math.sin(k)
    return 2 * math.hypot(re, im) / sum(w)


def fft(x):
    """Iterative radix-2 FFT of a list of complex numbers (length a power of 2)."""
    n = len(x)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            x[i], x[j] = x[j], x[i]
    size = 2
    while size <= n:
        step = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            w = 1.0
            for k in range(start, start + half):
                t = w * x[k + half]
                x[k + half] = x[k] - t
                x[k] = x[k] + t
                w *= step
        size *= 2
    return x


def peak(samples, rate):
    n = 1
    while n * 2 <= len(samples) and n < 65536:
        n *= 2
    part = samples[:n]
    w = hann(n)
    spectrum = fft([complex(a * b) for a, b in zip(part, w)])
    mags = [abs(c) for c in spectrum[: n // 2]]
    k = max(range(1, len(mags) - 1), key=lambda i: mags[i]) if len(mags) > 2 else 0
    delta = 0.0
    if 0 < k < len(mags) - 1:
        a, b, c = (math.log(m) if m > 0 else -1e9 for m in mags[k - 1 : k + 2])
        denom = a - 2 * b + c
        if denom != 0:
            delta = 0.5 * (a - c) / denom
    freq = (k + delta) * rate / n
    return freq, db(goertzel_amplitude(samples, rate, freq))


def main(argv):
    if len(argv) >= 4 and argv[1] == "level":
        rate = float(argv[2])
        samples = read_samples(argv[3])
        for f in argv[4:]:
            print("%s %.3f" % (f, db(goertzel_amplitude(samples, rate, float(f)))))
        return 0
    if len(argv) == 4 and argv[1] == "peak":
        freq, level = peak(read_samples(argv[3]), float(argv[2]))
        print("%.3f %.3f" % (freq, level))
        return 0
    if len(argv) == 3 and argv[1] == "rms":
        samples = read_samples(argv[2])
        rms = math.sqrt(sum(x * x for x in samples) / len(samples)) if samples else 0.0
        print("%.3f" % db(rms * math.sqrt(2)))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
