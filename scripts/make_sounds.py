#!/usr/bin/env python3
"""Synthesizes the game's sounds into resources/sounds/ as 16-bit mono 44.1 kHz WAV files.

Standard library only; the noise comes from a seeded generator, so every run writes the same files.
Run from anywhere: python3 scripts/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(track, part, at_seconds, gain=1.0):
    """Adds part into track starting at at_seconds, growing track as needed."""
    start = int(at_seconds * RATE)
    end = start + len(part)
    if end > len(track):
        track.extend([0.0] * (end - len(track)))
    for i, v in enumerate(part):
        track[start + i] += v * gain
    return track


def tone(freq, seconds, partials=((1, 1.0),), vibrato=(0.0, 0.0)):
    """Additive tone; freq is a number or a function of time in seconds giving Hz."""
    n = int(seconds * RATE)
    f = freq if callable(freq) else (lambda t, c=freq: c)
    vib_rate, vib_depth = vibrato
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        hz = f(t) * (1 + vib_depth * math.sin(2 * math.pi * vib_rate * t))
        phase += 2 * math.pi * hz / RATE
        out.append(sum(a * math.sin(k * phase) for k, a in partials))
    return out


def noise(seconds, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def envelope(samples, attack=0.005, decay=None, release=0.01, hold=None):
    """Shapes samples: a linear attack, then an exponential decay with time constant
    `decay` seconds (or a flat hold), and a linear release at the very end."""
    n = len(samples)
    out = []
    for i, v in enumerate(samples):
        t = i / RATE
        g = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            g *= math.exp(-max(0.0, t - attack) / decay)
        remaining = (n - i) / RATE
        if remaining < release:
            g *= remaining / release
        out.append(v * g)
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff is Hz or a function of the sample index giving Hz."""
    out = []
    y = 0.0
    for i, v in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        a = 1 - math.exp(-2 * math.pi * c / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [v - l for v, l in zip(samples, low)]


def bell(freq, seconds, decay):
    """A soft glockenspiel-like note: fundamental, a faint octave and an inharmonic shimmer."""
    return envelope(tone(freq, seconds, ((1, 1.0), (2, 0.18), (2.76, 0.08))), attack=0.004, decay=decay,
                    release=0.03)


def horn(freqs, seconds):
    """A friendly two-note bus horn: buzzy harmonics, softened by a low-pass."""
    buzz = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.22), (5, 0.14), (6, 0.09))
    parts = [tone(f, seconds, buzz, vibrato=(6.0, 0.004)) for f in freqs]
    summed = [sum(p[i] for p in parts) / len(parts) for i in range(len(parts[0]))]
    return envelope(lowpass(summed, 1700), attack=0.012, release=0.04)


def normalise(samples, peak):
    m = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / m for v in samples]


def fade_edges(samples, seconds=0.001):
    n = min(len(samples) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def save(name, samples, peak):
    samples = fade_edges(normalise(samples, peak))
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


NOTE = {"G4": 392.00, "C5": 523.25, "E5": 659.26, "G5": 783.99, "A5": 880.00, "C6": 1046.50,
        "D6": 1174.66, "E6": 1318.51, "G6": 1567.98, "C7": 2093.00}


def click():
    body = envelope(tone(1400, 0.05, ((1, 1.0), (2.1, 0.3))), attack=0.0008, decay=0.007, release=0.005)
    tick = envelope(highpass(noise(0.05, 1), 2500), attack=0.0003, decay=0.002, release=0.005)
    return [b + 0.35 * t for b, t in zip(body, tick)]


def puzzle_move():
    glide = lambda t: 620 * (1 + 0.5 * min(1.0, t / 0.05))
    return envelope(tone(glide, 0.09, ((1, 1.0), (2, 0.12))), attack=0.004, decay=0.03, release=0.02)


def enter_level():
    track = silence(0.05)
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        mix_into(track, bell(NOTE[name], 0.55 - 0.07 * k, 0.16), 0.01 + 0.075 * k, 1.0 - 0.12 * k)
    return track


def pickup():
    sweep = lambda t: 520 * math.exp(t / 0.06 * math.log(2.6))
    pop = envelope(tone(sweep, 0.06, ((1, 1.0), (2, 0.2))), attack=0.003, decay=0.03, release=0.01)
    track = list(pop)
    mix_into(track, bell(NOTE["G6"], 0.16, 0.05), 0.045, 0.6)
    return track


def firework():
    length = 0.38
    n = int(length * RATE)
    whoosh = lowpass(noise(length, 7), lambda i: 300 + 2600 * (i / n) ** 2)
    whoosh = [v * (i / n) ** 1.5 for i, v in enumerate(whoosh)]
    whoosh = envelope(whoosh, attack=0.02, release=0.02)
    burst = envelope(lowpass(noise(0.5, 8), 2400), attack=0.002, decay=0.07, release=0.05)
    thump = envelope(tone(lambda t: 150 * math.exp(-t * 6), 0.3), attack=0.002, decay=0.06, release=0.05)
    track = list(whoosh)
    mix_into(track, burst, length - 0.01, 1.3)
    mix_into(track, thump, length - 0.01, 0.9)
    rnd = random.Random(9)
    for k in range(9):
        at = length + 0.06 + rnd.uniform(0, 0.45)
        crackle = envelope(highpass(noise(0.03, 20 + k), 3000), attack=0.0005, decay=0.006, release=0.005)
        mix_into(track, crackle, at, 0.35 * rnd.uniform(0.5, 1.0))
    return track


def level_complete():
    track = silence(1.45)
    # two honks of the bus, a major third apart
    mix_into(track, horn((349.23, 440.0), 0.12), 0.0, 0.55)
    mix_into(track, horn((349.23, 440.0), 0.2), 0.17, 0.55)
    # then a bright rising tune and a final chord
    for k, (name, at) in enumerate((("G5", 0.42), ("C6", 0.52), ("E6", 0.62), ("G6", 0.72))):
        mix_into(track, bell(NOTE[name], 0.35, 0.12), at, 0.8)
    for name in ("C6", "E6", "G6", "C7"):
        mix_into(track, bell(NOTE[name], 0.62, 0.22), 0.84, 0.42)
    bass = envelope(tone(NOTE["C5"] / 2, 0.6, ((1, 1.0), (2, 0.3))), attack=0.01, decay=0.25, release=0.05)
    mix_into(track, bass, 0.84, 0.35)
    return track


def main():
    save("Click", click(), 0.35)
    save("PuzzleMove", puzzle_move(), 0.3)
    save("EnterLevel", enter_level(), 0.4)
    save("Pickup", pickup(), 0.38)
    save("Firework", firework(), 0.42)
    save("LevelComplete", level_complete(), 0.5)


if __name__ == "__main__":
    main()
